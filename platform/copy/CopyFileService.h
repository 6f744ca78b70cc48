#pragma once
// One copy worker of the CopyService: takes one file at a time from the
// dispatcher and runs the per-file steps (source, folder, copy, read-back,
// retry).
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/copy/CopyFileInfo.h"
#include "platform/copy/CopyFileOps.h"
#include "platform/copy/CopyRun.h"

class CopyService;

class CopyFileService {
public:
    explicit CopyFileService(CopyService* owner);
    ~CopyFileService();
    CopyFileService(const CopyFileService&) = delete;
    CopyFileService& operator=(const CopyFileService&) = delete;

    // Starts the worker thread.
    void runCopyFileService();
    std::thread::id threadId() const { return mThread.get_id(); }

    // Gives the idle worker a file of `run`; false when it is busy.
    bool changeCopyFileConditionVar(std::unique_ptr<CopyFileInfo>& file, const std::shared_ptr<CopyRun>& run);
    bool isIdle() const { return !mBusy.load(); }
    // Idle, or holding its file for the resume of a paused copy.
    bool atRest() const { return !mBusy.load() || mHolding.load(); }
    // Tells the worker to end (it drops its file) without waiting.
    void signalEnd();
    // Tells it to end and joins it; not from the worker's own thread.
    void endCopyFileService();
    // Tells it to end and joins it, unless it is held in a drive call that
    // shows no progress for `limit`: such a worker is left to end on its own
    // when the call returns (or with the process), touching nothing of the
    // service. False when it was left; the object must then live on.
    bool endOrLeave(std::chrono::milliseconds limit);
    // Busy inside a drive call that has shown no progress for `limit`.
    bool heldFor(std::chrono::milliseconds limit) const;

    // Progress of a large copy: counts the bytes, holds while paused; false
    // to cancel.
    bool copyFileExProgressCallback(std::int64_t transferred);

private:
    enum class Step { Source, Folder, Copy, Verify, Done, Retry, Finish };

    void loop();
    void initCopyFileService();
    // Runs a call that may reach the drive; see endOrLeave.
    template <class Call>
    auto onDrive(Call&& call) -> decltype(call());
    void touch();
    // The progress of a read-back of the drive: touches, and cancels once
    // the worker was left behind.
    CopyFileOps::Progress readProgress();
    bool holdWhilePaused(const CopyRun& run);
    void copyFile(CopyFileInfo& file, CopyRun& run);
    Step checkSource(CopyFileInfo& file, const CopyRun& run, int& attempt);
    Step makeFolder(CopyFileInfo& file, CopyRun& run, int& attempt);
    Step copyStep(CopyFileInfo& file, CopyRun& run, int& attempt, bool& wroteDest);
    Step verifyStep(CopyFileInfo& file, CopyRun& run, int attempt);
    void addErrorLogSize(const CopyFileInfo& file, std::int64_t size);
    // Takes back the bytes of a failed attempt and removes what it wrote.
    void undoAttempt(CopyFileInfo& file, CopyRun& run, bool wroteDest);

    CopyService* mOwner;
    // The worker's own copies, so that a worker left in a drive call never
    // reads them from a service that is gone.
    const CopyFileOps mOps;
    const CopyTimings mTimings;
    mutable std::mutex mCallMutex; // the way into and out of a drive call
    bool mInCall = false;
    std::atomic<bool> mLeft{false};
    std::atomic<std::int64_t> mLastActivity{0}; // steady clock, nanoseconds
    std::int64_t mCopiedBytes = 0; // bytes of the current file counted into the copy
    std::thread mThread;
    int mCopyFileThreadId = 0;
    std::mutex mMutex;
    std::condition_variable mCopyFileServiceCondVar;
    CopyTimings::Clock::time_point mSourceDeadline;
    std::unique_ptr<CopyFileInfo> mpCopyFileInfo;
    std::shared_ptr<CopyRun> mRun;
    bool mEndCopyFileService = false;
    std::atomic<bool> mBusy{false};
    std::atomic<bool> mHolding{false}; // in holdWhilePaused
    int mPendingEvent = 0; // failure event of the last attempt, sent when the copy pauses
    bool mCopyFlushed = false; // the last copy of the file was flushed before it was done
    CopyRun* mActiveRun = nullptr; // the run of the file being copied (worker thread only)
};
