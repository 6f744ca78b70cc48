// A drive that takes no writes at all, read-only from the start or full:
// the copy tells the user at once with the copy error and pauses, where it
// used to try every file five times (and call a read-only drive removed).
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <mutex>

#include <unistd.h>

#include "events/HDownloadState.h"
#include "os/drives/ProgramRun.h"
#include "testsupport/LoopDrive.h"
#include "platform/copy/CopyService.h"
#include "support/CopyRecorder.h"
#include "support/DrivePackage.h"
#include "testsupport/TestFiles.h"

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

class RefusingDrive : public ::testing::TestWithParam<testsupport::DriveFormat> {
protected:
    void SetUp() override
    {
        mDrive = testsupport::LoopDrive::forTest(64, GetParam(), "ORVFULL",
                                                 testsupport::DriveMount::WhereDriverPresent);
        if (!mDrive)
            return;
        fs::remove_all(mDrive->mountPoint() + "/lost+found");
        mSource = testsupport::makeTempDir("pkg");
        copytest::writeVersionFile(mSource);
        mOps = CopyFileOps::real();
        // Every folder made and every file copied, as the drive saw them.
        mOps.makeFolder = [this, make = mOps.makeFolder](const std::string& folder, int& error) {
            const bool made = make(folder, error);
            std::lock_guard<std::mutex> lock(mMutex);
            if (!made)
                ++mFailedFolders;
            return made;
        };
        mOps.copy = [this, copy = mOps.copy](const std::string& s, const std::string& d,
                                             const CopyFileOps::Progress& p, CopyFileOps::Flush f, int& error) {
            {
                std::lock_guard<std::mutex> lock(mMutex);
                ++mCopies;
            }
            return copy(s, d, p, f, error);
        };
        mTimings.poll = 2ms;
        mTimings.retryDelay = 2ms;
    }

    // Copies `count` files of `size` bytes each below folders of their own
    // and waits for the copy to rest.
    void copy(int count, std::int64_t size)
    {
        CopyService service(&mRecorder, copytest::drivePackageHost(), mOps, mTimings);
        service.initCopyService(mSource, mDrive->mountPoint(), count * size, false);
        CopyBlockInfo* block = service.newCopyBlockInfo();
        for (int i = 0; i < count; ++i) {
            const std::string name = "MAP" + std::to_string(i) + "/part.bin";
            fs::create_directories(mSource + "/MAP" + std::to_string(i));
            testsupport::writeFile(mSource + "/" + name, "");
            ASSERT_EQ(truncate((mSource + "/" + name).c_str(), size), 0); // sparse: no room on the test disk
            ASSERT_TRUE(service.pushCopyFileInfo(block, mSource + "/" + name, mDrive->mountPoint() + "/" + name,
                                                 size, 0, i));
        }
        ASSERT_TRUE(service.requestCopyFiles(block, true));
        ASSERT_TRUE(mRecorder.waitFor(FileCopyStateCopyError, 1, 120s));
        ASSERT_TRUE(service.waitUntilIdle(120s));
        EXPECT_TRUE(service.isPaused());
        service.stopCopyService();
    }

    std::unique_ptr<testsupport::LoopDrive> mDrive;
    std::string mSource;
    CopyFileOps mOps;
    CopyTimings mTimings;
    CopyRecorder mRecorder;
    std::mutex mMutex;
    int mFailedFolders = 0;
    int mCopies = 0;
};

} // namespace

TEST_P(RefusingDrive, AReadOnlyDriveIsTheCopyErrorAtOnce)
{
    if (!mDrive)
        return;
    const auto r = os::drives::runProgram("/usr/bin/mount", {"-o", "remount,ro", mDrive->mountPoint()}, 60000);
    if (!r.exited || r.exitStatus != 0)
        GTEST_SKIP() << "this driver cannot be mounted again read-only: " << r.output;
    ASSERT_NE(access(mDrive->mountPoint().c_str(), W_OK), 0);
    ASSERT_EQ(errno, EROFS);
    copy(10, 4096);
    // One try for each file that a worker had taken, not five for each.
    EXPECT_LE(mFailedFolders, mTimings.workers);
    EXPECT_GE(mFailedFolders, 1);
    EXPECT_EQ(mCopies, 0);
    EXPECT_EQ(mRecorder.count(FileCopyStateCopyError), 1);
    EXPECT_EQ(mRecorder.count(FileCopyStateDriveRemoved), 0) << "the drive is still there";
    EXPECT_EQ(mRecorder.count(FileCopyStateFinish), 0);
}

TEST_P(RefusingDrive, AFullDriveIsTheCopyErrorAtOnce)
{
    if (!mDrive)
        return;
    // Each file is larger than the whole drive.
    copy(3, std::int64_t(80) << 20);
    EXPECT_GE(mCopies, 1);
    EXPECT_LE(mCopies, 3) << "one attempt for each file a worker had taken";
    EXPECT_EQ(mRecorder.count(FileCopyStateCopyError), 1);
    EXPECT_EQ(mRecorder.count(FileCopyStateFinish), 0);
    // Nothing of a failed attempt is left to fill the drive.
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(fs::exists(mDrive->mountPoint() + "/MAP" + std::to_string(i) + "/part.bin"));
}

INSTANTIATE_TEST_SUITE_P(Drives, RefusingDrive,
                         ::testing::Values(testsupport::DriveFormat::Exfat, testsupport::DriveFormat::Ext4),
                         [](const auto& info) {
                             return info.param == testsupport::DriveFormat::Exfat ? std::string("Exfat")
                                                                                  : std::string("Ext4");
                         });
