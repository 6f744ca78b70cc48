// Download journal: byte-exact writing, flags rewritten at their offsets,
// the double-decompression append and the count of open entries.
#include <gtest/gtest.h>

#include <filesystem>

#include "testsupport/TestFiles.h"
#include "server/inf/INFFileData.h"

using testsupport::makeTempDir;
using testsupport::readFile;
using testsupport::writeFile;

namespace {

const std::string kInf = "[HEADER]\r\n"
                         "UPDATE_VERSION=2024.1\r\n"
                         "DESTDIR_MODEL=x\r\n"
                         "[FILE1]\r\n"
                         "AG_VER=3\r\n"
                         "AG_FILENAME=map.bin\r\n"
                         "AG_FILESIZE=1024\r\n"
                         "AG_FILECRC=-12345\r\n"
                         "DEST_PATH=\"$DESTDIR_MODEL$\\VELDRIX\\data\"\r\n"
                         "[FILE2]\r\n"
                         "AG_VER=1\r\n"
                         "AG_FILENAME=boot.img\r\n"
                         "AG_FILESIZE=4294967296\r\n"
                         "AG_FILECRC=305419896\r\n"
                         "DEST_PATH=\"$DESTDIR_MODEL$\"\r\n";

const std::string kJournal = "+|2024.1|5.0.1|LM|CAR_EU|MC7|0\n"
                             "CAR_EU\\VELDRIX\\data|map.bin|3|-12345|1024|0\n"
                             "CAR_EU|boot.img|1|305419896|4294967296|0\n";

struct Journal : ::testing::Test {
    void SetUp() override
    {
        VehicleInfo v;
        v.commonInfoName = "CAR_EU.inf";
        v.swVersion = "5.0.1|extra";
        v.brand = "LM";
        v.m_code = "MC7";
        ASSERT_TRUE(data.parseINFText(kInf, v));
        dir = makeTempDir("journal");
        std::filesystem::create_directories(dir + "/CAR_EU");
        path = dir + "/CAR_EU/CAR_EU.ver";
    }

    // What the resume reader registers: header and entry flag positions.
    void registerOffsets()
    {
        const std::string header = kJournal.substr(0, kJournal.find('\n'));
        data.setVerFileHeaderFlagOffset(static_cast<int>(header.size()) - 1);
        std::size_t start = header.size() + 1;
        for (int k = 0; k < data.getEntryCount(); ++k) {
            const std::size_t end = kJournal.find('\n', start);
            data.setVerFileVectorFlagOffset(data.getVerFileDestination(k), data.getAgFileName(k),
                                            static_cast<int>(end) - 1);
            start = end + 1;
        }
    }

    INFFileData data;
    std::string dir;
    std::string path;
};

} // namespace

TEST_F(Journal, WrittenByteExact)
{
    EXPECT_EQ(data.getVerFilePath(dir), path);
    data.createVerFile(dir);
    EXPECT_EQ(readFile(path), kJournal);
    EXPECT_EQ(data.checkVerFileVectorFlagStatus(path), 2);
}

TEST_F(Journal, FlagsRewrittenInPlace)
{
    data.createVerFile(dir);
    registerOffsets();
    EXPECT_EQ(data.getVerFileHeaderFlag(dir), '0');

    data.setVerFileVectorFlag(dir, "CAR_EU", "boot.img", '1');
    std::string expected = kJournal;
    expected[expected.size() - 2] = '1';
    EXPECT_EQ(readFile(path), expected);
    EXPECT_EQ(data.checkVerFileVectorFlagStatus(path), 1);

    data.setVerFileVectorFlag(dir, "CAR_EU\\VELDRIX\\data", "map.bin", '1');
    EXPECT_EQ(data.checkVerFileVectorFlagStatus(path), 0);

    data.setVerFileHeaderFlag(dir, '1');
    EXPECT_EQ(data.getVerFileHeaderFlag(dir), '1');
    EXPECT_EQ(readFile(path).substr(0, 31), "+|2024.1|5.0.1|LM|CAR_EU|MC7|1\n");

    // An entry whose offset was never registered leaves the file unchanged.
    const std::string before = readFile(path);
    data.setVerFileVectorFlag(dir, "CAR_EU", "unknown.bin", '0');
    EXPECT_EQ(readFile(path), before);
}

TEST_F(Journal, ExistingJournalLeftUntouched)
{
    const std::string old = "+|2023.9|4.0|LM|CAR_EU|MC7|1\nCAR_EU|old.bin|1|0|5|1\n";
    writeFile(path, old);
    data.createVerFile(dir);
    EXPECT_EQ(readFile(path), old);
}

TEST_F(Journal, DoubleDecompressionAppend)
{
    data.createVerFile(dir);
    data.addVerFileDblDecomVector(dir, {{dir + "/CAR_EU/HTML/index.htm", 77},
                                        {dir + "/CAR_EU/HTML/sub/app.js", 5000000000LL},
                                        {"/elsewhere/x.bin", 1}});
    EXPECT_EQ(readFile(path), kJournal + "\n" +
                                  "CAR_EU\\HTML|index.htm|0|0|77|1\n"
                                  "CAR_EU\\HTML\\sub|app.js|0|0|5000000000|1\n");
    // The appended lines lie after the entries and are not counted.
    EXPECT_EQ(data.checkVerFileVectorFlagStatus(path), 2);
}

TEST_F(Journal, CountStopsAtAShortJournal)
{
    writeFile(path, "+|2024.1|5.0.1|LM|CAR_EU|MC7|0\nCAR_EU\\VELDRIX\\data|map.bin|3|-12345|1024|0\n");
    EXPECT_EQ(data.checkVerFileVectorFlagStatus(path), 1);
}

TEST_F(Journal, MissingOrUnreadableJournal)
{
    EXPECT_EQ(data.checkVerFileVectorFlagStatus(path), -1);
    EXPECT_EQ(data.getVerFileHeaderFlag(dir), '\0');
    data.setVerFileHeaderFlag(dir, '1');
    EXPECT_FALSE(std::filesystem::exists(path));

    // A folder in the journal's place: it exists but cannot be read, which
    // is a failure, never "all complete".
    std::filesystem::create_directories(path);
    EXPECT_EQ(data.checkVerFileVectorFlagStatus(path), -1);
    EXPECT_EQ(data.getVerFileHeaderFlag(dir), '0');
    data.createVerFile(dir);
    EXPECT_TRUE(std::filesystem::is_directory(path));
}

TEST_F(Journal, SeparatorInAFieldWritesNothing)
{
    INFFileData bad;
    VehicleInfo v;
    v.commonInfoName = "CAR_EU.inf";
    v.brand = "L|M";
    // Such a description is refused when it is read; a vehicle record
    // changed afterwards still never makes a broken journal.
    EXPECT_FALSE(bad.parseINFText(kInf, v));
    v.brand = "LM";
    ASSERT_TRUE(bad.parseINFText(kInf, v));
    v.brand = "L|M";
    bad.setVehicleInfo(v);
    bad.createVerFile(dir);
    EXPECT_FALSE(std::filesystem::exists(path));
}
