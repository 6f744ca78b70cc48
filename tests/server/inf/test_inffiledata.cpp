// INF description: line parsing, numbers, path variables and the paths the
// description may name.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "server/inf/INFFileData.h"
#include "server/inf/INFLimits.h"
#include "server/inf/PackagePath.h"

// What every entry must give, before the keys a test sets (the last
// occurrence of a key counts).
#define ENTRY_KEYS "AG_VER=1\r\nAG_FILESIZE=0\r\nAG_FILECRC=0\r\nAG_NUMSPAN=0\r\nAG_ZIPSIZE=0\r\n" \
                   "DEST_PATH=\"$DESTDIR_MODEL$\"\r\nFILEINFO_PATH=/\r\n"

namespace {

// Gives the parser the vehicle values it works with. The INF file name matters most: without its
// last extension it becomes the vehicle name, so the default yields "SAMPLE_EU" and "A.B.inf"
// yields "A.B". Tests pass another name to reach that rule, or change a field of the copy they
// get.
VehicleInfo vehicle(const std::string& infName = "SAMPLE_EU.inf")
{
    VehicleInfo v;
    v.commonInfoName = infName;
    v.swVersion = "1.2.3";
    v.brand = "LM";
    v.m_code = "MC7";
    return v;
}

// Puts a valid header in front of the entries, so that a refusal comes from what the test adds.
// Lines end in CRLF because the parser splits only there. DESTDIR_MODEL must be present, but its
// value is not used: paths expand to the vehicle name, never to "placeholder". MAPDIR is quoted
// and holds a backslash, to show that both are gone after expansion ("maps/eu").
std::string inf(const std::string& entries)
{
    return "# sample\r\n"
           "[HEADER]\r\n"
           "ROOT_URL=https://dl.example.test/pkg\r\n"
           "UPDATE_VERSION=2024.1\r\n"
           "DESTDIR_MODEL=placeholder\r\n"
           "MAPDIR=\"maps\\eu\"\r\n" +
           entries;
}

// ENTRY_KEYS is joined on as a string literal, and the keys after it override its defaults:
// AG_FILESIZE is first 0, then 1024. The text ends with a line break, so a test can append another
// section directly.
const std::string kEntry = "[FILE1]\r\n" ENTRY_KEYS
                           "AG_VER=3\r\n"
                           "AG_FILENAME=map.bin\r\n"
                           "AG_FILESIZE=1024\r\n"
                           "AG_FILECRC=-1\r\n"
                           "AG_NUMSPAN=0\r\n"
                           "DEST_PATH=\"$DESTDIR_MODEL$\\VELDRIX\\data\"\r\n"
                           "FILEINFO_PATH=/$MAPDIR$/\r\n";

} // namespace

// The second entry sets only a name and a size over the defaults, so reading 7 at index 1 shows
// that the entries do not mix their values.
TEST(INFFileData, ParsesHeaderAndEntries)
{
    INFFileData data;
    ASSERT_TRUE(data.parseINFText(inf(kEntry + "[FILE2]\r\n" ENTRY_KEYS "AG_FILENAME=b.bin\r\nAG_FILESIZE=7\r\n"), vehicle()));
    EXPECT_EQ(data.getEntryCount(), 2);
    EXPECT_EQ(data.getRootUrl(), "https://dl.example.test/pkg");
    EXPECT_EQ(data.getUpdateVersion(), "2024.1");
    EXPECT_EQ(data.getAgVer(0), 3);
    EXPECT_EQ(data.getAgFileName(0), "map.bin");
    EXPECT_EQ(data.getAgFileSize(0), 1024);
    EXPECT_EQ(data.getAgFileSize(1), 7);
    // One DEST_PATH in three forms. getDestPath drops the variable and turns the backslashes
    // round; expanding the raw value puts the vehicle name in and has a slash at both ends;
    // getVerFileDestination keeps backslashes and has no outer separator. They are not
    // interchangeable.
    EXPECT_EQ(data.getDestPath(0), "/VELDRIX/data");
    EXPECT_EQ(data.getVehicleName(), "SAMPLE_EU");
    EXPECT_EQ(data.expandPathVariables(data.getDestPathRaw(0)), "/SAMPLE_EU/VELDRIX/data/");
    EXPECT_EQ(data.getVerFileDestination(0), "SAMPLE_EU\\VELDRIX\\data");
    EXPECT_EQ(data.expandPathVariables(data.getFileInfoPath(0)), "/maps/eu/");
}

