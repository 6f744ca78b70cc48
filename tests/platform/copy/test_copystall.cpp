// A drive that stops answering in the middle of a copy: an exFAT drive
// whose FUSE daemon the test stops, so every call into it waits. The copy
// reports a drive error and pauses, and stop and end return while the
// worker is still held; once the drive answers again nothing is left hanging.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <random>
#include <thread>

#include "os/drives/support/LoopDrive.h"
#include "events/HDownloadState.h"
#include "platform/copy/CopyService.h"
#include "support/CopyRecorder.h"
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

// Lets the daemon go on however the test ends.
struct Stopped {
    pid_t pid;
    explicit Stopped(pid_t p) : pid(p) { ::kill(pid, SIGSTOP); }
    void resume()
    {
        if (pid > 0)
            ::kill(pid, SIGCONT);
        pid = 0;
    }
    ~Stopped() { resume(); }
};

} // namespace

TEST(CopyStall, ADriveThatStopsAnsweringIsADriveErrorAndStopAndEndStillReturn)
{
    auto drive = testsupport::LoopDrive::forTest(64, testsupport::DriveFormat::Exfat, "STALL",
                                                 testsupport::DriveMount::WhereDriverPresent);
    if (!drive)
        return;
    const pid_t daemon = fuseDaemonOf(drive->mountPoint());
    if (daemon == 0)
        GTEST_SKIP() << "the FUSE daemon of the drive cannot be found";

    const std::string source = testsupport::makeTempDir("pkg");
    fs::create_directories(source + "/MAP");
    std::string bytes(8 << 20, '\0');
    std::mt19937 random(3);
    for (auto& b : bytes)
        b = static_cast<char>(random());
    testsupport::writeFile(source + "/MAP/roads.dat", bytes);

    CopyTimings timings;
    timings.stallLimit = 1500ms;
    timings.heldLimit = 500ms;
    timings.largeFileBytes = 1 << 20;
    timings.workers = 2;
    CopyRecorder recorder;
    auto service = std::make_unique<CopyService>(&recorder, CopyService::Host(), CopyFileOps::real(), timings);
    service->initCopyService(source, drive->mountPoint(), static_cast<std::int64_t>(bytes.size()), false);

    Stopped stopped(daemon);
    CopyBlockInfo* block = service->newCopyBlockInfo();
    ASSERT_TRUE(service->pushCopyFileInfo(block, source + "/MAP/roads.dat", drive->mountPoint() + "/MAP/roads.dat",
                                          static_cast<std::int64_t>(bytes.size()), 0, 0));
    ASSERT_TRUE(service->requestCopyFiles(block, true));

    // No answer from the drive: a drive error, and the copy waits.
    EXPECT_TRUE(recorder.waitFor(FileCopyStateDriveRemoved, 1, 60s));
    EXPECT_TRUE(service->isPaused());

    // Stop and end return while the worker is still held by the drive (a
    // stop used to wait five minutes, an end for ever).
    // The service is even destroyed while its worker is held.
    auto ending = std::async(std::launch::async, [&service] {
        service->stopCopyService();
        service->endCopyService();
        service.reset();
    });
    const bool ended = ending.wait_for(60s) == std::future_status::ready;
    stopped.resume();
    ending.wait();
    EXPECT_TRUE(ended) << "stop or end waited for the held worker";

    // The drive answers again: the worker left behind ends without touching
    // the service that is gone (the sanitizer build would abort), closes its
    // file, and the drive can be taken away.
    bool unmounted = false;
    for (int i = 0; i < 600 && !unmounted; ++i) {
        unmounted = drive->unmount();
        if (!unmounted)
            std::this_thread::sleep_for(100ms);
    }
    EXPECT_TRUE(unmounted);
}
