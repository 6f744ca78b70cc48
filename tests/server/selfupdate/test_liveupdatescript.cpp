/*
 * Feeds small package descriptions to LiveUpdateScript and fixes what its reader keeps and what it
 * refuses. The tests of whole documents write the XML to a temporary file, because parseInfoXml
 * takes a path; the permission cases parse a snippet in memory and hand the element to the static
 * parseFile. Two tests parse several inputs with one script object, so they also fix which results
 * outlive a later or a refused parse.
 */
#include "server/selfupdate/LiveUpdateScript.h"

#include "testsupport/TestFiles.h"

#include <gtest/gtest.h>

#include <tinyxml2.h>

#include <climits>
#include <filesystem>

namespace {

// The file name is fixed, so a test that holds several inputs at once relies on makeTempDir giving
// each call its own folder.
std::string writeXml(const std::string& body)
{
    const std::string path = testsupport::makeTempDir("pkg") + "/packageInfo.xml";
    testsupport::writeFile(path, body);
    return path;
}

// Mixes good values with odd ones: a root of any name, a second packages block, a size with
// letters behind its digits, and empty elements. The first three permissions write the same number
// in octal, hexadecimal and decimal: 0755 is 7*64 + 5*8 + 5 = 493, and 0x1ED is 256 + 224 + 13 =
// 493.
const char* kFull = R"(<?xml version="1.0" encoding="UTF-8"?>
<anything>
  <release><version>1.2.10.0</version><date>2026-12-01</date></release>
  <packages>
    <package><name>core</name><hash>da39a3ee5e6b4b0d3255bfef95601890afd80709</hash>
      <host>https://dl.example.invalid</host><source>/p/orvando-1.2.10.zip</source>
      <platform>linux</platform><size>12abc</size></package>
    <package><name>extra</name><platform>windows</platform><size></size></package>
  </packages>
  <packages><package><name>ignored</name></package></packages>
  <install>
    <file><name>Orvando</name><package>core</package><permissions>0755</permissions>
      <target></target><is-main-binary>true</is-main-binary><platform>linux</platform><exec>Orvando</exec></file>
    <file><name>lib</name><permissions>0x1ED</permissions><is-main-binary>1</is-main-binary></file>
    <file><name>a</name><permissions>493</permissions><is-main-binary>TRUE</is-main-binary></file>
    <file><name>b</name><permissions>rwx</permissions><is-main-binary>yes</is-main-binary></file>
    <file><name>c</name><permissions></permissions><is-main-binary>0</is-main-binary></file>
  </install>
</anything>)";

TEST(LiveUpdateScriptTest, ReadsReleasePackagesAndFiles)
{
    LiveUpdateScript script;
    ASSERT_TRUE(script.parseInfoXml(writeXml(kFull)));
    EXPECT_EQ(script.getRelease().version, "1.2.10.0");
    EXPECT_EQ(script.getRelease().date, "2026-12-01");

    // Two and not three: the package in the second packages block is not read.
    ASSERT_EQ(script.packages().size(), 2u);
    EXPECT_EQ(script.packages()[0].sha1, "da39a3ee5e6b4b0d3255bfef95601890afd80709");
    EXPECT_EQ(script.packages()[0].source, "/p/orvando-1.2.10.zip");
    // The digits at the front of "12abc" count and the rest is dropped; an empty size gives 0.
    EXPECT_EQ(script.packages()[0].size, 12);
    EXPECT_EQ(script.packages()[1].size, 0);

    struct Expect { const char* name; int permissions; bool main; };
    // Just "true" and "1" mark the main binary. "TRUE", "yes" and "0" do not, so the match is on
    // case too.
    const Expect files[] = {{"Orvando", 493, true}, {"lib", 493, true}, {"a", 493, false},
                            {"b", 0, false}, {"c", 0, false}};
    ASSERT_EQ(script.files().size(), 5u);
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(script.files()[i].name, files[i].name);
        EXPECT_EQ(script.files()[i].permissions, files[i].permissions) << files[i].name;
        EXPECT_EQ(script.files()[i].isMainBinary, files[i].main) << files[i].name;
    }
    EXPECT_EQ(script.files()[0].exec, "Orvando");
}

TEST(LiveUpdateScriptTest, PermissionTexts)
{
    struct Case { const char* text; int expected; };
    // The prefix picks the base, leading blanks are skipped, and reading stops at the first
    // character that is no digit. A text without digits gives 0, "0x" included, and a number too
    // large for int ends at INT_MAX instead of wrapping.
    const Case cases[] = {
        {"0755", 493}, {"0x1ED", 493}, {"493", 493}, {"  0755", 493}, {"0755 rwx", 493},
        {"rwx", 0}, {"", 0}, {"   ", 0}, {"-1", -1}, {"99999999999", INT_MAX}, {"0x", 0},
    };
    for (const Case& c : cases) {
        tinyxml2::XMLDocument doc;
        const std::string xml = std::string("<file><permissions>") + c.text + "</permissions></file>";
        ASSERT_EQ(doc.Parse(xml.c_str()), tinyxml2::XML_SUCCESS);
        EXPECT_EQ(LiveUpdateScript::parseFile(doc.FirstChildElement()).permissions, c.expected) << c.text;
    }
}

TEST(LiveUpdateScriptTest, MinimalDocumentAndSecondFileAppends)
{
    LiveUpdateScript script;
    ASSERT_TRUE(script.parseInfoXml(writeXml("<r><release><version>1.2.3.4</version></release></r>")));
    EXPECT_EQ(script.getRelease().version, "1.2.3.4");
    EXPECT_EQ(script.getRelease().date, "");
    EXPECT_TRUE(script.packages().empty());

    ASSERT_TRUE(script.parseInfoXml(writeXml("<r><packages><package><name>p</name></package></packages></r>")));
    EXPECT_EQ(script.getRelease().version, "1.2.3.4"); // no release in the second file
    EXPECT_EQ(script.packages().size(), 1u);
}

TEST(LiveUpdateScriptTest, UnreadableInputIsRefusedAndLeavesTheReader)
{
    LiveUpdateScript script;
    // Version 9 is the marker: a refused input that still changed the release would show in the
    // last check.
    ASSERT_TRUE(script.parseInfoXml(writeXml("<r><release><version>9</version></release></r>")));
    const std::string dir = testsupport::makeTempDir("bad");
    const std::string link = dir + "/link.xml";
    // The link's target is a well-formed description with version 10, so the refusal can only come
    // from the path being a link.
    std::filesystem::create_symlink(writeXml("<r><release><version>10</version></release></r>"), link);

    const std::string cases[] = {
        writeXml(""),
        writeXml("<html><body>502 Bad Gateway"),
        dir + "/missing.xml",
        dir, // a folder
        link,
    };
    for (const std::string& path : cases)
        EXPECT_FALSE(script.parseInfoXml(path)) << path;
    EXPECT_EQ(script.getRelease().version, "9");
}

} // namespace