// Each row adds lines to one otherwise complete entry and reads one key back. ENTRY_KEYS does not
// set AG_LASTNAME, so what is read comes from the row alone. A key that is not there reads as an
// empty string, which is what the commented-out row expects.
TEST(INFFileData, LineTable)
{
    struct Case {
        const char* name;
        std::string section;
        std::string key;
        std::string expected;
    } cases[] = {
        {"double equals keeps the text between", "AG_LASTNAME=a=b=c\r\n", "AG_LASTNAME", "a"},
        {"trimmed key and value", " \tAG_LASTNAME \t=  x y \t\r\n", "AG_LASTNAME", "x y"},
        {"blank before # is a key", "  #note\r\n", "#note", ""},
        {"line without = is a key", "JUSTKEY\r\n", "JUSTKEY", ""},
        {"last occurrence wins", "AG_LASTNAME=one\r\nAG_LASTNAME=two\r\n", "AG_LASTNAME", "two"},
        {"comment is skipped", "#AG_LASTNAME=hidden\r\n", "AG_LASTNAME", ""},
        {"lone LF stays inside the line", "AG_LASTNAME=a\nb\r\n", "AG_LASTNAME", "a\nb"},
    };
    for (const Case& c : cases) {
        INFFileData data;
        // The section line has no closing bracket on purpose: the opening one is enough to start
        // an entry.
        ASSERT_TRUE(data.parseINFText(inf("[E\r\n" ENTRY_KEYS "AG_FILENAME=f\r\n" + c.section), vehicle())) << c.name;
        EXPECT_EQ(data.getEntryValue(0, c.key), c.expected) << c.name;
    }
}

// Follows a number through the filter and the parser, then through a whole description. The filter
// is lenient: "1,024" gives 1024, a minus after digits ends the number ("12-34" gives 12), yet
// after a leading minus a second one is passed over ("-1-2" gives -12). Limits on what a size may
// be come later, from the description.
TEST(INFFileData, NumberTable)
{
    struct Case {
        const char* value;
        std::int64_t size;
    } sizes[] = {{"", 0}, {"1,024", 1024}, {"-5", -5}, {"12-34", 12}, {"-1-2", -12}, {"9223372036854775807", INT64_MAX}};
    for (const auto& c : sizes) {
        std::int64_t read = 0;
        // Empty text counts as a successful read of 0 here, so the number parser cannot tell a
        // missing value from a zero; the description has to refuse it by itself.
        ASSERT_TRUE(INFFileData::parseInt64(INFFileData::filterNumber(c.value), read)) << c.value;
        EXPECT_EQ(read, c.size) << c.value;
        // A description holding a negative or an empty size is refused as a whole.
        const bool valid = c.size >= 0 && *c.value != '\0';
        INFFileData data;
        // The tested size follows the AG_FILESIZE=0 of ENTRY_KEYS and replaces it, even when it is
        // empty. Otherwise the empty row would be read as a valid 0.
        ASSERT_EQ(data.parseINFText(inf(std::string("[E]\r\n" ENTRY_KEYS "AG_FILENAME=f\r\nAG_FILESIZE=") + c.value + "\r\n"),
                                    vehicle()),
                  valid)
            << c.value;
        // After a refusal there is no entry 0, and the accessor answers 0 for an index outside the
        // entries.
        EXPECT_EQ(data.getAgFileSize(0), valid ? c.size : 0) << c.value;
    }

    // A CRC written negative and its unsigned form are the same CRC-32.
    INFFileData negative;
    ASSERT_TRUE(negative.parseINFText(inf("[E]\r\n" ENTRY_KEYS "AG_FILENAME=f\r\nAG_FILECRC=-1\r\n"), vehicle()));
    INFFileData unsignedForm;
    // 4294967295 is 0xFFFFFFFF, and the same 32 bits read as signed are -1. Storing both spellings
    // as -1 lets later code compare them without knowing which one the description used.
    ASSERT_TRUE(unsignedForm.parseINFText(inf("[E]\r\n" ENTRY_KEYS "AG_FILENAME=f\r\nAG_FILECRC=4294967295\r\n"), vehicle()));
    EXPECT_EQ(negative.getAgFileCrc(0), -1);
    EXPECT_EQ(unsignedForm.getAgFileCrc(0), -1);
    EXPECT_EQ(crc32OfInfValue(negative.getAgFileCrc(0)), 0xFFFFFFFFu);
    EXPECT_EQ(crc32OfInfValue(unsignedForm.getAgFileCrc(0)), 0xFFFFFFFFu);
    EXPECT_EQ(negative.getAgFileCrcText(0), "-1");
    EXPECT_EQ(negative.getINFFileInfo(0).agFileCrc, -1);
}

