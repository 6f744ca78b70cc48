// The names of an archive unpacked onto exFAT, FAT32 and ext4: two entries
// the target's file system takes for one name, or a name it cannot hold,
// refuse the archive before a byte of it is written; names it keeps apart
// are each written with their own bytes. And the partial files a killed run
// left in the target are removed by the next run, never those of a live one.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <sstream>

#include "events/HDownloadState.h"
#include "foundation/Log.h"
#include "platform/archive/PartialOutput.h"
#include "platform/archive/Zminizip.h"
#include "support/ArchiveFixtures.h"
#include "support/InfFixture.h"
#include "testsupport/LoopDrive.h"
#include "testsupport/TestFiles.h"

using namespace archivetest;
namespace fs = std::filesystem;

namespace {

// Writes the zip argv[1] holding Navi.bin, then the names argv[2:] in that
// order, each with bytes of its own; the CRC of Navi.bin goes to stdout's
// file argv[1] + ".crc" with its size.
const char* kScript = R"(
import sys, zipfile, zlib
out, names = sys.argv[1], sys.argv[2:]
navi = b'navi' * 5000
with zipfile.ZipFile(out, 'w') as z:
    z.writestr('Navi.bin', navi, compress_type=zipfile.ZIP_DEFLATED)
    for i, name in enumerate(names):
        z.writestr(name, bytes([65 + i]) * (1000 + i), compress_type=zipfile.ZIP_DEFLATED)
with open(out + '.crc', 'w') as f:
    f.write('%d %d\n' % (len(navi), zlib.crc32(navi)))
)";

struct Drive {
    testsupport::DriveFormat format;
    const char* name;
};

class UnpackNames : public ::testing::TestWithParam<Drive> {
protected:
    void SetUp() override
    {
        mDrive = testsupport::LoopDrive::forTest(64, GetParam().format, "ORVUNZIP",
                                                 testsupport::DriveMount::WhereDriverPresent);
        mLogs = testsupport::makeTempDir("log");
        setLogDirPath(QString::fromStdString(mLogs));
    }

    // Unpacks an archive of Navi.bin and `names` into a fresh package folder
    // on the drive; the folder.
    std::string unpack(const std::vector<std::string>& names, DownloadErrorInfo& result)
    {
        const std::string save = mDrive->mountPoint() + "/run" + std::to_string(++mRuns) + "/";
        INFFileData inf = makeInf({InfEntry {"Navi.bin", 0, 0, "pkg.zip", 1}}, save);
        const std::string folder = packageFolder(inf, 0);
        makeDirs(folder);
        // Made off the drive (Python's zipfile seeks back in what it
        // writes, which not every FUSE driver allows).
        const std::string made = testsupport::makeTempDir("zip") + "/pkg.zip";
        std::vector<std::string> args = {made};
        args.insert(args.end(), names.begin(), names.end());
        EXPECT_EQ(python(kScript, args), 0);
        fs::copy_file(made, folder + "pkg.zip");
        std::istringstream crc(testsupport::readFile(made + ".crc"));
        std::int64_t size = 0;
        std::uint32_t value = 0;
        crc >> size >> value;
        inf = makeInf({InfEntry {"Navi.bin", size, value, "pkg.zip", 1}}, save);
        Zminizip wrapper;
        result = wrapper.startUnZip(folder + "pkg.zip", folder, [](int, int, std::int64_t, std::int64_t) {}, 0, inf);
        return folder;
    }

    std::unique_ptr<testsupport::LoopDrive> mDrive;
    std::string mLogs;
    int mRuns = 0;
};

} // namespace

