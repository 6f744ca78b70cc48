// The program's archive service adds the inner archives of a
// double-compressed package to the download service's unzip total.
#include "platform/HPlatformInterface.h"

#include "events/HDownloadState.h"
#include "events/PlatformFilter.h"
#include "support/ArchiveFixtures.h"
#include "support/InfFixture.h"
#include "testsupport/TestFiles.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>

using namespace archivetest;

namespace {

// Turns the archive callbacks into something the test can block on; the mutex guards done in case
// they arrive on another thread. An error also ends the wait, so a failed unzip shows up in the
// total rather than as a timeout.
struct Finished : IHPlatformListener {
    std::mutex mutex;
    std::condition_variable changed;
    bool done = false;
    void onFileArchiveState(int& state, int&, std::uint64_t&, std::uint64_t&) override
    {
        std::lock_guard<std::mutex> lock(mutex);
        // Once set, done stays set, whatever states follow.
        done = done || state == ArchiveStateFinish;
        changed.notify_all();
    }
    void onFileArchiveError(DownloadErrorInfo&) override
    {
        std::lock_guard<std::mutex> lock(mutex);
        done = true;
        changed.notify_all();
    }
    bool wait()
    {
        std::unique_lock<std::mutex> lock(mutex);
        // The predicate is tested first, so a finish that came before the wait is not missed.
        return changed.wait_for(lock, std::chrono::seconds(20), [this] { return done; });
    }
};

} // namespace

TEST(ArchiveTotal, InnerArchivesOfADoubleCompressedPackageGrowTheUnzipTotal)
{
    const std::string save = testsupport::makeTempDir("save");
    const std::string src = testsupport::makeTempDir("src");
    makeDirs(src + "/inner");
    writeTextFile(src + "/inner/a.dat", 300 * 1024);
    writeRandomFile(src + "/inner/b.bin", 100 * 1024, 3);
    // MAP.EXE is itself a zip; packing it into pkg.zip below makes the double compression.
    ASSERT_TRUE(pyZip(src + "/MAP.EXE", src + "/inner", {"a.dat", "b.bin"}));
    const std::int64_t inner = fileSize(src + "/inner/a.dat") + fileSize(src + "/inner/b.bin");

    InfEntry entry{"MAP.EXE", fileSize(src + "/MAP.EXE"), crc32OfFile(src + "/MAP.EXE"), "pkg.zip", 1};
    const INFFileData inf = makeInf({entry}, save);
    const std::string folder = packageFolder(inf, 0);
    makeDirs(folder);
    ASSERT_TRUE(pyZip(folder + "pkg.zip", src, {"MAP.EXE"}));

    const HPlatformInterface::Services real = HPlatformInterface::Services::real();
    HPlatformInterface::Services services;
    services.archive = real.archive;
    services.download = real.download;
    HPlatformInterface facade(services);
    Finished finished;
    facade.setEventListener(&finished);
    // Listening starts before the request, so no event can slip by.
    facade.subscribeEvent(PLATFORM_FILTER_ARCHIVE, &finished);
    // A non-zero start tells adding from replacing: if the inner files are 300 and 100 KiB, the
    // total must reach 1000 + 409600 = 410600.
    facade.setArchiveTotalBytes(1000);

    facade.requestUnZipArChivedFile(folder + "pkg.zip", folder, inf, 0);
    ASSERT_TRUE(finished.wait());
    EXPECT_EQ(1000 + inner, facade.getArchiveTotalBytes());
    // Released while the listener still exists, as finished is destroyed before facade.
    facade.release();
}
