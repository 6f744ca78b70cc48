// Download journal: byte-exact writing, flags rewritten at their offsets,
// the double-decompression append and the count of open entries.
#include <gtest/gtest.h>

#include <filesystem>

#include "testsupport/TestFiles.h"
#include "server/inf/INFFileData.h"
#include "server/inf/JournalChecks.h"
#include "server/inf/VersionFileControl.h"

// What every entry must give, before the keys a test sets (the last
// occurrence of a key counts).
#define ENTRY_KEYS "AG_VER=1\r\nAG_FILESIZE=0\r\nAG_FILECRC=0\r\nAG_NUMSPAN=0\r\nAG_ZIPSIZE=0\r\n" \
                   "DEST_PATH=\"$DESTDIR_MODEL$\"\r\nFILEINFO_PATH=/\r\n"

using testsupport::makeTempDir;
using testsupport::readFile;
using testsupport::writeFile;

namespace {

const std::string kInf = "[HEADER]\r\n"
                         "ROOT_URL=https://dl.example.test/pkg\r\n"
                         "UPDATE_VERSION=2024.1\r\n"
                         "DESTDIR_MODEL=x\r\n"
                         "[FILE1]\r\n" ENTRY_KEYS
                         "AG_VER=3\r\n"
                         "AG_FILENAME=map.bin\r\n"
                         "AG_FILESIZE=1024\r\n"
                         "AG_FILECRC=-12345\r\n"
                         "DEST_PATH=\"$DESTDIR_MODEL$\\VELDRIX\\data\"\r\n"
                         "[FILE2]\r\n" ENTRY_KEYS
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
    // The entry the journal lacks is not complete either.
    writeFile(path, "+|2024.1|5.0.1|LM|CAR_EU|MC7|0\nCAR_EU\\VELDRIX\\data|map.bin|3|-12345|1024|0\n");
    EXPECT_EQ(data.checkVerFileVectorFlagStatus(path), 2);
}

TEST_F(Journal, AJournalNotReadAsWrittenIsNeverComplete)
{
    const std::string header = "+|2024.1|5.0.1|LM|CAR_EU|MC7|1";
    const std::string first = "CAR_EU\\VELDRIX\\data|map.bin|3|-12345|1024|1";
    const std::string second = "CAR_EU|boot.img|1|305419896|4294967296|1";
    const struct {
        const char* name;
        std::string bytes;
        int open;
    } cases[] = {
        {"every line complete", header + "\n" + first + "\n" + second + "\n", 0},
        {"lines ended by CR LF", header + "\r\n" + first + "\r\n" + second + "\r\n", 0},
        {"last line without its line feed", header + "\n" + first + "\n" + second, 0},
        {"lines ended by CR alone", header + "\r" + first + "\r" + second + "\r", 2},
        {"header only", header + "\n", 2},
        {"empty file", "", 2},
        {"one entry line missing", header + "\n" + first + "\n", 1},
        {"empty line in place of an entry", header + "\n\n" + second + "\n", 1},
        {"a line cut short", header + "\n" + first + "\n" + second.substr(0, 20) + "\n", 1},
        {"a number no journal writes", header + "\n" + first + "\nCAR_EU|boot.img|1|30541x|4294967296|1\n", 1},
    };
    for (const auto& c : cases) {
        writeFile(path, c.bytes);
        EXPECT_EQ(data.checkVerFileVectorFlagStatus(path), c.open) << c.name;
    }
}

TEST(JournalNumbers, EveryNumberGoesInAsTheReadersReadIt)
{
    // Spellings the description accepts: the journal holds the number the
    // description read, in the one form every journal reader reads.
    const struct {
        const char* ver;
        const char* crc;
        const char* size;
        const char* line;
    } cases[] = {
        {"3", "-12345", "1024", "CAR|f.bin|3|-12345|1024|0"},
        {"03", "+305419896", "1,024", "CAR|f.bin|3|305419896|1024|0"},
        {"+7", "0012345", " 2048 ", "CAR|f.bin|7|12345|2048|0"},
        {"1", "-0012345", "+5", "CAR|f.bin|1|-12345|5|0"},
        {"1", "4294967295", "0", "CAR|f.bin|1|-1|0|0"},
        {"1", "3,000,000,000", "4,294,967,296", "CAR|f.bin|1|-1294967296|4294967296|0"},
    };
    for (const auto& c : cases) {
        VehicleInfo v;
        v.commonInfoName = "CAR.inf";
        INFFileData data;
        ASSERT_TRUE(data.parseINFText(std::string("[H]\r\nROOT_URL=u\r\nUPDATE_VERSION=1\r\nDESTDIR_MODEL=x\r\n[E]\r\n" ENTRY_KEYS)
                                          + "AG_FILENAME=f.bin\r\nAG_VER=" + c.ver + "\r\nAG_FILECRC=" + c.crc
                                          + "\r\nAG_FILESIZE=" + c.size + "\r\nDEST_PATH=\"$DESTDIR_MODEL$\"\r\n",
                                      v))
            << c.crc;
        const std::string dir = makeTempDir("journal-numbers");
        std::filesystem::create_directories(dir + "/CAR");
        data.createVerFile(dir);
        const std::string text = readFile(data.getVerFilePath(dir));
        const std::string line = text.substr(text.find('\n') + 1);
        EXPECT_EQ(line, std::string(c.line) + "\n") << c.crc;

        journalchecks::JournalEntryLine entry;
        ASSERT_EQ(journalchecks::readJournalEntryLine(c.line, entry), journalchecks::JournalLineRead::Entry) << c.line;
        EXPECT_EQ(entry.version, data.getAgVer(0)) << c.line;
        EXPECT_EQ(entry.crc, data.getAgFileCrc(0)) << c.line;
        EXPECT_EQ(entry.size, data.getAgFileSize(0)) << c.line;
    }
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

// The header's flag is found in the journal itself: a description that
// never read this journal (a copy taken before the run, the next start)
// marks the last byte of the first line, never the "+" that makes it a
// journal; the journal then still names the downloaded update.
TEST_F(Journal, HeaderFlagMarkedByADescriptionThatNeverReadTheJournal)
{
    data.createVerFile(dir);
    INFFileData fresh(data);
    EXPECT_EQ(fresh.getVerFileHeaderFlag(dir), '0');
    fresh.setVerFileHeaderFlag(dir, '1');
    EXPECT_EQ(readFile(path).substr(0, 31), "+|2024.1|5.0.1|LM|CAR_EU|MC7|1\n");
    EXPECT_EQ(data.getVerFileHeaderFlag(dir), '1');
    VersionFileControl reader;
    EXPECT_EQ(reader.readVersionFile(VersionFileControl::KindJournal, path), VersionFileControl::KindJournal);
    EXPECT_EQ(reader.getModelName(), "CAR_EU");

    // A journal written elsewhere, its lines ended by CR LF: the flag
    // stays before the carriage return.
    writeFile(path, "+|2024.1|5.0.1|LM|CAR_EU|MC7|0\r\nCAR_EU|boot.img|1|305419896|4294967296|0\r\n");
    fresh.setVerFileHeaderFlag(dir, '1');
    EXPECT_EQ(readFile(path).substr(0, 32), "+|2024.1|5.0.1|LM|CAR_EU|MC7|1\r\n");
    // A journal without a whole first line is left as it is.
    writeFile(path, "+|2024.1");
    fresh.setVerFileHeaderFlag(dir, '1');
    EXPECT_EQ(readFile(path), "+|2024.1");
}
