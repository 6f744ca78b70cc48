// The progress and verification thread of the copy service: progress,
// speed and remaining time, the journal check with its re-copies, the
// version file as the very last file, the flush of the drive and the final
// events.
#include <algorithm>
#include <chrono>
#include <memory>
#include <mutex>
#include <vector>

#include "foundation/Log.h"
#include "foundation/fileutils/FileUtils.h"
#include "events/HDownloadState.h"
#include "platform/copy/CopyFileService.h"
#include "platform/copy/CopyService.h"
#include "server/inf/PackagePath.h"

namespace {

using SteadyClock = CopyTimings::Clock;

long long ll(std::int64_t v) { return static_cast<long long>(v); }

// A total of zero or less gives 0.0 instead of a division by zero; 50 of 200 bytes give 25.0. The
// result is not capped at 100.
double percentOf(std::int64_t copied, std::int64_t total)
{
    return total > 0 ? static_cast<double>(copied) * 100.0 / static_cast<double>(total) : 0.0;
}

} // namespace

// Where the check thread stands in the copy it follows.
struct CopyService::CheckCursor {
    // Progress bookkeeping of one copy.
    struct Progress {
        SteadyClock::time_point mNextProgressTime{};
        // The clock's epoch, so the first report of a copy also writes a log line. followCopy puts
        // it back to this during a pause, which makes the first report after a resume log as well.
        SteadyClock::time_point mNextCopyLogTime{};
        SteadyClock::time_point mNextSpeedSampleTime{};
        SteadyClock::time_point mSampleTime{};
        // False until a first measure is stored. A speed needs two measures, so the first one only
        // sets the starting point.
        bool haveSample = false;
        std::int64_t mSampleCopyedBytes = 0;
        // Bytes per second over the last sample interval, kept unchanged until the next sample.
        double mCopySpeed = 0.0;
        std::int64_t mCopyRemainTime = 0;
    };

    // Shared, so the run this thread works on stays alive even after the service has moved on to
    // another one.
    std::shared_ptr<CopyRun> run;
    CheckState state = CheckState::WaitingForCopy;
    int attempts = 1;     // of the journal check
    int silentRounds = 0; // quiet re-copies of this copy
    Progress p;
    std::string versionDest;
};

// Each round takes at most one step of the state machine. The current run, a stop and a refusal
// are looked at first, so a stopped or refused copy does not go on to a check, a flush or a finish
// event.
void CopyService::checkCopyProcess()
{
    CheckCursor c;
    c.run = currentRun();
    LOG_PRINT(LOG_INFO, "mEndCopyService: %d, mStopCopyService: %d, mCopyTotalBytes: %lld",
             mEndCopyService.load() ? 1 : 0, c.run->mStopCopyService.load() ? 1 : 0,
             ll(c.run->mCopyTotalBytes.load()));
    while (!mEndCopyService.load()) {
        // Before the workers are looked at: a worker done after this wakes
        // the waits for them below.
        const std::uint64_t freedBefore = freedCount();
        const auto now = mTimings.now();
        followCurrentRun(c);
        if (c.run->mStopCopyService.load()) {
            resetRun(c.run);
            setCheckState(c, CheckState::WaitingForCopy);
            continue;
        }
        if (c.run->refused()) {
            holdRefusedCopy(*c.run);
            continue;
        }
        checkStep(c, now, freedBefore);
    }
}

// Runs are told apart by pointer. A new one clears everything remembered of the previous copy, so
// that its retry counts, speed sample and version file path cannot leak into this one.
void CopyService::followCurrentRun(CheckCursor& c)
{
    const auto current = currentRun();
    if (current == c.run)
        return;
    c.run = current;
    c.p = CheckCursor::Progress();
    c.attempts = 1;
    c.silentRounds = 0;
    c.versionDest.clear();
    setCheckState(c, CheckState::WaitingForCopy);
}

// The one place that changes the state after the start: c.state steers this thread and mCheckState
// publishes the same value outside the cursor, so writing either directly would let them differ.
void CopyService::setCheckState(CheckCursor& c, CheckState next)
{
    if (next == c.state)
        return;
    c.state = next;
    mCheckState.store(next);
    LOG_PRINT(LOG_INFO, "checkCopyProcess state: %d", static_cast<int>(next));
}

