// The copy service with in-memory files and short timings: the per-file
// retries, the pause after the last attempt, the checks of the copy, the
// version file last, and the control operations from inside events.
#include <gtest/gtest.h>

#include <future>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include "events/HDownloadState.h"
#include "platform/copy/CopyService.h"
#include "server/errorlog/ErrorLogRecord.h"
#include "support/CopyRecorder.h"
#include "support/FakeFiles.h"

namespace {

using namespace std::chrono_literals;

const std::string kSource = "/src";
const std::string kDrive = "/drive";
const std::string kVersionSource = "/src/swversion/swversion.info";
const std::string kVersionDest = "/drive/swversion.info";
// A wide limit for the service to come to rest on a loaded machine.
constexpr auto kIdleLimit = 20s;

CopyTimings fastTimings()
{
    CopyTimings t;
    t.poll = 1ms;
    t.sourcePoll = 1ms;
    t.sourceWait = 5ms;
    t.retryDelay = 1ms;
    t.afterCopy = 0ms;
    t.progressTick = 2ms;
    t.speedSample = 20ms;
    t.speedAfterPause = 5ms;
    t.stopPeriod = 2000ms;
    return t;
}

class CopyServiceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        mHost.versionFilePath = [](const std::string&) { return kVersionSource; };
        mHost.verifyCopiedFiles = [this](const std::string&, const std::string&, journalchecks::CopyRequeue& requeue,
                                          bool) { return verify(requeue); };
        mHost.addErrorLog = [this](const ErrorLogRecord& r) {
            std::lock_guard<std::mutex> lock(mLogMutex);
            mErrorCodes.push_back(r.code);
        };
        mFiles.put(kVersionSource, "ver 1.0");
    }

    // The journal check: nothing bad unless the test says otherwise.
    std::function<CopyService::Host::Verify(journalchecks::CopyRequeue&)> verify =
        [](journalchecks::CopyRequeue&) { return CopyService::Host::Verify::Checked; };

    // The steady clock, which a test may move ahead of itself.
    struct MovableClock {
        std::atomic<std::int64_t> aheadNs{0};
        CopyTimings::Clock::time_point now() const
        {
            return CopyTimings::Clock::now() + std::chrono::nanoseconds(aheadNs.load());
        }
        void advance(std::chrono::milliseconds by) { aheadNs += std::chrono::nanoseconds(by).count(); }
    };
    std::shared_ptr<MovableClock> clock = std::make_shared<MovableClock>();

    std::unique_ptr<CopyService> start()
    {
        CopyTimings timings = fastTimings();
        timings.now = [c = clock] { return c->now(); };
        auto service = std::make_unique<CopyService>(&mRecorder, mHost, mFiles.ops(), timings);
        return service;
    }

    // Queues the named files (already put below kSource) for a copy.
    void copy(CopyService& service, const std::vector<std::string>& names, std::int64_t crcFor = -1)
    {
        std::int64_t total = 0;
        for (const auto& n : names)
            total += static_cast<std::int64_t>(mFiles.get(kSource + "/" + n).size());
        service.initCopyService(kSource, kDrive, total, false);
        CopyBlockInfo* block = service.newCopyBlockInfo();
        for (const auto& n : names) {
            const std::string src = kSource + "/" + n;
            const std::int64_t crc = crcFor >= 0 ? static_cast<std::int64_t>(crcOfText(mFiles.get(src))) : 0;
            ASSERT_TRUE(service.pushCopyFileInfo(block, src, kDrive + "/" + n,
                                                 static_cast<std::int64_t>(mFiles.get(src).size()), crc, 0));
        }
        ASSERT_TRUE(service.requestCopyFiles(block, true));
    }

    std::vector<int> failureEvents() const
    {
        std::vector<int> out;
        for (const auto& e : mRecorder.events())
            if (e.state >= 47 && e.state <= 52)
                out.push_back(e.state);
        return out;
    }

    // The in-memory operations, with the first write held until the test
    // sets mRelease.
    CopyFileOps opsHoldingTheFirstWrite()
    {
        CopyFileOps ops = mFiles.ops();
        ops.copy = [released = mRelease->get_future().share(), writes = mWrites, copy = ops.copy](
                       const std::string& s, const std::string& d, const CopyFileOps::Progress& p,
                       CopyFileOps::Flush flush, int& error) {
            if ((*writes)++ == 0)
                released.wait();
            return copy(s, d, p, flush, error);
        };
        return ops;
    }

    CopyRecorder mRecorder;
    FakeFiles mFiles;
    std::shared_ptr<std::promise<void>> mRelease = std::make_shared<std::promise<void>>();
    std::shared_ptr<std::atomic<int>> mWrites = std::make_shared<std::atomic<int>>(0);
    CopyService::Host mHost;
    std::mutex mLogMutex;
    std::vector<int> mErrorCodes;
};

bool waitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout = 10s)
{
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

} // namespace

