// The zip reader over plain archives and split sets of both kinds, and the
// refusal of entry names that would leave the target folder.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>

#include <zlib.h>

#include "testsupport/TestFiles.h"
#include "platform/archive/EntryName.h"
#include "platform/archive/ZipReader.h"
#include "support/ArchiveFixtures.h"

using namespace archivetest;

namespace {

// Builds a small source tree, packs it with outside tools and reads the archives back, taking size
// and CRC of the files on disk as the truth. makeSource and readAll feed expectSameAsSource, which
// the reading tests share. The refusal tests instead damage a set, or assemble end records byte by
// byte, and require open to fail. The last tests check volume naming and the splitting and joining
// of entry names on plain strings, without an archive.
struct Source {
    std::string dir;
    std::vector<std::string> files;
};

// The mix covers an entry with no data, two larger than readAll's buffer of 100000 bytes, and one
// of ten bytes two folders down. The names in files are relative with forward slashes, since they
// serve both as packing arguments and as the keys looked up among the entries read.
Source makeSource()
{
    Source s;
    s.dir = testsupport::makeTempDir("src");
    testsupport::writeFile(s.dir + "/empty.bin", "");
    writeRandomFile(s.dir + "/random.bin", 700 * 1024 + 17, 7);
    writeTextFile(s.dir + "/text.txt", 900 * 1024);
    makeDirs(s.dir + "/sub/deeper");
    testsupport::writeFile(s.dir + "/sub/deeper/small.dat", "0123456789");
    s.files = {"empty.bin", "random.bin", "text.txt", "sub/deeper/small.dat"};
    return s;
}

// Every entry of the archive read through the reader: name to (size, CRC).
std::map<std::string, std::pair<std::int64_t, std::uint32_t>> readAll(const std::string& path, int& volumes)
{
    // Keyed by name, so a repeated entry would overwrite the earlier one and show as a wrong count
    // in expectSameAsSource.
    std::map<std::string, std::pair<std::int64_t, std::uint32_t>> out;
    ZipReader reader;
    std::string error;
    // EXPECT rather than ASSERT, because a fatal gtest assertion can't be used in a function that
    // returns a value.
    EXPECT_TRUE(reader.open(path, error)) << error;
    volumes = reader.volumeCount();
    std::vector<char> buffer(100000);
    for (int rc = reader.goToFirstEntry(); rc == 0; rc = reader.goToNextEntry()) {
        ZipEntryInfo info;
        EXPECT_EQ(reader.entryInfo(info), 0);
        EXPECT_EQ(reader.openEntry(), 0) << info.name;
        std::int64_t size = 0;
        // This call yields zlib's starting value, 0, which is also the CRC of an entry without
        // data: empty.bin never enters the loop below and ends with size 0 and CRC 0.
        uLong crc = crc32(0L, Z_NULL, 0);
        int n;
        while ((n = reader.readEntry(buffer.data(), static_cast<unsigned>(buffer.size()))) > 0) {
            crc = crc32(crc, reinterpret_cast<const Bytef*>(buffer.data()), static_cast<uInt>(n));
            size += n;
        }
        // A positive n is a byte count and 0 the end of the entry, so a read that stops on an
        // error leaves n negative and fails here.
        EXPECT_EQ(n, 0) << info.name;
        EXPECT_EQ(reader.closeEntry(), 0) << info.name;
        EXPECT_EQ(static_cast<std::uint32_t>(crc), info.crc) << info.name;
        out[info.name] = {size, static_cast<std::uint32_t>(crc)};
    }
    EXPECT_TRUE(reader.close());
    return out;
}

// The volume count is a lower bound, as the number zip produces depends on how well the data
// compresses. The entry count must match exactly, so folder entries or a walk that ended early
// fail the check.
void expectSameAsSource(const Source& s, const std::string& archive, int expectedVolumesAtLeast)
{
    int volumes = 0;
    const auto entries = readAll(archive, volumes);
    EXPECT_GE(volumes, expectedVolumesAtLeast);
    ASSERT_EQ(entries.size(), s.files.size());
    for (const auto& f : s.files) {
        const std::string path = s.dir + "/" + f;
        ASSERT_EQ(entries.count(f), 1u) << f;
        EXPECT_EQ(entries.at(f).first, fileSize(path)) << f;
        EXPECT_EQ(entries.at(f).second, crc32OfFile(path)) << f;
    }
}

} // namespace

TEST(ZipReader, ReadsPlainArchive)
{
    const Source s = makeSource();
    const std::string zip = testsupport::makeTempDir("z") + "/pkg.zip";
    ASSERT_TRUE(pyZip(zip, s.dir, s.files));
    expectSameAsSource(s, zip, 1);
}