// Blocks this thread until holdWhilePaused returns, and passes its answer on. Callers take true as
// leave to try again; on false they leave their state as it is and let the main loop decide.
bool CopyService::failAndHold(const CopyRun& run, int event)
{
    // The pause comes before the event, so that a resume given in answer to the event is not
    // undone by a pause set after it.
    pauseCopyService();
    notifyCopyState(event, 0, 0, 0, 0, 0, 0, "");
    LOG_PRINT(LOG_INFO, "wait for ui event of pause / stop for verify error");
    return holdWhilePaused(run);
}

// Both halves are needed: the counters show that every requested file was handled, the idle
// workers that none is still busy. With nothing requested it is also true, so a caller that needs
// files must test for them itself.
bool CopyService::finishedAndIdle(const CopyRun& run) const
{
    return run.numCopiedFiles.load() >= run.numRequestCopy.load() && allWorkersIdle();
}

void CopyService::holdRefusedCopy(CopyRun& run)
{
    // Told at once, and again when the user resumes: the copy can only be
    // stopped.
    if (!mPauseCopyService.load()) {
        std::string name;
        int index = -1;
        run.refusal(name, index);
        pauseCopyService();
        reportFailure(run, FileCopyStateCopyError, index, name);
    }
    restFor(run, mTimings.poll);
}

// The byte counters are read once here, before the state is handled, so a step sees a snapshot
// that workers may already have passed.
void CopyService::checkStep(CheckCursor& c, SteadyClock::time_point now, std::uint64_t freedBefore)
{
    CopyRun& run = *c.run;
    const std::int64_t total = run.mCopyTotalBytes.load();
    const std::int64_t copyed = run.mCopyedBytes.load();
    switch (c.state) {
    case CheckState::WaitingForCopy:
        // A run without a generation or without bytes to copy is no copy yet. The progress time is
        // set to now, so the first round of Copying reports at once.
        if (run.generation != 0 && total > 0) {
            c.p.mNextProgressTime = now;
            setCheckState(c, CheckState::Copying);
        } else {
            restFor(run, mTimings.poll);
        }
        break;
    case CheckState::Copying:
        followCopy(c, now, freedBefore, copyed, total);
        break;
    case CheckState::CheckAndTell:
    case CheckState::CheckQuietly:
        checkAgainstJournal(c);
        break;
    case CheckState::QueueVersionFile:
        queueVersionFile(c);
        break;
    // A flush that failed is tried again once the user resumes.
    case CheckState::AwaitVersionFile:
    case CheckState::FlushDrive:
        flushOnceVersionFileIsThere(c, freedBefore);
        break;
    case CheckState::ReportFinish:
        reportFinish(c, copyed, total);
        break;
    case CheckState::Reset:
        LOG_PRINT(LOG_INFO, "copy is completed");
        resetRun(c.run);
        setCheckState(c, CheckState::WaitingForCopy);
        break;
    }
}

