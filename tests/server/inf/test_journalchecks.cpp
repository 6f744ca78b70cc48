// The journal compared with the files of the download folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "server/inf/INFFileData.h"
#include "server/inf/JournalChecks.h"
#include "server/inf/VersionFileControl.h"
#include "testsupport/TestFiles.h"

// What every entry must give, before the keys a test sets (the last
// occurrence of a key counts).
#define ENTRY_KEYS "AG_VER=1\r\nAG_FILESIZE=0\r\nAG_FILECRC=0\r\nAG_NUMSPAN=0\r\nAG_ZIPSIZE=0\r\n" \
                   "DEST_PATH=\"$DESTDIR_MODEL$\"\r\nFILEINFO_PATH=/\r\n"

using testsupport::makeTempDir;
using testsupport::readFile;
using testsupport::writeFile;

namespace {

// These tests write journals and files of chosen lengths into a temporary download folder, run the
// checks on them, and compare the return value, the rewritten flags or the queued copies. This
// description supplies four entries of 3, 4, 5 and 6 bytes, so "abc" is a complete a.bin and "bb"
// a short b.bin. Its CRC values are not those of the written contents, so a passing file passes by
// its presence and length. Tests that edit flags through the description need createVerFile first,
// then registerOffsets.
const std::string kInf = "[HEADER]\r\n"
                         "ROOT_URL=https://dl.example.test/pkg\r\n"
                         "UPDATE_VERSION=2024.1\r\n"
                         "DESTDIR_MODEL=x\r\n"
                         "[FILE1]\r\n" ENTRY_KEYS "AG_VER=1\r\nAG_FILENAME=a.bin\r\nAG_FILESIZE=3\r\nAG_FILECRC=1\r\n"
                         "DEST_PATH=\"$DESTDIR_MODEL$\\sub\"\r\n"
                         "[FILE2]\r\n" ENTRY_KEYS "AG_VER=1\r\nAG_FILENAME=b.bin\r\nAG_FILESIZE=4\r\nAG_FILECRC=2\r\n"
                         "DEST_PATH=\"$DESTDIR_MODEL$\"\r\n"
                         "[FILE3]\r\n" ENTRY_KEYS "AG_VER=1\r\nAG_FILENAME=c.bin\r\nAG_FILESIZE=5\r\nAG_FILECRC=3\r\n"
                         "DEST_PATH=\"$DESTDIR_MODEL$\"\r\n"
                         "[FILE4]\r\n" ENTRY_KEYS "AG_VER=1\r\nAG_FILENAME=HTML.EXE\r\nAG_FILESIZE=6\r\nAG_FILECRC=4\r\n"
                         "DEST_PATH=\"$DESTDIR_MODEL$\"\r\n";

// HTML.EXE is never written to disk in these tests, so wherever a check passes or keeps its flag,
// this predicate is the reason.
bool isDblDecom(const std::string& name) { return name == "HTML.EXE"; }

// Only folders are made here and no journal, since several tests begin by asserting what happens
// when it is missing.
struct Checks : ::testing::Test {
    void SetUp() override
    {
        VehicleInfo v;
        // The extension is dropped and the rest names both the vehicle folder and the journal,
        // CAR/CAR.ver. It also replaces $DESTDIR_MODEL$ in the destinations, so the first entry's
        // folder reads CAR\sub. As no brand is set, the header's fourth field stays empty.
        v.commonInfoName = "CAR.inf";
        v.swVersion = "5.0";
        v.m_code = "MC";
        ASSERT_TRUE(data.parseINFText(kInf, v));
        dir = makeTempDir("checks");
        car = dir + "/CAR";
        std::filesystem::create_directories(car);
        path = car + "/CAR.ver";
    }

    // Registers where each entry's flag lies, because setVerFileVectorFlag leaves the file
    // unchanged for an entry without an offset. It needs a journal already on disk, with its lines
    // in the order of the description's entries and ended by LF alone; with CR LF the offset would
    // hit the carriage return.
    void registerOffsets()
    {
        const std::string text = readFile(path);
        std::size_t end = text.find('\n');
        for (int k = 0; k < data.getEntryCount(); ++k) {
            end = text.find('\n', end + 1);
            // The flag is the byte just before the line feed. The 22-byte header puts its line
            // feed at offset 22, the first entry takes offsets 23 to 43, and its flag is therefore
            // registered at 43.
            data.setVerFileVectorFlagOffset(data.getVerFileDestination(k), data.getAgFileName(k), static_cast<int>(end) - 1);
        }
    }

