#pragma once
// Puts the unpacked update package onto the removable drive.
//
// Callers queue blocks of files (CopyBlockInfo); a dispatcher hands each
// file to one of the workers (CopyFileService), which check the source, make
// the folder, copy their files side by side, read each copy back from the
// device and retry a failing file; after its last attempt the
// whole copy pauses until the user resumes or stops it. The check thread
// (checkCopyProcess) reports progress, verifies the copy against the
// download journal, copies the software version file last, flushes the
// drive and sends the final events.
//
// Events reach the listener on the service's own threads. A listener may
// call every operation from inside an event: stopCopyService and
// endCopyService called on one of the service's threads only signal and
// never wait for (or join) the thread that is delivering the event.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "events/IHPlatformListener.h"
#include "platform/copy/CopyBlockInfo.h"
#include "platform/copy/CopyFileOps.h"
#include "platform/copy/CopyRun.h"
#include "server/inf/JournalChecks.h"

class CopyFileService;
class ErrorLogRecord;
class INFFileData;

class CopyService : public IHPlatformListener {
public:
    // What the service asks of the program around it. Empty functions make
    // the matching step fail safely (no journal: the check fails; no version
    // file: the copy cannot finish).
    struct Host {
        enum class Verify { Checked, CheckFailed };
        // Compares the drive with the download journal and fills `requeue`
        // with the files that must be copied again.
        std::function<Verify(const std::string& source, const std::string& dest, journalchecks::CopyRequeue& requeue,
                             bool oneBinary)>
            verifyCopiedFiles;
        // The software version file of the unpacked package ("" when none).
        std::function<std::string(const std::string& sourceDir)> versionFilePath;
        std::function<void(const ErrorLogRecord& record)> addErrorLog;
        std::function<bool(const std::string& fileName)> isDblDecomFile;
    };

    // The file name of the final event (FileCopyStateFinish) of a copy whose
    // read-backs could not reach the device: checked against cached data,
    // not verified.
    static constexpr const char* kNotVerifiedOnDevice = "NOT_VERIFIED_ON_DEVICE";

    explicit CopyService(IHPlatformListener* listener);
    CopyService(IHPlatformListener* listener, Host host, CopyFileOps ops = CopyFileOps::real(),
                CopyTimings timings = CopyTimings());
    ~CopyService();
    CopyService(const CopyService&) = delete;
    CopyService& operator=(const CopyService&) = delete;

    // Starts the threads on first use and begins a new copy: the queue is
    // emptied and the counters, the pause and the total start afresh. The
    // same copy (folder, drive and flag) begun again while it is under way
    // and not paused goes on instead: a file being written is not written
    // anew, and the files queued for it before are not queued again (the
    // program begins the copy again when the user continues a paused one).
    void initCopyService(const std::string& sourceDir, std::string destDir, std::int64_t totalBytes, bool oneBinary);

    CopyBlockInfo* newCopyBlockInfo();
    // Adds a file to the block; false for a null block, a negative size, or
    // a destination outside the drive folder of the current copy.
    bool pushCopyFileInfo(CopyBlockInfo* block, const std::string& source, const std::string& dest,
                          const INFFileData& inf, int index);
    bool pushCopyFileInfo(CopyBlockInfo* block, const std::string& source, const std::string& dest,
                          std::int64_t totalBytes, std::int64_t crc, int index);
    // Queues the block and takes it over (an empty one is freed at once).
    // False for a null block, and for a block refused with the copy: on a
    // drive that does not tell upper from lower case, a name of the block
    // that folds like another name of the copy refuses the whole copy before
    // the block is written; it then stays paused with FileCopyStateCopyError
    // (naming the file) until it is stopped.
    bool requestCopyFiles(CopyBlockInfo* block, bool notify);

    void pauseCopyService();
    void resumeCopyService();
    void stopCopyService();
    void endCopyService();
    void closeCopyService() { endCopyService(); }
    // True when the copy is neither paused nor resumed since a pause.
    bool statusCopyService() const;

    // Waits, for up to `timeout`, until the service is at rest: nothing
    // changes until it is told to. Either no copy is under way (the last one
    // finished or was stopped, and the check thread waits for the next), or
    // the copy is paused and the dispatcher, every worker and the check
    // thread hold for the resume. The threads send their events before they
    // rest, so every event of what came before has reached the listener.
    // False when the time ran out first. For tests, which then check what
    // was copied and reported without polling.
    bool waitUntilIdle(std::chrono::milliseconds timeout);
    // Counts every time a thread of the service comes to or leaves one of
    // its rest points; a thread that waits in a poll (the check thread and
    // the dispatcher while paused) moves it twice with every poll. A test
    // that checks that nothing happens at rest waits for it to move on:
    // the threads have then looked again at what they wait for.
    std::uint64_t restRounds() const { return mRestChanges.load(); }