// A refused description must leave nothing half read: no entries and no root URL. The dealer
// parser must in addition leave the caller's running total as it was.
TEST(INFFileData, MalformedInputIsRefused)
{
    // The number rows sit just past their limits: a CRC may run from -2147483648 to 4294967295,
    // and a volume count up to 65535. The sum rows use sizes that fit one by one, such as
    // 9223372036854775807 and 1, whose total does not fit 64 bits. The LF-only row holds no CRLF
    // at all, so it is one single line to the parser.
    const struct Case {
        const char* name;
        std::string text;
    } cases[] = {
        {"empty", ""},
        {"LF-only lines", "[HEADER]\nROOT_URL=x\n[E]\nAG_FILENAME=f\n"},
        {"header without entries", "[HEADER]\r\nROOT_URL=x\r\n"},
        {"size is only a minus", inf("[E]\r\n" ENTRY_KEYS "AG_FILENAME=f\r\nAG_FILESIZE=-\r\n")},
        {"size too large", inf("[E]\r\n" ENTRY_KEYS "AG_FILENAME=f\r\nAG_FILESIZE=99999999999999999999\r\n")},
        {"version out of int range", inf("[E]\r\n" ENTRY_KEYS "AG_FILENAME=f\r\nAG_VER=3000000000\r\n")},
        {"CRC beyond 32 bits", inf("[E]\r\n" ENTRY_KEYS "AG_FILENAME=f\r\nAG_FILECRC=4294967296\r\n")},
        {"CRC below -2^31", inf("[E]\r\n" ENTRY_KEYS "AG_FILENAME=f\r\nAG_FILECRC=-2147483649\r\n")},
        {"empty section before another", inf("[E1]\r\n" ENTRY_KEYS "#only a comment\r\n[E2]\r\n" ENTRY_KEYS "AG_FILENAME=f\r\n")},
        // Counts and sizes no real package can have.
        {"more volumes than a zip can number", inf("[E]\r\n" ENTRY_KEYS "AG_FILENAME=f\r\nAG_NUMSPAN=65536\r\n")},
        {"huge volume count", inf("[E]\r\n" ENTRY_KEYS "AG_FILENAME=f\r\nAG_NUMSPAN=2147483647\r\n")},
        {"negative zip size", inf("[E]\r\n" ENTRY_KEYS "AG_FILENAME=f\r\nAG_ZIPSIZE=-1\r\n")},
        {"file sizes whose sum overflows",
         inf("[E1]\r\n" ENTRY_KEYS "AG_FILENAME=f\r\nAG_FILESIZE=9223372036854775807\r\n"
             "[E2]\r\n" ENTRY_KEYS "AG_FILENAME=g\r\nAG_FILESIZE=1\r\n")},
        {"file and zip sizes whose sum overflows",
         inf("[E1]\r\n" ENTRY_KEYS "AG_FILENAME=f\r\nAG_FILESIZE=9223372036854775000\r\n"
             "AG_ZIPSIZE=9223372036854775000\r\n")},
        {"zip sizes whose sum overflows",
         inf("[E1]\r\n" ENTRY_KEYS "AG_FILENAME=f\r\nAG_ZIPSIZE=9223372036854775000\r\n"
             "[E2]\r\n" ENTRY_KEYS "AG_FILENAME=g\r\nAG_ZIPSIZE=9223372036854775000\r\n")},
        // Values the download journal cannot hold: "|" separates its
        // fields, line breaks its lines.
        {"bar in a file name", inf("[E]\r\n" ENTRY_KEYS "AG_FILENAME=a|b\r\n")},
        {"line break in a file name", inf("[E]\r\n" ENTRY_KEYS "AG_FILENAME=a\nb\r\n")},
        {"bar in a CRC", inf("[E]\r\n" ENTRY_KEYS "AG_FILENAME=f\r\nAG_FILECRC=12|3\r\n")},
        {"bar in the destination", inf("[E]\r\n" ENTRY_KEYS "AG_FILENAME=f\r\nDEST_PATH=\"$DESTDIR_MODEL$\\a|b\"\r\n")},
        {"bar in the update version", "[HEADER]\r\nROOT_URL=u\r\nUPDATE_VERSION=2024|1\r\n[E]\r\n" ENTRY_KEYS "AG_FILENAME=f\r\n"},
        // A header without the keys every description has: most likely
        // read out of step, as a description whose first line is broken.
        {"no ROOT_URL", "[HEADER]\r\nUPDATE_VERSION=1\r\n[E]\r\n" ENTRY_KEYS "AG_FILENAME=f\r\n"},
        {"empty ROOT_URL", "[HEADER]\r\nROOT_URL=\r\nUPDATE_VERSION=1\r\n[E]\r\n" ENTRY_KEYS "AG_FILENAME=f\r\n"},
        {"no UPDATE_VERSION", "[HEADER]\r\nROOT_URL=u\r\n[E]\r\n" ENTRY_KEYS "AG_FILENAME=f\r\n"},
        {"header keys before the first section",
         "ROOT_URL=u\r\nUPDATE_VERSION=1\r\n[E1]\r\n" ENTRY_KEYS "AG_FILENAME=f\r\n[E2]\r\n" ENTRY_KEYS "AG_FILENAME=g\r\n"},
    };
    for (const Case& c : cases) {
        INFFileData data;
        EXPECT_FALSE(data.parseINFText(c.text, vehicle())) << c.name;
        EXPECT_EQ(data.getEntryCount(), 0) << c.name;
        EXPECT_EQ(data.getRootUrl(), "") << c.name;
    }
    // Starts from a value other than 0, so that a total reset by a failed parse would show as well
    // as one added to.
    std::int64_t total = 5;
    INFFileData dealer;
    EXPECT_FALSE(dealer.parseDealerINFText("[HEADER]\nX=1\n[E]\nAG_FILESIZE=3\n", total));
    EXPECT_EQ(total, 5);
    // The lines end properly this time, but the header has neither ROOT_URL nor UPDATE_VERSION and
    // the entry has no AG_FILENAME. The size of 3 must not reach the total.
    EXPECT_FALSE(dealer.parseDealerINFText("[HEADER]\r\nX=1\r\n[E]\r\n" ENTRY_KEYS "AG_FILESIZE=3\r\n", total));
    EXPECT_EQ(total, 5);

    // Vehicle values the journal records.
    for (auto change : {+[](VehicleInfo& v) { v.brand = "L|M"; }, +[](VehicleInfo& v) { v.m_code = "M\nC"; },
                        +[](VehicleInfo& v) { v.commonInfoName = "A|B.inf"; },
                        +[](VehicleInfo& v) { v.swVersion = "1.2\n|x"; }}) {
        // A fresh vehicle for each change, so that exactly one value is bad per round. In
        // "1.2\n|x" the line break stands before the first bar, inside the part that is recorded.
        VehicleInfo v = vehicle();
        change(v);
        INFFileData data;
        EXPECT_FALSE(data.parseINFText(inf(kEntry), v)) << v.brand << v.m_code << v.commonInfoName << v.swVersion;
    }
    // The software version is recorded up to its first "|": the rest is free.
    VehicleInfo v = vehicle();
    v.swVersion = "1.2|anything\n";
    INFFileData data;
    EXPECT_TRUE(data.parseINFText(inf(kEntry), v));
}

