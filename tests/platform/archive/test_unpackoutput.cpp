// Where an unpacking writes a file until it is whole: no entry of the
// archive can name that place, whatever names the archive holds, on a file
// system with unnamed files (the test's own) and on one without (exFAT);
// and the CRC checked against the INF entry is that of the bytes written.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <sstream>

#include "events/HDownloadState.h"
#include "foundation/Log.h"
#include "testsupport/LoopDrive.h"
#include "platform/archive/Zminizip.h"
#include "support/ArchiveFixtures.h"
#include "support/InfFixture.h"
#include "testsupport/TestFiles.h"

using namespace archivetest;

namespace {

// Writes pkg.zip (argv[1]) of the case argv[2] and, for each entry, its
// name and content to argv[1] + ".expected" (NAME, TAB, hex of the bytes).
const char* kScript = R"(
import random, sys, zipfile, zlib
out, case = sys.argv[1], sys.argv[2]
rnd = random.Random(7)
def text(size):
    return rnd.randbytes(size // 2 + 1).hex().encode()[:size]
entries = []
if case == 'folders':
    # A folder, and a file in it, under the name a partial file once had.
    navi = text(300000)
    entries = [('Navi.bin', navi, zipfile.ZIP_DEFLATED), ('.Navi.bin.unzip-part/', b'', zipfile.ZIP_STORED),
               ('.Navi.bin.unzip-part/inside.txt', b'inside', zipfile.ZIP_STORED)]
else:
    # Each file has a twin of its size under the name its partial file once
    # had, stored (far quicker to write than the other to inflate).
    for i in range(6):
        name = 'Navi.bin' if i == 0 else 'maps/tile%d.dat' % i
        big = text(3 << 20)
        folder, _, base = name.rpartition('/')
        twin = (folder + '/' if folder else '') + '.' + base + '.unzip-part'
        entries.append((name, big, zipfile.ZIP_DEFLATED))
        entries.append((twin, bytes([i + 1]) * len(big), zipfile.ZIP_STORED))
with zipfile.ZipFile(out, 'w') as z:
    for name, data, method in entries:
        if name.endswith('/'):
            z.writestr(zipfile.ZipInfo(name), b'')
        else:
            z.writestr(name, data, compress_type=method, compresslevel=9 if method else None)
with open(out + '.expected', 'w') as f:
    for name, data, method in entries:
        if not name.endswith('/'):
            f.write('%s\t%d\t%d\n' % (name, len(data), zlib.crc32(data)))
)";

struct Expected {
    std::string name;
    std::int64_t size = 0;
    std::uint32_t crc = 0;
};

std::vector<Expected> readExpected(const std::string& path)
{
    std::vector<Expected> out;
    std::istringstream lines(testsupport::readFile(path));
    Expected e;
    while (std::getline(lines, e.name, '\t') && lines >> e.size >> e.crc) {
        out.push_back(e);
        lines.ignore(1);
    }
    return out;
}

// Unpacks the archive of `caseName` into a package folder below `save` and
// checks every file against its entry.
void unpackAndCheck(const std::string& save, const std::string& caseName)
{
    SCOPED_TRACE(caseName);
    INFFileData inf = makeInf({InfEntry {"Navi.bin", 0, 0, "pkg.zip", 1}}, save);
    const std::string folder = packageFolder(inf, 0);
    makeDirs(folder);
    const std::string archive = folder + "pkg.zip";
    ASSERT_EQ(python(kScript, {archive, caseName}), 0);
    const std::vector<Expected> expected = readExpected(archive + ".expected");
    std::remove((archive + ".expected").c_str());
    const auto navi = std::find_if(expected.begin(), expected.end(), [](const Expected& e) { return e.name == "Navi.bin"; });
    ASSERT_NE(navi, expected.end());
    inf = makeInf({InfEntry {"Navi.bin", navi->size, navi->crc, "pkg.zip", 1}}, save);

    Zminizip wrapper;
    const DownloadErrorInfo result =
        wrapper.startUnZip(archive, folder, [](int, int, std::int64_t, std::int64_t) {}, 0, inf);
    EXPECT_EQ(result.getState(), ArchiveStateSuccess) << result.getDetail();
    std::vector<std::string> names {"pkg.zip"};
    for (const Expected& e : expected) {
        EXPECT_EQ(fileSize(folder + e.name), e.size) << e.name;
        EXPECT_EQ(crc32OfFile(folder + e.name), e.crc) << e.name << " has other bytes";
        names.push_back(e.name);
    }
    // Nothing else is left in the folder: no partial file, no private folder.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(listFiles(folder), names);
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        EXPECT_NE(entry.path().filename().string().rfind(".unzip-run", 0), 0u) << entry.path();
}

const char* const kCases[] = {"folders", "twins"};

} // namespace

TEST(UnpackOutput, NoEntryCanNameWhereAnotherIsWrittenOnAFileSystemWithUnnamedFiles)
{
    const std::string save = testsupport::makeTempDir("save");
    for (const char* c : kCases)
        unpackAndCheck(save + "/" + c + "/", c);
}

TEST(UnpackOutput, NoEntryCanNameWhereAnotherIsWrittenOnExfat)
{
    const auto drive = testsupport::LoopDrive::forTest(128, testsupport::DriveFormat::Exfat, "ORVZIP",
                                                       testsupport::DriveMount::WhereDriverPresent);
    if (!drive)
        return;
    for (const char* c : kCases)
        unpackAndCheck(drive->mountPoint() + "/" + c + "/", c);
}

// The reason a failed open logs is that of the open itself, not whatever a
// later call left in errno ("No such file or directory" for a file that is
// there).
TEST(UnpackOutput, AFailedOpenLogsItsOwnReason)
{
    const std::string logs = testsupport::makeTempDir("log");
    setLogDirPath(QString::fromStdString(logs));
    const std::string save = testsupport::makeTempDir("save");
    const INFFileData inf = makeInf({InfEntry {"Navi.bin", 1, 1, "pkg.zip", 1}}, save);
    const std::string folder = packageFolder(inf, 0);
    makeDirs(folder);
    testsupport::writeFile(folder + "pkg.zip", std::string(4096, 'x'));
    ArchiveTimings timings;
    timings.openAttempts = 2;
    timings.pause = [](std::chrono::milliseconds) {};
    Zminizip wrapper(timings);
    const DownloadErrorInfo result =
        wrapper.startUnZip(folder + "pkg.zip", folder, [](int, int, std::int64_t, std::int64_t) {}, 0, inf);
    EXPECT_EQ(result.getState(), ArchiveStateOpenError);
    flushLog();
    const std::string log = testsupport::logText(logs);
    std::size_t lines = 0;
    for (std::size_t at = log.find("openUnzipFile(" + folder + "pkg.zip) fail"); at != std::string::npos;
         at = log.find("openUnzipFile(" + folder + "pkg.zip) fail", at + 1)) {
        const std::string line = log.substr(at, log.find('\n', at) - at);
        EXPECT_EQ(line.find("No such file"), std::string::npos) << line;
        EXPECT_NE(line.find("no end record"), std::string::npos) << line;
        ++lines;
    }
    EXPECT_EQ(lines, 2u) << log;
}