TEST_F(CopyServiceTest, CopiesEveryFileAndTheVersionFileLastThenReportsDone)
{
    mFiles.put("/src/a.bin", std::string(3000, 'a'));
    mFiles.put("/src/VELDRIX/map.dat", std::string(5000, 'm'));
    mFiles.put("/src/b.bin", "bb");
    auto service = start();
    copy(*service, {"a.bin", "VELDRIX/map.dat", "b.bin"});
    ASSERT_TRUE(mRecorder.waitFor(FileCopyStateFinish));

    EXPECT_EQ(mFiles.get("/drive/VELDRIX/map.dat"), std::string(5000, 'm'));
    EXPECT_EQ(mFiles.get("/drive/b.bin"), "bb");
    EXPECT_EQ(mFiles.get(kVersionDest), "ver 1.0");
    const auto copies = mFiles.copies();
    ASSERT_EQ(copies.size(), 4u);
    EXPECT_EQ(copies.back(), kVersionDest);

    // The final progress is exactly 100 % of all bytes, the version file's
    // included, and comes just before the end.
    const auto events = mRecorder.events();
    ASSERT_GE(events.size(), 2u);
    const CopyEvent& last = events[events.size() - 2];
    EXPECT_EQ(last.state, FileCopyStateCopying);
    EXPECT_EQ(last.progress, 100);
    EXPECT_EQ(last.copied, 3000u + 5000u + 2u + 7u);
    EXPECT_EQ(last.copied, last.total);
    EXPECT_EQ(events.back().state, FileCopyStateFinish);
    EXPECT_TRUE(failureEvents().empty());
    // Earlier progress never showed 100 %.
    for (size_t i = 0; i + 2 < events.size(); ++i)
        EXPECT_LT(events[i].progress, 100);
    // The copy is reset for the next one.
    ASSERT_TRUE(service->waitUntilIdle(kIdleLimit));
    EXPECT_EQ(service->copyTotalBytes(), 0);
    EXPECT_EQ(service->checkState(), CopyService::CheckState::WaitingForCopy);
}

TEST_F(CopyServiceTest, OneBinaryLeavesNavigationDataOut)
{
    mFiles.put("/src/VELDRIX/map.dat", std::string(100, 'm'));
    mFiles.put("/src/app.bin", "app");
    auto service = start();
    service->initCopyService(kSource, kDrive, 103, true);
    CopyBlockInfo* block = service->newCopyBlockInfo();
    ASSERT_TRUE(service->pushCopyFileInfo(block, "/src/VELDRIX/map.dat", "/drive/VELDRIX/map.dat", 100, 0, 0));
    ASSERT_TRUE(service->pushCopyFileInfo(block, "/src/app.bin", "/drive/app.bin", 3, 0, 0));
    ASSERT_TRUE(service->requestCopyFiles(block, true));
    ASSERT_TRUE(mRecorder.waitFor(FileCopyStateFinish));
    EXPECT_FALSE(mFiles.has("/drive/VELDRIX/map.dat"));
    EXPECT_TRUE(mFiles.has("/drive/app.bin"));
}

TEST_F(CopyServiceTest, FourFailuresThenSuccessSendNoEvent)
{
    mFiles.put("/src/a.bin", "aaaa");
    mFiles.failCopies("/src/a.bin", 4);
    auto service = start();
    copy(*service, {"a.bin"});
    ASSERT_TRUE(mRecorder.waitFor(FileCopyStateFinish));
    EXPECT_EQ(mFiles.copiesOf("/drive/a.bin"), 5);
    EXPECT_TRUE(failureEvents().empty());
    EXPECT_TRUE(service->statusCopyService());
}

TEST_F(CopyServiceTest, FiveFailuresSendOneEventAndPauseAndResumeGivesFiveMore)
{
    mFiles.put("/src/a.bin", "aaaa");
    mFiles.put("/src/b.bin", "bbbb");
    mFiles.failCopies("/src/a.bin", 7);
    auto service = start();
    copy(*service, {"a.bin", "b.bin"});
    ASSERT_TRUE(mRecorder.waitFor(FileCopyStateCopyError));
    ASSERT_TRUE(service->waitUntilIdle(kIdleLimit));
    ASSERT_TRUE(service->isPaused());
    EXPECT_EQ(failureEvents(), std::vector<int>{FileCopyStateCopyError});
    EXPECT_FALSE(service->statusCopyService());
    EXPECT_EQ(mFiles.copiesOf("/drive/a.bin"), 5);
    EXPECT_EQ(mRecorder.count(FileCopyStateFinish), 0);

    service->resumeCopyService();
    ASSERT_TRUE(mRecorder.waitFor(FileCopyStateFinish));
    EXPECT_EQ(mFiles.copiesOf("/drive/a.bin"), 8); // two more failures, then the copy
    EXPECT_EQ(mFiles.get("/drive/a.bin"), "aaaa");
    EXPECT_EQ(failureEvents(), std::vector<int>{FileCopyStateCopyError});
}