// Both parsers must skip the mark, whether a section or a comment follows it. If it were left in
// place, the first line would not begin with "[" and the header would not be recognised.
TEST(INFFileData, LeadingByteOrderMarkIsSkipped)
{
    const std::string bom = "\xEF\xBB\xBF";
    const std::string text = inf(kEntry + "[FILE2]\r\n" ENTRY_KEYS "AG_FILENAME=b.bin\r\nAG_FILESIZE=7\r\n");
    for (const std::string& start : {bom + "[HEADER]\r\n", bom + "# comment\r\n[HEADER]\r\n"}) {
        INFFileData data;
        // Cuts off the "# sample" and "[HEADER]" lines that inf() wrote, since each start brings
        // its own; the rest of the text is unchanged.
        ASSERT_TRUE(data.parseINFText(start + text.substr(text.find("ROOT_URL")), vehicle())) << start;
        EXPECT_EQ(data.getRootUrl(), "https://dl.example.test/pkg");
        EXPECT_EQ(data.getUpdateVersion(), "2024.1");
        EXPECT_EQ(data.getEntryCount(), 2);
        EXPECT_EQ(data.getAgFileName(0), "map.bin");

        INFFileData dealer;
        std::int64_t total = 0;
        ASSERT_TRUE(dealer.parseDealerINFText(start + text.substr(text.find("ROOT_URL")), total));
        EXPECT_EQ(total, 1024 + 7);
    }
    // Only one mark, and only at the start: a second one is part of the
    // first line, which then opens no section.
    INFFileData twice;
    // With the section line spoiled, ROOT_URL and UPDATE_VERSION stand before the first section,
    // which is refused like the same case among the malformed inputs.
    EXPECT_FALSE(twice.parseINFText(bom + bom + text.substr(text.find("[HEADER]")), vehicle()));
}

