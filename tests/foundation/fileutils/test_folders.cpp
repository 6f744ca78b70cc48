/*
 * Exercises the code that walks, deletes and scans folders, using real trees built in temporary
 * folders. DirectoryIterator is checked first, and later serves to predict which file a scan meets
 * first. The deletion tests share a tree whose links point outside it, and check after deleting
 * that the outside file still has its content. The scan tests create files with nearly matching
 * names to fix the exact matching rules for map data, AAA files and the identifier taken from a
 * file name.
 */
#include "foundation/fileutils/DirectoryIterator.h"
#include "foundation/fileutils/FileUtils.h"

#include "testsupport/TestFiles.h"

#include <QString>

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using testsupport::fileExists;
using testsupport::makeTempDir;
using testsupport::writeFile;

// Turns a folder into comparable text: "/" marks a directory and "@" a symbolic link, after the
// name. A set is used because the file system may return entries in any order.
std::set<std::string> listing(const std::string& folder)
{
    std::set<std::string> names;
    DirectoryIterator it(folder.c_str());
    while (it.next())
        names.insert(it.name() + (it.isDirectory() ? "/" : "") + (it.isSymlink() ? "@" : ""));
    return names;
}

TEST(DirectoryIteratorTest, ListsEveryEntryWithDotsAndKinds)
{
    const std::string dir = makeTempDir("iter");
    writeFile(dir + "/file.txt", "x");
    ::mkdir((dir + "/sub").c_str(), 0755);
    ::symlink((dir + "/sub").c_str(), (dir + "/link").c_str());
    // The name holds UTF-8 bytes, which must come back unchanged. A hex escape runs on for as long
    // as hex digits follow, so the "s" after \xa4 is what ends it.
    writeFile(dir + "/k\xc3\xa4se.AAA", "");
    // The link points to a directory yet is listed as "link@", not "link/@": the kind reported is
    // that of the link itself, not of its target.
    EXPECT_EQ(listing(dir), (std::set<std::string>{"./", "../", "file.txt", "sub/", "link@", "k\xc3\xa4se.AAA"}));

    DirectoryIterator it(dir.c_str());
    ASSERT_TRUE(it.next());
    EXPECT_EQ(it.fullPath(), dir + "/" + it.name());
}

TEST(DirectoryIteratorTest, FolderThatCannotBeListedHasNoEntries)
{
    const std::string dir = makeTempDir("iter");
    writeFile(dir + "/plain", "x");
    // The second call to next() shows that a failed iterator stays at its end and can be asked
    // again.
    for (const std::string& p : {dir + "/missing", dir + "/plain", std::string()}) {
        DirectoryIterator it(p.c_str());
        EXPECT_FALSE(it.next()) << p;
        EXPECT_FALSE(it.next()) << p;
    }
    DirectoryIterator none(nullptr);
    EXPECT_FALSE(none.next());
}

// A tree with a link to a folder outside it and a link to a file outside it.
struct TreeWithLinks {
    std::string root, outside;
    TreeWithLinks()
    {
        // The tree and the outside folder are siblings under one base, so deleting the tree by
        // itself can't touch the file that the links lead to.
        const std::string base = makeTempDir("tree");
        root = base + "/tree";
        outside = base + "/outside";
        // No folder is made beforehand, so writeFile has to create the missing parents, here and
        // for the nested files below.
        writeFile(outside + "/precious.txt", "keep");
        writeFile(root + "/a/b/c.txt", "c");
        // A name with a leading dot must be deleted too; if it were skipped, its folder would not
        // be empty and could not be removed.
        writeFile(root + "/a/.hidden", "h");
        writeFile(root + "/top.txt", "t");
        ::symlink(outside.c_str(), (root + "/a/to-outside").c_str());
        ::symlink((outside + "/precious.txt").c_str(), (root + "/file-link").c_str());
        ::symlink((root + "/missing").c_str(), (root + "/dangling").c_str());
    }
    bool outsideIntact() const { return testsupport::readFile(outside + "/precious.txt") == "keep"; }
};

TEST(RemoveDirectoryTest, DeletesTreeWithoutFollowingLinks)
{
    TreeWithLinks t;
    FileUtils::removeDirectory(t.root);
    EXPECT_FALSE(FileUtils::exists(t.root.c_str()));
    EXPECT_TRUE(t.outsideIntact());
}