// The end of the copy is tested on every round, while the drive check and the progress event wait
// for their tick.
void CopyService::followCopy(CheckCursor& c, SteadyClock::time_point now, std::uint64_t freedBefore,
                             std::int64_t copyed, std::int64_t total)
{
    CopyRun& run = *c.run;
    const std::int64_t copiedFiles = run.numCopiedFiles.load();
    const std::int64_t requested = run.numRequestCopy.load();
    const bool settled = finishedAndIdle(run);
    if (settled)
        copyed = run.mCopyedBytes.load(); // the last file's bytes, added before it went idle
    const double percent = percentOf(copyed, total);
    // Every byte copied, or the files done short of the total.
    const bool allBytes = settled && copyed + 10 >= total;
    // With a total of 1010, 1000 copied bytes satisfy allBytes, as the last 10 are credited only
    // after the flush. With 960 bytes (95.05 %) and all files done it is filesDone; with 950
    // (94.06 %) neither holds and the state stays Copying.
    const bool filesDone = settled && requested > 0 && percent >= 95.0;
    // The read-back comes before the journal check. The state is left at Copying, so the next
    // rounds judge the end anew, with any bad file copied again.
    if ((allBytes || filesDone) && run.readBackPending()) {
        readBackOnDevice(run);
        return; // its re-copies, if any, are waited for as the others
    }
    if (allBytes || filesDone) {
        LOG_PRINT(LOG_INFO,
                 "%snumCopiedFiles: %d, numRequestCopy: %d, copyedBytes: %lld, mSizeRequestCopy: %lld, "
                 "mCopyTotalBytes: %lld",
                 allBytes ? "N, " : "E, ", static_cast<int>(copiedFiles), static_cast<int>(requested),
                 ll(copyed + 10), ll(run.mSizeRequestCopy.load()), ll(total));
        // Each entry into the check gets its full number of attempts. silentRounds is left alone,
        // since it counts over the whole copy.
        c.attempts = 1;
        setCheckState(c, allBytes ? CheckState::CheckAndTell : CheckState::CheckQuietly);
        return;
    }
    if (now < c.p.mNextProgressTime) {
        restUntilFreed(run, freedBefore); // at rest only when the copy is paused
        return;
    }
    // Counted from now and not from the missed deadline, so a late round is not followed by a
    // burst of events.
    c.p.mNextProgressTime = now + mTimings.progressTick;
    if (driveStopsAnswering(run)) {
        pauseCopyService();
        reportFailure(run, FileCopyStateDriveRemoved, 0, "");
        return;
    }
    // While paused, the old sample is dropped so that idle time does not count as slow copying.
    // The next sample is pushed back on each tick, and so is taken no sooner than speedAfterPause
    // after the last paused tick.
    if (mPauseCopyService.load()) {
        c.p.haveSample = false;
        c.p.mNextCopyLogTime = {};
        c.p.mNextSpeedSampleTime = now + mTimings.speedAfterPause;
        return;
    }
    reportProgress(c, now, copyed, total, requested, copiedFiles);
}

// One worker held past the limit is enough. A paused copy, or one whose error was already
// reported, is not judged. This only answers the question; followCopy does the pausing and
// reporting.
bool CopyService::driveStopsAnswering(const CopyRun& run) const
{
    // A drive that stops answering holds a worker in its call without an
    // error: after a while without progress that is a drive error, and the
    // copy waits for the user.
    if (mPauseCopyService.load() || run.mCopyErrorReported.load()
        || std::none_of(mCopyFileServiceVector.begin(), mCopyFileServiceVector.end(),
                        [this](const auto& w) { return w->heldFor(mTimings.stallLimit); }))
        return false;
    LOG_PRINT(LOG_ERROR, "no progress on %s for %lld s: the drive does not answer", run.mDestDirPath.c_str(),
             ll(mTimings.stallLimit.count() / 1000));
    return true;
}

void CopyService::reportProgress(CheckCursor& c, SteadyClock::time_point now, std::int64_t copyed,
                                 std::int64_t total, std::int64_t requested, std::int64_t copiedFiles)
{
    CheckCursor::Progress& p = c.p;
    const double percent = percentOf(copyed, total);
    const std::int64_t pending = requested - copiedFiles;
    if (now >= p.mNextSpeedSampleTime) {
        p.mNextSpeedSampleTime = now + mTimings.speedSample;
        if (p.haveSample) {
            // 300,000,000 bytes more in 30,000 ms give 10,000,000 bytes per second. An interval of
            // zero keeps the former speed instead of dividing by it.
            const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now - p.mSampleTime).count();
            if (ms > 0)
                p.mCopySpeed = static_cast<double>(copyed - p.mSampleCopyedBytes) / (ms / 1000.0);
        }
        p.mSampleCopyedBytes = copyed;
        p.mSampleTime = now;
        p.haveSample = true;
    }
    // Bytes left over speed, plus a tenth of a second for each pending file, rounded: 500,000,000
    // bytes at 10,000,000 per second with 20 files pending give 50 + 2 = 52 seconds. Without a
    // speed yet the former value stays, 0 at first.
    if (p.mCopySpeed > 0)
        p.mCopyRemainTime = static_cast<std::int64_t>(static_cast<double>(total - copyed) / p.mCopySpeed
                                                      + static_cast<double>(pending) * 0.1 + 0.5);
    notifyCopyState(FileCopyStateCopying, static_cast<int>(pending), copyed, total,
                    static_cast<std::int64_t>(p.mCopySpeed), static_cast<int>(percent),
                    static_cast<int>(p.mCopyRemainTime), "");
    if (now >= p.mNextCopyLogTime) {
        p.mNextCopyLogTime = now + mTimings.logTick;
        LOG_PRINT(LOG_INFO, "mCopyedBytes: %lld / mCopyTotalBytes: %lld (%.1f %%), %lld / %lld, %1.f, %d", ll(copyed),
                 ll(total), percent, ll(requested), ll(copiedFiles), p.mCopySpeed,
                 static_cast<int>(p.mCopyRemainTime));
    }
}