TEST_F(CopyServiceTest, AFileAboveTheDrivesFileSizeLimitPausesTheCopyBeforeAnyWrite)
{
    // A file system that holds at most 100 bytes per file.
    CopyFileOps ops = mFiles.ops();
    std::vector<std::string> asked;
    ops.fileSizeLimit = [&asked](const std::string& folder) {
        asked.push_back(folder);
        return FileSizeLimit{100, "FAT32"};
    };

    // A file at the limit is copied.
    mFiles.put("/src/fits.bin", std::string(100, 'f'));
    {
        auto service = std::make_unique<CopyService>(&mRecorder, mHost, ops, fastTimings());
        copy(*service, {"fits.bin"});
        ASSERT_TRUE(mRecorder.waitFor(FileCopyStateFinish));
        EXPECT_EQ(mFiles.get("/drive/fits.bin"), std::string(100, 'f'));
        EXPECT_EQ(asked, std::vector<std::string>{kDrive});
    }

    // One byte above it is reported at once, naming the file, and the copy
    // pauses: not one attempt was written.
    mRecorder.clear();
    mFiles.put("/src/big.bin", std::string(101, 'b'));
    auto service = std::make_unique<CopyService>(&mRecorder, mHost, ops, fastTimings());
    copy(*service, {"big.bin"});
    ASSERT_TRUE(mRecorder.waitFor(FileCopyStateCopyError));
    ASSERT_TRUE(service->waitUntilIdle(kIdleLimit));
    ASSERT_TRUE(service->isPaused());
    EXPECT_EQ(failureEvents(), std::vector<int>{FileCopyStateCopyError});
    const auto events = mRecorder.events();
    const auto error = std::find_if(events.begin(), events.end(),
                                    [](const CopyEvent& e) { return e.state == FileCopyStateCopyError; });
    ASSERT_NE(error, events.end());
    EXPECT_EQ(error->name, "big.bin");
    EXPECT_EQ(mFiles.copiesOf("/drive/big.bin"), 0);
    EXPECT_FALSE(mFiles.has("/drive/big.bin"));
    EXPECT_EQ(mRecorder.count(FileCopyStateFinish), 0);

    // A resume meets the same limit: the copy pauses again, still unwritten.
    mRecorder.clear();
    service->resumeCopyService();
    ASSERT_TRUE(mRecorder.waitFor(FileCopyStateCopyError));
    EXPECT_EQ(mFiles.copiesOf("/drive/big.bin"), 0);
    service->stopCopyService();
}

TEST_F(CopyServiceTest, TwoFailingFilesSendOneEventBetweenResumes)
{
    mFiles.put("/src/a.bin", "aaaa");
    mFiles.put("/src/b.bin", "bbbb");
    mFiles.failCopies("/src/a.bin", 100);
    mFiles.failCopies("/src/b.bin", 100);
    auto service = start();
    copy(*service, {"a.bin", "b.bin"});
    ASSERT_TRUE(mRecorder.waitFor(FileCopyStateCopyError));
    ASSERT_TRUE(service->waitUntilIdle(kIdleLimit));
    ASSERT_TRUE(service->isPaused());
    EXPECT_EQ(failureEvents().size(), 1u);
    mFiles.failCopies("/src/a.bin", 0);
    mFiles.failCopies("/src/b.bin", 0);
    service->resumeCopyService();
    ASSERT_TRUE(mRecorder.waitFor(FileCopyStateFinish));
}

TEST_F(CopyServiceTest, ShortCopiesAreSizeErrorsWithAnErrorLogRecordEach)
{
    mFiles.put("/src/a.bin", std::string(1000, 'a'));
    mFiles.truncateCopies("/src/a.bin", 6);
    auto service = start();
    copy(*service, {"a.bin"});
    ASSERT_TRUE(mRecorder.waitFor(FileCopyStateSizeError));
    ASSERT_TRUE(service->waitUntilIdle(kIdleLimit));
    ASSERT_TRUE(service->isPaused());
    {
        std::lock_guard<std::mutex> lock(mLogMutex);
        EXPECT_EQ(mErrorCodes, std::vector<int>(5, 11));
    }
    // A short file never counts as copied.
    EXPECT_LT(service->copyedBytes() + 10, 1000);
    service->resumeCopyService();
    ASSERT_TRUE(mRecorder.waitFor(FileCopyStateFinish));
    EXPECT_EQ(mFiles.get("/drive/a.bin").size(), 1000u);
}

TEST_F(CopyServiceTest, MissingSourceKeepsTheFileOnTheDriveAndReportsOnce)
{
    mFiles.put("/drive/a.bin", "old good copy");
    auto service = start();
    service->initCopyService(kSource, kDrive, 13, false);
    CopyBlockInfo* block = service->newCopyBlockInfo();
    ASSERT_TRUE(service->pushCopyFileInfo(block, "/src/a.bin", "/drive/a.bin", 13, 0, 0));
    ASSERT_TRUE(service->requestCopyFiles(block, true));
    ASSERT_TRUE(mRecorder.waitFor(FileCopyStateSourceMissing));
    ASSERT_TRUE(service->waitUntilIdle(kIdleLimit));
    ASSERT_TRUE(service->isPaused());
    EXPECT_EQ(mFiles.get("/drive/a.bin"), "old good copy");
    EXPECT_EQ(mRecorder.count(FileCopyStateSourceMissing), 1);

    // The source arrives; after the resume the file is copied.
    mFiles.put("/src/a.bin", "new copy 1234");
    service->resumeCopyService();
    ASSERT_TRUE(mRecorder.waitFor(FileCopyStateFinish));
    EXPECT_EQ(mFiles.get("/drive/a.bin"), "new copy 1234");
}

TEST_F(CopyServiceTest, AFileOnTheDriveIsKeptOnlyWhenProvenTheSame)
{
    mFiles.put("/src/same.bin", "same");
    mFiles.put("/src/stale.bin", "new!");
    mFiles.put("/drive/same.bin", "same");
    mFiles.put("/drive/stale.bin", "old!"); // equal size, other content
    mFiles.put(kVersionDest, "ver 0.9");    // the version file, equal size too
    auto service = start();
    copy(*service, {"same.bin", "stale.bin"}, /*with CRC*/ 1);
    ASSERT_TRUE(mRecorder.waitFor(FileCopyStateFinish));
    EXPECT_EQ(mFiles.copiesOf("/drive/same.bin"), 0);
    EXPECT_EQ(mFiles.get("/drive/stale.bin"), "new!");
    EXPECT_EQ(mFiles.get(kVersionDest), "ver 1.0");
}