    void addCopyTotalBytes(std::int64_t bytes);
    void addCopyedBytes(std::int64_t bytes);

    // Views of the current copy.
    std::int64_t copyedBytes() const;
    std::int64_t copyTotalBytes() const;
    std::int64_t requestedFiles() const;
    std::int64_t copiedFiles() const;
    // Where the check thread is in a copy. The numbers are those its log
    // lines show ("checkCopyProcess state: %d").
    enum class CheckState : int {
        WaitingForCopy = 1,   // no copy under way
        Copying = 2,          // progress reports until every queued file is done
        CheckAndTell = 3,     // every byte copied: check the drive, a bad file pauses the copy
        CheckQuietly = 4,     // the files done short of the total: check, copy bad files again quietly
        QueueVersionFile = 5, // the version file goes last
        AwaitVersionFile = 6, // until it is on the drive and the workers are idle
        FlushDrive = 7,       // everything reaches the device
        ReportFinish = 8,     // the final progress and the finish event
        Reset = 9,            // back to idle for the next copy
    };
    CheckState checkState() const { return mCheckState.load(); }
    bool isPaused() const { return mPauseCopyService.load(); }

private:
    friend class CopyFileService;

    struct QueuedBlock {
        std::unique_ptr<CopyBlockInfo> block;
        std::shared_ptr<CopyRun> run;
    };

    std::shared_ptr<CopyRun> currentRun() const;
    bool isCurrent(const CopyRun& run) const;
    // True once the file's work must stop: the service ends, the copy was
    // stopped, or another copy began.
    bool cancelled(const CopyRun& run) const;
    // Ends the copy `run` and returns the service to idle, unless another
    // copy has already begun.
    void resetRun(const std::shared_ptr<CopyRun>& run);
    bool isOwnThread() const;
    bool allWorkersIdle() const;
    // Every worker idle or held in a drive call that shows no progress.
    bool allWorkersIdleOrHeld() const;
    bool insideDrive(const CopyRun& run, const std::string& dest) const;
    // True when the copy under way is that one, onto the drive that held its
    // folder when it began, and not paused: it goes on (initCopyService).
    bool goOn(const std::string& sourceDir, const std::string& destDir, bool oneBinary);
    // Drops from the block the files the program queued before the copy went
    // on; the program's queued files are noted for the run.
    void dropQueuedBefore(CopyRun& run, CopyBlockInfo& block);
    // Claims the names of the block on a drive that folds case; refuses the
    // copy (false) when one of them collides with another of the copy.
    bool claimNames(CopyRun& run, const CopyBlockInfo& block);
    // Sends `state` once per start or resume (the caller has paused the
    // copy). False when the event was sent already.
    bool reportFailure(CopyRun& run, int state, int index, const std::string& fileName);
    // Waits while paused; false when the copy was cancelled meanwhile.
    bool holdWhilePaused(const CopyRun& run);
    void sleepFor(std::chrono::milliseconds delay) const;
    // The rest marks waitUntilIdle reads: each thread marks where it waits
    // for something outside it. Every mark set or cleared counts in
    // mRestChanges, after the mark, so that a reader sees whether anything
    // moved while it looked.
    void markRest(std::atomic<bool>& mark, bool resting);
    void restChanged() { mRestChanges.fetch_add(1); }
    // A worker is done with its file: wakes a dispatcher waiting for one,
    // and the check thread waiting for the workers.
    void workerFreed();
    // How often a worker was done with its file so far.
    std::uint64_t freedCount();
    // The check thread's wait of `delay` at a point where only a new copy,
    // a stop or the user moves it on.
    void restFor(const CopyRun& run, std::chrono::milliseconds delay);
    // The same wait for a poll at most, ended early once a worker is done
    // with its file after it was `freedBefore` (freedCount): the check
    // thread waiting for the workers goes on as soon as the last is done.
    void restUntilFreed(const CopyRun& run, std::uint64_t freedBefore);
    bool atRest() const;