TEST(ZipReader, ReadsInfoZipSplitSets)
{
    const Source s = makeSource();
    // Small volumes put entry data, headers and the central directory across
    // volume boundaries.
    for (const char* volume : {"64k", "100k", "300k"}) {
        SCOPED_TRACE(volume);
        const std::string dir = testsupport::makeTempDir("z");
        const std::string zip = dir + "/pkg.zip";
        ASSERT_TRUE(infoZipSplit(zip, s.dir, s.files, volume));
        ASSERT_TRUE(testsupport::fileExists(dir + "/pkg.z01"));
        expectSameAsSource(s, zip, 2);
    }
}

TEST(ZipReader, ReadsByteSplitSets)
{
    const Source s = makeSource();
    for (int count : {2, 3, 7}) {
        SCOPED_TRACE(count);
        // Each count gets its own folder, so volumes of one split can't lie beside those of
        // another.
        const std::string zip = testsupport::makeTempDir("z") + "/pkg.zip";
        ASSERT_TRUE(pyZip(zip, s.dir, s.files));
        ASSERT_TRUE(byteSplit(zip, count));
        expectSameAsSource(s, zip, count);
    }
}

TEST(ZipReader, IgnoresStaleVolumesBesideAWholeArchive)
{
    const Source s = makeSource();
    const std::string dir = testsupport::makeTempDir("z");
    writeRandomFile(dir + "/pkg.z01", 50000, 1); // left from an older download
    ASSERT_TRUE(pyZip(dir + "/pkg.zip", s.dir, s.files));
    expectSameAsSource(s, dir + "/pkg.zip", 1);
    // The check above accepts any count from 1 up, so it would pass with the stale volume counted
    // in. Reading again gives the exact number.
    int volumes = 0;
    readAll(dir + "/pkg.zip", volumes);
    EXPECT_EQ(volumes, 1);
}

TEST(ZipReader, RefusesIncompleteSets)
{
    const Source s = makeSource();
    {
        const std::string dir = testsupport::makeTempDir("z");
        ASSERT_TRUE(infoZipSplit(dir + "/pkg.zip", s.dir, s.files, "64k"));
        // The result of remove is asserted because the case needs a pkg.z02 to lose; with fewer
        // volumes nothing would be missing.
        ASSERT_EQ(std::remove((dir + "/pkg.z02").c_str()), 0);
        ZipReader reader;
        std::string error;
        EXPECT_FALSE(reader.open(dir + "/pkg.zip", error));
        EXPECT_NE(error.find("volumes"), std::string::npos) << error;
    }
    {
        // Only the last volume of a spanned set.
        const std::string dir = testsupport::makeTempDir("z");
        ASSERT_TRUE(infoZipSplit(dir + "/pkg.zip", s.dir, s.files, "64k"));
        ASSERT_EQ(std::remove((dir + "/pkg.z01").c_str()), 0);
        ZipReader reader;
        std::string error;
        EXPECT_FALSE(reader.open(dir + "/pkg.zip", error));
    }
}

TEST(ZipReader, RefusesFilesThatAreNoArchive)
{
    const std::string dir = testsupport::makeTempDir("z");
    writeRandomFile(dir + "/garbage.zip", 200000, 3);
    testsupport::writeFile(dir + "/short.zip", "PK");
    testsupport::writeFile(dir + "/empty.zip", "");
    makeDirs(dir + "/folder.zip");
    // These fail at different points: no end record in the noise, two bytes where an end record
    // needs at least 22, no bytes, a path that is a folder, and a path never created.
    for (const char* name : {"garbage.zip", "short.zip", "empty.zip", "folder.zip", "missing.zip"}) {
        ZipReader reader;
        std::string error;
        EXPECT_FALSE(reader.open(dir + "/" + name, error)) << name;
        EXPECT_FALSE(error.empty()) << name;
        EXPECT_FALSE(reader.isOpen());
    }
}

