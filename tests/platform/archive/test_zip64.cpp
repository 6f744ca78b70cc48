// Zip64 archives: small ones written in zip64 form, as one file and as split
// sets, and an entry just over 4 GiB unpacked whole.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <thread>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <zlib.h>

#include "events/HDownloadState.h"
#include "platform/archive/ZipReader.h"
#include "platform/archive/Zminizip.h"
#include "support/ArchiveFixtures.h"
#include "support/InfFixture.h"
#include "testsupport/TestFiles.h"

using namespace archivetest;

namespace {

struct Read {
    std::int64_t size = 0;
    std::uint32_t crc = 0;
};

// Every entry read through the reader, its CRC checked by the reader too.
std::map<std::string, Read> readAll(const std::string& path)
{
    std::map<std::string, Read> out;
    ZipReader reader;
    std::string error;
    EXPECT_TRUE(reader.open(path, error)) << error;
    std::vector<char> buffer(1 << 16);
    int rc = reader.goToFirstEntry();
    for (; rc == 0; rc = reader.goToNextEntry()) {
        ZipEntryInfo info;
        EXPECT_EQ(reader.entryInfo(info), 0);
        EXPECT_EQ(reader.openEntry(), 0) << info.name;
        Read r;
        uLong crc = crc32(0L, Z_NULL, 0);
        int n;
        while ((n = reader.readEntry(buffer.data(), static_cast<unsigned>(buffer.size()))) > 0) {
            crc = crc32(crc, reinterpret_cast<const Bytef*>(buffer.data()), static_cast<uInt>(n));
            r.size += n;
        }
        EXPECT_EQ(n, 0) << info.name;
        EXPECT_EQ(reader.closeEntry(), 0) << info.name;
        EXPECT_EQ(static_cast<std::uint64_t>(r.size), info.uncompressedSize) << info.name;
        r.crc = static_cast<std::uint32_t>(crc);
        out[info.name] = r;
    }
    EXPECT_EQ(rc, ZipReader::kEndOfList);
    return out;
}

// Python's zipfile, every entry forced into zip64 form.
bool pyZip64(const std::string& zipPath, const std::string& dir, const std::vector<std::string>& files)
{
    static const char* script = R"(
import sys, zipfile, os
out, base = sys.argv[1], sys.argv[2]
with zipfile.ZipFile(out, 'w', zipfile.ZIP_DEFLATED) as z:
    for name in sys.argv[3:]:
        with open(os.path.join(base, name), 'rb') as src, z.open(name, 'w', force_zip64=True) as dst:
            dst.write(src.read())
)";
    std::vector<std::string> args {zipPath, dir};
    args.insert(args.end(), files.begin(), files.end());
    return python(script, args) == 0;
}

// Info-ZIP's zip forced into zip64 form, split into volumes when given a size.
bool infoZip64(const std::string& zipPath, const std::string& dir, const std::vector<std::string>& files,
               const std::string& volumeSize = {})
{
    std::vector<std::string> args {"-q", "-fz"};
    if (!volumeSize.empty())
        args.insert(args.end(), {"-s", volumeSize});
    args.push_back(zipPath);
    args.insert(args.end(), files.begin(), files.end());
    return run("/usr/bin/zip", args, dir) == 0;
}

// True when the file holds a zip64 end record: the archive is in zip64 form.
bool hasZip64End(const std::string& path)
{
    return python("import sys\nsys.exit(0 if b'PK\\x06\\x06' in open(sys.argv[1], 'rb').read() else 1)\n", {path}) ==
           0;
}

} // namespace