TEST_F(CopyServiceTest, BadFilesFoundByTheCheckAreReportedOnceAndCopiedAgainAfterResume)
{
    mFiles.put("/src/a.bin", "aaaa");
    int rounds = 0;
    verify = [&](journalchecks::CopyRequeue& requeue) {
        requeue.clear();
        if (rounds++ == 0) {
            EXPECT_TRUE(requeue.push("/src/a.bin", "/drive/a.bin", 4, 0));
        }
        return CopyService::Host::Verify::Checked;
    };
    auto service = start();
    copy(*service, {"a.bin"});
    ASSERT_TRUE(mRecorder.waitFor(FileCopyStateVerifyError));
    ASSERT_TRUE(service->waitUntilIdle(kIdleLimit));
    ASSERT_TRUE(service->isPaused());
    EXPECT_EQ(mRecorder.count(FileCopyStateVerifyError), 1);
    EXPECT_EQ(mRecorder.count(FileCopyStateFinish), 0);
    EXPECT_EQ(mFiles.copiesOf("/drive/a.bin"), 1);
    // No progress while paused: not when the check thread looks again after
    // the time of its next progress event.
    const size_t seen = mRecorder.events().size();
    clock->advance(fastTimings().progressTick * 2);
    const std::uint64_t restAt = service->restRounds();
    ASSERT_TRUE(waitUntil([&] { return service->restRounds() >= restAt + 4; }));
    EXPECT_EQ(mRecorder.events().size(), seen);

    service->resumeCopyService();
    ASSERT_TRUE(mRecorder.waitFor(FileCopyStateFinish));
    EXPECT_EQ(mFiles.copiesOf("/drive/a.bin"), 2);
    EXPECT_EQ(rounds, 2);
    const auto events = mRecorder.events();
    EXPECT_EQ(events[events.size() - 2].progress, 100);
}

TEST_F(CopyServiceTest, ACopyThatCannotBeCheckedOrLacksItsVersionFileNeverFinishes)
{
    struct Case {
        const char* name;
        bool checkFails;
        bool versionMissing;
        int event;
    };
    for (const Case& c : {Case{"check fails", true, false, FileCopyStateVerifyError},
                          Case{"no version file", false, true, FileCopyStateSourceMissing}}) {
        SCOPED_TRACE(c.name);
        mRecorder.clear();
        mFiles.put("/src/a.bin", "aaaa");
        if (c.checkFails)
            verify = [](journalchecks::CopyRequeue&) { return CopyService::Host::Verify::CheckFailed; };
        if (c.versionMissing)
            mFiles.erase(kVersionSource);
        auto service = start();
        copy(*service, {"a.bin"});
        ASSERT_TRUE(mRecorder.waitFor(c.event));
        ASSERT_TRUE(service->waitUntilIdle(kIdleLimit));
        ASSERT_TRUE(service->isPaused());
        EXPECT_EQ(mRecorder.count(FileCopyStateFinish), 0);
        service->stopCopyService();
        EXPECT_EQ(mRecorder.count(FileCopyStateFinish), 0);
        EXPECT_FALSE(service->isPaused());
        mFiles.put(kVersionSource, "ver 1.0");
        verify = [](journalchecks::CopyRequeue&) { return CopyService::Host::Verify::Checked; };
    }
}

TEST_F(CopyServiceTest, PauseHoldsUntilResumeAndNoFileStartsMeanwhile)
{
    for (int i = 0; i < 6; ++i)
        mFiles.put("/src/f" + std::to_string(i), std::string(10, 'x'));
    mFiles.copyDelayMs = 20;
    auto service = start();
    copy(*service, {"f0", "f1", "f2", "f3", "f4", "f5"});
    ASSERT_TRUE(waitUntil([&] { return !mFiles.copies().empty(); }));
    service->pauseCopyService();
    EXPECT_FALSE(service->statusCopyService());
    // The copies already handed to workers end; after that none starts.
    ASSERT_TRUE(service->waitUntilIdle(kIdleLimit));
    const size_t started = mFiles.copies().size();
    EXPECT_LT(started, 7u);
    // Not when the threads look again, with the time of the next file and
    // progress event passed.
    clock->advance(fastTimings().progressTick * 2);
    const std::uint64_t rounds = service->restRounds();
    ASSERT_TRUE(waitUntil([&] { return service->restRounds() >= rounds + 4; }));
    EXPECT_EQ(mFiles.copies().size(), started);
    EXPECT_TRUE(service->isPaused());
    EXPECT_EQ(mRecorder.count(FileCopyStateFinish), 0);
    service->resumeCopyService();
    ASSERT_TRUE(mRecorder.waitFor(FileCopyStateFinish));
    EXPECT_EQ(mFiles.copies().size(), 7u);
}

