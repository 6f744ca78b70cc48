// The archive service: jobs in request order on one unzip thread, events on
// the listener, finish during a large entry, split sets from "zip -s", and
// the double-compression table.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <thread>

#include "events/HDownloadState.h"
#include "foundation/Log.h"
#include "platform/archive/ArchiveService.h"
#include "platform/archive/DblDecomTable.h"
#include "support/ArchiveFixtures.h"
#include "support/InfFixture.h"
#include "testsupport/TestFiles.h"

using namespace archivetest;

namespace {

// Threads of this process now.
std::size_t threadCount()
{
    std::size_t n = 0;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        (void)task;
        ++n;
    }
    return n;
}

struct Listener : IHPlatformListener {
    struct Event {
        int state;
        int index;
        std::uint64_t bytes;
        std::uint64_t total;
    };
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<Event> events;
    std::vector<DownloadErrorInfo> errors;
    std::vector<std::thread::id> threads;

    void onFileArchiveState(int& state, int& index, std::uint64_t& bytes, std::uint64_t& total) override
    {
        std::lock_guard<std::mutex> lock(mutex);
        events.push_back({state, index, bytes, total});
        threads.push_back(std::this_thread::get_id());
        changed.notify_all();
    }
    void onFileArchiveError(DownloadErrorInfo& error) override
    {
        std::lock_guard<std::mutex> lock(mutex);
        errors.push_back(error);
        changed.notify_all();
    }
    bool waitFor(int state, int index, int seconds = 20)
    {
        std::unique_lock<std::mutex> lock(mutex);
        return changed.wait_for(lock, std::chrono::seconds(seconds), [&] {
            for (const auto& e : events)
                if (e.state == state && e.index == index)
                    return true;
            return false;
        });
    }
    std::vector<std::pair<int, int>> sequence()
    {
        std::lock_guard<std::mutex> lock(mutex);
        std::vector<std::pair<int, int>> out;
        for (const auto& e : events)
            out.emplace_back(e.index, e.state);
        return out;
    }
    // The sequence with repeated progress of one job shown once: besides
    // the final one, a progress event goes out each second a job runs,
    // which a loaded machine may reach.
    std::vector<std::pair<int, int>> steps()
    {
        auto out = sequence();
        out.erase(std::unique(out.begin(), out.end(),
                              [](const auto& a, const auto& b) { return a == b && a.second == ArchiveStateProgress; }),
                  out.end());
        return out;
    }
};

// Three packages of one INF, each in the same download folder.
struct Service : ::testing::Test {
    void SetUp() override
    {
        save = testsupport::makeTempDir("save");
        src = testsupport::makeTempDir("src");
        std::vector<InfEntry> entries;
        for (int i = 0; i < 3; ++i) {
            const std::string name = "part" + std::to_string(i) + ".bin";
            writeTextFile(src + "/" + name, (i + 1) * 300 * 1024);
            entries.push_back({name, fileSize(src + "/" + name), crc32OfFile(src + "/" + name),
                               "pkg" + std::to_string(i) + ".zip", 1});
        }
        inf = makeInf(entries, save);
        folder = packageFolder(inf, 0);
        makeDirs(folder);
        for (int i = 0; i < 3; ++i)
            ASSERT_TRUE(pyZip(folder + "pkg" + std::to_string(i) + ".zip", src, {entries[i].fileName}));
    }

    // One large, quickly compressed entry (256 MiB of zeros), which takes
    // a while to write out; its INF in `out`.
    std::string hugeZip(INFFileData& out)
    {
        const std::string big = testsupport::makeTempDir("big");
        EXPECT_EQ(python("import sys, zipfile\n"
                         "with zipfile.ZipFile(sys.argv[1], 'w', zipfile.ZIP_DEFLATED) as z:\n"
                         "    with z.open('huge.bin', 'w', force_zip64=True) as f:\n"
                         "        block = bytes(1 << 20)\n"
                         "        for i in range(256): f.write(block)\n",
                         {big + "/huge.zip"}),
                  0);
        out = makeInf({{"huge.bin", 1LL << 28, 0, "huge.zip", 1}}, save);
        return big + "/huge.zip";
    }

    static constexpr std::chrono::seconds kIdleLimit{60};

    std::string save, src, folder;
    INFFileData inf;
};

} // namespace

