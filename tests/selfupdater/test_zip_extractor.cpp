/*
 * Runs archives made by makeZip through ZipExtractor and then looks at the file system to see what
 * was written and, just as much, what was not. The tests cover where entries land, which archives
 * are refused, what a damaged entry does to the rest, and how links already in the destination are
 * treated. Each test works in its own temporary folder. unzipBelow also takes a top folder and
 * fills an error text, while startUnZip gives only its result.
 */
#include "platform/selfupdate/ZipExtractor.h"

#include "tests/selfupdater/support/VantrelFixtures.h"
#include "testsupport/TestFiles.h"

#include <filesystem>

#include <gtest/gtest.h>

namespace {

using vantreltest::ZipItem;
namespace fs = std::filesystem;

TEST(ZipExtractorTest, WritesEntriesBelowTheFolderWithTheirFolders)
{
    const std::string dir = testsupport::makeTempDir("zip");
    const std::string zip = dir + "/p.zip";
    // The names need tidying before they are used: "dir\\sub\\file.txt" has to become
    // dir/sub/file.txt, and "./b/./c.txt" has to become b/c.txt. The folder entry must leave a
    // folder although no file lies in it.
    ASSERT_TRUE(vantreltest::makeZip(zip, {{"text", "a.txt", "alpha"},
                                           {"text", "dir\\sub\\file.txt", "nested"},
                                           {"dir", "empty/", ""},
                                           {"text", "./b/./c.txt", "gamma"}}));
    // The destination is given once without and once with a closing slash, and both forms must
    // give the same tree.
    for (const std::string& dest : {dir + "/out1", dir + "/out2/"}) {
        ASSERT_TRUE(vantrel::ZipExtractor::getInstance().startUnZip(zip, dest, "")) << dest;
        EXPECT_EQ(testsupport::readFile(dest + "/a.txt"), "alpha");
        EXPECT_EQ(testsupport::readFile(dest + "/dir/sub/file.txt"), "nested");
        EXPECT_EQ(testsupport::readFile(dest + "/b/c.txt"), "gamma");
        EXPECT_TRUE(fs::is_directory(dest + "/empty"));
    }
}

TEST(ZipExtractorTest, RefusesWhatCouldLeaveOrBreakThePackage)
{
    const std::string dir = testsupport::makeTempDir("zipbad");
    struct Case {
        const char* name;
        std::vector<ZipItem> items;
        std::string top;
    };
    const Case cases[] = {
        {"parent folder", {{"text", "package/ok", "x"}, {"text", "package/../../escaped", "evil"}}, "package"},
        {"parent at the start", {{"text", "../escaped", "evil"}}, ""},
        {"absolute name", {{"text", "/tmp/escaped-vantrel-test", "evil"}}, ""},
        {"drive name", {{"text", "C:/escaped", "evil"}}, ""},
        {"link entry", {{"link", "package/escaped", "/etc/passwd"}}, "package"},
        {"outside the top folder", {{"text", "package/ok", "x"}, {"text", "other/escaped", "y"}}, "package"},
        {"file in place of the top folder", {{"text", "package", "x"}}, "package"},
        {"empty archive", {}, ""},
    };
    int n = 0;
    for (const Case& c : cases) {
        const std::string zip = dir + "/" + std::to_string(++n) + ".zip";
        ASSERT_TRUE(vantreltest::makeZip(zip, c.items)) << c.name;
        // Unpacking goes into `inner`, one level below destN, so that an escape stays visible.
        // "package/../../escaped" goes from package back to inner and then up to destN, where the
        // check for destN/escaped would find it.
        const std::string dest = dir + "/dest" + std::to_string(n) + "/inner";
        std::string error;
        EXPECT_FALSE(vantrel::ZipExtractor::getInstance().unzipBelow(zip, dest, c.top, error)) << c.name;
        EXPECT_FALSE(error.empty()) << c.name;
        EXPECT_FALSE(fs::exists(dir + "/dest" + std::to_string(n) + "/escaped")) << c.name;
        EXPECT_FALSE(fs::exists(dest + "/escaped")) << c.name;
    }
    // An absolute name would land outside the temporary folder, so it needs a check of its own.
    // The path is fixed: a file left there by anything else also fails this test.
    EXPECT_FALSE(fs::exists("/tmp/escaped-vantrel-test"));
}

TEST(ZipExtractorTest, ACorruptEntryFailsAfterItWasRead)
{
    const std::string dir = testsupport::makeTempDir("zipcrc");
    const std::string zip = dir + "/p.zip";
    // "first.txt" has 9 letters, so its 4000 bytes begin at offset 39, and the flipped byte at 139
    // lies well inside them. The headers stay intact and only the checksum can show the damage.
    const std::string body(4000, 'q');
    ASSERT_TRUE(vantreltest::makeZip(zip, {{"text", "first.txt", body}, {"text", "second.txt", "later"}}));
    // The first entry's stored data starts after its 30-byte header and name.
    vantreltest::flipByte(zip, 30 + 9 + 100);
    std::string error;
    EXPECT_FALSE(vantrel::ZipExtractor::getInstance().unzipBelow(zip, dir + "/out", "", error));
    // The word CRC in the text shows that the checksum caused the failure, not an archive that
    // could not be opened.
    EXPECT_NE(error.find("CRC"), std::string::npos) << error;
    // Unpacking stops at the bad entry, so the one after it must not appear.
    EXPECT_FALSE(fs::exists(dir + "/out/second.txt"));
    EXPECT_FALSE(vantrel::ZipExtractor::getInstance().startUnZip(dir + "/none.zip", dir + "/out", ""));
    EXPECT_FALSE(vantrel::ZipExtractor::getInstance().startUnZip(zip, dir + "/out", "secret"));
}

TEST(ZipExtractorTest, NeverWritesThroughALinkInTheFolder)
{
    const std::string dir = testsupport::makeTempDir("ziplink");
    const std::string outside = dir + "/outside.txt";
    testsupport::writeFile(outside, "untouched");
    const std::string dest = dir + "/dest";
    fs::create_directories(dest);
    // The link has the same name as the entry to come. Extraction has to replace the link itself,
    // as writing through it would change outside.txt.
    fs::create_symlink(outside, dest + "/Orvando");
    // This link leads back to `dir`, so dest/lib/outside.txt and outside.txt are the same file.
    fs::create_directory_symlink(dir, dest + "/lib");
    const std::string zip = dir + "/p.zip";
    ASSERT_TRUE(vantreltest::makeZip(zip, {{"text", "Orvando", "new program"}}));
    ASSERT_TRUE(vantrel::ZipExtractor::getInstance().startUnZip(zip, dest, ""));
    EXPECT_EQ(testsupport::readFile(outside), "untouched");
    EXPECT_FALSE(fs::is_symlink(dest + "/Orvando"));
    EXPECT_EQ(testsupport::readFile(dest + "/Orvando"), "new program");

    const std::string zip2 = dir + "/p2.zip";
    ASSERT_TRUE(vantreltest::makeZip(zip2, {{"text", "lib/outside.txt", "evil"}}));
    // A link in place of the file is replaced, but a link in place of a parent folder makes the
    // extraction fail.
    EXPECT_FALSE(vantrel::ZipExtractor::getInstance().startUnZip(zip2, dest, ""));
    EXPECT_EQ(testsupport::readFile(outside), "untouched");
}

} // namespace