TEST_F(CopyServiceTest, StopFromInsideAnEventReturnsAndANewCopySurvivesTheOldReset)
{
    mFiles.put("/src/a.bin", "aaaa");
    mFiles.put("/src/b.bin", "bbbb");
    mFiles.failCopies("/src/a.bin", 5);
    auto service = start();
    std::atomic<int> stops{0};
    mRecorder.onEvent = [&](const CopyEvent& e) {
        if (e.state == FileCopyStateCopyError) {
            service->stopCopyService(); // on the worker's own thread
            service->stopCopyService(); // a second stop does nothing
            ++stops;
        }
    };
    copy(*service, {"a.bin"});
    ASSERT_TRUE(mRecorder.waitFor(FileCopyStateCopyError));
    ASSERT_TRUE(service->waitUntilIdle(kIdleLimit));
    EXPECT_EQ(stops.load(), 1);
    EXPECT_EQ(service->copyTotalBytes(), 0);
    mRecorder.onEvent = nullptr;

    // A new copy right after: nothing of the old one touches it.
    copy(*service, {"b.bin"});
    ASSERT_TRUE(mRecorder.waitFor(FileCopyStateFinish));
    EXPECT_EQ(mFiles.get("/drive/b.bin"), "bbbb");
    EXPECT_FALSE(mFiles.has("/drive/a.bin"));
    EXPECT_EQ(mRecorder.count(FileCopyStateFinish), 1);
}

TEST_F(CopyServiceTest, APulledDriveGivesTheRemovedEventAtOnce)
{
    mFiles.put("/src/a.bin", "aaaa");
    mFiles.driveThere = false;
    auto service = start();
    copy(*service, {"a.bin"});
    ASSERT_TRUE(mRecorder.waitFor(FileCopyStateDriveRemoved));
    ASSERT_TRUE(service->waitUntilIdle(kIdleLimit));
    ASSERT_TRUE(service->isPaused());
    EXPECT_EQ(mFiles.copiesOf("/drive/a.bin"), 0);
    EXPECT_EQ(failureEvents(), std::vector<int>{FileCopyStateDriveRemoved});
}

TEST_F(CopyServiceTest, QueueingRefusesWhatItCannotCopySafely)
{
    auto service = start();
    service->initCopyService(kSource, kDrive, 10, false);
    CopyBlockInfo* block = service->newCopyBlockInfo();
    EXPECT_FALSE(service->pushCopyFileInfo(nullptr, "/src/a", "/drive/a", 1, 0, 0));
    EXPECT_FALSE(service->pushCopyFileInfo(block, "/src/a", "/drive/a", -1, 0, 0));
    for (const char* outside : {"/drive/../etc/passwd", "/drivex/a", "/elsewhere/a", "/drive", "/drive/"})
        EXPECT_FALSE(service->pushCopyFileInfo(block, "/src/a", outside, 1, 0, 0)) << outside;
    EXPECT_TRUE(block->empty());
    EXPECT_FALSE(service->requestCopyFiles(nullptr, true));
    EXPECT_TRUE(service->requestCopyFiles(block, true)); // empty: taken and freed
    EXPECT_EQ(service->requestedFiles(), 0);
}

// At rest means over: nothing more happens and every event is in, with no
// wait for an event first. A copy held in its write is not at rest, and
// neither is one whose file is being handed out or checked.
TEST_F(CopyServiceTest, TheServiceIsIdleOnlyOnceTheCopyIsOverOrPausedAndEveryEventIsIn)
{
    auto service = start();
    EXPECT_TRUE(service->waitUntilIdle(0ms)); // nothing started yet

    const CopyFileOps ops = opsHoldingTheFirstWrite();
    mFiles.put("/src/a.bin", std::string(3000, 'a'));
    mFiles.put("/src/b.bin", "bb");
    service = std::make_unique<CopyService>(&mRecorder, mHost, ops, fastTimings());
    copy(*service, {"a.bin", "b.bin"});
    ASSERT_TRUE(waitUntil([&] { return mWrites->load() >= 1; }));
    EXPECT_FALSE(service->waitUntilIdle(50ms)) << "idle while a file was being written";
    mRelease->set_value();

    ASSERT_TRUE(service->waitUntilIdle(kIdleLimit));
    EXPECT_EQ(mRecorder.count(FileCopyStateFinish), 1);
    EXPECT_EQ(mRecorder.events().back().state, FileCopyStateFinish);
    EXPECT_EQ(mFiles.get(kVersionDest), "ver 1.0");
    EXPECT_EQ(service->copyTotalBytes(), 0);
    EXPECT_EQ(service->checkState(), CopyService::CheckState::WaitingForCopy);
}

// The stall limit is measured on the copy's clock: a write held past it by
// that clock is a drive error and the copy waits for the user, with no real
// wait for the limit (the product's minute here).
TEST_F(CopyServiceTest, AWriteHeldPastTheStallLimitOnTheCopysClockIsADriveError)
{
    auto ahead = std::make_shared<std::atomic<std::int64_t>>(0); // milliseconds the clock is put forward
    CopyTimings timings = fastTimings();
    timings.now = [ahead] { return CopyTimings::Clock::now() + std::chrono::milliseconds(ahead->load()); };
    ASSERT_EQ(timings.stallLimit, CopyTimings().stallLimit);

    const CopyFileOps ops = opsHoldingTheFirstWrite();
    mFiles.put("/src/a.bin", std::string(3000, 'a'));
    auto service = std::make_unique<CopyService>(&mRecorder, mHost, ops, timings);
    copy(*service, {"a.bin"});
    ASSERT_TRUE(waitUntil([&] { return mWrites->load() >= 1; }));
    EXPECT_EQ(mRecorder.count(FileCopyStateDriveRemoved), 0);

    ahead->store(std::chrono::duration_cast<std::chrono::milliseconds>(timings.stallLimit).count() + 1000);
    EXPECT_TRUE(mRecorder.waitFor(FileCopyStateDriveRemoved));
    EXPECT_TRUE(service->isPaused());
    EXPECT_EQ(mRecorder.count(FileCopyStateFinish), 0);
    mRelease->set_value();
}

