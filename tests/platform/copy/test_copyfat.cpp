// The copy service with the real file operations onto a FAT32 volume on a
// loop device (mounted through FUSE): a file the file system cannot hold is
// refused before its first byte, with the reason in the log.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <mutex>
#include <thread>
#include <unistd.h>

#include "foundation/Log.h"
#include "os/drives/support/LoopDrive.h"
#include "platform/HDownloadState.h"
#include "platform/copy/CopyService.h"
#include "support/CopyRecorder.h"
#include "testsupport/TestFiles.h"

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

constexpr std::int64_t kFatLimit = 4294967295LL;  // 4 GiB - 1

class CopyOntoFat : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string reason;
        mDrive = testsupport::LoopDrive::create(64, reason);
        if (!mDrive)
            GTEST_SKIP() << "no loop device: " << reason;
        ASSERT_TRUE(mDrive->makeFat32("ORVFAT"));
        if (!mDrive->mount())
            GTEST_SKIP() << "no FAT32 mount: fusefat is missing or cannot mount";
        mLogDir = testsupport::makeTempDir("log");
        setLogDirPath(QString::fromStdString(mLogDir));
    }

    std::unique_ptr<testsupport::LoopDrive> mDrive;
    std::string mLogDir;
};

} // namespace

TEST_F(CopyOntoFat, TheFileSizeLimitIsThatOfTheDrivesFileSystem)
{
    const CopyFileOps ops = CopyFileOps::real();
    const FileSizeLimit fat = ops.fileSizeLimit(mDrive->mountPoint());
    EXPECT_EQ(fat.maxBytes, kFatLimit);
    EXPECT_NE(fat.fileSystem.find("FAT"), std::string::npos) << fat.fileSystem;
    EXPECT_FALSE(ops.fileSizeLimit(testsupport::makeTempDir("elsewhere")).known());
}

TEST_F(CopyOntoFat, AFileAboveFourGibibytesIsRefusedBeforeItsFirstByte)
{
    const std::string source = testsupport::makeTempDir("pkg");
    testsupport::writeFile(source + "/small.dat", std::string(4096, 's'));
    const std::string big = source + "/big.bin";
    testsupport::writeFile(big, "");
    ASSERT_EQ(truncate(big.c_str(), kFatLimit + 1), 0);  // sparse: no 4 GiB on the test disk
    fs::create_directories(source + "/swversion");
    testsupport::writeFile(source + "/swversion/swversion.info", "SWVersion=2.0\n");

    CopyFileOps ops = CopyFileOps::real();
    std::mutex mutex;
    std::vector<std::string> written;
    const auto realCopy = ops.copy;
    ops.copy = [&](const std::string& s, const std::string& d, const CopyFileOps::Progress& p) {
        {
            std::lock_guard<std::mutex> lock(mutex);
            written.push_back(d);
        }
        return realCopy(s, d, p);
    };
    CopyService::Host host;
    host.versionFilePath = [](const std::string& dir) { return dir + "/swversion/swversion.info"; };
    host.verifyCopiedFiles = [](const std::string&, const std::string&, journalchecks::CopyRequeue& requeue, bool) {
        requeue.clear();
        return CopyService::Host::Verify::Checked;
    };
    CopyTimings timings;
    timings.poll = 2ms;
    timings.retryDelay = 2ms;
    CopyRecorder recorder;
    CopyService service(&recorder, host, ops, timings);

    const std::string drive = mDrive->mountPoint();
    service.initCopyService(source, drive, 4096 + kFatLimit + 1, false);
    CopyBlockInfo* block = service.newCopyBlockInfo();
    ASSERT_TRUE(service.pushCopyFileInfo(block, source + "/small.dat", drive + "/small.dat", 4096, 0, 0));
    ASSERT_TRUE(service.pushCopyFileInfo(block, big, drive + "/big.bin", kFatLimit + 1, 0, 1));
    ASSERT_TRUE(service.requestCopyFiles(block, true));

    ASSERT_TRUE(recorder.waitFor(FileCopyStateCopyError));
    const auto events = recorder.events();
    const auto error = std::find_if(events.begin(), events.end(),
                                    [](const CopyEvent& e) { return e.state == FileCopyStateCopyError; });
    ASSERT_NE(error, events.end());
    EXPECT_EQ(error->name, "big.bin");
    EXPECT_EQ(error->index, 1);
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    while (!service.isPaused() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(2ms);
    EXPECT_TRUE(service.isPaused());
    {
        std::lock_guard<std::mutex> lock(mutex);
        EXPECT_EQ(std::count(written.begin(), written.end(), drive + "/big.bin"), 0);
    }
    EXPECT_FALSE(fs::exists(drive + "/big.bin"));
    EXPECT_EQ(recorder.count(FileCopyStateFinish), 0);
    service.stopCopyService();

    // The reason in words: the file, its size, the limit and the file system.
    const std::string log = testsupport::logText(mLogDir);
    EXPECT_NE(log.find(drive + "/big.bin cannot be copied: 4294967296 bytes, above the file-size limit of FAT"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("(4294967295 bytes)"), std::string::npos);
}
