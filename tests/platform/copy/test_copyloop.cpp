// The copy service with the real file operations onto an ext4 volume on a
// loop device: the whole copy, pause and resume, stop and a new copy, and a
// drive that goes away in the middle.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <future>
#include <mutex>
#include <thread>

#include "os/drives/ProgramRun.h"
#include "testsupport/LoopDrive.h"
#include "events/HDownloadState.h"
#include "platform/copy/CopyService.h"
#include "support/CopyRecorder.h"
#include "support/DrivePackage.h"
#include "testsupport/TestFiles.h"

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

struct Tree {
    std::string source;
    std::vector<std::pair<std::string, std::string>> files; // relative name, bytes
    std::int64_t total = 0;
};

Tree makeTree(int count, std::size_t size)
{
    Tree t;
    t.source = testsupport::makeTempDir("pkg");
    for (int i = 0; i < count; ++i) {
        std::string bytes(size + static_cast<std::size_t>(i), static_cast<char>('a' + i % 26));
        bytes[0] = static_cast<char>(i);
        const std::string name = (i % 2 ? "VELDRIX/map" : "app/bin") + std::to_string(i) + ".dat";
        fs::create_directories(fs::path(t.source + "/" + name).parent_path());
        testsupport::writeFile(t.source + "/" + name, bytes);
        t.files.emplace_back(name, bytes);
        t.total += static_cast<std::int64_t>(bytes.size());
    }
    copytest::writeVersionFile(t.source);
    return t;
}

// Holds every copy after the first at its start until the test lets them
// go; they go by themselves when the holder ends, so a failing test never
// leaves a worker waiting.
class HeldCopies {
public:
    HeldCopies() : mState(std::make_shared<State>()) {}
    ~HeldCopies() { release(); }
    HeldCopies(const HeldCopies&) = delete;
    HeldCopies& operator=(const HeldCopies&) = delete;

    // For beforeCopy, which is given the number of copies begun so far.
    std::function<void(std::size_t n)> hook() const
    {
        return [state = mState](std::size_t n) {
            if (n < 2)
                return;
            std::unique_lock<std::mutex> lock(state->mutex);
            state->held = true;
            state->changed.notify_all();
            state->changed.wait(lock, [&state] { return state->released; });
        };
    }
    // Until a copy is held.
    bool waitForOne()
    {
        std::unique_lock<std::mutex> lock(mState->mutex);
        return mState->changed.wait_for(lock, 60s, [this] { return mState->held; });
    }
    void release()
    {
        std::lock_guard<std::mutex> lock(mState->mutex);
        mState->released = true;
        mState->changed.notify_all();
    }

private:
    struct State {
        std::mutex mutex;
        std::condition_variable changed;
        bool held = false;
        bool released = false;
    };
    std::shared_ptr<State> mState;
};

class CopyLoop : public ::testing::Test {
protected:
    void SetUp() override
    {
        mDrive = testsupport::LoopDrive::forTest(64, testsupport::DriveFormat::Ext4, "",
                                                 testsupport::DriveMount::Required);
        if (!mDrive)
            return;
        fs::remove_all(mDrive->mountPoint() + "/lost+found");

        mOps = CopyFileOps::real();
        const auto realCopy = mOps.copy;
        mOps.copy = [this, realCopy](const std::string& s, const std::string& d, const CopyFileOps::Progress& p,
                                     CopyFileOps::Flush flush, int& error) {
            {
                std::lock_guard<std::mutex> lock(mMutex);
                mCopied.push_back(d);
            }
            if (beforeCopy)
                beforeCopy(mCopied.size());
            CopyFileOps::Progress watched = p;
            if (p && onProgress)
                watched = [this, p](std::int64_t transferred) {
                    onProgress(transferred);
                    return p(transferred);
                };
            return realCopy(s, d, watched, flush, error);
        };
        mHost = copytest::drivePackageHost();
        mTimings.poll = 2ms;
        mTimings.progressTick = 10ms;
        mTimings.retryDelay = 2ms;
        mTimings.sourceWait = 20ms;
        mTimings.largeFileBytes = 64 * 1024; // the progress path as well
    }

    std::unique_ptr<CopyService> service()
    {
        return std::make_unique<CopyService>(&mRecorder, mHost, mOps, mTimings);
    }