// Checks each limit from both sides: the largest input that is accepted and one byte or one entry
// more. Both parsers must agree, since a limit kept by only one of them would let the same text
// through the other.
TEST(INFFileData, DescriptionsBeyondARealPackageAreRefused)
{
    using namespace inflimits;
    const std::string value(kMaxValueBytes, 'v');
    std::string entries;
    for (int k = 0; k < kMaxEntries; ++k)
        entries += "[E]\r\n" ENTRY_KEYS "AG_FILENAME=f\r\n";
    // Serves as the base of the size rows too. The "#" takes one byte, so the filler of
    // kMaxDescriptionBytes - most.size() - 1 reaches the limit exactly, and one filler byte more
    // exceeds it. The subtraction is unsigned: the limits must leave room for kMaxEntries such
    // entries, or the filler length wraps round to a huge number.
    const std::string most = inf(entries);
    // Keys share the limit of values, hence the key made of the longest value and a "k". Comments
    // are free of that limit but still count towards the size of the whole description.
    const struct {
        const char* name;
        std::string text;
        bool parsed;
    } cases[] = {
        {"the longest value", inf("[E]\r\n" ENTRY_KEYS "AG_FILENAME=f\r\nAG_LASTNAME=" + value + "\r\n"), true},
        {"a value one byte longer", inf("[E]\r\n" ENTRY_KEYS "AG_FILENAME=f\r\nAG_LASTNAME=" + value + "v\r\n"), false},
        {"a header value one byte longer", "[H]\r\nROOT_URL=u\r\nUPDATE_VERSION=1\r\nNOTE=" + value + "v\r\n"
                                           "[E]\r\n" ENTRY_KEYS "AG_FILENAME=f\r\n", false},
        {"a key one byte longer", inf("[E]\r\n" ENTRY_KEYS "AG_FILENAME=f\r\n" + value + "k=1\r\n"), false},
        {"a longer value in a comment", inf("[E]\r\n" ENTRY_KEYS "AG_FILENAME=f\r\n#" + value + value + "\r\n"), true},
        {"the most entries", most, true},
        {"one entry more", most + "[E]\r\n" ENTRY_KEYS "AG_FILENAME=f\r\n", false},
        {"the largest description", most + "#" + std::string(kMaxDescriptionBytes - most.size() - 1, 'c'), true},
        {"one byte larger", most + "#" + std::string(kMaxDescriptionBytes - most.size(), 'c'), false},
    };
    for (const auto& c : cases) {
        INFFileData data;
        EXPECT_EQ(data.parseINFText(c.text, vehicle()), c.parsed) << c.name;
        // Entries exist exactly when the parse succeeded, so callers never find a part of a
        // refused text.
        EXPECT_EQ(data.getEntryCount() > 0, c.parsed) << c.name;
        std::int64_t total = 0;
        EXPECT_EQ(data.parseDealerINFText(c.text, total), c.parsed) << c.name;
    }
}

