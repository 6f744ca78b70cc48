// A drive that stops answering in the middle of a copy: an exFAT drive
// whose FUSE daemon the test stops, so every call into it waits, while a
// file is copied or while the copy is read back from the device. The copy
// reports a drive error and pauses, and stop and end return while the
// worker or reader is still held; once the drive answers again nothing is
// left hanging, and a resume finishes the copy.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/types.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <random>
#include <thread>
#include <utility>
#include <vector>

#include "testsupport/LoopDrive.h"
#include "events/HDownloadState.h"
#include "platform/copy/CopyService.h"
#include "support/CopyRecorder.h"
#include "support/DrivePackage.h"
#include "testsupport/TestFiles.h"

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// The FUSE daemon serving `mountPoint` (0 when none is found).
pid_t fuseDaemonOf(const std::string& mountPoint)
{
    for (const auto& entry : fs::directory_iterator("/proc")) {
        const std::string name = entry.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos)
            continue;
        std::ifstream in(entry.path() / "cmdline", std::ios::binary);
        const std::string cmdline((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (cmdline.find("exfat-fuse") != std::string::npos && cmdline.find(mountPoint) != std::string::npos)
            return static_cast<pid_t>(std::stol(name));
    }
    return 0;
}

// Stops the daemon once, from whichever thread; lets it go on however the
// test ends.
struct Stopped {
    pid_t pid;
    std::atomic<bool> stopped{false};
    explicit Stopped(pid_t p) : pid(p) {}
    void stop()
    {
        if (!stopped.exchange(true))
            ::kill(pid, SIGSTOP);
    }
    void resume()
    {
        if (pid > 0 && stopped.load())
            ::kill(pid, SIGCONT);
        pid = 0;
    }
    ~Stopped() { resume(); }
};

// Where the drive stops answering.
enum class When { BeforeTheCopy, InTheReadBackPass };

struct StallCase {
    std::unique_ptr<testsupport::LoopDrive> drive;
    std::shared_ptr<Stopped> stopped;
    std::string source;
    std::vector<std::pair<std::string, std::string>> files; // relative name, bytes
    std::int64_t total = 0;
    CopyRecorder recorder;
    std::unique_ptr<CopyService> service;

    // An exFAT drive and a package. False when the test cannot go on: the
    // drive's helper skipped or failed it, or `skip` says why to skip it.
    bool setUp(std::string& skip)
    {
        drive = testsupport::LoopDrive::forTest(64, testsupport::DriveFormat::Exfat, "STALL",
                                                testsupport::DriveMount::WhereDriverPresent);
        if (!drive)
            return false;
        const pid_t daemon = fuseDaemonOf(drive->mountPoint());
        if (daemon == 0) {
            skip = "the FUSE daemon of the drive cannot be found";
            return false;
        }
        stopped = std::make_shared<Stopped>(daemon);
        source = testsupport::makeTempDir("pkg");
        std::mt19937 random(3);
        for (const std::size_t size : {std::size_t(8) << 20, std::size_t(300) << 10, std::size_t(700) << 10}) {
            std::string bytes(size, '\0');
            for (auto& b : bytes)
                b = static_cast<char>(random());
            const std::string name = "MAP/part" + std::to_string(files.size()) + ".dat";
            fs::create_directories(fs::path(source + "/" + name).parent_path());
            testsupport::writeFile(source + "/" + name, bytes);
            files.emplace_back(name, bytes);
            total += static_cast<std::int64_t>(size);
        }
        copytest::writeVersionFile(source, "SWVersion=3.0\n");
        return true;
    }

    void start(When when)
    {
        CopyTimings timings;
        timings.stallLimit = 1500ms;
        timings.heldLimit = 500ms;
        timings.largeFileBytes = 1 << 20;
        timings.workers = 2;
        CopyFileOps ops = CopyFileOps::real();
        if (when == When::InTheReadBackPass) {
            // The drive stops as the first file is read back; the files are
            // all written by then.
            const auto stopFirst = [s = stopped](CopyFileOps::ReadBack read) {
                return [s, read](const std::string& path, std::uint32_t& crc, const CopyFileOps::Progress& p) {
                    s->stop();
                    return read(path, crc, p);
                };
            };
            ops.deviceCrcAfterDrop = stopFirst(ops.deviceCrcAfterDrop);
            ops.deviceCrc = stopFirst(ops.deviceCrc);
        }
        service = std::make_unique<CopyService>(&recorder, copytest::drivePackageHost(), ops, timings);
        service->initCopyService(source, drive->mountPoint(), total, false);
        if (when == When::BeforeTheCopy)
            stopped->stop();
        CopyBlockInfo* block = service->newCopyBlockInfo();
        for (const auto& f : files)
            ASSERT_TRUE(service->pushCopyFileInfo(block, source + "/" + f.first, drive->mountPoint() + "/" + f.first,
                                                  static_cast<std::int64_t>(f.second.size()), 0, 0));
        ASSERT_TRUE(service->requestCopyFiles(block, true));
    }

    // Waits until the drive can be taken away: nothing holds a file on it.
    bool unmounted()
    {
        for (int i = 0; i < 600; ++i) {
            if (drive->unmount())
                return true;
            std::this_thread::sleep_for(100ms);
        }
        return false;
    }
};

const char* nameOf(When when) { return when == When::BeforeTheCopy ? "before the copy" : "in the read-back pass"; }

} // namespace