namespace {

// Appends the low bytes of value, lowest first, as zip fields are stored: 0x06064b50 in 4 bytes
// becomes 50 4B 06 06. At most 8 bytes may be asked for, since a shift by 64 or more is undefined.
void put(std::string& out, std::uint64_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// The last volume of a two-volume spanned set holding only its end records:
// a zip64 end record (at the locator's offset) naming the central
// directory, its locator and the classic end record.
std::string spannedEnd(std::uint64_t locatorOffset, std::uint64_t centralSize, std::uint64_t centralOffset)
{
    std::string v;
    put(v, 0x06064b50, 4);
    // The record's size field leaves out the signature and itself: 56 bytes in all less 12 is 44.
    put(v, 44, 8);
    put(v, 45, 2);
    put(v, 45, 2);
    // Disk numbers count from 0, so 1 is the second volume, while the locator further down gives
    // the total, 2.
    put(v, 1, 4); // this disk
    put(v, 1, 4); // disk of the central directory
    put(v, 1, 8);
    put(v, 1, 8);
    put(v, centralSize, 8);
    put(v, centralOffset, 8);
    put(v, 0x07064b50, 4);
    put(v, 1, 4);
    put(v, locatorOffset, 8);
    put(v, 2, 4);
    put(v, 0x06054b50, 4);
    put(v, 1, 2);
    put(v, 1, 2);
    // All ones in the classic record mean that the real value stands in the zip64 record, which
    // sends the reader there for the directory's size and offset.
    put(v, 0xFFFF, 2);
    put(v, 0xFFFF, 2);
    put(v, 0xFFFFFFFF, 4);
    put(v, 0xFFFFFFFF, 4);
    put(v, 0, 2);
    return v;
}

} // namespace

TEST(ZipReader, RefusesEndRecordsPointingOutsideTheSet)
{
    struct Case {
        const char* what;
        std::uint64_t locatorOffset, centralSize, centralOffset;
    };
    // The set is 198 bytes: 100 in the first volume and 98 of end records. Offset 150 counts from
    // the second volume and so lands at 250. The huge directory offset is negative if taken as
    // signed, and the locator offset plus the 100 bytes before its volume exceeds a signed 64-bit
    // integer, so bounds must hold without trusting such sums.
    const Case cases[] = {
        // Inside the set by its own offset, past its end from its volume.
        {"directory after the end", 0, 1ull << 62, 150},
        {"huge directory offset", 0, 10, 0xFFFFFFFFFFFFFF00ull},
        {"zip64 record beyond its volume", 0x7FFFFFFFFFFFFFF0ull, 10, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string dir = testsupport::makeTempDir("z");
        testsupport::writeFile(dir + "/pkg.z01", std::string(100, '\0'));
        testsupport::writeFile(dir + "/pkg.zip", spannedEnd(c.locatorOffset, c.centralSize, c.centralOffset));
        ZipReader reader;
        std::string error;
        EXPECT_FALSE(reader.open(dir + "/pkg.zip", error));
        EXPECT_FALSE(error.empty());
        EXPECT_FALSE(reader.isOpen());
    }
}

TEST(ZipReader, VolumeNames)
{
    // Volumes count from 1 and the last one is the .zip itself. Numbers are padded to two digits
    // but not cut at two, and a dot in a folder name is not taken for an extension.
    EXPECT_EQ(ZipVolumeSet::volumePath("/d/pkg.zip", 1, 3), "/d/pkg.z01");
    EXPECT_EQ(ZipVolumeSet::volumePath("/d/pkg.zip", 2, 3), "/d/pkg.z02");
    EXPECT_EQ(ZipVolumeSet::volumePath("/d/pkg.zip", 3, 3), "/d/pkg.zip");
    EXPECT_EQ(ZipVolumeSet::volumePath("/d/pkg.zip", 123, 200), "/d/pkg.z123");
    EXPECT_EQ(ZipVolumeSet::volumePath("/d.x/pkg", 1, 2), "/d.x/pkg.z01");
}

TEST(EntryName, SplitsSafeNamesAndRefusesEscapes)
{
    struct Case {
        const char* name;
        bool ok;
        std::vector<std::string> components;
    };
    // Both slashes separate, and empty or "." parts are dropped, but a name with nothing left is
    // refused. A ".." part is refused even where the path would stay inside, as in "dir/..", while
    // dots within a longer part are ordinary. A leading separator or a drive letter makes the name
    // absolute or drive-bound and is refused too.
    const Case cases[] = {
        {"a.txt", true, {"a.txt"}},
        {"dir/sub/a.txt", true, {"dir", "sub", "a.txt"}},
        {"dir\\sub\\a.txt", true, {"dir", "sub", "a.txt"}},
        {"./dir//a.txt", true, {"dir", "a.txt"}},
        {"dir/", true, {"dir"}},
        {"a..b/c..", true, {"a..b", "c.."}},
        {"../a.txt", false, {}},
        {"dir/../../a.txt", false, {}},
        {"dir/..", false, {}},
        {"..\\..\\etc\\passwd", false, {}},
        {"dir\\..\\..\\x", false, {}},
        {"/etc/passwd", false, {}},
        {"\\\\host\\share\\x", false, {}},
        {"\\x", false, {}},
        {"C:/Windows/x", false, {}},
        {"c:x", false, {}},
        {"", false, {}},
        {"./", false, {}},
        {"a\nb", false, {}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> components;
        std::string reason;
        EXPECT_EQ(entryname::split(c.name, components, reason), c.ok) << c.name;
        if (c.ok)
            EXPECT_EQ(components, c.components) << c.name;
        else
            EXPECT_FALSE(reason.empty()) << c.name;
    }
}

TEST(EntryName, JoinAddsOneSeparator)
{
    // An empty name leaves the folder as it was, with no second separator.
    EXPECT_EQ(entryname::join("/d/", "MAP.EXE"), "/d/MAP.EXE");
    EXPECT_EQ(entryname::join("/d", "MAP.EXE"), "/d/MAP.EXE");
    EXPECT_EQ(entryname::join("/d/", ""), "/d/");
}
