// Unpacking under a kill, hostile archives and stray files: no unpacked
// file looks complete before it is, no entry writes past the size it
// declares, entries may not share their bytes, and a split set is the set
// its INF entry names, whatever lies beside it.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "events/HDownloadState.h"
#include "foundation/Log.h"
#include "platform/archive/Zminizip.h"
#include "support/ArchiveFixtures.h"
#include "support/InfFixture.h"
#include "testsupport/TestFiles.h"

using namespace archivetest;

namespace {

void ignoreEvents(int, int, std::int64_t, std::int64_t) {}

struct Unpack : ::testing::Test {
    void SetUp() override
    {
        save = testsupport::makeTempDir("save");
        src = testsupport::makeTempDir("src");
    }

    // The INF entry for `named` (its real size and CRC, or `size`) and the
    // folder the package is downloaded into.
    void describe(const std::string& named, int volumes, std::int64_t size = -1)
    {
        InfEntry e;
        e.fileName = named;
        e.fileSize = size >= 0 ? size : fileSize(src + "/" + named);
        e.fileCrc = size >= 0 ? 0 : crc32OfFile(src + "/" + named);
        e.zipName = "pkg.zip";
        e.numSpan = volumes;
        inf = makeInf({e}, save);
        folder = packageFolder(inf, 0);
        makeDirs(folder);
        archive = folder + "pkg.zip";
    }

    DownloadErrorInfo unzip()
    {
        Zminizip wrapper;
        return wrapper.startUnZip(archive, folder, ignoreEvents, 0, inf);
    }

    // Runs the unzip in a child process that the kernel kills (SIGXFSZ) as
    // soon as it writes a file beyond `limit` bytes: a kill in the middle of
    // a write, at a point the test decides. The child's wait status.
    int unzipKilledAfter(rlim_t limit)
    {
        const pid_t child = ::fork();
        if (child == 0) {
            struct rlimit r {limit, limit};
            ::setrlimit(RLIMIT_FSIZE, &r);
            Zminizip wrapper;
            const DownloadErrorInfo result = wrapper.startUnZip(archive, folder, ignoreEvents, 0, inf);
            ::_exit(result.getState() == ArchiveStateSuccess ? 0 : 1);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        return status;
    }

    std::string save, src, folder, archive;
    INFFileData inf;
};

// Rewrites the sizes an archive records for its first entry (local header
// and central directory), leaving the data as it is.
const char* kDeclareSize = R"(
import sys, struct
path, size = sys.argv[1], int(sys.argv[2])
data = bytearray(open(path, 'rb').read())
struct.pack_into('<I', data, 22, size)
c = data.find(b'PK\x01\x02')
struct.pack_into('<I', data, c + 24, size)
open(path, 'wb').write(data)
)";

} // namespace

TEST_F(Unpack, AKilledFirstPassLeavesNoInnerArchiveAndIsDoneAgain)
{
    // A double-compressed package: MAP.EXE is an archive inside the archive.
    makeDirs(src + "/inner");
    writeRandomFile(src + "/inner/roads.dat", 3 * 1024 * 1024, 3);
    ASSERT_TRUE(pyZip(src + "/MAP.EXE", src + "/inner", {"roads.dat"}));
    describe("MAP.EXE", 1);
    ASSERT_TRUE(pyZip(archive, src, {"MAP.EXE"}));
    const std::uint32_t packageCrc = crc32OfFile(archive);

    const int status = unzipKilledAfter(1024 * 1024);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the child was not killed while writing";
    EXPECT_EQ(WTERMSIG(status), SIGXFSZ);
    // Killed inside the inner archive: nothing under its name.
    EXPECT_FALSE(testsupport::fileExists(folder + "MAP.EXE"));

    // After the restart the first pass runs again, then the second; the
    // download is never touched.
    ASSERT_EQ(unzip().getState(), ArchiveStateSuccess);
    EXPECT_EQ(fileSize(folder + "MAP.EXE"), fileSize(src + "/MAP.EXE"));
    EXPECT_FALSE(testsupport::fileExists(folder + "MAP/roads.dat"));
    ASSERT_EQ(unzip().getState(), ArchiveStateSuccess);
    EXPECT_EQ(crc32OfFile(folder + "MAP/roads.dat"), crc32OfFile(src + "/inner/roads.dat"));
    EXPECT_EQ(crc32OfFile(archive), packageCrc);
}