// A copy is a snapshot. Parsing into the source again, or clearing it, must replace what the
// source refers to and not change it in place, since copies may still be reading it.
TEST(INFFileData, CopiesShareTheDescriptionAndOutliveItsReplacement)
{
    INFFileData data;
    ASSERT_TRUE(data.parseINFText(inf(kEntry), vehicle()));
    const INFFileData copy(data);
    ASSERT_TRUE(data.parseINFText(inf("[E]\r\n" ENTRY_KEYS "AG_FILENAME=other.bin\r\nAG_FILESIZE=9\r\n"), vehicle()));
    data.clearINFData();
    EXPECT_EQ(data.getEntryCount(), 0);
    EXPECT_EQ(copy.getAgFileName(0), "map.bin");
    EXPECT_EQ(copy.getAgFileSize(0), 1024);
    EXPECT_EQ(copy.getRootUrl(), "https://dl.example.test/pkg");
    // Expansion needs the header's MAPDIR, so the copy must keep the header alive as well as the
    // entries.
    EXPECT_EQ(copy.expandPathVariables(copy.getFileInfoPath(0)), "/maps/eu/");
}

// The accepted side of the limits tested above: 65535 volumes, and file sizes of
// 9223372036854775806 and 1, whose sum is exactly INT64_MAX. A negative volume count passes the
// parser too, so code that loops over volumes must expect it.
TEST(INFFileData, LargestRealCountsAndSizesAreKept)
{
    INFFileData data;
    ASSERT_TRUE(data.parseINFText(inf("[E1]\r\n" ENTRY_KEYS "AG_FILENAME=f\r\nAG_ZIPNAME=f.zip\r\nAG_NUMSPAN=65535\r\n"
                                      "AG_FILESIZE=9223372036854775806\r\n[E2]\r\n" ENTRY_KEYS "AG_FILENAME=g\r\n"
                                      "AG_FILESIZE=1\r\nAG_NUMSPAN=-1\r\n"),
                                  vehicle()));
    EXPECT_EQ(data.getAgNumSpan(0), 65535);
    EXPECT_EQ(data.getAgNumSpan(1), -1); // reported later as a span-count error
}

TEST(INFFileData, DealerTotalThatWouldOverflowIsRefused)
{
    // Each entry fits, the sum with the running total does not: signed
    // overflow would be undefined.
    const std::string text = inf("[E1]\r\n" ENTRY_KEYS "AG_FILENAME=f\r\nAG_FILESIZE=4611686018427387904\r\n"
                                 "[E2]\r\n" ENTRY_KEYS "AG_FILENAME=g\r\nAG_FILESIZE=4611686018427387903\r\n");
    INFFileData data;
    std::int64_t total = 0;
    // 4611686018427387904 is 2^62 and the other size is 2^62 - 1, so from 0 they add up to exactly
    // INT64_MAX. With a running total of 1 the same text is one too many.
    ASSERT_TRUE(data.parseDealerINFText(text, total));
    EXPECT_EQ(total, INT64_MAX);
    std::int64_t running = 1;
    EXPECT_FALSE(data.parseDealerINFText(text, running));
    EXPECT_EQ(running, 1);
    // The object still held the two entries of the successful parse before; a refused parse drops
    // them too and does not fall back to the older description.
    EXPECT_EQ(data.getEntryCount(), 0);
    std::int64_t huge = 0;
    EXPECT_FALSE(data.parseDealerINFText(inf("[E1]\r\n" ENTRY_KEYS "AG_FILENAME=f\r\nAG_FILESIZE=9223372036854775807\r\n"
                                             "[E2]\r\n" ENTRY_KEYS "AG_FILENAME=g\r\nAG_FILESIZE=9223372036854775807\r\n"),
                                         huge));
    EXPECT_EQ(huge, 0);
}