// The host's check pushes each file to be copied again into a local block. Nothing reaches the
// workers until copyAgain, so an early return simply drops the block and its records.
void CopyService::checkAgainstJournal(CheckCursor& c)
{
    CopyRun& run = *c.run;
    const bool report = c.state == CheckState::CheckAndTell;
    CopyBlockInfo block;
    journalchecks::CopyRequeue requeue;
    requeue.clear = [&block] { block.clearCopyBlockInfo(); };
    requeue.push = [&](const std::string& source, const std::string& dest, std::int64_t size, std::int64_t crc) {
        return pushCopyFileInfo(&block, source, dest, size, crc, 0);
    };
    requeue.isDblDecomFile = mHost.isDblDecomFile;
    // Starts as a failed check, so a host without a verify function can never pass a copy.
    Host::Verify result = Host::Verify::CheckFailed;
    if (mHost.verifyCopiedFiles)
        result = mHost.verifyCopiedFiles(run.mSourceDirPath, run.mDestDirPath, requeue, run.mOneBinary);
    else
        LOG_PRINT(LOG_ERROR, "infFileDataList size is zero(%s -> %d)", run.mDestDirPath.c_str(),
                 static_cast<int>(c.state));
    // The state is kept, so the check runs again on the next round. With five attempts allowed,
    // the fifth failure raises the count from 1 to 6 and holds the copy; a resume starts again at
    // 1.
    if (result == Host::Verify::CheckFailed) {
        LOG_PRINT(LOG_ERROR, report ? "VerifyCopiedFlesReport %d fail" : "VerifyCopiedFlesNoReport %d fail",
                 c.attempts);
        // A copy that could not be checked is not finished: the user is
        // told and may try again or stop.
        if (++c.attempts > mTimings.verifyAttempts && failAndHold(run, FileCopyStateVerifyError))
            c.attempts = 1;
        return;
    }
    if (block.empty()) {
        setCheckState(c, CheckState::QueueVersionFile);
        return;
    }
    LOG_PRINT(LOG_ERROR, "copy verify error: %d", static_cast<int>(block.size()));
    if (cancelled(run))
        return;
    // Bad files found when every byte was copied are told; found short of
    // the total they are copied again quietly, up to a limit.
    const bool tell = report || ++c.silentRounds > mTimings.silentRequeueRounds;
    // With a limit of five, rounds one to five are copied again quietly and the sixth is told
    // first. When the hold ends without a resume, nothing is queued.
    if (tell && !failAndHold(run, FileCopyStateVerifyError))
        return;
    copyAgain(run, block);
    setCheckState(c, CheckState::Copying);
}

void CopyService::copyAgain(CopyRun& run, CopyBlockInfo& block)
{
    // The bytes of the bad files are taken back before they are queued: 1000 copied with 200 to
    // redo becomes 800. Otherwise the progress would count them twice.
    run.mCopyedBytes.fetch_add(-block.blockTotalBytes);
    // The service frees the blocks handed to it, so the files move from the caller's local block
    // into one made by newCopyBlockInfo.
    auto* again = newCopyBlockInfo();
    while (auto file = block.pop())
        again->push(std::move(file));
    requestCopyFiles(again, true);
}