    void createCopyFileServices();
    void runCopyService();
    void releaseCopyFileServices();
    void changeCopyConditionVar(CopyBlockInfo* block, bool notify);
    void dispatch();
    void serveBlock(QueuedBlock& queued);
    // The check thread: follows the current copy from its first report to
    // its finish event, one step of its state at a time.
    void checkCopyProcess();
    struct CheckCursor;
    // A new copy began since the last step: the check starts on it afresh.
    void followCurrentRun(CheckCursor& c);
    void setCheckState(CheckCursor& c, CheckState next);
    // Pauses with the error event `event` and waits for the user; false
    // when the copy was stopped (or replaced) meanwhile.
    bool failAndHold(const CopyRun& run, int event);
    // Every queued file is done and no worker is busy.
    bool finishedAndIdle(const CopyRun& run) const;
    // A copy refused with its names: told once per start or resume, then
    // held until it is stopped.
    void holdRefusedCopy(CopyRun& run);
    // Runs the step of the state the check is in.
    void checkStep(CheckCursor& c, CopyTimings::Clock::time_point now, std::uint64_t freedBefore);
    // While the files are copied: whether every file is done (then the
    // journal check, told or quiet by whether every byte arrived), else
    // the progress report of this tick.
    void followCopy(CheckCursor& c, CopyTimings::Clock::time_point now, std::uint64_t freedBefore,
                    std::int64_t copyed, std::int64_t total);
    // A worker held in a drive call for the stall limit, while the copy
    // runs and no error is told yet.
    bool driveStopsAnswering(const CopyRun& run) const;
    // The progress event: the speed over the last sample period and the
    // remaining time from it.
    void reportProgress(CheckCursor& c, CopyTimings::Clock::time_point now, std::int64_t copyed, std::int64_t total,
                        std::int64_t requested, std::int64_t copiedFiles);
    // The drive against the download journal: on to the version file when
    // every file is right, else the bad files copied again.
    void checkAgainstJournal(CheckCursor& c);
    // Queues the files of `block` again, their bytes no longer counted.
    void copyAgain(CopyRun& run, CopyBlockInfo& block);
    // The software version file goes last; without it the copy fails.
    void queueVersionFile(CheckCursor& c);
    // Once the version file is on the drive and the workers are idle, the
    // drive is flushed and the finish reported.
    void flushOnceVersionFileIsThere(CheckCursor& c, std::uint64_t freedBefore);
    // The drive is still there and its flush ended well; else the copy is
    // paused with the error that says why.
    bool everythingReachedTheDevice(CopyRun& run);
    // The last progress event and the finish event.
    void reportFinish(CheckCursor& c, std::int64_t copyed, std::int64_t total);
    enum class Flush { Done, Failed, Held, Cancelled };
    struct FlushCall;
    // Starts `flush` on the drive folder of `run`, on a thread of its own.
    std::shared_ptr<FlushCall> startFlush(const std::function<bool(const std::string&)>& flush, const CopyRun& run);
    // Waits for a flush started so, no longer than the stall limit.
    Flush awaitFlush(const CopyRun& run, FlushCall& call);
    // Flushes the drive of `run`, waiting no longer than the stall limit.
    Flush flushDrive(const CopyRun& run);
    // Reads back the files the workers left to the pass, behind one drop of
    // the device's cache, and queues again those that differ.
    void readBackOnDevice(CopyRun& run);

    void notifyCopyState(int state, int index, std::int64_t copied, std::int64_t total, std::int64_t speed,
                         int progress, int remainTime, const std::string& fileName);

    IHPlatformListener* mListener;
    Host mHost;
    CopyFileOps mOps;
    CopyTimings mTimings;

    mutable std::mutex mQueueMutex; // the queue, the current run, the generation
    std::condition_variable mCopyServiceCondVar;
    std::deque<QueuedBlock> mCopyBlockInfoQueue;
    std::shared_ptr<CopyRun> mRun;
    std::uint64_t mGeneration = 0;

    std::atomic<bool> mEndCopyService{false};
    std::atomic<bool> mPauseCopyService{false};
    std::atomic<bool> mResumeCopyService{false};
    std::atomic<CheckState> mCheckState{CheckState::WaitingForCopy};

    std::atomic<std::uint64_t> mRestChanges{0};
    std::atomic<const CopyRun*> mCheckRestingOn{nullptr}; // the run the check thread rests on
    std::atomic<bool> mDispatcherResting{false};
    std::mutex mFreedMutex; // with mWorkerFreed, the waits for a free worker
    std::condition_variable mWorkerFreed;
    std::uint64_t mFreedCount = 0; // under mFreedMutex

    std::mutex mLifecycleMutex; // thread creation and joining
    std::atomic<bool> mThreadsStarted{false};
    mutable std::mutex mThreadIdsMutex;
    std::vector<std::thread::id> mOwnThreadIds;
    std::vector<std::unique_ptr<CopyFileService>> mCopyFileServiceVector;
    std::thread mDispatcher;
    std::thread mCheckThread;
    int mCopyThreadId = 0;
};