    void queue(CopyService& s, const Tree& t)
    {
        s.initCopyService(t.source, mDrive->mountPoint(), t.total, false);
        CopyBlockInfo* block = s.newCopyBlockInfo();
        for (const auto& f : t.files)
            ASSERT_TRUE(s.pushCopyFileInfo(block, t.source + "/" + f.first, mDrive->mountPoint() + "/" + f.first,
                                           static_cast<std::int64_t>(f.second.size()), 0, 0));
        ASSERT_TRUE(s.requestCopyFiles(block, true));
    }

    void expectOnDrive(const Tree& t)
    {
        for (const auto& f : t.files)
            EXPECT_EQ(testsupport::readFile(mDrive->mountPoint() + "/" + f.first), f.second) << f.first;
        EXPECT_EQ(testsupport::readFile(mDrive->mountPoint() + "/swversion.info"), copytest::kVersionText);
    }

    // The bytes of the tree's files on the drive so far.
    std::int64_t bytesOnDrive(const Tree& t) const
    {
        std::int64_t bytes = 0;
        for (const auto& f : t.files) {
            std::error_code error;
            const auto size = fs::file_size(mDrive->mountPoint() + "/" + f.first, error);
            bytes += error ? 0 : static_cast<std::int64_t>(size);
        }
        return bytes;
    }

    // Queues the tree; the first copy to pass 1 MiB waits there until the
    // copy is paused. Returns with the service at rest: every worker holds
    // in its file, the dispatcher and the check thread wait for the resume.
    void pauseInTheMiddle(CopyService& s, const Tree& t)
    {
        auto reached = std::make_shared<std::promise<void>>();
        std::future<void> reachedNow = reached->get_future();
        auto paused = std::make_shared<std::promise<void>>();
        std::shared_future<void> pausedNow = paused->get_future().share();
        auto once = std::make_shared<std::atomic<bool>>(false);
        onProgress = [reached, pausedNow, once](std::int64_t transferred) {
            if (transferred >= (1 << 20) && !once->exchange(true)) {
                reached->set_value();
                pausedNow.wait();
            }
        };
        queue(s, t);
        ASSERT_EQ(reachedNow.wait_for(60s), std::future_status::ready);
        s.pauseCopyService();
        paused->set_value();
        ASSERT_TRUE(s.isPaused());
        ASSERT_TRUE(s.waitUntilIdle(60s));
    }

    std::size_t copiesStarted()
    {
        std::lock_guard<std::mutex> lock(mMutex);
        return mCopied.size();
    }

    std::unique_ptr<testsupport::LoopDrive> mDrive;
    CopyRecorder mRecorder;
    CopyFileOps mOps;
    CopyService::Host mHost;
    CopyTimings mTimings;
    std::function<void(std::size_t n)> beforeCopy;
    // Sees every piece a copy has written, before the service does.
    std::function<void(std::int64_t transferred)> onProgress;
    std::mutex mMutex;
    std::vector<std::string> mCopied;
};

} // namespace

TEST_F(CopyLoop, TheWholeCopyEndsAtOneHundredPercentWithTheVersionFileLast)
{
    const Tree tree = makeTree(12, 200 * 1024);
    auto s = service();
    queue(*s, tree);
    ASSERT_TRUE(mRecorder.waitFor(FileCopyStateFinish));
    expectOnDrive(tree);
    {
        std::lock_guard<std::mutex> lock(mMutex);
        ASSERT_EQ(mCopied.size(), tree.files.size() + 1);
        EXPECT_EQ(mCopied.back(), mDrive->mountPoint() + "/swversion.info");
    }
    const auto events = mRecorder.events();
    ASSERT_GE(events.size(), 2u);
    EXPECT_EQ(events[events.size() - 2].state, FileCopyStateCopying);
    EXPECT_EQ(events[events.size() - 2].progress, 100);
    EXPECT_EQ(events[events.size() - 2].copied, events[events.size() - 2].total);
    EXPECT_EQ(events.back().state, FileCopyStateFinish);
}

TEST_F(CopyLoop, PauseHoldsTheCopyAndResumeFinishesIt)
{
    const Tree tree = makeTree(10, 100 * 1024);
    auto s = service();
    // The copies after the first wait until the copy is paused.
    HeldCopies held;
    beforeCopy = held.hook();
    queue(*s, tree);
    ASSERT_TRUE(held.waitForOne());
    s->pauseCopyService();
    held.release();
    ASSERT_TRUE(s->waitUntilIdle(60s));
    const std::size_t started = copiesStarted();
    // Not when the threads have looked again at what they wait for.
    const std::uint64_t rounds = s->restRounds();
    for (const auto deadline = std::chrono::steady_clock::now() + 60s; s->restRounds() < rounds + 4;) {
        ASSERT_LT(std::chrono::steady_clock::now(), deadline);
        std::this_thread::sleep_for(1ms);
    }
    EXPECT_EQ(copiesStarted(), started);
    EXPECT_LT(started, tree.files.size());
    EXPECT_EQ(mRecorder.count(FileCopyStateFinish), 0);
    s->resumeCopyService();
    ASSERT_TRUE(mRecorder.waitFor(FileCopyStateFinish));
    expectOnDrive(tree);
}