void CopyService::queueVersionFile(CheckCursor& c)
{
    CopyRun& run = *c.run;
    const std::string source = mHost.versionFilePath ? mHost.versionFilePath(run.mSourceDirPath) : "";
    const std::int64_t size = source.empty() ? -1 : mOps.fileSize(source);
    const auto dest = source.empty()
                          ? std::nullopt
                          : packagepath::joinInside(run.mDestDirPath, FileUtils::getFileName(source.c_str()));
    auto* block = newCopyBlockInfo();
    // The tests run in this order so that dest is read only when it holds a path. A block that was
    // not handed over still belongs to this method, which must delete it. The state stays, so a
    // resume tries again.
    if (size < 0 || !dest || !pushCopyFileInfo(block, source, *dest, size, 0, -1)) {
        delete block;
        // Without its version file the update is not complete.
        LOG_PRINT(LOG_ERROR, "sourceVersionFilePath is empty: %s", source.c_str());
        failAndHold(run, FileCopyStateSourceMissing);
        return;
    }
    // The total grows by the version file before its copy is requested, so that its bytes are
    // expected when a worker adds them.
    run.mCopyTotalBytes.fetch_add(size);
    c.versionDest = *dest;
    requestCopyFiles(block, true);
    setCheckState(c, CheckState::AwaitVersionFile);
}

void CopyService::flushOnceVersionFileIsThere(CheckCursor& c, std::uint64_t freedBefore)
{
    CopyRun& run = *c.run;
    if (!finishedAndIdle(run) || !mOps.exists(c.versionDest)) {
        restUntilFreed(run, freedBefore); // at rest only when the copy is paused
        return;
    }
    // Set before the flush, which can last. If the flush fails the state remains, and the next
    // round repeats the tests above and the flush.
    setCheckState(c, CheckState::FlushDrive);
    if (!everythingReachedTheDevice(run))
        return;
    // The 10 bytes that followCopy allowed for are credited once, as the state then moves on. A
    // total of 1010 plus a version file of 40 is 1050, and 1000 + 40 + 10 reaches it exactly.
    run.mCopyedBytes.fetch_add(10);
    setCheckState(c, CheckState::ReportFinish);
}

bool CopyService::everythingReachedTheDevice(CopyRun& run)
{
    // Everything reaches the device before the copy is called done.
    if (!mOps.driveMounted(run.drive)) {
        LOG_PRINT(LOG_ERROR, "removable drive %s is removed", run.drive.mountPoint.c_str());
        failAndHold(run, FileCopyStateDriveRemoved);
        return false;
    }
    const Flush flushed = flushDrive(run);
    if (flushed == Flush::Cancelled)
        return false; // the stop or end is taken at the top
    if (flushed == Flush::Held) {
        LOG_PRINT(LOG_ERROR, "sync of %s does not end: the drive does not answer", run.mDestDirPath.c_str());
        failAndHold(run, FileCopyStateDriveRemoved);
        return false;
    }
    // The mount is asked for again after the flush: a drive that went away meanwhile must not
    // count as flushed, even if the flush reported no failure.
    if (flushed == Flush::Failed || !mOps.driveMounted(run.drive)) {
        LOG_PRINT(LOG_ERROR, "sync of %s failed", run.mDestDirPath.c_str());
        failAndHold(run, FileCopyStateCopyError);
        return false;
    }
    return true;
}

void CopyService::reportFinish(CheckCursor& c, std::int64_t copyed, std::int64_t total)
{
    const CopyRun& run = *c.run;
    const double percent = percentOf(copyed, total);
    // A last progress event with nothing pending goes out before the finish event, so the closing
    // byte counts, the credited 10 included, are seen.
    notifyCopyState(FileCopyStateCopying, 0, copyed, total, 0, static_cast<int>(percent), 0, "");
    if (!run.deviceReads)
        LOG_PRINT(LOG_WARN, "copy finished, not verified on the device: %s", kNotVerifiedOnDevice);
    // The finish event carries a note when the run's reads did not come from the device itself, so
    // the receiver can tell such a copy from a verified one.
    notifyCopyState(FileCopyStateFinish, 0, 0, 0, 0, 0, 0, run.deviceReads ? "" : kNotVerifiedOnDevice);
    LOG_PRINT(LOG_INFO, "mCopyedBytes: %lld / mCopyTotalBytes: %lld (%.1f %%), %lld / %lld", ll(copyed), ll(total),
             percent, ll(run.numRequestCopy.load()), ll(run.numCopiedFiles.load()));
    setCheckState(c, CheckState::Reset);
}