TEST_P(UnpackNames, TheTargetsOwnRuleDecidesBeforeAByteIsWritten)
{
    if (!mDrive)
        return;
    const bool exfat = GetParam().format == testsupport::DriveFormat::Exfat;
    const bool fat = GetParam().format == testsupport::DriveFormat::Fat32;
    struct Case {
        std::vector<std::string> names;
        bool refused;
        std::vector<std::string> named; // in the refusal's log line
    };
    const std::vector<Case> cases = {
        {{"ok.bin", "OK.BIN"}, exfat || fat, {"ok.bin", "OK.BIN"}},
        {{"map/a.bin", "x.bin", "MAP/b.bin"}, exfat || fat, {"map", "MAP"}},
        {{"é.bin", "É.bin"}, exfat || fat, exfat ? std::vector<std::string>{"é.bin", "É.bin"} : std::vector<std::string>{"é.bin"}},
        {{"ａ.bin", "Ａ.bin"}, exfat || fat, exfat ? std::vector<std::string>{"ａ.bin", "Ａ.bin"} : std::vector<std::string>{"ａ.bin"}},
        // The drive's table keeps these apart, whatever Unicode's upper case says.
        {{"ı.bin", "I.bin"}, fat, {"ı.bin"}},
        {{"ok.bin", "map:b.bin"}, exfat || fat, {"map:b.bin"}},
        {{"ok.bin", "ok.bin"}, false, {}}, // one name twice: the last entry's bytes
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.names.back());
        DownloadErrorInfo result;
        const std::string folder = unpack(c.names, result);
        if (c.refused) {
            EXPECT_EQ(result.getState(), ArchiveStateOpenError);
            EXPECT_EQ(result.getDetail(), "ZIP_MODULE");
            EXPECT_EQ(listFiles(folder), std::vector<std::string>{"pkg.zip"}) << "nothing written";
            flushLog();
            const std::string log = testsupport::logText(mLogs);
            EXPECT_TRUE(testsupport::hasLogLine(log, "[LOG_ERROR]", c.named))
                << log.substr(log.size() > 2000 ? log.size() - 2000 : 0);
            continue;
        }
        ASSERT_EQ(result.getState(), ArchiveStateSuccess) << result.getDetail();
        std::vector<std::string> expected = {"Navi.bin", "pkg.zip"};
        for (std::size_t i = 0; i < c.names.size(); ++i) {
            // The last entry of a name is the file's.
            std::size_t last = i;
            for (std::size_t k = i; k < c.names.size(); ++k)
                if (c.names[k] == c.names[i])
                    last = k;
            EXPECT_EQ(testsupport::readFile(folder + c.names[i]), std::string(1000 + last, static_cast<char>(65 + last)))
                << c.names[i] << " has the bytes of its own entry";
            if (std::find(expected.begin(), expected.end(), c.names[i]) == expected.end())
                expected.push_back(c.names[i]);
        }
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(listFiles(folder), expected);
    }
}

// A run killed while it wrote leaves its private folder (on exFAT, which has
// no unnamed files): the next run in that folder removes it. A folder of a
// live run, and one that holds anything a run does not make, stay.
TEST_P(UnpackNames, TheNextRunRemovesWhatAKilledRunLeft)
{
    if (!mDrive)
        return;
    const std::string target = mDrive->mountPoint() + "/target";
    os::ConfinedDir dir;
    ASSERT_EQ(dir.open(target), 0);
    const os::drives::NameRule rule = os::drives::NameRule::forFolder(target);
    const auto privateFolders = [&] {
        std::vector<std::string> found;
        for (const auto& entry : fs::directory_iterator(target))
            if (PartialOutput::isPrivateFolder(entry.path().filename().string()))
                found.push_back(entry.path().filename().string());
        std::sort(found.begin(), found.end());
        return found;
    };

    // A live run, and a folder of the same kind of name that is not a run's.
    PartialOutput live;
    ASSERT_EQ(live.prepare(dir, rule, {}), 0);
    if (live.unnamed())
        GTEST_SKIP() << "this file system has unnamed files: no private folder is made";
    const std::vector<std::string> liveOnly = privateFolders();
    ASSERT_EQ(liveOnly.size(), 1u);
    // The killed run: its writer left a partial file, nothing removed it
    // (the kernel freed its lock).
    {
        PartialOutput killed;
        ASSERT_EQ(killed.prepare(dir, rule, {}), 0);
        PartialOutput::Writer writer(killed, dir, 0);
        os::OutputFile out;
        ASSERT_EQ(writer.create({"Navi.bin"}, out), 0);
        ASSERT_EQ(out.write(std::string(100000, 'k').data(), 100000), 0);
        out.close();
    }
    std::vector<std::string> left = privateFolders();
    left.erase(std::remove(left.begin(), left.end(), liveOnly[0]), left.end());
    ASSERT_EQ(left.size(), 1u);
    const std::vector<std::string> withLive = liveOnly;

    fs::create_directories(target + "/.unzip-run-0123456789abcdef/0");
    testsupport::writeFile(target + "/.unzip-run-0123456789abcdef/run.lock", "orvando unzip run\n");
    testsupport::writeFile(target + "/.unzip-run-0123456789abcdef/0/part", "p");
    testsupport::writeFile(target + "/.unzip-run-0123456789abcdef/photo.jpg", "not ours");

    // The next run.
    PartialOutput next;
    ASSERT_EQ(next.prepare(dir, rule, {}), 0);
    const std::vector<std::string> after = privateFolders();
    EXPECT_EQ(std::count(after.begin(), after.end(), left[0]), 0) << "the killed run's folder is gone";
    for (const auto& name : withLive)
        if (name != left[0]) {
            EXPECT_EQ(std::count(after.begin(), after.end(), name), 1) << "the live run's folder stays";
            EXPECT_TRUE(fs::exists(target + "/" + name + "/run.lock")) << "with its lock";
        }
    // Nothing of a folder that holds what no run makes is touched.
    EXPECT_EQ(testsupport::readFile(target + "/.unzip-run-0123456789abcdef/photo.jpg"), "not ours");
    EXPECT_TRUE(fs::exists(target + "/.unzip-run-0123456789abcdef/run.lock"));
    EXPECT_TRUE(fs::exists(target + "/.unzip-run-0123456789abcdef/0/part"));
    next.finish(dir);
    live.finish(dir);
    EXPECT_EQ(privateFolders(), std::vector<std::string>{".unzip-run-0123456789abcdef"});

    // A whole unpack is such a next run too.
    INFFileData inf = makeInf({InfEntry {"Navi.bin", 0, 0, "pkg.zip", 1}}, target + "/");
    const std::string folder = packageFolder(inf, 0);
    os::ConfinedDir package;
    ASSERT_EQ(package.open(folder), 0);
    {
        PartialOutput killed;
        ASSERT_EQ(killed.prepare(package, rule, {}), 0);
        PartialOutput::Writer writer(killed, package, 3);
        os::OutputFile out;
        ASSERT_EQ(writer.create({"Navi.bin"}, out), 0);
    }
    const auto inPackage = [&] {
        std::size_t found = 0;
        for (const auto& entry : fs::directory_iterator(folder))
            found += PartialOutput::isPrivateFolder(entry.path().filename().string()) ? 1 : 0;
        return found;
    };
    ASSERT_EQ(inPackage(), 1u);
    const std::string made = testsupport::makeTempDir("zip") + "/pkg.zip";
    ASSERT_EQ(python(kScript, {made}), 0);
    fs::copy_file(made, folder + "pkg.zip");
    std::istringstream crc(testsupport::readFile(made + ".crc"));
    std::int64_t size = 0;
    std::uint32_t value = 0;
    crc >> size >> value;
    inf = makeInf({InfEntry {"Navi.bin", size, value, "pkg.zip", 1}}, target + "/");
    Zminizip wrapper;
    const DownloadErrorInfo result =
        wrapper.startUnZip(folder + "pkg.zip", folder, [](int, int, std::int64_t, std::int64_t) {}, 0, inf);
    EXPECT_EQ(result.getState(), ArchiveStateSuccess);
    EXPECT_EQ(inPackage(), 0u);
    EXPECT_EQ(listFiles(folder), (std::vector<std::string>{"Navi.bin", "pkg.zip"}));
}