TEST_F(CopyLoop, PauseInTheMiddleOfAFileStopsItsBytesAndContinueFinishesItWhole)
{
    const Tree tree = makeTree(3, 4 << 20);
    auto s = service();
    ASSERT_NO_FATAL_FAILURE(pauseInTheMiddle(*s, tree));
    const std::int64_t counted = s->copyedBytes();
    const std::int64_t written = bytesOnDrive(tree);
    EXPECT_GE(written, 1 << 20);
    EXPECT_LT(written, tree.total);
    // Nothing more is written when the threads have looked again at what
    // they wait for.
    const std::uint64_t rounds = s->restRounds();
    for (const auto deadline = std::chrono::steady_clock::now() + 60s; s->restRounds() < rounds + 4;) {
        ASSERT_LT(std::chrono::steady_clock::now(), deadline);
        std::this_thread::sleep_for(1ms);
    }
    EXPECT_EQ(bytesOnDrive(tree), written);
    EXPECT_EQ(s->copyedBytes(), counted);
    EXPECT_EQ(mRecorder.count(FileCopyStateFinish), 0);
    EXPECT_TRUE(s->isPaused());

    s->resumeCopyService();
    ASSERT_TRUE(mRecorder.waitFor(FileCopyStateFinish));
    expectOnDrive(tree);
    EXPECT_EQ(bytesOnDrive(tree), tree.total);
}

// Continue resumes the copy and the program begins it again, queueing every
// file once more: the copy goes on, the file held in the middle is finished
// by its worker and no file is written twice.
TEST_F(CopyLoop, TheSameCopyBegunAgainAfterTheResumeGoesOn)
{
    const Tree tree = makeTree(3, 4 << 20);
    auto s = service();
    ASSERT_NO_FATAL_FAILURE(pauseInTheMiddle(*s, tree));
    ASSERT_LT(bytesOnDrive(tree), tree.total);

    s->resumeCopyService();
    queue(*s, tree);
    ASSERT_TRUE(mRecorder.waitFor(FileCopyStateFinish));
    expectOnDrive(tree);
    std::lock_guard<std::mutex> lock(mMutex);
    for (const auto& f : tree.files)
        EXPECT_EQ(std::count(mCopied.begin(), mCopied.end(), mDrive->mountPoint() + "/" + f.first), 1) << f.first;
    const auto events = mRecorder.events();
    ASSERT_GE(events.size(), 2u);
    EXPECT_EQ(events[events.size() - 2].copied, events[events.size() - 2].total);
}

TEST_F(CopyLoop, StopThenANewCopyCopiesEverything)
{
    const Tree tree = makeTree(10, 100 * 1024);
    auto s = service();
    // The copies after the first wait until the stop has given the run up.
    HeldCopies held;
    beforeCopy = held.hook();
    queue(*s, tree);
    ASSERT_TRUE(held.waitForOne());
    // The stop waits for the workers: they go once it has begun.
    auto stopping = std::async(std::launch::async, [&s] { s->stopCopyService(); });
    bool givenUp = false;
    for (const auto deadline = std::chrono::steady_clock::now() + 60s;
         !(givenUp = s->copyTotalBytes() == 0) && std::chrono::steady_clock::now() < deadline;)
        std::this_thread::sleep_for(1ms);
    held.release();
    stopping.get();
    ASSERT_TRUE(givenUp);
    EXPECT_LT(copiesStarted(), tree.files.size()) << "stopped in the middle";
    EXPECT_EQ(s->copyTotalBytes(), 0);
    EXPECT_EQ(mRecorder.count(FileCopyStateFinish), 0);

    beforeCopy = nullptr;
    mRecorder.clear();
    queue(*s, tree);
    ASSERT_TRUE(mRecorder.waitFor(FileCopyStateFinish));
    expectOnDrive(tree);
    EXPECT_EQ(mRecorder.count(FileCopyStateFinish), 1);
}