    INFFileData data;
    std::string dir, car, path;
};

} // namespace

// The check gets only the journal's path, so it works from the journal's lines and not from the
// description: d.bin is judged although no entry of the description names it. Flags move in both
// directions, and the rest of the text must stay byte for byte the same.
TEST_F(Checks, CheckStorageMapDataRewritesFlags)
{
    writeFile(path, "+|2024.1|5.0||CAR|MC|0\n"
                    "CAR\\sub|a.bin|1|1|3|0\n"  // present, flag 0 -> 1
                    "CAR|b.bin|1|2|4|1\n"       // present but short -> 0
                    "CAR|c.bin|1|3|5|0\n"       // missing, stays 0
                    "CAR|d.bin|1|-1294014465|2|0\n" // negative CRC, present -> 1
                    "CAR|HTML.EXE|1|4|6|0\n"    // double-compressed: ignored
                    "CAR|five|fields|1|2\n"     // five fields: skipped
                    "\n"
                    "CAR\\HTML|index.htm|0|0|2|1\n"); // unpacked file, present
    writeFile(car + "/sub/a.bin", "abc");
    writeFile(car + "/b.bin", "bb");
    writeFile(car + "/HTML/index.htm", "hi");
    writeFile(car + "/d.bin", "dd");

    // False because b.bin has 2 of 4 bytes and c.bin does not exist; the flags are corrected all
    // the same.
    EXPECT_FALSE(journalchecks::checkStorageMapData(path, isDblDecom));
    EXPECT_EQ(readFile(path), "+|2024.1|5.0||CAR|MC|0\n"
                              "CAR\\sub|a.bin|1|1|3|1\n"
                              "CAR|b.bin|1|2|4|0\n"
                              "CAR|c.bin|1|3|5|0\n"
                              "CAR|d.bin|1|-1294014465|2|1\n"
                              "CAR|HTML.EXE|1|4|6|0\n"
                              "CAR|five|fields|1|2\n"
                              "\n"
                              "CAR\\HTML|index.htm|0|0|2|1\n");

    // Once both files have their full length, nothing stands in the way of true. HTML.EXE still
    // has flag 0 and no file, which shows that ignored entries do not hold the result back.
    writeFile(car + "/b.bin", "bbbb");
    writeFile(car + "/c.bin", "ccccc");
    EXPECT_TRUE(journalchecks::checkStorageMapData(path, isDblDecom));
}

// CAR\.. resolves to the download folder, where a 3-byte "secret" really exists and matches the
// size in the line. Only the path can be the reason for refusing it, and its flag must drop from 1
// to 0.
TEST_F(Checks, CheckStorageMapDataRefusesEscapingLinesAndMissingJournal)
{
    EXPECT_FALSE(journalchecks::checkStorageMapData(path, isDblDecom));
    writeFile(dir + "/secret", "abc");
    writeFile(path, "+|2024.1|5.0||CAR|MC|0\nCAR\\..|secret|1|1|3|1\n");
    EXPECT_FALSE(journalchecks::checkStorageMapData(path, isDblDecom));
    EXPECT_EQ(readFile(path), "+|2024.1|5.0||CAR|MC|0\nCAR\\..|secret|1|1|3|0\n");
}

