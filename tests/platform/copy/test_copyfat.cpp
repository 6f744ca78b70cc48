// The copy service with the real file operations onto a FAT32 volume on a
// loop device (mounted through FUSE): a file the file system cannot hold is
// refused before its first byte, with the reason in the log.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <thread>
#include <unistd.h>

#include "foundation/Log.h"
#include "testsupport/LoopDrive.h"
#include "events/HDownloadState.h"
#include "platform/copy/CopyService.h"
#include "support/CopyRecorder.h"
#include "support/DrivePackage.h"
#include "testsupport/TestFiles.h"

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// A FAT directory entry keeps the file size in 32 bits, so 4294967295 still fits and one byte more
// does not.
constexpr std::int64_t kFatLimit = 4294967295LL;  // 4 GiB - 1

class CopyOntoFat : public ::testing::Test {
protected:
    void SetUp() override
    {
        mDrive = testsupport::LoopDrive::forTest(64, testsupport::DriveFormat::Fat32, "ORVFAT",
                                                 testsupport::DriveMount::WhereDriverPresent);
        if (!mDrive)
            return;
        mLogDir = testsupport::makeTempDir("log");
        // Each test logs to a folder of its own, so the text it searches at the end comes from its
        // own run.
        setLogDirPath(QString::fromStdString(mLogDir));
        mHost = copytest::drivePackageHost();
        mTimings.poll = 2ms;
        mTimings.retryDelay = 2ms;
    }

    // A package folder with its version file.
    static std::string makeSource()
    {
        const std::string source = testsupport::makeTempDir("pkg");
        copytest::writeVersionFile(source);
        return source;
    }
    // A sparse file: no room taken on the test disk.
    static void makeSparse(const std::string& path, std::int64_t size)
    {
        // truncate needs an existing file, hence the empty one first. The ASSERT below leaves only
        // this helper on failure, not the test that called it.
        testsupport::writeFile(path, "");
        ASSERT_EQ(truncate(path.c_str(), size), 0);
    }

    std::unique_ptr<testsupport::LoopDrive> mDrive;
    std::string mLogDir;
    CopyService::Host mHost;
    CopyTimings mTimings;
};

} // namespace

TEST_F(CopyOntoFat, TheFileSizeLimitIsThatOfTheDrivesFileSystem)
{
    const CopyFileOps ops = CopyFileOps::real();
    const FileSizeLimit fat = ops.fileSizeLimit(mDrive->mountPoint());
    EXPECT_EQ(fat.maxBytes, kFatLimit);
    EXPECT_NE(fat.fileSystem.find("FAT"), std::string::npos) << fat.fileSystem;
    // The answer depends on the path asked about. This expects the temp folder to lie on a file
    // system for which no limit is reported.
    EXPECT_FALSE(ops.fileSizeLimit(testsupport::makeTempDir("elsewhere")).known());
}