TEST(Zip64, SmallArchivesReadAsOneFileAndAsSplitSets)
{
    const std::string src = testsupport::makeTempDir("src");
    writeRandomFile(src + "/random.bin", 300 * 1024 + 5, 3);
    writeTextFile(src + "/text.txt", 400 * 1024);
    makeDirs(src + "/sub");
    testsupport::writeFile(src + "/sub/small.dat", "0123456789");
    const std::vector<std::string> files = {"random.bin", "text.txt", "sub/small.dat"};

    struct Case {
        const char* what;
        bool python;
        int byteSplit;           // volumes of a plain byte split, 0 for none
        const char* infoZipSplit; // volume size of "zip -s", "" for none
    };
    const Case cases[] = {
        {"python, one file", true, 0, ""},
        {"python, byte split", true, 3, ""},
        {"Info-ZIP, one file", false, 0, ""},
        {"Info-ZIP, spanned set", false, 0, "100k"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string dir = testsupport::makeTempDir("z");
        const std::string zip = dir + "/pkg.zip";
        ASSERT_TRUE(c.python ? pyZip64(zip, src, files) : infoZip64(zip, src, files, c.infoZipSplit));
        if (c.python) {
            // zipfile writes zip64 blocks in the local headers only (with
            // placeholder sizes or, in some versions, the real ones).
            const std::string d = testsupport::readFile(zip);
            ASSERT_GT(d.size(), 40u);
            const std::size_t nameLength = static_cast<unsigned char>(d[26]) | (static_cast<unsigned char>(d[27]) << 8);
            EXPECT_EQ(d.substr(30 + nameLength, 2), std::string("\x01\x00", 2));
        } else {
            ASSERT_TRUE(hasZip64End(zip));
        }
        if (c.byteSplit > 0) {
            ASSERT_TRUE(byteSplit(zip, c.byteSplit));
        }
        if (c.byteSplit > 0 || *c.infoZipSplit) {
            ASSERT_TRUE(testsupport::fileExists(dir + "/pkg.z01"));
        }
        const auto entries = readAll(zip);
        ASSERT_EQ(entries.size(), files.size());
        for (const std::string& f : files) {
            ASSERT_EQ(entries.count(f), 1u) << f;
            EXPECT_EQ(entries.at(f).size, fileSize(src + "/" + f)) << f;
            EXPECT_EQ(entries.at(f).crc, crc32OfFile(src + "/" + f)) << f;
        }
    }
}

// Held while a test writes gigabytes: test programs run side by side (the
// two builds, repeats, other suites on the machine) take turns, so the free
// space each one finds is not spent by another at the same time.
class BigDiskTurn {
public:
    explicit BigDiskTurn(std::chrono::seconds patience)
    {
        const auto lockPath = std::filesystem::temp_directory_path() / "orvando-test-big-disk.lock";
        mFd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
        const auto until = std::chrono::steady_clock::now() + patience;
        while (mFd >= 0 && ::flock(mFd, LOCK_EX | LOCK_NB) != 0) {
            if (std::chrono::steady_clock::now() >= until) {
                ::close(mFd);
                mFd = -1;
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
        }
    }
    ~BigDiskTurn()
    {
        if (mFd >= 0)
            ::close(mFd);
    }
    BigDiskTurn(const BigDiskTurn&) = delete;
    BigDiskTurn& operator=(const BigDiskTurn&) = delete;
    bool held() const { return mFd >= 0; }

private:
    int mFd = -1;
};

// Removes a folder and all in it when the test ends, however it ends.
struct RemovedAtEnd {
    std::string path;
    ~RemovedAtEnd()
    {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};

TEST(Zip64, UnpacksAnEntryJustOver4GiB)
{
    BigDiskTurn turn(std::chrono::minutes(5));
    if (!turn.held())
        GTEST_SKIP() << "another test kept the disk for gigabytes of its own for five minutes";
    const std::string save = testsupport::makeTempDir("save");
    const RemovedAtEnd cleanup {save};
    constexpr std::int64_t kBig = (4ll << 30) + 5;
    std::error_code ec;
    const auto space = std::filesystem::space(save, ec);
    if (ec || space.available < (5ull << 30))
        GTEST_SKIP() << "needs 5 GiB free under " << save << " for the unpacked entry";

    // Zeros and a short tail, deflated fast (the archive is about 18 MiB),
    // then a small entry after it. The script writes the big entry's CRC.
    static const char* script = R"(
import sys, zipfile, zlib
out, crcFile = sys.argv[1], sys.argv[2]
block, crc = bytes(1 << 20), 0
with zipfile.ZipFile(out, 'w', zipfile.ZIP_DEFLATED, compresslevel=1) as z:
    with z.open('maps/big.bin', 'w', force_zip64=True) as f:
        for i in range(4096):
            f.write(block)
            crc = zlib.crc32(block, crc)
        f.write(b'tail!')
        crc = zlib.crc32(b'tail!', crc)
    z.writestr('maps/after.txt', b'after the big one')
open(crcFile, 'w').write(str(crc))
)";
    InfEntry e {"maps/big.bin", kBig, 0, "pkg.zip", 1};
    INFFileData inf = makeInf({e}, save);
    const std::string folder = packageFolder(inf, 0);
    makeDirs(folder);
    const std::string crcFile = save + "/crc.txt";
    ASSERT_EQ(python(script, {folder + "pkg.zip", crcFile}), 0);
    e.fileCrc = static_cast<std::uint32_t>(std::stoul(testsupport::readFile(crcFile)));
    inf = makeInf({e}, save);

    Zminizip wrapper;
    std::int64_t finished = -1;
    const DownloadErrorInfo result = wrapper.startUnZip(
        folder + "pkg.zip", folder,
        [&](int state, int, std::int64_t bytes, std::int64_t) {
            if (state == ArchiveStateFinish)
                finished = bytes;
        },
        0, inf);
    EXPECT_EQ(result.getState(), ArchiveStateSuccess) << result.getDetail();
    EXPECT_EQ(fileSize(folder + "maps/big.bin"), kBig);
    EXPECT_EQ(finished, kBig + 17);
    EXPECT_EQ(testsupport::readFile(folder + "maps/after.txt"), "after the big one");
}