// Unlike checkStorageMapData, this check only looks for entries marked complete whose file is
// gone. It reopens them and reports false for that pass.
TEST_F(Checks, VerifyVerfileReopensLostEntries)
{
    data.createVerFile(dir);
    registerOffsets();
    // Index 2 is c.bin, which stays open; the other three are marked complete, though only a.bin
    // gets a file.
    for (int k = 0; k < data.getEntryCount(); ++k)
        data.setVerFileVectorFlag(dir, data.getVerFileDestination(k), data.getAgFileName(k), k == 2 ? '0' : '1');
    writeFile(car + "/sub/a.bin", "abc");
    // b.bin (complete) is lost, c.bin is still open, HTML.EXE is double-compressed.
    EXPECT_FALSE(journalchecks::verifyVerfile(data, dir, isDblDecom));
    EXPECT_EQ(readFile(path), "+|2024.1|5.0||CAR|MC|0\n"
                              "CAR\\sub|a.bin|1|1|3|1\n"
                              "CAR|b.bin|1|2|4|0\n"
                              "CAR|c.bin|1|3|5|0\n"
                              "CAR|HTML.EXE|1|4|6|1\n");
    // True although b.bin and c.bin are still open: b.bin was reopened by the first pass, so no
    // entry claims a file that is missing. The result means "nothing lost", not "download
    // complete".
    EXPECT_TRUE(journalchecks::verifyVerfile(data, dir, isDblDecom));

    std::filesystem::remove(path);
    EXPECT_FALSE(journalchecks::verifyVerfile(data, dir, isDblDecom));
    std::filesystem::create_directories(path);
    EXPECT_FALSE(journalchecks::verifyVerfile(data, dir, isDblDecom));
}

// The callback always answers true, so the false of the first call, made before the journal
// exists, cannot have come from it. Two calls with a count of one prove that it was asked only for
// the journal that could be read.
TEST_F(Checks, VersionMatchingAsksOnlyForARecognisedJournal)
{
    int asked = 0;
    auto matches = [&](const VersionFileControl& journal, const std::string& journalPath) {
        ++asked;
        EXPECT_EQ(journal.getModelCode(), "MC");
        EXPECT_EQ(journalPath, path);
        return true;
    };
    EXPECT_FALSE(journalchecks::doDownloadedMapVersionMatching(data, dir, matches));
    data.createVerFile(dir);
    EXPECT_TRUE(journalchecks::doDownloadedMapVersionMatching(data, dir, matches));
    EXPECT_EQ(asked, 1);
}

// The return value is the reverse of the other checks: true means failure. Missing or short copies
// are no failure in themselves; they are queued again through the block, and false is returned as
// long as each push is accepted.
TEST_F(Checks, VerifyCopiedFilesQueuesMissingAndShortCopies)
{
    const std::string drive = makeTempDir("drive");
    data.createVerFile(dir);
    // These unpacked files are appended after the entries with the sizes 2 and 4, and the check
    // has to follow them there as well.
    data.addVerFileDblDecomVector(dir, {{car + "/HTML/index.htm", 2}, {car + "/VELDRIX/map.dat", 4}});
    writeFile(drive + "/sub/a.bin", "abc");  // complete copy
    writeFile(drive + "/b.bin", "b");        // short copy
    // c.bin missing; HTML.EXE double-compressed; index.htm missing; map.dat in navigation data.

    std::vector<std::string> queued;
    int cleared = 0;
    journalchecks::CopyRequeue block;
    block.clear = [&] { ++cleared; };
    block.push = [&](const std::string& source, const std::string& destination, std::int64_t size, std::int64_t) {
        queued.push_back(source + " -> " + destination + " " + std::to_string(size));
        return true;
    };
    block.isDblDecomFile = isDblDecom;

    EXPECT_FALSE(journalchecks::verifyCopiedFiles(data, car, drive, block, true));
    EXPECT_EQ(cleared, 1);
    // The queue follows the journal's order. The vehicle folder is left out of the destination, so
    // CAR\HTML becomes HTML on the drive. With the last argument true, map.dat is passed over.
    EXPECT_EQ(queued, (std::vector<std::string>{car + "/b.bin -> " + drive + "/b.bin 4",
                                                car + "/c.bin -> " + drive + "/c.bin 5",
                                                car + "/HTML/index.htm -> " + drive + "/HTML/index.htm 2"}));

    // Without the one-binary setting navigation data is checked too; a
    // refused push is a failure.
    queued.clear();
    block.push = [&](const std::string& source, const std::string&, std::int64_t, std::int64_t) {
        queued.push_back(source);
        return source.find("map.dat") == std::string::npos;
    };
    EXPECT_TRUE(journalchecks::verifyCopiedFiles(data, car, drive, block, false));
    // The four are b.bin, c.bin, index.htm and now map.dat, whose push is the refused one that
    // turns the result into true.
    EXPECT_EQ(queued.size(), 4u);
}