TEST_F(Service, RunsJobsInRequestOrderAndReportsOnItsEventThread)
{
    Listener listener;
    ArchiveService service(&listener);
    for (int i = 0; i < 3; ++i)
        service.unZipArChivedFile(folder + "pkg" + std::to_string(i) + ".zip", folder, inf, i);
    ASSERT_TRUE(service.waitUntilIdle(kIdleLimit));
    const auto seq = listener.steps();
    const std::vector<std::pair<int, int>> expected = {{0, 23}, {0, 27}, {0, 31}, {1, 23}, {1, 27},
                                                       {1, 31}, {2, 23}, {2, 27}, {2, 31}};
    EXPECT_EQ(seq, expected);
    EXPECT_TRUE(listener.errors.empty());
    EXPECT_NE(listener.threads.front(), std::this_thread::get_id());
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(crc32OfFile(folder + "part" + std::to_string(i) + ".bin"),
                  crc32OfFile(src + "/part" + std::to_string(i) + ".bin"));
}

TEST_F(Service, ReportsWrapperErrors)
{
    Listener listener;
    ArchiveService service(&listener);
    INFFileData wrong = makeInf({{"part0.bin", 5, 1, "pkg0.zip", 1}}, save);
    service.unZipArChivedFile(folder + "pkg0.zip", folder, wrong, 0);
    service.unZipArChivedFile(folder + "pkg1.zip", folder, inf, 1);
    ASSERT_TRUE(service.waitUntilIdle(kIdleLimit));
    EXPECT_EQ(listener.sequence().back(), std::make_pair(1, static_cast<int>(ArchiveStateFinish)));
    std::lock_guard<std::mutex> lock(listener.mutex);
    ASSERT_EQ(listener.errors.size(), 1u);
    EXPECT_EQ(listener.errors[0].getState(), ArchiveStateSizeError);
    EXPECT_EQ(listener.errors[0].getFileName(), folder + "pkg0.zip");
}

// Each unpacking runs with the service's timings: an archive that comes
// back during the pause after a failed open is unpacked.
TEST_F(Service, EachUnpackingPausesAsTheServicesTimingsSay)
{
    const std::string archive = folder + "pkg0.zip";
    ASSERT_EQ(std::rename(archive.c_str(), (archive + ".away").c_str()), 0);
    std::mutex mutex;
    std::vector<std::chrono::milliseconds> pauses;
    ArchiveTimings timings;
    timings.openRetryPause = std::chrono::milliseconds(9);
    timings.pause = [&](std::chrono::milliseconds delay) {
        std::lock_guard<std::mutex> lock(mutex);
        pauses.push_back(delay);
        std::rename((archive + ".away").c_str(), archive.c_str());
    };
    Listener listener;
    ArchiveService service(&listener, {}, timings);
    service.unZipArChivedFile(archive, folder, inf, 0);
    ASSERT_TRUE(service.waitUntilIdle(kIdleLimit));
    EXPECT_EQ(listener.sequence().back(), std::make_pair(0, static_cast<int>(ArchiveStateFinish)));
    EXPECT_TRUE(listener.errors.empty());
    std::lock_guard<std::mutex> lock(mutex);
    EXPECT_EQ(pauses, std::vector<std::chrono::milliseconds>{std::chrono::milliseconds(9)});
}

TEST_F(Service, FinishStopsTheRunningEntryAndDropsQueuedJobs)
{
    // Finishing while the large entry is written.
    INFFileData hugeInf;
    const std::string huge = hugeZip(hugeInf);
    ASSERT_FALSE(HasFailure());
    const std::string target = testsupport::makeTempDir("out") + "/";

    Listener listener;
    ArchiveService service(&listener);
    EXPECT_TRUE(service.waitUntilIdle(kIdleLimit)); // nothing asked yet
    service.unZipArChivedFile(huge, target, hugeInf, 0);
    service.unZipArChivedFile(folder + "pkg1.zip", folder, inf, 1);
    service.unZipArChivedFile(folder + "pkg2.zip", folder, inf, 2);
    ASSERT_TRUE(listener.waitFor(ArchiveStateStarted, 0));
    // Not at rest while it runs (writing 256 MiB takes seconds): asked
    // once, the moment it has started, without a window of waiting.
    EXPECT_FALSE(service.waitUntilIdle(std::chrono::milliseconds(0)));
    service.unZipArChivedFinish();
    // A request after the finish runs on a new thread.
    service.unZipArChivedFile(folder + "pkg0.zip", folder, inf, 0);
    ASSERT_TRUE(listener.waitFor(ArchiveStateFinish, 0));
    // Idle once the stopped job has gone and the new one's reports are in.
    ASSERT_TRUE(service.waitUntilIdle(kIdleLimit));
    EXPECT_EQ(listener.sequence().back(), std::make_pair(0, static_cast<int>(ArchiveStateFinish)));

    const auto seq = listener.sequence();
    for (const auto& e : seq)
        EXPECT_TRUE(e.first == 0) << "queued job " << e.first << " ran";
    // The stopped job sent no finish (it would, had it run to its end);
    // the finish seen is the new job's.
    int finishes = 0;
    for (const auto& e : seq)
        finishes += e.second == ArchiveStateFinish;
    EXPECT_EQ(finishes, 1);
    EXPECT_TRUE(listener.errors.empty());
    EXPECT_FALSE(testsupport::fileExists(target + "huge.bin")); // no cut-short file left
    EXPECT_FALSE(testsupport::fileExists(folder + "part1.bin"));
    EXPECT_FALSE(testsupport::fileExists(folder + "part2.bin"));
    EXPECT_TRUE(testsupport::fileExists(folder + "part0.bin"));
}

