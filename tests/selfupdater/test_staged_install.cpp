/*
 * Tries the replacement of an installation's package folder on real files in temporary folders. A
 * package archive or a single program is first staged in a work folder beside the installation,
 * which stays unchanged meanwhile; swapIn then puts the staged folder in place as a whole. After
 * that either restore brings back the old state or commit makes the new one final. Snapshots taken
 * before and after show whether the installation is the same, and separate tests cover file modes,
 * a read-only installation and the lock on the work folder.
 */
#include "platform/selfupdate/StagedInstall.h"

#include "tests/selfupdater/support/VantrelFixtures.h"
#include "testsupport/TestFiles.h"

#include <filesystem>
#include <sys/stat.h>

#include "os/Process.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

namespace fs = std::filesystem;
using vantrel::StagedInstall;

// An installation: package/ with the program, a library link and a data
// folder, plus files beside package/ that no update touches.
std::string makeInstall(const std::string& parent)
{
    const std::string install = parent + "/Orvando";
    fs::create_directories(install + "/package/data");
    testsupport::writeFile(install + "/package/Orvando", "old program");
    fs::permissions(install + "/package/Orvando", fs::perms(0755));
    testsupport::writeFile(install + "/package/libqeb.so.1", "old library");
    // A package entry with this name must replace the link; written through it, the entry would
    // change libqeb.so.1 instead.
    fs::create_symlink("libqeb.so.1", install + "/package/libqeb.so");
    testsupport::writeFile(install + "/package/data/keep.txt", "kept");
    testsupport::writeFile(install + "/configInfo.xml", "<ConfigInfo/>");
    return install;
}

TEST(StagedInstallTest, SwapPutsTheWholeNewFolderInPlaceAndRestoreTheWholeOldOne)
{
    const std::string parent = testsupport::makeTempDir("stage");
    const std::string install = makeInstall(parent);
    const auto before = vantreltest::snapshot(install);
    const std::string zip = parent + "/p.zip";
    ASSERT_TRUE(vantreltest::makeZip(zip, {{"text", "package/Orvando", "new program"},
                                           {"text", "package/libqeb.so", "new library, not through the link"},
                                           {"text", "package/added/new.txt", "added"}}));
    // The slash at the end must not count as part of the name: the work folder still lies beside
    // Orvando, not inside it.
    StagedInstall stage(install + "/");
    EXPECT_EQ(stage.workFolder(), parent + "/.Orvando.update");
    std::string error;
    ASSERT_TRUE(stage.stageZip(zip, "Orvando", 0, error)) << error;
    EXPECT_EQ(vantreltest::snapshot(install), before) << "staging touched the installation";

    ASSERT_TRUE(stage.swapIn(error)) << error;
    EXPECT_EQ(testsupport::readFile(install + "/package/Orvando"), "new program");
    EXPECT_EQ(fs::status(install + "/package/Orvando").permissions() & fs::perms::all, fs::perms(0755));
    // The package's entry took the link's place as a file of its own, so the library the link
    // pointed to keeps its old text. Files the package does not name, like data/keep.txt, are
    // carried over into the new folder.
    EXPECT_FALSE(fs::is_symlink(install + "/package/libqeb.so"));
    EXPECT_EQ(testsupport::readFile(install + "/package/libqeb.so.1"), "old library");
    EXPECT_EQ(testsupport::readFile(install + "/package/data/keep.txt"), "kept");
    EXPECT_EQ(testsupport::readFile(install + "/package/added/new.txt"), "added");

    ASSERT_TRUE(stage.restore(error)) << error;
    EXPECT_EQ(vantreltest::snapshot(install), before);
    // After a restore removeLeftovers clears the work folder; after a commit, as in the next test,
    // no such call is needed.
    stage.removeLeftovers();
    EXPECT_FALSE(fs::exists(stage.workFolder()));
}

TEST(StagedInstallTest, CommitRemovesTheBackup)
{
    const std::string parent = testsupport::makeTempDir("commit");
    const std::string install = makeInstall(parent);
    const std::string file = parent + "/Orvando.new";
    testsupport::writeFile(file, "copied program");
    StagedInstall stage(install);
    std::string error;
    ASSERT_TRUE(stage.stageFile(file, "Orvando", 0750, error)) << error;
    ASSERT_TRUE(stage.swapIn(error)) << error;
    stage.commit();
    EXPECT_FALSE(fs::exists(stage.workFolder()));
    EXPECT_EQ(testsupport::readFile(install + "/package/Orvando"), "copied program");
    EXPECT_EQ(fs::status(install + "/package/Orvando").permissions() & fs::perms::all, fs::perms(0750));
    EXPECT_EQ(testsupport::readFile(install + "/package/data/keep.txt"), "kept");
}