// Only push is set in this block, so the check must also cope with an absent clear and
// isDblDecomFile.
TEST_F(Checks, VerifyCopiedFilesEdgeCases)
{
    const std::string drive = makeTempDir("drive2");
    journalchecks::CopyRequeue block;
    int pushed = 0;
    block.push = [&](const std::string&, const std::string&, std::int64_t, std::int64_t) { return ++pushed, true; };
    // No journal: nothing to verify.
    EXPECT_FALSE(journalchecks::verifyCopiedFiles(data, car, drive, block, false));
    // A journal that lists not every entry of the description cannot say
    // which files the drive lacks: a failure, never "all copied".
    const std::string header = "+|2024.1|5.0||CAR|MC|0";
    const std::string lines[] = {"CAR\\sub|a.bin|1|1|3|1", "CAR|b.bin|1|2|4|1", "CAR|c.bin|1|3|5|1",
                                 "CAR|HTML.EXE|1|4|6|1"};
    const struct {
        const char* name;
        std::string bytes;
    } unreadable[] = {
        {"header only", header + "\n"},
        {"lines ended by CR alone", header + "\r" + lines[0] + "\r" + lines[1] + "\r" + lines[2] + "\r" + lines[3] + "\r"},
        {"cut after two entries", header + "\n" + lines[0] + "\n" + lines[1] + "\n"},
        {"entries after an empty line", header + "\n" + lines[0] + "\n\n" + lines[1] + "\n" + lines[2] + "\n" + lines[3] + "\n"},
    };
    // Each case yields fewer than the four entries of the description. An empty line ends the
    // entries, because the unpacked files are appended behind one, so the last case counts a
    // single entry.
    for (const auto& c : unreadable) {
        writeFile(path, c.bytes);
        EXPECT_TRUE(journalchecks::verifyCopiedFiles(data, car, drive, block, false)) << c.name;
    }
    // The same entries with CR LF line ends are read (and the files queued).
    writeFile(path, header + "\r\n" + lines[0] + "\r\n" + lines[1] + "\r\n" + lines[2] + "\r\n" + lines[3] + "\r\n");
    pushed = 0;
    EXPECT_FALSE(journalchecks::verifyCopiedFiles(data, car, drive, block, false));
    // All four are queued since the drive is empty. HTML.EXE is among them because no predicate is
    // set here to exempt it.
    EXPECT_EQ(pushed, 4);
    pushed = 0;
    // A line that leaves the vehicle folder, or a malformed size, fails.
    writeFile(path, "+|2024.1|5.0||CAR|MC|0\nCAR\\..\\..|x|1|0|1|1\nCAR|y|1|0|zz|1\n");
    EXPECT_TRUE(journalchecks::verifyCopiedFiles(data, car, drive, block, false));
    EXPECT_EQ(pushed, 0);
    // A journal that cannot be read fails.
    std::filesystem::remove(path);
    std::filesystem::create_directories(path);
    EXPECT_TRUE(journalchecks::verifyCopiedFiles(data, car, drive, block, false));
}

