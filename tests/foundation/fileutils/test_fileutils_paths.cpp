/*
 * Pins down the string and folder rules of FileUtils. The path tests feed small tables through the
 * splitting, trimming and comparing functions, where both slash kinds count as separators and null
 * is accepted in places. The folder tests share a fixture that saves three XDG variables, lets a
 * test redirect them, and puts them back afterwards. They compare the returned paths with a tree
 * under the sandbox root, so the sandbox environment must be in place before they run.
 */
#include "foundation/fileutils/FileUtils.h"

#include "testsupport/TestFiles.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using testsupport::makeTempDir;

TEST(FileUtilsPathTest, NormalizeAndTrailingSlash)
{
    EXPECT_EQ(FileUtils::normalizePath("a\\b\\c"), "a/b/c");
    EXPECT_EQ(FileUtils::normalizePath("/x/y"), "/x/y");
    struct Row {
        std::string in, out;
    };
    // One call removes at most one separator, of either kind: "a//" becomes "a/", not "a". A lone
    // "/" becomes empty, so the root is not treated specially.
    const Row rows[] = {{"a/", "a"}, {"a\\", "a"}, {"a//", "a/"}, {"a", "a"}, {"", ""}, {"/", ""}};
    for (const Row& r : rows) {
        std::string s = r.in;
        FileUtils::removeTrailingSlash(s);
        EXPECT_EQ(s, r.out) << r.in;
        std::string buf = r.in;
        // The char* overload shortens the text in place by moving its terminator, so the result is
        // read through c_str(); buf.size() would still give the old length.
        FileUtils::removeTrailingSlash(&buf[0]);
        EXPECT_STREQ(buf.c_str(), r.out.c_str()) << r.in;
    }
    // The cast selects the char* overload, which must accept null and simply return.
    FileUtils::removeTrailingSlash(static_cast<char*>(nullptr));
}

TEST(FileUtilsPathTest, DirPathAndFileName)
{
    struct Row {
        const char* path;
        std::string dir, name;
    };
    // The cut is made after the last separator of either kind, so "mixed/a\\b.txt" splits at the
    // backslash. The folder part keeps its separator, which means that dir followed by name gives
    // back the input in every row.
    const Row rows[] = {
        {"/media/sd/VELDRIX/map.dat", "/media/sd/VELDRIX/", "map.dat"},
        {"C:\\Data\\file.ver", "C:\\Data\\", "file.ver"},
        {"mixed/a\\b.txt", "mixed/a\\", "b.txt"},
        {"plain.txt", "", "plain.txt"},
        {"/folder/", "/folder/", ""},
        {"/", "/", ""},
        {"", "", ""},
        {"/a.b/c", "/a.b/", "c"},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(FileUtils::getDirPath(r.path), r.dir) << r.path;
        EXPECT_EQ(FileUtils::getFileName(r.path), r.name) << r.path;
    }
    EXPECT_EQ(FileUtils::getDirPath(nullptr), "");
    EXPECT_EQ(FileUtils::getFileName(nullptr), "");
    // Deep paths are not cut at an old length limit.
    const std::string deep = "/" + std::string(300, 'd') + "/" + std::string(200, 'n');
    // The folder part is one slash, 300 letters and the closing slash, 302 in all; the 200 letters
    // after it are the name.
    EXPECT_EQ(FileUtils::getDirPath(deep.c_str()).size(), 302u);
    EXPECT_EQ(FileUtils::getFileName(deep.c_str()).size(), 200u);
}

TEST(FileUtilsPathTest, IgnoreCaseAndNaviData)
{
    EXPECT_TRUE(FileUtils::isEqualIgnoreCase("Veldrix.VER", "veldrix.ver"));
    EXPECT_FALSE(FileUtils::isEqualIgnoreCase("abc", "abcd"));
    // Only letter case may be ignored; different punctuation still makes two names unequal.
    EXPECT_FALSE(FileUtils::isEqualIgnoreCase("a-c", "a_c"));
    struct Row {
        const char* path;
        bool navi;
    };
    // The match is case sensitive and needs a separator right before VELDRIX and another one
    // somewhere after it. "/sd/VELDRIX_M/x" therefore passes, while "/sd/VELDRIX" and "VELDRIX/a"
    // each lack one of the two.
    const Row rows[] = {
        {"/media/sd/VELDRIX/map.dat", true},  {"E:\\VELDRIX\\map.dat", true},   {"/sd/VELDRIX_M/x", true},
        {"/sd/veldrix/map.dat", false},       {"/sd/VELDRIX", false},           {"/sd/XVELDRIX/a", false},
        {"VELDRIX/a", false},
    };
    for (const Row& r : rows)
        EXPECT_EQ(FileUtils::isNaviDataPath(r.path), r.navi) << r.path;
}