TEST(StagedInstallTest, RefusedPackagesLeaveTheInstallationAlone)
{
    const std::string parent = testsupport::makeTempDir("refuse");
    const std::string install = makeInstall(parent);
    const auto before = vantreltest::snapshot(install);
    const std::string good = parent + "/good.zip";
    const std::string noProgram = parent + "/noprogram.zip";
    const std::string emptyProgram = parent + "/empty.zip";
    const std::string folderProgram = parent + "/folder.zip";
    ASSERT_TRUE(vantreltest::makeZip(good, {{"text", "package/Orvando", "new"}}));
    ASSERT_TRUE(vantreltest::makeZip(noProgram, {{"text", "package/other", "x"}}));
    ASSERT_TRUE(vantreltest::makeZip(emptyProgram, {{"text", "package/Main", ""}}));
    ASSERT_TRUE(vantreltest::makeZip(folderProgram, {{"dir", "package/Main/", ""}}));
    struct Case {
        const char* name;
        std::string zip;
        std::string exec;
    };
    // The first four rows pair a good package with a name that is not a bare file name, so the
    // name alone is refused. In the others the name is fine, but the package holds no such file,
    // an empty one or a folder. Neither Orvando2 nor Main exists in the installation, so no old
    // file can stand in for them.
    const Case cases[] = {
        {"exec with a folder", good, "../Orvando"},
        {"exec with a slash", good, "package/Orvando"},
        {"exec empty", good, ""},
        {"exec dot-dot", good, ".."},
        {"exec missing from the package", noProgram, "Orvando2"},
        {"exec empty file", emptyProgram, "Main"},
        {"exec a folder", folderProgram, "Main"},
    };
    for (const Case& c : cases) {
        StagedInstall stage(install);
        std::string error;
        EXPECT_FALSE(stage.stageZip(c.zip, c.exec, 0, error)) << c.name;
        EXPECT_FALSE(error.empty()) << c.name;
        EXPECT_FALSE(stage.swapped());
        stage.removeLeftovers();
        EXPECT_EQ(vantreltest::snapshot(install), before) << c.name;
    }
    EXPECT_TRUE(StagedInstall::isBareFileName("Orvando"));
    EXPECT_FALSE(StagedInstall::isBareFileName("a\\b"));
}

} // namespace

namespace {

fs::perms modeOf(const std::string& path)
{
    // The mask takes in the setuid, setgid and sticky bits, which perms::all would drop, and
    // symlink_status reads a link itself, not its target.
    return fs::symlink_status(path).permissions() & fs::perms::mask;
}

// Entries keep their execute bits; nothing installed is setuid, setgid or
// writable by others, whatever the package or the description asks for.
TEST(StagedInstallTest, EntriesKeepTheirExecuteBitsButNeverSpecialBitsOrWriteForOthers)
{
    const std::string parent = testsupport::makeTempDir("modes");
    const std::string install = makeInstall(parent);
    const std::string zip = parent + "/modes.zip";
    ASSERT_TRUE(vantreltest::makeZip(zip, {{"text", "package/Orvando", "new program"},
                                           {"moded", "package/tool.sh", "0755 #!/bin/sh"},
                                           {"moded", "package/private", "0700 x"},
                                           {"moded", "package/readme.txt", "0644 text"},
                                           {"moded", "package/setuid", "6777 evil"},
                                           {"moded", "package/shared", "0666 anyone writes"}}));
    struct Row {
        const char* file;
        fs::perms mode;
    };
    // In these rows the stored mode decides between two results: with execute bits a file becomes
    // 0755, without them 0644. So 0700 widens to 0755, 6777 loses its special bits and the write
    // bits of group and others, and 0666 becomes 0644.
    const Row rows[] = {
        {"tool.sh", fs::perms(0755)},  {"private", fs::perms(0755)},  {"readme.txt", fs::perms(0644)},
        {"setuid", fs::perms(0755)},   {"shared", fs::perms(0644)},
    };
    StagedInstall stage(install);
    std::string error;
    ASSERT_TRUE(stage.stageZip(zip, "Orvando", 0, error)) << error;
    for (const Row& row : rows)
        EXPECT_EQ(modeOf(stage.stagedFolder() + "/" + row.file), row.mode) << row.file;
    stage.removeLeftovers();

    // The description's permissions for the program itself.
    struct Asked {
        int permissions;
        fs::perms mode;
    };
    // Zero means no request and gives 0755. The other values lose whatever lies outside 0775:
    // 06777 and 0777 become 0775, 04755 and 01755 become 0755, and 0750 stays.
    const Asked asked[] = {
        {0, fs::perms(0755)},     {0750, fs::perms(0750)}, {06777, fs::perms(0775)},
        {04755, fs::perms(0755)}, {0777, fs::perms(0775)}, {01755, fs::perms(0755)},
    };
    for (const Asked& a : asked) {
        StagedInstall next(install);
        ASSERT_TRUE(next.stageZip(zip, "Orvando", a.permissions, error)) << error;
        EXPECT_EQ(modeOf(next.stagedFolder() + "/Orvando"), a.mode) << std::oct << a.permissions;
        next.removeLeftovers();
    }
}

} // namespace