TEST(RemoveDirectoryTest, TopLevelLinkIsRemovedItself)
{
    TreeWithLinks t;
    // The ".." places the link beside the tree, not in it, so that the path handed to
    // removeDirectory is itself a link.
    const std::string link = t.root + "/../link-to-outside";
    ::symlink(t.outside.c_str(), link.c_str());
    FileUtils::removeDirectory(link);
    EXPECT_FALSE(FileUtils::exists(link.c_str()));
    EXPECT_TRUE(t.outsideIntact());
    EXPECT_TRUE(FileUtils::removeDirRecursive(QString::fromStdString(t.outside + "/../tree/a/to-outside")));
    // The target still exists, so a false answer can only mean that the link is gone, whether or
    // not exists() follows links.
    EXPECT_FALSE(FileUtils::exists((t.root + "/a/to-outside").c_str()));
    EXPECT_TRUE(t.outsideIntact());
}

TEST(RemoveDirectoryTest, PlainFileIsDeleted)
{
    const std::string dir = makeTempDir("rm");
    writeFile(dir + "/f", "x");
    FileUtils::removeDirectory(dir + "/f");
    EXPECT_FALSE(fileExists(dir + "/f"));
    FileUtils::removeDirectory(dir + "/nothing"); // logs only
}

TEST(RemoveDirRecursiveTest, DeletesTreeWithoutFollowingLinks)
{
    TreeWithLinks t;
    EXPECT_TRUE(FileUtils::removeDirRecursive(QString::fromStdString(t.root)));
    EXPECT_FALSE(FileUtils::exists(t.root.c_str()));
    EXPECT_TRUE(t.outsideIntact());
    // A folder that isn't there counts as success, since nothing is left to delete.
    EXPECT_TRUE(FileUtils::removeDirRecursive(QString::fromStdString(t.root + "/never")));
}

TEST(RemoveDirRecursiveTest, StopsAtFirstEntryThatCannotGo)
{
    // A file in a folder whose permissions forbid removal, for a user who is
    // not root: checked in a child that drops to another uid.
    // The sandbox is closed to other users, so this tree lives in its own
    // folder under the system's temporary folder, reachable by the child.
    char tmpl[] = "/tmp/orvando-perm-XXXXXX";
    ASSERT_NE(::mkdtemp(tmpl), nullptr);
    const std::string dir = tmpl;
    // Deleting a file needs write permission on its folder, not on the file. Mode 0555 on "locked"
    // thus protects inner.txt, while 0777 on the outer folder lets the child enter it and delete
    // there.
    writeFile(dir + "/locked/inner.txt", "x");
    writeFile(dir + "/z.txt", "z");
    ::chmod(dir.c_str(), 0777);
    ::chmod((dir + "/locked").c_str(), 0555);
    const pid_t pid = ::fork();
    if (pid == 0) {
        // The group has to change first: once the user id is dropped, the process may no longer
        // change its group. Exit code 2 tells the parent that the drop failed, 1 that the deletion
        // claimed success, and 0 that it reported failure as expected. _exit keeps the forked copy
        // from running the test program's own exit handlers.
        if (::setgid(4242) != 0 || ::setuid(4242) != 0)
            ::_exit(2);
        const bool ok = FileUtils::removeDirRecursive(QString::fromStdString(dir));
        ::_exit(ok ? 1 : 0);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 2) {
        ::chmod((dir + "/locked").c_str(), 0755);
        FileUtils::removeDirectory(dir);
        GTEST_SKIP() << "cannot drop to another uid";
    }
    EXPECT_EQ(WEXITSTATUS(status), 0) << "reported success";
    // z.txt is not checked, because the order of entries decides whether it was deleted before the
    // stop.
    EXPECT_TRUE(fileExists(dir + "/locked/inner.txt"));
    ::chmod((dir + "/locked").c_str(), 0755);
    FileUtils::removeDirectory(dir);
}