TEST_F(Unpack, AnInnerArchiveOfTheWrongSizeIsMadeAgain)
{
    // Left cut short by an older run: its size is not the one the INF gives.
    makeDirs(src + "/inner");
    writeRandomFile(src + "/inner/b.bin", 300 * 1024, 4);
    ASSERT_TRUE(pyZip(src + "/MAP.EXE", src + "/inner", {"b.bin"}));
    describe("MAP.EXE", 1);
    ASSERT_TRUE(pyZip(archive, src, {"MAP.EXE"}));
    testsupport::writeFile(folder + "MAP.EXE", testsupport::readFile(src + "/MAP.EXE").substr(0, 1000));
    ASSERT_EQ(unzip().getState(), ArchiveStateSuccess);
    EXPECT_EQ(crc32OfFile(folder + "MAP.EXE"), crc32OfFile(src + "/MAP.EXE"));
    ASSERT_EQ(unzip().getState(), ArchiveStateSuccess);
    EXPECT_EQ(crc32OfFile(folder + "MAP/b.bin"), crc32OfFile(src + "/inner/b.bin"));
    EXPECT_TRUE(testsupport::fileExists(archive));
}

TEST_F(Unpack, NoEntryWritesBeyondTheSizeItDeclares)
{
    // 8 MiB that inflate from a few KiB, declared as 1,000 bytes; the child
    // is killed should it write 1 MiB of it.
    writeTextFile(src + "/Navi.bin", 8 * 1024 * 1024);
    describe("Navi.bin", 1, 1000);
    ASSERT_TRUE(pyZip(archive, src, {"Navi.bin"}));
    ASSERT_EQ(python(kDeclareSize, {archive, "1000"}), 0);

    const int status = unzipKilledAfter(1024 * 1024);
    ASSERT_TRUE(WIFEXITED(status)) << "killed: the entry was written past its declared size";
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_FALSE(testsupport::fileExists(folder + "Navi.bin"));
    EXPECT_EQ(listFiles(folder), std::vector<std::string> {}); // damaged data: the download goes too

    // The same archive in this process: a data error, as the job reports it.
    ASSERT_TRUE(pyZip(archive, src, {"Navi.bin"}));
    ASSERT_EQ(python(kDeclareSize, {archive, "1000"}), 0);
    const DownloadErrorInfo result = unzip();
    EXPECT_EQ(result.getState(), ArchiveStateOpenError);
    EXPECT_EQ(result.getDetail(), "ZIP_MODULE");
}

TEST_F(Unpack, EntriesThatShareTheirBytesAreRefused)
{
    // Central records that point into the same local data: a small archive
    // that would unpack into many times its size.
    static const char* script = R"(
import sys, struct, zipfile
out, kind = sys.argv[1], sys.argv[2]
with zipfile.ZipFile(out, 'w', zipfile.ZIP_DEFLATED) as z:
    z.writestr('Navi.bin', b'n' * 200000)
    z.writestr('second.bin', b's' * 1000)
data = bytearray(open(out, 'rb').read())
e = data.rfind(b'PK\x05\x06')
count, csize, coff = struct.unpack_from('<HII', data, e + 10)
central = data[coff:coff + csize]
first = central[:46 + struct.unpack_from('<H', central, 28)[0]]
second = bytearray(central[len(first):])
if kind == 'same':
    # A third record for the first entry's data under a new name.
    extra = bytearray(first)
    extra[46:] = b'Copy.bin'[:len(extra) - 46].ljust(len(extra) - 46, b'x')
    records = bytes(first) + bytes(second) + bytes(extra)
    count += 1
else:
    # The second entry starts inside the first one's data.
    struct.pack_into('<I', second, 42, 40)
    records = bytes(first) + bytes(second)
tail = struct.pack('<IHHHHIIH', 0x06054b50, 0, 0, count, count, len(records), coff, 0)
open(out, 'wb').write(bytes(data[:coff]) + records + tail)
)";
    for (const char* kind : {"same", "inside"}) {
        SCOPED_TRACE(kind);
        SetUp();
        testsupport::writeFile(src + "/Navi.bin", std::string(200000, 'n'));
        describe("Navi.bin", 1);
        ASSERT_EQ(python(script, {archive, kind}), 0);
        const DownloadErrorInfo result = unzip();
        EXPECT_EQ(result.getState(), ArchiveStateOpenError);
        EXPECT_FALSE(testsupport::fileExists(folder + "Navi.bin"));
        ZipReader reader;
        std::string error;
        EXPECT_FALSE(reader.open(folder + "pkg.zip", error));
    }
}