namespace {

// Runs a program from its argument vector (no shell); its exit status.
int runProgram(const std::vector<std::string>& argv)
{
    os::SpawnOptions options;
    options.searchPath = true;
    pid_t pid = 0;
    // A program that cannot be started or waited for gives -1, which callers comparing with 0 take
    // as a failure.
    if (os::spawnProcess(argv.front(), argv, options, pid) != 0)
        return -1;
    int status = 0;
    bool signalled = false;
    return os::waitProcess(pid, status, signalled) == 0 ? status : -1;
}

} // namespace

// An installation that cannot be written (here a read-only mount, which
// holds even for root) is known before anything is downloaded; the work
// folder's lock tells a process that works on the install.
TEST(StagedInstallTest, AnInstallationThatCannotBeWrittenIsKnownBeforehand)
{
    const std::string parent = testsupport::makeTempDir("readonly");
    const std::string install = makeInstall(parent);
    std::string why;
    EXPECT_TRUE(StagedInstall(install).canReplace(why)) << why;
    // Binding the folder onto itself makes it a mount of its own, which can then be made read-only
    // without touching the file system around it. Mounting needs rights a test run may lack; then
    // the test is skipped.
    if (runProgram({"mount", "--bind", parent, parent}) != 0)
        GTEST_SKIP() << "no bind mount here";
    if (runProgram({"mount", "-o", "remount,bind,ro", parent, parent}) != 0) {
        runProgram({"umount", parent});
        GTEST_SKIP() << "no read-only bind mount here";
    }
    // The answer is kept and the mount taken away before anything is checked, so a failing check
    // leaves no read-only folder behind.
    const bool replaceable = StagedInstall(install).canReplace(why);
    runProgram({"umount", parent});
    EXPECT_FALSE(replaceable);
    EXPECT_NE(why.find("Read-only file system"), std::string::npos) << why;
}

TEST(StagedInstallTest, TheWorkFolderIsBusyWhileAnInstallHoldsIt)
{
    const std::string parent = testsupport::makeTempDir("busy");
    const std::string install = makeInstall(parent);
    const std::string zip = parent + "/p.zip";
    ASSERT_TRUE(vantreltest::makeZip(zip, {{"text", "package/Orvando", "new program"}}));
    // A second object on the same installation that stages nothing, so what it reports comes from
    // the lock the other one holds.
    StagedInstall observer(install);
    {
        StagedInstall stage(install);
        std::string error;
        ASSERT_TRUE(stage.stageZip(zip, "Orvando", 0755, error)) << error;
        EXPECT_TRUE(observer.workBusy());
        // The start script's test of it.
        EXPECT_NE(runProgram({"flock", "-n", stage.workFolder(), "true"}), 0);
    }
    // The lock went with the stage at the end of the block; neither commit nor removeLeftovers was
    // called.
    EXPECT_FALSE(observer.workBusy());
    // Here flock gets the lock and runs true, which gives 0. This also shows that flock can be
    // started, so the other status above came from the lock.
    EXPECT_EQ(runProgram({"flock", "-n", parent + "/.Orvando.update", "true"}), 0);
}