TEST_F(CopyOntoFat, AFileAboveFourGibibytesIsRefusedBeforeItsFirstByte)
{
    const std::string source = makeSource();
    testsupport::writeFile(source + "/small.dat", std::string(4096, 's'));
    const std::string big = source + "/big.bin";
    // The smallest size that must be refused: 4294967296 bytes.
    makeSparse(big, kFatLimit + 1);

    CopyFileOps ops = CopyFileOps::real();
    std::mutex mutex;
    std::vector<std::string> written;
    // Kept apart before ops.copy is replaced, since a wrapper calling ops.copy would call itself.
    const auto realCopy = ops.copy;
    // Notes each destination before the real copy starts. The drive has only 64 MiB, so an
    // attempted copy of big.bin would fail as well; the copy error alone does not prove a refusal,
    // its absence from this list does. The lock is needed because the service copies on its own
    // threads.
    ops.copy = [&](const std::string& s, const std::string& d, const CopyFileOps::Progress& p,
                   CopyFileOps::Flush flush, int& error) {
        {
            std::lock_guard<std::mutex> lock(mutex);
            written.push_back(d);
        }
        return realCopy(s, d, p, flush, error);
    };
    // Declared before the service, which keeps a pointer to it, and so destroyed after it. The
    // same goes for the mutex and the list the wrapper uses.
    CopyRecorder recorder;
    CopyService service(&recorder, mHost, ops, mTimings);

    const std::string drive = mDrive->mountPoint();
    // The total is the sum of both files: 4096 + 4294967296 = 4294971392.
    service.initCopyService(source, drive, 4096 + kFatLimit + 1, false);
    CopyBlockInfo* block = service.newCopyBlockInfo();
    ASSERT_TRUE(service.pushCopyFileInfo(block, source + "/small.dat", drive + "/small.dat", 4096, 0, 0));
    ASSERT_TRUE(service.pushCopyFileInfo(block, big, drive + "/big.bin", kFatLimit + 1, 0, 1));
    // Queueing succeeds even with the oversized file; the refusal comes later, as an event.
    ASSERT_TRUE(service.requestCopyFiles(block, true));

    ASSERT_TRUE(recorder.waitFor(FileCopyStateCopyError));
    const auto events = recorder.events();
    const auto error = std::find_if(events.begin(), events.end(),
                                    [](const CopyEvent& e) { return e.state == FileCopyStateCopyError; });
    ASSERT_NE(error, events.end());
    EXPECT_EQ(error->name, "big.bin");
    EXPECT_EQ(error->index, 1);
    // Once the service is idle no worker can still add to the list, so the checks below see its
    // final state.
    ASSERT_TRUE(service.waitUntilIdle(60s));
    EXPECT_TRUE(service.isPaused());
    {
        std::lock_guard<std::mutex> lock(mutex);
        EXPECT_EQ(std::count(written.begin(), written.end(), drive + "/big.bin"), 0);
    }
    EXPECT_FALSE(fs::exists(drive + "/big.bin"));
    EXPECT_EQ(recorder.count(FileCopyStateFinish), 0);
    service.stopCopyService();

    // The reason in words: the file, its size, the limit and the file system.
    flushLog();
    const std::string log = testsupport::logText(mLogDir);
    EXPECT_TRUE(testsupport::hasLogLine(log, "[LOG_ERROR]", {drive + "/big.bin", "4294967296", "4294967295", "FAT"}))
        << log;
}

TEST_F(CopyOntoFat, AFailedCopyIsLoggedWithTheSystemsTextForItsError)
{
    // More than the 64 MiB drive holds, well below the file-size limit: the
    // write itself fails.
    const std::string source = makeSource();
    const std::string huge = source + "/huge.dat";
    makeSparse(huge, 80LL << 20);
    // With one attempt the error is reported after the first failed write, not after filling the
    // drive again.
    mTimings.maxAttempts = 1;
    CopyRecorder recorder;
    CopyService service(&recorder, mHost, CopyFileOps::real(), mTimings);
    const std::string drive = mDrive->mountPoint();
    service.initCopyService(source, drive, 80LL << 20, false);
    CopyBlockInfo* block = service.newCopyBlockInfo();
    ASSERT_TRUE(service.pushCopyFileInfo(block, huge, drive + "/huge.dat", 80LL << 20, 0, 0));
    ASSERT_TRUE(service.requestCopyFiles(block, true));
    // Longer than the default 20 seconds, because the drive fills up before the write fails.
    ASSERT_TRUE(recorder.waitFor(FileCopyStateCopyError, 1, 120s));
    service.stopCopyService();

    // The operation, both files, the error number and its text.
    flushLog();
    const std::string log = testsupport::logText(mLogDir);
    // Ends right before the error number, so the number starts at `at + line.size()`.
    const std::string line = "copyFileEx(" + huge + ", " + drive + "/huge.dat) 1 fail: error ";
    const std::size_t at = log.find(line);
    ASSERT_NE(at, std::string::npos) << log;
    // atoi stops at the first character that is no digit and gives 0 when there is none, which the
    // next check catches.
    const int error = std::atoi(log.c_str() + at + line.size());
    ASSERT_GT(error, 0);
    // The number is taken from the log, not fixed here; on Linux a full drive's 28 would give "28
    // (No space left on device)".
    const std::string withText = std::to_string(error) + " (" + std::strerror(error) + ")";
    EXPECT_EQ(log.compare(at + line.size(), withText.size(), withText), 0) << log.substr(at, 200);
    // A second message must name the same files with the same number and text.
    EXPECT_NE(log.find(huge + " to " + drive + "/huge.dat GetLastError returned: " + withText), std::string::npos)
        << log;
}