TEST_F(Service, DestructorStopsAndJoins)
{
    Listener listener;
    // The log's writer thread is started by a first line, not by the service.
    logPrint(LOG_INFO, "DestructorStopsAndJoins", "counting the threads before the service");
    const std::size_t threadsBefore = threadCount();
    {
        ArchiveService service(&listener);
        for (int i = 0; i < 3; ++i)
            service.unZipArChivedFile(folder + "pkg" + std::to_string(i) + ".zip", folder, inf, i);
    }
    const std::size_t seen = listener.sequence().size();
    // Nothing reaches the listener after the service is gone: none of its
    // threads is left to call it.
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (threadCount() > threadsBefore && std::chrono::steady_clock::now() < limit)
        std::this_thread::yield();
    ASSERT_LE(threadCount(), threadsBefore) << "a thread of the service outlived it";
    EXPECT_EQ(listener.sequence().size(), seen);
}

TEST_F(Service, UnpacksInfoZipSplitSet)
{
    writeRandomFile(src + "/Navi.bin", 600 * 1024, 4);
    writeTextFile(src + "/readme.txt", 200 * 1024);
    const std::string dir = testsupport::makeTempDir("split");
    INFFileData splitInf = makeInf({{"Navi.bin", fileSize(src + "/Navi.bin"), crc32OfFile(src + "/Navi.bin"),
                                     "pkg.zip", 4}},
                                   save);
    const std::string pkgFolder = packageFolder(splitInf, 0);
    ASSERT_TRUE(infoZipSplit(pkgFolder + "pkg.zip", src, {"readme.txt", "Navi.bin"}, "200k"));
    ASSERT_TRUE(testsupport::fileExists(pkgFolder + "pkg.z03"));
    Listener listener;
    ArchiveService service(&listener);
    service.unZipArChivedFile(pkgFolder + "pkg.zip", dir + "/", splitInf, 0);
    ASSERT_TRUE(listener.waitFor(ArchiveStateFinish, 0));
    EXPECT_TRUE(listener.errors.empty());
    EXPECT_EQ(crc32OfFile(dir + "/Navi.bin"), crc32OfFile(src + "/Navi.bin"));
    EXPECT_EQ(crc32OfFile(dir + "/readme.txt"), crc32OfFile(src + "/readme.txt"));
}

TEST(DblDecomTable, LooksUpTheUpperCaseFileName)
{
    struct Case {
        const char* path;
        bool dbl;
        const char* folder;
    };
    const Case cases[] = {
        {"map.exe", true, "MAP"},        {"/down/CAR/MAP.EXE", true, "MAP"}, {"C:\\x\\Html.Exe", true, "HTML"},
        {"SPOT.EXE", true, "SPOT"},      {"IMAGE.EXE", true, "IMAGE"},       {"VKT.EXE", true, ""},
        {"MAP.ZIP", false, ""},          {"/MAP.EXE/x", false, ""},          {"", false, ""},
    };
    ArchiveService service(nullptr);
    for (const Case& c : cases) {
        EXPECT_EQ(dbldecom::isDblDecomFile(c.path), c.dbl) << c.path;
        EXPECT_EQ(dbldecom::getDblDecomFolderName(c.path), c.folder) << c.path;
        EXPECT_EQ(service.isDblDecomFile(c.path), c.dbl) << c.path;
        EXPECT_EQ(service.getDblDecomFolderName(c.path), c.folder) << c.path;
    }
}