TEST(CopyStall, ADriveThatStopsAnsweringIsADriveErrorAndStopAndEndStillReturn)
{
    for (const When when : {When::BeforeTheCopy, When::InTheReadBackPass}) {
        SCOPED_TRACE(nameOf(when));
        StallCase c;
        std::string skip;
        if (!c.setUp(skip)) {
            if (!skip.empty())
                GTEST_SKIP() << skip;
            return;
        }
        c.start(when);

        // No answer from the drive: a drive error, and the copy waits.
        EXPECT_TRUE(c.recorder.waitFor(FileCopyStateDriveRemoved, 1, 60s));
        EXPECT_TRUE(c.service->isPaused());
        EXPECT_EQ(c.recorder.count(FileCopyStateFinish), 0);

        // Stop and end return while the worker or reader is still held by
        // the drive (a stop used to wait five minutes, an end for ever).
        // The service is even destroyed while it is held.
        auto ending = std::async(std::launch::async, [&c] {
            c.service->stopCopyService();
            c.service->endCopyService();
            c.service.reset();
        });
        const bool ended = ending.wait_for(60s) == std::future_status::ready;
        c.stopped->resume();
        ending.wait();
        EXPECT_TRUE(ended) << "stop or end waited for the held drive call";

        // The drive answers again: what was left behind ends without
        // touching the service that is gone (the sanitizer build would
        // abort), closes its file, and the drive can be taken away.
        EXPECT_TRUE(c.unmounted());
    }
}

TEST(CopyStall, AfterTheDriveErrorOfAHeldReadBackAResumeFinishesTheCopy)
{
    StallCase c;
    std::string skip;
    if (!c.setUp(skip)) {
        if (!skip.empty())
            GTEST_SKIP() << skip;
        return;
    }
    c.start(When::InTheReadBackPass);
    ASSERT_TRUE(c.recorder.waitFor(FileCopyStateDriveRemoved, 1, 60s));
    EXPECT_TRUE(c.service->isPaused());

    // The drive answers again and the user resumes: what was not read back
    // in full is copied again and checked, and the copy is complete.
    c.stopped->resume();
    c.service->resumeCopyService();
    ASSERT_TRUE(c.recorder.waitFor(FileCopyStateFinish, 1, 120s));
    EXPECT_EQ(c.recorder.count(FileCopyStateDriveRemoved), 1);
    for (const auto& f : c.files)
        EXPECT_TRUE(testsupport::readFile(c.drive->mountPoint() + "/" + f.first) == f.second) << f.first;
    c.service.reset();
    EXPECT_TRUE(c.unmounted());
}
