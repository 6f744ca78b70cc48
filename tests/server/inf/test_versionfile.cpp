// Software version files and journals read as version files.
#include <gtest/gtest.h>

#include <filesystem>

#include "server/inf/VersionFileControl.h"
#include "testsupport/TestFiles.h"

using testsupport::makeTempDir;
using testsupport::writeFile;

// Each case writes raw bytes to a file, reads it as the requested kind and compares the kind
// returned with the fields picked out of the text. Kind 1 takes the version from the first line
// alone; kinds 2 and 3 expect a header starting with "+" or "*" and take the entry version from
// the line after it. A result of 0 means the file was not recognised as the requested kind. The
// later part checks the remaining header fields and the splitting of the version into parts.
TEST(VersionFileControl, KindsWithCrLfInput)
{
    const std::string dir = makeTempDir("version");
    struct Case {
        const char* name;
        int requested;
        std::string bytes;
        int kind;
        // What follows a colon is cut off the version and sets oneBinary: "5.12.3:TRUE" gives
        // 5.12.3 and true. Case does not matter, and an unknown word such as "maybe" counts as
        // false.
        std::string software;
        // The third field of the first entry line. It can be filled although the kind is 0, as the
        // "?" header shows, so callers must go by the returned kind.
        std::string entryVersion;
        bool oneBinary;
    } cases[] = {
        {"swversion with CR LF", 1, "5.12.3\r\nignored\r\n", 1, "5.12.3", "", false},
        {"swversion one-binary TRUE", 1, "5.12.3:TRUE\r\n", 1, "5.12.3", "", true},
        {"swversion unknown flag", 1, "5.12.3:maybe\n", 1, "5.12.3", "", false},
        {"swversion empty first line", 1, "\r\n5.0\r\n", 0, "", "", false},
        {"plus journal with CR LF", 2, "+|2024.1|5.0.1:false|LM|CAR_EU|MC7|1\r\nCAR_EU|a.bin|7|0|5|1\r\n", 2, "5.0.1", "7",
         false},
        {"star journal", 3, "*|2024.1|6.1|CAR.inf|MC9|0\nX|a.bin|9|0|5|1\n", 3, "6.1", "9", false},
        {"plus with six fields", 2, "+|2024.1|5.0|LM|CAR|MC7\nCAR|a.bin|7|0|5|1\n", 0, "", "", false},
        {"unknown header still reads entry version", 2, "?|a|b|c|d|e|f\nCAR|a.bin|7|0|5|1\n", 0, "", "7", false},
        {"header only", 2, "+|2024.1|5.0|LM|CAR|MC7|0\n", 2, "5.0", "", false},
        {"other kind reads nothing", 4, "5.0\n", 0, "", "", false},
        // A UTF-8 byte-order mark an editor put before the first line.
        {"swversion after a byte-order mark", 1, "\xEF\xBB\xBF" "5.12.3:true\r\n", 1, "5.12.3", "", true},
        {"journal after a byte-order mark", 2, "\xEF\xBB\xBF+|2024.1|5.0.1|LM|CAR_EU|MC7|1\nCAR_EU|a.bin|7|0|5|1\n", 2,
         "5.0.1", "7", false},
        {"star journal after a byte-order mark", 3, "\xEF\xBB\xBF*|2024.1|6.1|CAR.inf|MC9|0\n", 3, "6.1", "", false},
    };
    for (const Case& c : cases) {
        const std::string path = dir + "/file";
        writeFile(path, c.bytes);
        // A new reader for each case keeps fields of the previous file from showing up in this
        // one.
        VersionFileControl info;
        EXPECT_EQ(info.readVersionFile(c.requested, path), c.kind) << c.name;
        EXPECT_EQ(info.getSoftwareVersion(), c.software) << c.name;
        EXPECT_EQ(info.getEntryVersion(), c.entryVersion) << c.name;
        EXPECT_EQ(info.getOneBinaryFlag(), c.oneBinary) << c.name;
    }

    VersionFileControl plus;
    writeFile(dir + "/j.ver", "+|2024.1|5.0.1|LM|CAR_EU|MC7|1\r\n");
    ASSERT_EQ(plus.readVersionFile(2, dir + "/j.ver"), 2);
    EXPECT_EQ(plus.getUpdateVersion(), "2024.1");
    EXPECT_EQ(plus.getBrand(), "LM");
    EXPECT_EQ(plus.getModelName(), "CAR_EU");
    EXPECT_EQ(plus.getModelCode(), "MC7");
    EXPECT_EQ(plus.getHeaderFlag(), "1");
    // The parts come from the software version 5.0.1, not from the update version 2024.1.
    EXPECT_EQ(plus.getVersionParts(), (std::vector<std::string>{"5", "0", "1"}));
}

TEST(VersionFileControl, VersionPartsAndMissingFiles)
{
    std::vector<std::string> parts;
    // The trailing dot adds no empty third part.
    VersionFileControl::versionParsing(parts, "1.2.");
    EXPECT_EQ(parts, (std::vector<std::string>{"1", "2"}));

    const std::string dir = makeTempDir("version-missing");
    VersionFileControl info;
    EXPECT_EQ(info.readVersionFile(1, dir + "/none"), 0);
    std::filesystem::create_directories(dir + "/folder.ver");
    // A folder in the file's place gives 0, just like a missing file.
    EXPECT_EQ(info.readVersionFile(2, dir + "/folder.ver"), 0);
}