// NotAnEntry is a matter of shape: an empty line, or anything but six filled-in fields, such as
// the seven of a header. BadValue has the six fields, but one holds something the journal never
// writes. The limits count too: 3000000000 is too large for a signed 32-bit version, and
// 4294967296 is one more than 32 bits of CRC can hold.
TEST(JournalEntryLine, OnlyWhatTheJournalWritesIsAnEntry)
{
    using journalchecks::JournalLineRead;
    const struct {
        const char* line;
        JournalLineRead read;
    } cases[] = {
        {"CAR\\sub|a.bin|1|1|3|0", JournalLineRead::Entry},
        {"CAR|d.bin|1|-1294014465|2|1", JournalLineRead::Entry},
        {"CAR|e.bin|1|1|0|1", JournalLineRead::Entry},
        {"+|2024.1|5.0||CAR|MC|0", JournalLineRead::NotAnEntry},
        {"", JournalLineRead::NotAnEntry},
        {"CAR|five|1|1|2", JournalLineRead::NotAnEntry},
        {"CAR|seven|1|1|2|0|x", JournalLineRead::NotAnEntry},
        {"CAR|a.bin|1|1|1,024|0", JournalLineRead::BadValue},
        {"CAR|a.bin|1|1| 3|0", JournalLineRead::BadValue},
        {"CAR|a.bin|1|1|-3|0", JournalLineRead::BadValue},
        {"CAR|a.bin|1|1|3x|0", JournalLineRead::BadValue},
        {"CAR|a.bin|1|0x1F|3|0", JournalLineRead::BadValue},
        {"CAR|a.bin|v1|1|3|0", JournalLineRead::BadValue},
        {"CAR|a.bin|1|1|3|2", JournalLineRead::BadValue},
        {"CAR|a.bin|1|1|3|", JournalLineRead::NotAnEntry},
        {"CAR|a.bin|1|1|99999999999999999999|0", JournalLineRead::BadValue},
        // Spellings the journal never writes.
        {"CAR|a.bin|1|+1|3|0", JournalLineRead::BadValue},
        {"CAR|a.bin|1|1|+3|0", JournalLineRead::BadValue},
        {"CAR|a.bin|1|4294967296|3|0", JournalLineRead::BadValue},
        {"CAR|a.bin|3000000000|1|3|0", JournalLineRead::BadValue},
    };
    for (const auto& c : cases) {
        journalchecks::JournalEntryLine entry;
        EXPECT_EQ(journalchecks::readJournalEntryLine(c.line, entry), c.read) << c.line;
    }
    journalchecks::JournalEntryLine entry;
    ASSERT_EQ(journalchecks::readJournalEntryLine("CAR\\sub|a.bin|7|-12|3456|1", entry), JournalLineRead::Entry);
    EXPECT_EQ(entry.folder, "CAR\\sub");
    EXPECT_EQ(entry.name, "a.bin");
    EXPECT_EQ(entry.version, 7);
    EXPECT_EQ(entry.crc, -12);
    EXPECT_EQ(entry.crcText, "-12");
    EXPECT_EQ(entry.size, 3456);
    EXPECT_EQ(entry.flag, '1');
    // Both spellings of a CRC with its top bit set are one number.
    ASSERT_EQ(journalchecks::readJournalEntryLine("CAR|a.bin|7|4294967295|3|1", entry), JournalLineRead::Entry);
    // 4294967295 has all 32 bits set, which as a signed number is -1, the form the journal itself
    // writes.
    EXPECT_EQ(entry.crc, -1);
}

// Three volumes mean pkg.z01, pkg.z02 and a last one named pkg.zip. So pkg.z03 lies outside the
// set and must survive, as must the unpacked pkg.bin.
TEST(DeleteZippedFiles, RemovesEveryVolumeName)
{
    const std::string save = makeTempDir("zips");
    INFFileData data;
    VehicleInfo v;
    v.commonInfoName = "CAR.inf";
    ASSERT_TRUE(data.parseINFText("[H]\r\nROOT_URL=u\r\nUPDATE_VERSION=1\r\nDESTDIR_MODEL=x\r\n[E]\r\n" ENTRY_KEYS "AG_FILENAME=pkg.bin\r\nAG_ZIPNAME=pkg.zip\r\n"
                                  "AG_NUMSPAN=3\r\nDEST_PATH=\"$DESTDIR_MODEL$\\maps\"\r\n"
                                  "[E2]\r\n" ENTRY_KEYS "AG_FILENAME=plain.bin\r\n",
                                  v));
    data.setDownloadSavePath(save);
    for (const char* name : {"pkg.z01", "pkg.z02", "pkg.zip", "pkg.z03", "pkg.bin"})
        writeFile(save + "/CAR/maps/" + name, "v");
    data.deleteZippedFiles(0);
    data.deleteZippedFiles(1); // not zipped: nothing
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(save + "/CAR/maps"))
        left.push_back(entry.path().filename().string());
    // A directory iterator gives its entries in no specified order, so the names are sorted before
    // the comparison.
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"pkg.bin", "pkg.z03"}));
}