// Paths in a description come from outside and must stay below their base folder. Each line comes
// last in its entry and so replaces the harmless default. In "sub\\..\\..\\x" the first ".." only
// undoes "sub"; the second one leaves the folder, so it is the depth that counts and not where the
// dots stand.
TEST(INFFileData, HostilePathsAreRefused)
{
    const char* hostile[] = {
        "DEST_PATH=\"$DESTDIR_MODEL$\\..\\..\\etc\"",
        "DEST_PATH=\"\\\\server\\share\"",
        "DEST_PATH=\"C:\\Windows\"",
        "DEST_PATH=\"$DESTDIR_MODEL$\\sub\\..\\..\\x\"",
        "AG_FILENAME=../../.bashrc",
        "AG_FILENAME=/etc/passwd",
        "AG_ZIPNAME=..\\evil.zip",
        "FILEINFO_PATH=/../../admin/",
        "FILEINFO_PATH=//evil.test/x/",
    };
    for (const char* line : hostile) {
        INFFileData data;
        EXPECT_FALSE(data.parseINFText(inf(std::string("[E]\r\n" ENTRY_KEYS "AG_FILENAME=f\r\n") + line + "\r\n"), vehicle()))
            << line;
        EXPECT_EQ(data.getEntryCount(), 0) << line;
    }
    INFFileData data;
    // The vehicle name becomes a folder in the destination, so it is held to the same rule. ".inf"
    // is refused because nothing is left once the extension is removed.
    EXPECT_FALSE(data.parseINFText(inf(kEntry), vehicle("../up.inf")));
    EXPECT_FALSE(data.parseINFText(inf(kEntry), vehicle(".inf")));
}

// Expansion changes the rest of the text only when it contains a "$". Callers therefore cannot
// count on it to tidy quotes or backslashes in a path without variables.
TEST(INFFileData, ExpandPathVariables)
{
    INFFileData data;
    ASSERT_TRUE(data.parseINFText(inf(kEntry), vehicle("A.B.inf")));
    EXPECT_EQ(data.getVehicleName(), "A.B");
    // Without "$": only spaces are trimmed, quotes and backslashes stay.
    EXPECT_EQ(data.expandPathVariables("  \"a\\b\"  "), "\"a\\b\"");
    // "$$", a leading and a trailing "$" produce nothing.
    EXPECT_EQ(data.expandPathVariables("$$MAPDIR$$"), "maps/eu");
    // A variable that names no header key stays as the bare name.
    EXPECT_EQ(data.expandPathVariables("$NOPE$/x"), "NOPE/x");

    INFFileData noModel;
    ASSERT_TRUE(noModel.parseINFText("[H]\r\nROOT_URL=u\r\nUPDATE_VERSION=1\r\n[E]\r\n" ENTRY_KEYS "AG_FILENAME=f\r\nDEST_PATH=\"$DESTDIR_MODEL$\\s\"\r\n",
                                     vehicle()));
    // This header has no DESTDIR_MODEL, so the vehicle name is not put in and the bare key name
    // remains. The vehicle name replaces a header value that exists; it does not add one.
    EXPECT_EQ(noModel.expandPathVariables(noModel.getDestPathRaw(0)), "/DESTDIR_MODEL/s/");
}

// There is one entry, so index 1 is already past the end; negative indexes are covered as well.
// The answers are "" and 0, which a real entry may also hold, so a caller that must tell them
// apart compares with getEntryCount().
TEST(INFFileData, AccessorsOutsideTheEntriesAreSafe)
{
    INFFileData data;
    ASSERT_TRUE(data.parseINFText(inf(kEntry), vehicle()));
    EXPECT_EQ(data.getAgFileName(5), "");
    EXPECT_EQ(data.getAgFileSize(-1), 0);
    EXPECT_EQ(data.getAgFileCrc(1), 0);
    EXPECT_EQ(data.getDestPath(9), "");
    EXPECT_EQ(data.getINFFileInfo(3).agFileName, "");
}

// The sizes are added to what the caller passes in, so one total can run over several
// descriptions: 10 + 1024 + 6 gives 1040.
TEST(INFFileData, DealerParseTotalsSizes)
{
    INFFileData data;
    std::int64_t total = 10;
    ASSERT_TRUE(data.parseDealerINFText(inf(kEntry + "[F2]\r\n" ENTRY_KEYS "AG_FILENAME=x\r\nAG_FILESIZE=6\r\n"), total));
    EXPECT_EQ(total, 10 + 1024 + 6);
}

