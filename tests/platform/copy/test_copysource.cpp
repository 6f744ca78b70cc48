// What the copy reads of the unpacked package: only the regular files it
// names, never through a symbolic link. A link planted in the package (to a
// file or a folder outside it), a device or a FIFO is refused at once with
// the copy error naming it: nothing of it reaches the drive, no worker waits
// on it, and nothing is read until the drive is full.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>

#include "events/HDownloadState.h"
#include "platform/copy/CopyService.h"
#include "support/CopyRecorder.h"
#include "support/DrivePackage.h"
#include "testsupport/LoopDrive.h"
#include "testsupport/TestFiles.h"

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// One drive format the suite runs on. GoogleTest puts name into the test's own name, so it may
// hold only letters, digits and underscores and must differ between the drives.
struct Drive {
    testsupport::DriveFormat format;
    const char* name;
};

class CopySource : public ::testing::TestWithParam<Drive> {
protected:
    void SetUp() override
    {
        mDrive = testsupport::LoopDrive::forTest(32, GetParam().format, "ORVSRC",
                                                 testsupport::DriveMount::WhereDriverPresent);
        // A plain return from SetUp does not stop GoogleTest from running the test body, so the
        // body checks mDrive again. TearDown copes too: mFifos is empty and mService is null then.
        if (!mDrive)
            return;
        // A fresh ext4 file system comes with this folder; on a format without it the call removes
        // nothing.
        fs::remove_all(mDrive->mountPoint() + "/lost+found");
        mSource = testsupport::makeTempDir("pkg");
        mOutside = testsupport::makeTempDir("outside");
        copytest::writeVersionFile(mSource);
        // 4096 bytes is also the size given for each refused entry when it is pushed, so a wrong
        // size cannot be what gets this link refused.
        testsupport::writeFile(mOutside + "/secret.txt", std::string(4096, 'S'));
        testsupport::writeFile(mSource + "/MAP/ok.bin", std::string(8192, 'o'));
        mTimings.poll = 2ms;
        mTimings.retryDelay = 2ms;
        mTimings.sourceWait = 100ms;
        CopyFileOps ops = CopyFileOps::real();
        // The capture takes the real operation before the assignment replaces it, so the wrapper
        // does not call itself. It counts a source path that contains "/bad", which fits
        // MAP/bad.bin as well as badfolder/secret.txt but not MAP/ok.bin, and then copies as
        // usual.
        ops.copy = [this, copy = ops.copy](const std::string& s, const std::string& d, const CopyFileOps::Progress& p,
                                           CopyFileOps::Flush f, int& error) {
            if (s.find("/bad") != std::string::npos)
                ++mBadCopies;
            return copy(s, d, p, f, error);
        };
        mService = std::make_unique<CopyService>(&mRecorder, copytest::drivePackageHost(), ops, mTimings);
    }
    void TearDown() override
    {
        // A worker held in the open of a FIFO (as before) is let go.
        for (const auto& fifo : mFifos) {
            // Opening a FIFO for both reading and writing does not block on Linux and gives a
            // waiting reader its other end. This must come before the service is destroyed. A FIFO
            // the test has already removed fails to open and is passed over, so this matters only
            // when an assertion ended the test early.
            const int fd = ::open(fifo.c_str(), O_RDWR | O_NONBLOCK);
            if (fd >= 0)
                ::close(fd);
        }
        mService.reset();
    }

    std::unique_ptr<testsupport::LoopDrive> mDrive;
    std::string mSource, mOutside;
    std::vector<std::string> mFifos;
    CopyTimings mTimings;
    CopyRecorder mRecorder;
    std::atomic<int> mBadCopies{0};
    // Declared last so that it is destroyed first: the service points to mRecorder, and its copy
    // operation reaches mBadCopies through the fixture.
    std::unique_ptr<CopyService> mService;
};

} // namespace