// The same with a real kill: the unpack in a child process that the kernel
// kills (SIGXFSZ) in the middle of a write.
TEST_P(UnpackNames, AKilledUnpacksPartialFilesGoWithTheNextRun)
{
    if (!mDrive)
        return;
    const std::string save = mDrive->mountPoint() + "/killed/";
    const std::string made = testsupport::makeTempDir("zip") + "/pkg.zip";
    ASSERT_EQ(python(R"(
import sys, zipfile, random, zlib
data = random.Random(3).randbytes(3 << 20)
with zipfile.ZipFile(sys.argv[1], 'w') as z:
    z.writestr('Navi.bin', data, compress_type=zipfile.ZIP_DEFLATED)
open(sys.argv[1] + '.crc', 'w').write('%d %d\n' % (len(data), zlib.crc32(data)))
)", {made}), 0);
    std::istringstream crc(testsupport::readFile(made + ".crc"));
    std::int64_t size = 0;
    std::uint32_t value = 0;
    crc >> size >> value;
    const INFFileData inf = makeInf({InfEntry {"Navi.bin", size, value, "pkg.zip", 1}}, save);
    const std::string folder = packageFolder(inf, 0);
    makeDirs(folder);
    fs::copy_file(made, folder + "pkg.zip");
    const auto privateFolders = [&] {
        std::size_t found = 0;
        for (const auto& entry : fs::directory_iterator(folder))
            found += PartialOutput::isPrivateFolder(entry.path().filename().string()) ? 1 : 0;
        return found;
    };

    const pid_t child = ::fork();
    if (child == 0) {
        struct rlimit limit {1 << 20, 1 << 20};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        Zminizip wrapper;
        wrapper.startUnZip(folder + "pkg.zip", folder, [](int, int, std::int64_t, std::int64_t) {}, 0, inf);
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ) << "killed in the middle of a write";
    EXPECT_FALSE(fs::exists(folder + "Navi.bin")) << "nothing cut short looks complete";
    const bool unnamed = privateFolders() == 0;
    if (GetParam().format == testsupport::DriveFormat::Exfat)
        EXPECT_FALSE(unnamed) << "exFAT has no unnamed files: the killed run left its folder";

    Zminizip wrapper;
    const DownloadErrorInfo result =
        wrapper.startUnZip(folder + "pkg.zip", folder, [](int, int, std::int64_t, std::int64_t) {}, 0, inf);
    EXPECT_EQ(result.getState(), ArchiveStateSuccess);
    EXPECT_EQ(privateFolders(), 0u) << "the next run removed what the killed one left";
    EXPECT_EQ(listFiles(folder), (std::vector<std::string>{"Navi.bin", "pkg.zip"}));
}

// Not FAT32: the only FAT driver here (fusefat) creates no file through
// the calls an unpack makes ("Function not implemented"); the copy's tests
// meet FAT's rule on it.
INSTANTIATE_TEST_SUITE_P(Drives, UnpackNames,
                         ::testing::Values(Drive{testsupport::DriveFormat::Exfat, "Exfat"},
                                           Drive{testsupport::DriveFormat::Ext4, "Ext4"}),
                         [](const auto& info) { return std::string(info.param.name); });