TEST_F(CopyServiceTest, ControlOperationsDoNothingWithoutACopy)
{
    auto service = start();
    service->pauseCopyService();
    service->stopCopyService();
    EXPECT_TRUE(service->statusCopyService());
    service->initCopyService(kSource, kDrive, 0, false);
    service->pauseCopyService();
    EXPECT_FALSE(service->isPaused()); // a total of 0 is no copy
    ASSERT_TRUE(service->waitUntilIdle(kIdleLimit));
    EXPECT_EQ(service->checkState(), CopyService::CheckState::WaitingForCopy);
    service->endCopyService();
    service->endCopyService();
}

TEST_F(CopyServiceTest, AReadBackThatCannotReachTheDeviceIsNamedInTheResult)
{
    mFiles.put("/src/a.bin", std::string(3000, 'a'));
    for (const bool reaches : {true, false}) {
        SCOPED_TRACE(reaches);
        mRecorder.clear();
        CopyFileOps ops = mFiles.ops();
        ops.readsReachDevice = [reaches](const std::string& folder) {
            EXPECT_EQ(folder, kDrive);
            return reaches;
        };
        CopyService service(&mRecorder, mHost, ops, fastTimings());
        service.initCopyService(kSource, kDrive, 3000, false);
        CopyBlockInfo* block = service.newCopyBlockInfo();
        ASSERT_TRUE(service.pushCopyFileInfo(block, "/src/a.bin", kDrive + "/a.bin", 3000, 0, 0));
        ASSERT_TRUE(service.requestCopyFiles(block, true));
        ASSERT_TRUE(mRecorder.waitFor(FileCopyStateFinish));
        const auto events = mRecorder.events();
        EXPECT_EQ(events.back().state, FileCopyStateFinish);
        EXPECT_EQ(events.back().name, reaches ? std::string() : std::string(CopyService::kNotVerifiedOnDevice));
    }
}

TEST_F(CopyServiceTest, AFlushThatNeverEndsIsADriveErrorAndEndStillReturns)
{
    // The last flush of a drive that stopped answering: it returns only when
    // the test lets it.
    auto release = std::make_shared<std::promise<void>>();
    std::shared_future<void> released = release->get_future().share();
    CopyFileOps ops = mFiles.ops();
    ops.syncDrive = [released](const std::string&) {
        released.wait();
        return true;
    };
    CopyTimings timings = fastTimings();
    timings.stallLimit = 300ms;
    auto service = std::make_unique<CopyService>(&mRecorder, mHost, ops, timings);
    mFiles.put("/src/a.bin", std::string(3000, 'a'));
    copy(*service, {"a.bin"});
    EXPECT_TRUE(mRecorder.waitFor(FileCopyStateDriveRemoved));
    EXPECT_EQ(mRecorder.count(FileCopyStateFinish), 0);
    EXPECT_TRUE(service->isPaused());

    auto ending = std::async(std::launch::async, [&service] { service.reset(); });
    const bool ended = ending.wait_for(60s) == std::future_status::ready;
    release->set_value();
    ending.wait();
    EXPECT_TRUE(ended) << "the end waited for the flush";
}

// A slow drive with much to write: its last flush lasts several stall
// limits, and its device writes all along. That is no drive error.
TEST_F(CopyServiceTest, AFlushThatLastsWhileTheDeviceWritesIsNoDriveError)
{
    auto written = std::make_shared<std::atomic<std::int64_t>>(0);
    CopyFileOps ops = mFiles.ops();
    ops.syncDrive = [written](const std::string&) {
        // Four stall limits of writing, a piece each millisecond.
        const auto end = std::chrono::steady_clock::now() + 4 * 300ms;
        while (std::chrono::steady_clock::now() < end) {
            written->fetch_add(4096);
            std::this_thread::sleep_for(1ms);
        }
        return true;
    };
    ops.deviceWritten = [written](const CopyDriveId&) { return written->load(); };
    CopyTimings timings = fastTimings();
    timings.stallLimit = 300ms;
    auto service = std::make_unique<CopyService>(&mRecorder, mHost, ops, timings);
    mFiles.put("/src/a.bin", std::string(3000, 'a'));
    copy(*service, {"a.bin"});
    ASSERT_TRUE(mRecorder.waitFor(FileCopyStateFinish, 1, 60s));
    EXPECT_EQ(mRecorder.count(FileCopyStateDriveRemoved), 0);
}