TEST_P(CopySource, OnlyRegularFilesOfThePackageAreRead)
{
    if (!mDrive)
        return;
    struct Case {
        const char* what;
        std::string relative; // below the package folder and the drive
        std::function<void(const std::string& path)> make;
    };
    // The order matters: the clean-up of the folder case deletes secret.txt through the link, so
    // the case that links to that file has to run before it. Making the device node needs the
    // right to call mknod, usually root.
    const std::vector<Case> cases = {
        {"a link to a file outside", "MAP/bad.bin",
         [&](const std::string& path) { fs::create_symlink(mOutside + "/secret.txt", path); }},
        {"a folder that is a link outside", "badfolder/secret.txt",
         [&](const std::string& path) { fs::create_directory_symlink(mOutside, fs::path(path).parent_path()); }},
        {"a FIFO", "MAP/bad.fifo",
         [&](const std::string& path) {
             ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
             mFifos.push_back(path);
         }},
        {"a character device (/dev/zero)", "MAP/bad.dev",
         [&](const std::string& path) { ASSERT_EQ(::mknod(path.c_str(), S_IFCHR | 0600, ::makedev(1, 5)), 0); }},
    };
    const std::string drive = mDrive->mountPoint();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = mSource + "/" + c.relative;
        fs::create_directories(fs::path(path).parent_path().parent_path());
        // The search from position 0 is a test for a prefix. The folder case must not get a real
        // badfolder, because its make function creates a link under that very name and would fail
        // if it were taken.
        if (c.relative.rfind("badfolder", 0) != 0)
            fs::create_directories(fs::path(path).parent_path());
        c.make(path);
        // One service and one recorder serve all the cases, so what an earlier case left must be
        // cleared or its error would satisfy the wait below.
        mRecorder.clear();
        mBadCopies = 0;
        // The total is the sum of the two files pushed below, 8192 + 4096 = 12288 bytes.
        mService->initCopyService(mSource, drive, 8192 + 4096, false);
        CopyBlockInfo* block = mService->newCopyBlockInfo();
        // The last argument is the index that comes back in the events: 0 for the good file and 1
        // for the refused one, which is how the error is tied to its file.
        ASSERT_TRUE(mService->pushCopyFileInfo(block, mSource + "/MAP/ok.bin", drive + "/MAP/ok.bin", 8192, 0, 0));
        ASSERT_TRUE(mService->pushCopyFileInfo(block, path, drive + "/" + c.relative, 4096, 0, 1));
        ASSERT_TRUE(mService->requestCopyFiles(block, true));
        ASSERT_TRUE(mRecorder.waitFor(FileCopyStateCopyError, 1, 30s)) << "refused at once";
        ASSERT_TRUE(mService->waitUntilIdle(30s)) << "no worker waits on it";
        const auto events = mRecorder.events();
        // The result is used without comparing it to the end, which holds because the wait above
        // has already seen a copy error.
        const auto error = std::find_if(events.begin(), events.end(),
                                        [](const CopyEvent& e) { return e.state == FileCopyStateCopyError; });
        EXPECT_EQ(error->name, fs::path(c.relative).filename().string());
        EXPECT_EQ(error->index, 1);
        EXPECT_EQ(mBadCopies.load(), 0) << "never read";
        EXPECT_FALSE(fs::exists(drive + "/" + c.relative));
        // One refused file keeps the whole copy from being reported as finished, whatever became
        // of ok.bin.
        EXPECT_EQ(mRecorder.count(FileCopyStateFinish), 0);
        // The service has to be idle before the files go, or a worker could still be using them
        // while the next case is set up.
        mService->stopCopyService();
        ASSERT_TRUE(mService->waitUntilIdle(30s));
        fs::remove(path);
        fs::remove_all(drive + "/MAP");
        fs::remove_all(drive + "/badfolder");
        // Takes away the link itself, not the folder it leads to. In the other cases there is no
        // such entry, and remove then just returns false.
        fs::remove(mSource + "/badfolder");
    }
}

INSTANTIATE_TEST_SUITE_P(Drives, CopySource,
                         ::testing::Values(Drive{testsupport::DriveFormat::Exfat, "Exfat"},
                                           Drive{testsupport::DriveFormat::Fat32, "Fat32"},
                                           Drive{testsupport::DriveFormat::Ext4, "Ext4"}),
                         [](const auto& info) { return std::string(info.param.name); });