TEST_F(Unpack, AStrayVolumeBesideACompleteSetIsIgnored)
{
    for (const char* kind : {"byte split", "spanned"}) {
        SCOPED_TRACE(kind);
        SetUp();
        writeRandomFile(src + "/Navi.bin", 700 * 1024, 8);
        writeTextFile(src + "/notes.txt", 900 * 1024);
        describe("Navi.bin", 3);
        if (std::string(kind) == "byte split") {
            ASSERT_TRUE(pyZip(archive, src, {"notes.txt", "Navi.bin"}));
            ASSERT_TRUE(byteSplit(archive, 3));
        } else {
            ASSERT_TRUE(infoZipSplit(archive, src, {"notes.txt", "Navi.bin"}, "300k"));
            ASSERT_TRUE(testsupport::fileExists(folder + "pkg.z02"));
            ASSERT_FALSE(testsupport::fileExists(folder + "pkg.z03"));
        }
        // One volume more than the set has, left from another download.
        writeRandomFile(folder + "pkg.z03", 50000, 9);
        const DownloadErrorInfo result = unzip();
        EXPECT_EQ(result.getState(), ArchiveStateSuccess);
        EXPECT_EQ(crc32OfFile(folder + "Navi.bin"), crc32OfFile(src + "/Navi.bin"));
        for (const char* volume : {"pkg.z01", "pkg.z02", "pkg.zip"})
            EXPECT_TRUE(testsupport::fileExists(folder + volume)) << volume;
    }
}

TEST_F(Unpack, AMissingVolumeOfTheNamedSetFailsTheOpen)
{
    writeRandomFile(src + "/Navi.bin", 700 * 1024, 8);
    describe("Navi.bin", 3);
    ASSERT_TRUE(pyZip(archive, src, {"Navi.bin"}));
    ASSERT_TRUE(byteSplit(archive, 3));
    ASSERT_EQ(std::remove((folder + "pkg.z02").c_str()), 0);
    const std::string logs = testsupport::makeTempDir("log");
    setLogDirPath(QString::fromStdString(logs));
    const DownloadErrorInfo result = unzip();
    EXPECT_EQ(result.getState(), ArchiveStateOpenError);
    EXPECT_EQ(result.getDetail(), "") << "refused at the open, not while unpacking";
    // Refused for the volume that is missing, not for what a set without it
    // would hold.
    flushLog();
    const std::string log = testsupport::logText(logs);
    EXPECT_TRUE(testsupport::hasLogLine(log, "[LOG_ERROR]", {folder + "pkg.z02"})) << log;
    EXPECT_FALSE(testsupport::fileExists(folder + "Navi.bin"));
}

// Damage the directory or an entry's header can hold: each fails the job,
// and no file of the archive is left, whichever the damage.
TEST_F(Unpack, DamagedHeadersFailTheJobAndLeaveNothing)
{
    static const char* script = R"(
import sys, struct, zipfile
path, kind = sys.argv[1], sys.argv[2]
with zipfile.ZipFile(path, 'w', zipfile.ZIP_DEFLATED) as z:
    z.writestr('notes.txt', b'note ' * 4000)
    z.writestr('Navi.bin', b'navi ' * 20000)
data = bytearray(open(path, 'rb').read())
central = data.find(b'PK\x01\x02')
second = data.find(b'PK\x01\x02', central + 4)
end = data.rfind(b'PK\x05\x06')
if kind == 'local signature':
    at = struct.unpack_from('<I', data, second + 42)[0]
    data[at:at + 4] = b'PK\x09\x09'
elif kind == 'entry beyond the end':
    struct.pack_into('<I', data, second + 42, len(data) - 10)
elif kind == 'count beyond the directory':
    struct.pack_into('<HH', data, end + 8, 900, 900)
elif kind == 'deflate stream cut short':
    struct.pack_into('<I', data, second + 20, 40)
elif kind == 'unknown method':
    at = struct.unpack_from('<I', data, second + 42)[0]
    struct.pack_into('<H', data, second + 10, 14)
    struct.pack_into('<H', data, at + 8, 14)
open(path, 'wb').write(data)
)";
    for (const char* kind : {"local signature", "entry beyond the end", "count beyond the directory",
                             "deflate stream cut short", "unknown method"}) {
        SCOPED_TRACE(kind);
        describe("Navi.bin", 1, 100000);
        ASSERT_EQ(python(script, {archive, kind}), 0);
        const DownloadErrorInfo result = unzip();
        EXPECT_EQ(result.getState(), ArchiveStateOpenError);
        EXPECT_FALSE(testsupport::fileExists(folder + "Navi.bin"));
        EXPECT_FALSE(testsupport::fileExists(folder + "notes.txt"));
        std::remove(archive.c_str());
    }
}