// A drive whose read-backs need its device's cache dropped is read back in
// one pass once every file is written: the copies before it leave their
// flush to the pass, the cache is dropped once, no file is read back before,
// a copy the device holds wrongly is copied again, its flush left to a
// second pass that reads only it again, and the copy still finishes. Where the one
// drop fails each file is read back with a drop of its own.
TEST_F(CopyServiceTest, AFuseDriveIsReadBackInOnePassBehindOneDropOfItsDeviceCache)
{
    const std::vector<std::string> names = {"a.bin", "b.bin", "c.bin", "d.bin"};
    for (const auto& n : names)
        mFiles.put(kSource + "/" + n, std::string(2000, n[0]));
    for (const bool dropWorks : {true, false}) {
        SCOPED_TRACE(dropWorks);
        mRecorder.clear();
        for (const auto& n : names)
            mFiles.erase(kDrive + "/" + n);
        std::mutex mutex;
        std::vector<std::string> readBacks; // "drop", or the file read after the drop, or "own:<file>"
        std::size_t copiesAtDrop = 0; // at the first pass
        const std::size_t copiesBefore = mFiles.copies().size();
        const int copiesOfC = mFiles.copiesOf(kDrive + "/c.bin");
        const int copiesOfA = mFiles.copiesOf(kDrive + "/a.bin");
        CopyFileOps ops = mFiles.ops();
        const auto crc = ops.deviceCrc;
        ops.readBackInOnePass = [](const std::string& folder) { return folder == kDrive; };
        ops.dropDeviceCache = [&](const std::string& folder) {
            std::lock_guard<std::mutex> lock(mutex);
            EXPECT_EQ(folder, kDrive);
            if (std::count(readBacks.begin(), readBacks.end(), "drop") == 0)
                copiesAtDrop = mFiles.copies().size();
            readBacks.push_back("drop");
            return dropWorks;
        };
        const auto readBack = [&, crc](const std::string& prefix) {
            return [&, crc, prefix](const std::string& path, std::uint32_t& out, const CopyFileOps::Progress& p) {
                std::lock_guard<std::mutex> lock(mutex);
                readBacks.push_back(prefix + path);
                if (!crc(path, out, p))
                    return false;
                // The device holds other bytes than the first copy wrote.
                if (path == kDrive + "/c.bin" && mFiles.copiesOf(path) - copiesOfC < 2)
                    out ^= 1;
                return true;
            };
        };
        ops.deviceCrcAfterDrop = readBack("");
        ops.deviceCrc = readBack("own:");
        // Copies before the pass leave their flush to it; those after flush themselves.
        std::vector<std::string> flushedLater;
        ops.copy = [&, copy = ops.copy](const std::string& s, const std::string& d, const CopyFileOps::Progress& p,
                                        CopyFileOps::Flush flush, int& error) {
            if (flush == CopyFileOps::Flush::WithTheDrive) {
                std::lock_guard<std::mutex> lock(mutex);
                flushedLater.push_back(d);
            }
            return copy(s, d, p, flush, error);
        };
        auto service = std::make_unique<CopyService>(&mRecorder, mHost, ops, fastTimings());
        copy(*service, names, 0);
        ASSERT_TRUE(mRecorder.waitFor(FileCopyStateFinish));
        service.reset();
        EXPECT_TRUE(failureEvents().empty());

        std::lock_guard<std::mutex> lock(mutex);
        ASSERT_FALSE(readBacks.empty());
        EXPECT_EQ(readBacks.front(), "drop") << "a file was read back before all were written";
        // One pass, and one more after the re-copy of c.bin.
        EXPECT_EQ(std::count(readBacks.begin(), readBacks.end(), "drop"), 2);
        EXPECT_EQ(copiesAtDrop - copiesBefore, names.size());
        const std::string passRead = dropWorks ? "" : "own:";
        for (const auto& n : names)
            EXPECT_NE(std::find(readBacks.begin(), readBacks.begin() + 1 + names.size(), passRead + kDrive + "/" + n),
                      readBacks.begin() + 1 + names.size())
                << n;
        // After the first pass the re-copy of c.bin; then the second pass reads
        // it, and only it, after the last write (the version file is read
        // back on its own).
        EXPECT_EQ(mFiles.copiesOf(kDrive + "/c.bin") - copiesOfC, 2);
        EXPECT_EQ(mFiles.copiesOf(kDrive + "/a.bin") - copiesOfA, 1);
        const auto second = std::find(readBacks.begin() + 1, readBacks.end(), "drop");
        ASSERT_NE(second, readBacks.end());
        for (const auto& n : names)
            EXPECT_EQ(std::find(second, readBacks.end(), passRead + kDrive + "/" + n) != readBacks.end(), n == "c.bin")
                << n;
        EXPECT_EQ(mFiles.get(kDrive + "/c.bin"), std::string(2000, 'c'));
        std::sort(flushedLater.begin(), flushedLater.end());
        EXPECT_EQ(flushedLater, (std::vector<std::string>{kDrive + "/a.bin", kDrive + "/b.bin", kDrive + "/c.bin",
                                                          kDrive + "/c.bin", kDrive + "/d.bin"}));
    }
}