// The folders follow the environment that the test program pinned.
class FileUtilsFolderTest : public ::testing::Test {
protected:
    // The environment belongs to the whole process, so a value changed by one test would leak into
    // the next unless it is saved here.
    void SetUp() override
    {
        mRoot = testsupport::sandboxRoot();
        mSaved[0] = get("XDG_RUNTIME_DIR");
        mSaved[1] = get("XDG_CACHE_HOME");
        mSaved[2] = get("XDG_CONFIG_HOME");
    }
    void TearDown() override
    {
        setenv("XDG_RUNTIME_DIR", mSaved[0].c_str(), 1);
        setenv("XDG_CACHE_HOME", mSaved[1].c_str(), 1);
        setenv("XDG_CONFIG_HOME", mSaved[2].c_str(), 1);
    }
    static std::string get(const char* n)
    {
        // getenv gives null for an unset variable, and a std::string must not be built from null.
        const char* v = getenv(n);
        return v ? v : "";
    }
    std::string mRoot;
    std::string mSaved[3];
};

TEST_F(FileUtilsFolderTest, TempPathIsThePrivateRuntimeFolder)
{
    EXPECT_EQ(FileUtils::tempPath(), mRoot + "/runtime/");
}

TEST_F(FileUtilsFolderTest, TempPathRefusesAFolderOthersCanReach)
{
    const std::string open = makeTempDir("shared");
    ::chmod(open.c_str(), 01777); // like /tmp
    setenv("XDG_RUNTIME_DIR", open.c_str(), 1);
    EXPECT_EQ(FileUtils::tempPath(), mRoot + "/cache/orvando-tmp/");
    struct stat st;
    ASSERT_EQ(::stat((mRoot + "/cache/orvando-tmp").c_str(), &st), 0);
    // The mask drops the file type bits and leaves the permissions: the fallback folder is open to
    // its owner alone.
    EXPECT_EQ(st.st_mode & 0777, 0700u);

    setenv("XDG_RUNTIME_DIR", "/tmp", 1);
    EXPECT_EQ(FileUtils::tempPath(), mRoot + "/cache/orvando-tmp/");
}

TEST_F(FileUtilsFolderTest, TempPathRefusesAFolderOfAnotherUser)
{
    const std::string theirs = makeTempDir("theirs");
    ::chmod(theirs.c_str(), 0700);
    // Giving a folder away needs root. Mode 0700 is already correct here, so the owner is the only
    // reason left to refuse it.
    ASSERT_EQ(::chown(theirs.c_str(), 4242, 4242), 0) << "tests run as root";
    setenv("XDG_RUNTIME_DIR", theirs.c_str(), 1);
    EXPECT_EQ(FileUtils::tempPath(), mRoot + "/cache/orvando-tmp/");

    // A fallback folder planted as a link, or by another user, is refused too.
    const std::string cache = makeTempDir("cache2");
    // A fresh cache base is needed because the call above has already made a good orvando-tmp in
    // the sandbox cache.
    setenv("XDG_CACHE_HOME", cache.c_str(), 1);
    ASSERT_EQ(::symlink(theirs.c_str(), (cache + "/orvando-tmp").c_str()), 0);
    // With the runtime folder and the fallback both refused, the answer is an empty string; there
    // is no third choice.
    EXPECT_EQ(FileUtils::tempPath(), "");
    ::unlink((cache + "/orvando-tmp").c_str());
    ::mkdir((cache + "/orvando-tmp").c_str(), 0700);
    ASSERT_EQ(::chown((cache + "/orvando-tmp").c_str(), 4242, 4242), 0);
    EXPECT_EQ(FileUtils::tempPath(), "");
}

TEST_F(FileUtilsFolderTest, ApplicationFoldersAreCreated)
{
    const std::string config = makeTempDir("cfg");
    setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    // This path has no closing slash, unlike the two below, so callers must add one before
    // appending a name.
    EXPECT_EQ(FileUtils::appDataPath(), config + "/Orvando");
    EXPECT_EQ(FileUtils::infsPath(), config + "/Orvando/infs/");
    EXPECT_EQ(FileUtils::vehicleImagesPath(), config + "/Orvando/VehicleImages/");
    // Nothing in the test makes these folders: asking for their paths is what creates them.
    EXPECT_TRUE(FileUtils::exists((config + "/Orvando/infs").c_str()));
    EXPECT_TRUE(FileUtils::exists((config + "/Orvando/VehicleImages").c_str()));

    // A relative value is not a base folder: the default under HOME applies.
    setenv("XDG_CONFIG_HOME", "relative/cfg", 1);
    EXPECT_EQ(FileUtils::appDataPath(), mRoot + "/home/.config/Orvando");
}

TEST_F(FileUtilsFolderTest, DefaultStorageFolderIsUnderDownloads)
{
    const std::string folder = FileUtils::defaultStorageFolder();
    EXPECT_EQ(folder, mRoot + "/home/Downloads/QeB");
    EXPECT_TRUE(FileUtils::exists(folder.c_str()));
}

TEST_F(FileUtilsFolderTest, CurrentDirectory)
{
    char buf[4096];
    // getcwd fails if the path does not fit, and buf would then hold no usable text to compare
    // with.
    ASSERT_NE(::getcwd(buf, sizeof buf), nullptr);
    EXPECT_EQ(FileUtils::currentDirectory(), buf);
}

} // namespace