TEST(FolderScanTest, MapDataFolder)
{
    const std::string base = makeTempDir("maps");
    writeFile(base + "/EU_MAP/EU_MAP.ver", "");
    writeFile(base + "/KR_MAP/kr_map.ver", "");       // case differs
    writeFile(base + "/RU_MAP/RU_MAP.ver.bak", "");   // base name RU_MAP.ver
    writeFile(base + "/TR_MAP/TR_MAP.version", "");   // ".ver" inside, base TR_MAP
    writeFile(base + "/plain.ver", "");
    writeFile(base + "/DOT/.ver", "");
    // A folder qualifies if it holds a file with ".ver" in its name whose base, the part before
    // the last dot, equals the folder's own name exactly. TR_MAP.version has the base TR_MAP and
    // passes; RU_MAP.ver.bak has the base RU_MAP.ver and fails.
    EXPECT_TRUE(FileUtils::requestFindMapDataDir(base + "/EU_MAP"));
    EXPECT_FALSE(FileUtils::requestFindMapDataDir(base + "/KR_MAP"));
    EXPECT_FALSE(FileUtils::requestFindMapDataDir(base + "/RU_MAP"));
    EXPECT_TRUE(FileUtils::requestFindMapDataDir(base + "/TR_MAP"));
    // The own name is what follows the last slash, so a closing slash makes it empty and EU_MAP no
    // longer matches.
    EXPECT_FALSE(FileUtils::requestFindMapDataDir(base + "/EU_MAP/"));
    EXPECT_TRUE(FileUtils::requestFindMapDataDir(base + "/DOT/")); // empty own name, empty base

    std::vector<std::string> list = {"kept"};
    FileUtils::requestFindMapDataDirList(base.c_str(), list);
    // The scan appends to the list, so "kept" must stay in front; only the found part is sorted,
    // as its order is the file system's. DOT is absent because without a closing slash its own
    // name is "DOT", which differs from the empty base of ".ver".
    std::sort(list.begin() + 1, list.end());
    EXPECT_EQ(list, (std::vector<std::string>{"kept", base + "/EU_MAP", base + "/TR_MAP"}));
}

TEST(FolderScanTest, AAAFileList)
{
    const std::string dir = makeTempDir("aaa");
    for (const char* n : {"a.AAA", "b.aaa", "c.Aaa", "d.AAA.bak", "e.txt"})
        writeFile(dir + "/" + n, "");
    // Unlike the map list above, this one is replaced: the old entry must be gone afterwards.
    std::vector<std::string> names = {"stale"};
    FileUtils::requestGetAAAVersionFileList(dir, names);
    std::sort(names.begin(), names.end());
    // The extension is matched as "AAA" or "aaa" but not in mixed case, and it may stand inside
    // the name, as in d.AAA.bak.
    EXPECT_EQ(names, (std::vector<std::string>{"a.AAA", "b.aaa", "d.AAA.bak"}));
}

TEST(FolderScanTest, BTIdentifierFromTheFirstAAAFile)
{
    struct Row {
        std::string file;
        bool found;
        std::string id;
    };
    // Six pairs and five separators after the "_" make 17 characters; they are put in upper case
    // with "-" between the pairs, and what follows is ignored. The extension doesn't count:
    // "0a:1b:2c:3d:4e:5" has 16 and fails. The rows with an early "_" do have 17, so its position
    // alone rejects them.
    const Row rows[] = {
        {"BT_0a:1b:2c:3d:4e:5f.AAA", true, "0A-1B-2C-3D-4E-5F"},
        {"XY_a1-b2-c3-d4-e5-f6-extra.aaa", true, "A1-B2-C3-D4-E5-F6"},
        {"B_0a1b2c3d4e5f00000.AAA", false, ""},  // "_" at position 1
        {"_0a1b2c3d4e5f00000.AAA", false, ""},   // "_" at position 0
        {"BT0a1b2c3d4e5f.AAA", false, ""},        // no "_"
        {"BT_0a.AAA", false, ""},                 // too short for six groups
        {"BT_0a:1b:2c:3d:4e:5.AAA", false, ""},   // one character short
        {"BT_.AAA", false, ""},
    };
    for (const Row& r : rows) {
        const std::string dir = makeTempDir("bt");
        writeFile(dir + "/" + r.file, "");
        writeFile(dir + "/other.txt", "");
        // The starting text shows that a failed search leaves the caller's string as it was.
        std::string id = "unchanged";
        EXPECT_EQ(FileUtils::requestBTDataDir(dir, id), r.found) << r.file;
        EXPECT_EQ(id, r.found ? r.id : "unchanged") << r.file;
    }
    std::string id;
    EXPECT_FALSE(FileUtils::requestBTDataDir(makeTempDir("bt") + "/none", id));
}

TEST(FolderScanTest, OnlyTheFirstAAAFileIsLookedAt)
{
    const std::string dir = makeTempDir("bt2");
    writeFile(dir + "/BT_0a:1b:2c:3d:4e:5f.AAA", "");
    writeFile(dir + "/Q_short.AAA", "");
    // Which comes first is the file system's order: the answer follows it.
    DirectoryIterator it(dir.c_str());
    std::string first;
    while (it.next() && first.empty())
        if (it.name().find(".AAA") != std::string::npos)
            first = it.name();
    std::string id;
    // Only the BT_ name yields an identifier. If Q_short.AAA comes first the answer must be false,
    // even though the good file is also there; a scan that went on to the next file would fail
    // here.
    EXPECT_EQ(FileUtils::requestBTDataDir(dir, id), first[0] == 'B');
}

} // namespace