TEST_F(CopyLoop, ADetachedDriveGivesTheRemovedEventAndNothingLandsOnTheSystemDisk)
{
    const Tree tree = makeTree(10, 100 * 1024);
    const std::string mountPoint = mDrive->mountPoint();
    std::once_flag detached;
    beforeCopy = [&](std::size_t n) {
        if (n == 3)
            std::call_once(detached, [&] {
                const auto r = os::drives::runProgram("/usr/bin/umount", {"-l", mountPoint}, 30000);
                EXPECT_TRUE(r.exited && r.exitStatus == 0) << r.output;
            });
    };
    auto s = service();
    queue(*s, tree);
    ASSERT_TRUE(mRecorder.waitFor(FileCopyStateDriveRemoved));
    ASSERT_TRUE(s->waitUntilIdle(60s));
    EXPECT_TRUE(s->isPaused());
    EXPECT_EQ(mRecorder.count(FileCopyStateFinish), 0);
    // The mount point is a plain folder of the system disk again: empty.
    std::vector<std::string> left;
    for (const auto& entry : fs::recursive_directory_iterator(mountPoint))
        left.push_back(entry.path().string());
    EXPECT_TRUE(left.empty()) << left.front();
    s->stopCopyService();
    s->endCopyService();
}

// All files are written before the one read-back pass reads them: while it
// reads, the copy page still moves, with the files left to read, the speed
// of the reads and the time left.
TEST_F(CopyLoop, TheReadBackPassReportsTheFilesLeftAndItsSpeedWhileItReads)
{
    const Tree tree = makeTree(3, 512 * 1024);
    mTimings.workers = 1; // one reader: the files are read one after the other
    std::mutex mutex;
    int reads = 0;
    int progressAtHold = -1;
    bool reportedWhileReading = false;
    mOps.deviceCrcAfterDrop = [&, read = mOps.deviceCrcAfterDrop](const std::string& path, std::uint32_t& crc,
                                                                  const CopyFileOps::Progress& progress) {
        int n = 0;
        {
            std::lock_guard<std::mutex> lock(mutex);
            n = ++reads;
            if (n == static_cast<int>(tree.files.size()))
                progressAtHold = mRecorder.count(FileCopyStateCopying);
        }
        // The last file waits for a report of the pass.
        if (n == static_cast<int>(tree.files.size())) {
            const bool reported = mRecorder.waitFor(FileCopyStateCopying, progressAtHold + 1, 60s);
            std::lock_guard<std::mutex> lock(mutex);
            reportedWhileReading = reported;
        }
        return read(path, crc, progress);
    };
    auto s = service();
    queue(*s, tree);
    ASSERT_TRUE(mRecorder.waitFor(FileCopyStateFinish, 1, 60s));
    expectOnDrive(tree);

    std::lock_guard<std::mutex> lock(mutex);
    ASSERT_TRUE(reportedWhileReading) << "no progress while the pass read";
    std::vector<CopyEvent> progress;
    for (const auto& e : mRecorder.events())
        if (e.state == FileCopyStateCopying)
            progress.push_back(e);
    ASSERT_GT(progress.size(), static_cast<std::size_t>(progressAtHold));
    const CopyEvent& during = progress[static_cast<std::size_t>(progressAtHold)];
    EXPECT_EQ(during.index, 1) << "the last file is still to be read";
    EXPECT_GT(during.speed, 0u) << "the files read so far give the speed";
    EXPECT_LE(during.copied, during.total);
    EXPECT_LT(during.progress, 100);
}

// A flush that lasts counts as progressing while the device writes: what
// the device has written is read from the system's own statistics of it.
TEST_F(CopyLoop, TheDeviceCountsTheBytesAFlushWritesToIt)
{
    CopyDriveId drive;
    ASSERT_TRUE(mOps.identifyDrive(mDrive->mountPoint(), drive));
    EXPECT_EQ(drive.deviceNumber, mDrive->deviceNumber());
    const std::int64_t before = mOps.deviceWritten(drive);
    ASSERT_GE(before, 0);
    testsupport::writeFile(mDrive->mountPoint() + "/roads.dat", std::string(4 << 20, 'r'));
    ASSERT_TRUE(mOps.syncDrive(mDrive->mountPoint()));
    EXPECT_GE(mOps.deviceWritten(drive) - before, std::int64_t(4) << 20);
    EXPECT_EQ(mOps.deviceWritten(CopyDriveId()), -1);
}