// A mebibyte is 1048576 bytes, so 3145728 bytes are shown as 3.
TEST(INFFileData, EntrySummaryInMebibytes)
{
    INFFileData data;
    ASSERT_TRUE(data.parseINFText(
        inf("[E]\r\n" ENTRY_KEYS "AG_FILENAME=f.bin\r\nAG_ZIPNAME=f.zip\r\nAG_ZIPSIZE=1048576\r\nAG_FILESIZE=3145728\r\n"),
        vehicle()));
    EXPECT_EQ(data.getEntrySummary(0), "agZipName: f.zip agFileName: f.bin agZipSize_mb: 1 agFileSize_mb: 3");
}

// One thread clears and parses again while another keeps copying. A copy may be empty, because
// clearing is a step of its own, but once it has entries it must have both of them and the header.
TEST(INFFileData, ReadersNeverSeeAHalfParse)
{
    INFFileData data;
    const std::string text = inf(kEntry + "[F2]\r\n" ENTRY_KEYS "AG_FILENAME=x\r\nAG_FILESIZE=6\r\n");
    // Asserted before the thread starts: an ASSERT that returned while the thread was running
    // would destroy a joinable std::thread, which ends the program. That is also why the loop
    // below does not assert.
    ASSERT_TRUE(data.parseINFText(text, vehicle()));
    std::atomic<bool> stop{false};
    std::atomic<int> torn{0};
    std::thread reader([&] {
        while (!stop) {
            // The checks read the copy and not the shared object, whose content could change
            // between two calls and make a correct parser look torn.
            const INFFileData copy(data);
            const int n = copy.getEntryCount();
            if (n != 0 && (n != 2 || copy.getAgFileSize(1) != 6 || copy.getRootUrl().empty()))
                ++torn;
        }
    });
    for (int i = 0; i < 300; ++i) {
        data.clearINFData();
        data.parseINFText(text, vehicle());
    }
    stop = true;
    // The reader uses locals of this test by reference, so it must have ended before they go;
    // after the join the count is final as well.
    reader.join();
    EXPECT_EQ(torn.load(), 0);
}

// A refusal is an empty optional, while an empty path is a valid result holding "". Callers must
// test the optional and not the string. Only a component that is exactly ".." is a step up, so
// "a..b" passes; "./C:x" shows that a drive prefix is also found behind a leading "./".
TEST(PackagePath, CheckedRelativePath)
{
    EXPECT_EQ(packagepath::checkedRelativePath("a\\b//./c/"), std::optional<std::string>("a/b/c"));
    EXPECT_EQ(packagepath::checkedRelativePath(""), std::optional<std::string>(""));
    EXPECT_EQ(packagepath::checkedRelativePath("a..b/c"), std::optional<std::string>("a..b/c"));
    for (const char* bad : {"/abs", "\\\\host\\x", "a/../../b", "..", "C:\\x", "C:x", "z:", "./C:x", "/C:x"})
        EXPECT_FALSE(packagepath::checkedRelativePath(bad)) << bad;
    // A ':' past a drive prefix stays inside: the drive's name rule decides.
    EXPECT_EQ(packagepath::checkedRelativePath("a/b:c"), std::optional<std::string>("a/b:c"));
    // The length is passed because a string built from the literal alone would end at the zero
    // byte and test just "a".
    EXPECT_FALSE(packagepath::checkedRelativePath(std::string("a\0b", 3)));
    EXPECT_EQ(packagepath::joinInside("/base", "x\\y"), std::optional<std::string>("/base/x/y"));
    EXPECT_FALSE(packagepath::joinInside("/base", "../x"));
    EXPECT_TRUE(packagepath::isPlainName("Vehicle_1"));
    EXPECT_FALSE(packagepath::isPlainName("a/b"));
    EXPECT_FALSE(packagepath::isPlainName(".."));
}

// This only cuts the front and checks nothing: a trailing slash stays, and a leading backslash is
// not taken for a separator. Text from outside still needs checkedRelativePath.
TEST(PackagePath, BelowBaseDropsOnlyLeadingSlashes)
{
    const std::pair<const char*, const char*> cases[] = {
        {"/MAP/a.bin", "MAP/a.bin"}, {"///MAP/", "MAP/"}, {"MAP/a", "MAP/a"}, {"/", ""}, {"", ""}, {"\\x", "\\x"}};
    for (const auto& c : cases)
        EXPECT_EQ(packagepath::belowBase(c.first), c.second) << c.first;
}