// Below a FUSE drive the copies are made durable on the device beside the
// read-back pass: the device is flushed only once every copy is on it (after
// the drop of its cache), side by side with the reads, and the version file
// is copied only once that flush has ended.
TEST_F(CopyServiceTest, TheDeviceIsFlushedBesideTheReadBackAndBeforeTheVersionFile)
{
    const std::vector<std::string> names = {"a.bin", "b.bin", "c.bin"};
    for (const auto& n : names)
        mFiles.put(kSource + "/" + n, std::string(2000, n[0]));
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<std::string> steps;
    std::size_t reads = 0;
    int looksAfterTheReads = 0; // of the service at the device while the flush lasts
    bool versionCopied = false;
    const auto note = [&](const std::string& step) {
        std::lock_guard<std::mutex> lock(mutex);
        steps.push_back(step);
        changed.notify_all();
    };
    CopyFileOps ops = mFiles.ops();
    ops.readBackInOnePass = [](const std::string& folder) { return folder == kDrive; };
    ops.dropDeviceCache = [&](const std::string&) {
        note("drop");
        return true;
    };
    ops.deviceCrcAfterDrop = [&, crc = ops.deviceCrc](const std::string& path, std::uint32_t& out,
                                                      const CopyFileOps::Progress& p) {
        const bool read = crc(path, out, p);
        std::lock_guard<std::mutex> lock(mutex);
        steps.push_back("read " + path);
        ++reads;
        changed.notify_all();
        return read;
    };
    ops.deviceWritten = [&](const CopyDriveId&) -> std::int64_t {
        std::lock_guard<std::mutex> lock(mutex);
        if (reads == names.size())
            ++looksAfterTheReads;
        changed.notify_all();
        return 0;
    };
    ops.flushDevice = [&](const std::string& folder) {
        EXPECT_EQ(folder, kDrive);
        note("flush");
        // It lasts until the pass has read every file (it runs beside the
        // reads) and the service has looked at the device a few times since,
        // unless the version file is copied meanwhile.
        std::unique_lock<std::mutex> lock(mutex);
        const bool held = changed.wait_for(lock, 20s, [&] {
            return versionCopied || (reads == names.size() && looksAfterTheReads >= 3);
        });
        steps.push_back(!held ? "flush timed out" : versionCopied ? "flushed after the version file" : "flushed");
        return true;
    };
    ops.copy = [&, copy = ops.copy](const std::string& s, const std::string& d, const CopyFileOps::Progress& p,
                                    CopyFileOps::Flush flush, int& error) {
        {
            std::lock_guard<std::mutex> lock(mutex);
            steps.push_back("copy " + d);
            versionCopied = versionCopied || d == kVersionDest;
            changed.notify_all();
        }
        return copy(s, d, p, flush, error);
    };
    auto service = std::make_unique<CopyService>(&mRecorder, mHost, ops, fastTimings());
    copy(*service, names, 0);
    ASSERT_TRUE(mRecorder.waitFor(FileCopyStateFinish));
    service.reset();
    EXPECT_TRUE(failureEvents().empty());

    std::lock_guard<std::mutex> lock(mutex);
    const auto at = [&](const std::string& step) {
        return std::find(steps.begin(), steps.end(), step) - steps.begin();
    };
    const auto end = static_cast<std::ptrdiff_t>(steps.size());
    ASSERT_LT(at("flush"), end);
    EXPECT_EQ(std::count(steps.begin(), steps.end(), "flush"), 1);
    EXPECT_GT(at("flush"), at("drop"));
    for (const auto& n : names) {
        EXPECT_LT(at("copy " + kDrive + "/" + n), at("drop")) << n;
        EXPECT_LT(at("read " + kDrive + "/" + n), end) << n;
    }
    ASSERT_LT(at("flushed"), end) << "the flush did not end beside the reads, before the version file";
    ASSERT_LT(at("copy " + kVersionDest), end);
    EXPECT_GT(at("copy " + kVersionDest), at("flushed"));
}

// A file that reads back wrong in every pass is no endless round of passes:
// after the attempts of a file the copy pauses with the copy error naming
// it, and a resume gives it as many passes again.
TEST_F(CopyServiceTest, AFileThatAlwaysReadsBackWrongPausesTheCopyAfterItsPasses)
{
    const std::vector<std::string> names = {"a.bin", "c.bin"};
    for (const auto& n : names)
        mFiles.put(kSource + "/" + n, std::string(2000, n[0]));
    CopyFileOps ops = mFiles.ops();
    ops.readBackInOnePass = [](const std::string& folder) { return folder == kDrive; };
    ops.dropDeviceCache = [](const std::string&) { return true; };
    std::atomic<int> passesOfC{0};
    ops.deviceCrcAfterDrop = [&, crc = ops.deviceCrc](const std::string& path, std::uint32_t& out,
                                                      const CopyFileOps::Progress& p) {
        if (!crc(path, out, p))
            return false;
        if (path == kDrive + "/c.bin") {
            ++passesOfC;
            out ^= 1;
        }
        return true;
    };
    const CopyTimings timings = fastTimings();
    auto service = std::make_unique<CopyService>(&mRecorder, mHost, ops, timings);
    copy(*service, names, 0);
    ASSERT_TRUE(mRecorder.waitFor(FileCopyStateCopyError));
    ASSERT_TRUE(service->waitUntilIdle(60s));
    EXPECT_TRUE(service->isPaused());
    EXPECT_EQ(passesOfC.load(), timings.maxAttempts + 1);
    EXPECT_EQ(failureEvents(), std::vector<int>{FileCopyStateCopyError});
    const auto events = mRecorder.events();
    const auto error = std::find_if(events.begin(), events.end(),
                                    [](const CopyEvent& e) { return e.state == FileCopyStateCopyError; });
    EXPECT_EQ(error->name, "c.bin");

    service->resumeCopyService();
    ASSERT_TRUE(mRecorder.waitFor(FileCopyStateCopyError, 2));
    ASSERT_TRUE(service->waitUntilIdle(60s));
    EXPECT_EQ(passesOfC.load(), 2 * timings.maxAttempts + 1);
    EXPECT_EQ(mRecorder.count(FileCopyStateFinish), 0);
    service->stopCopyService();
}
