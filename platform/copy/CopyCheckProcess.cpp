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

// Progress bookkeeping of one copy.
struct Progress {
    // A default time point is the clock's epoch, so a step timed by it is due at the first look.
    SteadyClock::time_point mNextProgressTime{};
    SteadyClock::time_point mNextCopyLogTime{};
    SteadyClock::time_point mNextSpeedSampleTime{};
    SteadyClock::time_point mSampleTime{};
    // False until a first sample is taken, and again after a pause. A speed needs two samples, so
    // the first one only sets the base.
    bool haveSample = false;
    std::int64_t mSampleCopyedBytes = 0;
    double mCopySpeed = 0.0;
    // In seconds, as the speed it is worked out from is in bytes per second.
    std::int64_t mCopyRemainTime = 0;
};

// A total of 0 gives 0 percent instead of a division by zero; 950 of 1000 bytes give 95.0.
double percentOf(std::int64_t copied, std::int64_t total)
{
    return total > 0 ? static_cast<double>(copied) * 100.0 / static_cast<double>(total) : 0.0;
}

} // namespace

// Runs one step of a state machine per pass until mEndCopyService is set. Each pass first takes up
// a new run, a stop and a refusal, in that order, so the states deal only with a live run. The
// usual path is WaitingForCopy, Copying, one of the two checks, QueueVersionFile,
// AwaitVersionFile, FlushDrive, ReportFinish, Reset and back to waiting; files that fail the check
// lead back to Copying. A `break` inside a state only ends the pass.
void CopyService::checkCopyProcess()
{
    // Shared ownership keeps this run alive for the pass that uses it, even when another has
    // become the current one.
    std::shared_ptr<CopyRun> run = currentRun();
    LOG_PRINT(LOG_INFO, "mEndCopyService: %d, mStopCopyService: %d, mCopyTotalBytes: %lld",
             mEndCopyService.load() ? 1 : 0, run->mStopCopyService.load() ? 1 : 0, ll(run->mCopyTotalBytes.load()));

    using State = CheckState;
    State state = State::WaitingForCopy;
    int attempts = 1;     // of the journal check
    int silentRounds = 0; // quiet re-copies of this copy
    Progress p;
    std::string versionDest;
    const auto setState = [&](State next) {
        if (next == state)
            return;
        state = next;
        mCheckState.store(next);
        LOG_PRINT(LOG_INFO, "checkCopyProcess state: %d", static_cast<int>(next));
    };
    // Pauses with an error event and waits for the user; false when the
    // copy was stopped (or replaced) meanwhile.
    const auto failAndHold = [&](int event) {
        // The pause comes before the event, so that a resume sent in answer to the event is not
        // undone by a late pause.
        pauseCopyService();
        notifyCopyState(event, 0, 0, 0, 0, 0, 0, "");
        LOG_PRINT(LOG_INFO, "wait for ui event of pause / stop for verify error");
        return holdWhilePaused(*run);
    };
    // The file count alone does not settle a copy: the workers must be idle too, since only then
    // are the last file's bytes sure to be in mCopyedBytes.
    const auto finishedAndIdle = [&] {
        return run->numCopiedFiles.load() >= run->numRequestCopy.load() && allWorkersIdle();
    };

    while (!mEndCopyService.load()) {
        // Before the workers are looked at: a worker done after this wakes
        // the waits for them below.
        const std::uint64_t freedBefore = freedCount();
        // One clock reading serves the whole pass, so its progress, speed and log times agree.
        const auto now = mTimings.now();
        if (const auto current = currentRun(); current != run) {
            // Nothing of the old copy may carry over: its speed samples, attempt counts and
            // version file path would be wrong for the new run.
            run = current;
            p = Progress();
            attempts = 1;
            silentRounds = 0;
            versionDest.clear();
            setState(State::WaitingForCopy);
        }
        if (run->mStopCopyService.load()) {
            resetRun(run);
            setState(State::WaitingForCopy);
            // Starts a fresh pass, so that the checks above look at the current run again before
            // any state acts on it.
            continue;
        }
        if (run->refused()) {
            // Told at once, and again when the user resumes: the copy can
            // only be stopped.
            if (!mPauseCopyService.load()) {
                std::string name;
                int index = -1;
                run->refusal(name, index);
                // The pause is also what keeps the following passes from telling the refusal
                // again.
                pauseCopyService();
                reportFailure(*run, FileCopyStateCopyError, index, name);
            }
            restFor(*run, mTimings.poll);
            continue;
        }
        const std::int64_t total = run->mCopyTotalBytes.load();
        // Read before the workers are asked whether they are idle, so it may lack the last file's
        // bytes; Copying reads it again once settled.
        std::int64_t copyed = run->mCopyedBytes.load();
        switch (state) {
        case State::WaitingForCopy:
            // A total of 0 must wait here: an idle run with 0 of 0 files would pass the finish
            // test in Copying at once, since 0 + 10 >= 0.
            if (run->generation != 0 && total > 0) {
                p.mNextProgressTime = now;
                setState(State::Copying);
            } else {
                restFor(*run, mTimings.poll);
            }
            break;

        case State::Copying: {
            const std::int64_t copiedFiles = run->numCopiedFiles.load();
            const std::int64_t requested = run->numRequestCopy.load();
            const bool settled = finishedAndIdle();
            if (settled)
                copyed = run->mCopyedBytes.load();  // the last file's bytes, added before it went idle
            const double percent = percentOf(copyed, total);
            // Joins the two finish tests below, so that a pending read back runs first whichever
            // of them would be met.
            if (settled && (copyed + 10 >= total || (requested > 0 && percent >= 95.0)) && run->readBackPending()) {
                readBackOnDevice(*run);
                break; // its re-copies, if any, are waited for as the others
            }
            const char* summary = "%snumCopiedFiles: %d, numRequestCopy: %d, copyedBytes: %lld, mSizeRequestCopy: "
                                  "%lld, mCopyTotalBytes: %lld";
            // The 10 bytes allowed for here are added to the count only after the flush. With a
            // total of 1000, a count of 990 passes.
            if (settled && copyed + 10 >= total) {
                LOG_PRINT(LOG_INFO, summary, "N, ", static_cast<int>(copiedFiles), static_cast<int>(requested),
                         ll(copyed + 10), ll(run->mSizeRequestCopy.load()), ll(total));
                attempts = 1;
                setState(State::CheckAndTell);
            } else if (settled && requested > 0 && percent >= 95.0) {
                // All requested files are done, yet more than 10 bytes are missing, as with 960 of
                // 1000. From 95 percent on the check runs quietly; below that the copy stays in
                // this state.
                LOG_PRINT(LOG_INFO, summary, "E, ", static_cast<int>(copiedFiles), static_cast<int>(requested),
                         ll(copyed + 10), ll(run->mSizeRequestCopy.load()), ll(total));
                attempts = 1;
                setState(State::CheckQuietly);
            } else if (now < p.mNextProgressTime) {
                restUntilFreed(*run, freedBefore); // at rest only when the copy is paused
            } else {
                // Moved on before the checks below, so that the stall test and the pause branch
                // also run once per tick, and a pass that leaves early rests the next time.
                p.mNextProgressTime = now + mTimings.progressTick;
                // A drive that stops answering holds a worker in its call
                // without an error: after a while without progress that is
                // a drive error, and the copy waits for the user.
                if (!mPauseCopyService.load() && !run->mCopyErrorReported.load()
                    && std::any_of(mCopyFileServiceVector.begin(), mCopyFileServiceVector.end(),
                                   [this](const auto& w) { return w->heldFor(mTimings.stallLimit); })) {
                    LOG_PRINT(LOG_ERROR, "no progress on %s for %lld s: the drive does not answer",
                             run->mDestDirPath.c_str(), ll(mTimings.stallLimit.count() / 1000));
                    // Keeps later ticks from reporting the same stall again, as the test above
                    // asks for a copy that is not paused.
                    pauseCopyService();
                    reportFailure(*run, FileCopyStateDriveRemoved, 0, "");
                    break;
                }
                if (mPauseCopyService.load()) {
                    // Paused time must not count as copy time. The first sample after the pause
                    // becomes a new base, and until a second one follows, the speed from before
                    // the pause is reported.
                    p.haveSample = false;
                    p.mNextCopyLogTime = {};
                    p.mNextSpeedSampleTime = now + mTimings.speedAfterPause;
                    break;
                }
                const std::int64_t pending = requested - copiedFiles;
                if (now >= p.mNextSpeedSampleTime) {
                    p.mNextSpeedSampleTime = now + mTimings.speedSample;
                    if (p.haveSample) {
                        // With 30,000,000 more bytes after 2000 ms the speed becomes 15,000,000
                        // bytes per second. Two samples within one millisecond keep the old speed,
                        // as the division would be by zero.
                        const auto ms =
                            std::chrono::duration_cast<std::chrono::milliseconds>(now - p.mSampleTime).count();
                        if (ms > 0)
                            p.mCopySpeed = static_cast<double>(copyed - p.mSampleCopyedBytes) / (ms / 1000.0);
                    }
                    p.mSampleCopyedBytes = copyed;
                    p.mSampleTime = now;
                    p.haveSample = true;
                }
                // Each pending file adds a tenth of a second, and 0.5 rounds the sum. 100,000,000
                // bytes left at 10,000,000 per second with 20 files pending give 10 + 2 + 0.5, cut
                // to 12 seconds. The speed can drop below zero when bytes are taken off for a
                // re-copy; the last estimate then stays.
                if (p.mCopySpeed > 0)
                    p.mCopyRemainTime = static_cast<std::int64_t>(static_cast<double>(total - copyed) / p.mCopySpeed
                                                                  + static_cast<double>(pending) * 0.1 + 0.5);
                notifyCopyState(FileCopyStateCopying, static_cast<int>(pending), copyed, total,
                                static_cast<std::int64_t>(p.mCopySpeed), static_cast<int>(percent),
                                static_cast<int>(p.mCopyRemainTime), "");
                if (now >= p.mNextCopyLogTime) {
                    p.mNextCopyLogTime = now + mTimings.logTick;
                    LOG_PRINT(LOG_INFO, "mCopyedBytes: %lld / mCopyTotalBytes: %lld (%.1f %%), %lld / %lld, %1.f, %d",
                             ll(copyed), ll(total), percent, ll(requested), ll(copiedFiles), p.mCopySpeed,
                             static_cast<int>(p.mCopyRemainTime));
                }
            }
            break;
        }

        case State::CheckAndTell:
        case State::CheckQuietly: {
            const bool report = state == State::CheckAndTell;
            // Collects the files to copy again. The checker reaches it only through the callbacks
            // below, which refer to this local block and so must not outlive the pass.
            CopyBlockInfo block;
            journalchecks::CopyRequeue requeue;
            requeue.clear = [&block] { block.clearCopyBlockInfo(); };
            requeue.push = [&](const std::string& source, const std::string& dest, std::int64_t size,
                               std::int64_t crc) { return pushCopyFileInfo(&block, source, dest, size, crc, 0); };
            requeue.isDblDecomFile = mHost.isDblDecomFile;
            // Stays CheckFailed when there is no verifier, so an unchecked copy is not taken for a
            // good one.
            Host::Verify result = Host::Verify::CheckFailed;
            if (mHost.verifyCopiedFiles)
                result = mHost.verifyCopiedFiles(run->mSourceDirPath, run->mDestDirPath, requeue, run->mOneBinary);
            else
                LOG_PRINT(LOG_ERROR, "infFileDataList size is zero(%s -> %d)", run->mDestDirPath.c_str(),
                         static_cast<int>(state));
            // A failure leaves the state as it is, so the next pass checks again. With
            // verifyAttempts at 3 the count goes from 1 to 2, 3 and 4, and the third failure holds
            // the copy.
            if (result == Host::Verify::CheckFailed) {
                LOG_PRINT(LOG_ERROR, report ? "VerifyCopiedFlesReport %d fail" : "VerifyCopiedFlesNoReport %d fail",
                         attempts);
                // A copy that could not be checked is not finished: the
                // user is told and may try again or stop.
                if (++attempts > mTimings.verifyAttempts) {
                    if (!failAndHold(FileCopyStateVerifyError))
                        break;
                    // A resume grants a full set of attempts again.
                    attempts = 1;
                }
                break;
            }
            if (block.empty()) {
                setState(State::QueueVersionFile);
                break;
            }
            LOG_PRINT(LOG_ERROR, "copy verify error: %d", static_cast<int>(block.size()));
            // A stop that came during the check is taken first, so the user is not told of errors
            // in a copy already ended.
            if (cancelled(*run))
                break;
            // CheckAndTell reports bad files at once. CheckQuietly counts its rounds first: with a
            // limit of 2, the first two re-copies go unreported and the third is told. A resume
            // goes on to the re-copy below.
            if (report || ++silentRounds > mTimings.silentRequeueRounds) {
                if (!failAndHold(FileCopyStateVerifyError))
                    break;
            }
            // Bytes to be copied a second time come off the count: 1000 with 300 to redo leaves
            // 700, so progress falls back instead of running past the total.
            run->mCopyedBytes.fetch_add(-block.blockTotalBytes);
            // The service takes ownership of a requested block, so the files move from the local
            // one into a block made for it.
            auto* again = newCopyBlockInfo();
            while (auto file = block.pop())
                again->push(std::move(file));
            requestCopyFiles(again, true);
            // The re-copies have to settle and pass a new check, so only a check that finds
            // nothing to redo leads on to the version file.
            setState(State::Copying);
            break;
        }

        case State::QueueVersionFile: {
            const std::string source = mHost.versionFilePath ? mHost.versionFilePath(run->mSourceDirPath) : "";
            // No path or an unreadable size gives -1 and fails below; a size of 0 is accepted.
            const std::int64_t size = source.empty() ? -1 : mOps.fileSize(source);
            const auto dest = source.empty()
                                  ? std::nullopt
                                  : packagepath::joinInside(run->mDestDirPath, FileUtils::getFileName(source.c_str()));
            auto* block = newCopyBlockInfo();
            if (size < 0 || !dest || !pushCopyFileInfo(block, source, *dest, size, 0, -1)) {
                // Only requestCopyFiles hands a block to the service, so this one is still owned
                // here.
                delete block;
                // Without its version file the update is not complete.
                LOG_PRINT(LOG_ERROR, "sourceVersionFilePath is empty: %s", source.c_str());
                // The state stays, so a resume looks for the file again, while a stop is taken at
                // the top of the loop.
                failAndHold(FileCopyStateSourceMissing);
                break;
            }
            // The version file was not part of the total, which grows before the request so that
            // the file's bytes are measured against the right sum.
            run->mCopyTotalBytes.fetch_add(size);
            versionDest = *dest;
            requestCopyFiles(block, true);
            setState(State::AwaitVersionFile);
            break;
        }

        // A flush that failed is tried again once the user resumes.
        case State::AwaitVersionFile:
        case State::FlushDrive:
            // Asks for the file itself besides the counts, so a version file that did not arrive
            // keeps the copy from being called done.
            if (!finishedAndIdle() || !mOps.exists(versionDest)) {
                restUntilFreed(*run, freedBefore); // at rest only when the copy is paused
                break;
            }
            setState(State::FlushDrive);
            // Everything reaches the device before the copy is called done.
            if (!mOps.driveMounted(run->drive)) {
                LOG_PRINT(LOG_ERROR, "removable drive %s is removed", run->drive.mountPoint.c_str());
                failAndHold(FileCopyStateDriveRemoved);
                break;
            }
            {
                // A flush that does not end is told as a removed drive, a failed one as a copy
                // error. Both leave FlushDrive set, so a resume tries again.
                const Flush flushed = flushDrive(*run);
                if (flushed == Flush::Cancelled)
                    break; // the stop or end is taken at the top
                if (flushed == Flush::Held) {
                    LOG_PRINT(LOG_ERROR, "sync of %s does not end: the drive does not answer",
                             run->mDestDirPath.c_str());
                    failAndHold(FileCopyStateDriveRemoved);
                    break;
                }
                // The mount is looked up again, since a flush without an error does not prove that
                // the drive is still there.
                if (flushed == Flush::Failed || !mOps.driveMounted(run->drive)) {
                    LOG_PRINT(LOG_ERROR, "sync of %s failed", run->mDestDirPath.c_str());
                    failAndHold(FileCopyStateCopyError);
                    break;
                }
            }
            // These are the bytes the finish test left open. The next pass reads the count anew,
            // so the final report includes them.
            run->mCopyedBytes.fetch_add(10);
            setState(State::ReportFinish);
            break;

        case State::ReportFinish: {
            const double percent = percentOf(copyed, total);
            // Goes out before the finish event, so the display ends on the final count and not on
            // that of the last tick.
            notifyCopyState(FileCopyStateCopying, 0, copyed, total, 0, static_cast<int>(percent), 0, "");
            if (!run->deviceReads)
                LOG_PRINT(LOG_WARN, "copy finished, not verified on the device: %s", kNotVerifiedOnDevice);
            // Finish is told either way; without reads from the device its text carries the
            // notice.
            notifyCopyState(FileCopyStateFinish, 0, 0, 0, 0, 0, 0, run->deviceReads ? "" : kNotVerifiedOnDevice);
            LOG_PRINT(LOG_INFO, "mCopyedBytes: %lld / mCopyTotalBytes: %lld (%.1f %%), %lld / %lld", ll(copyed),
                     ll(total), percent, ll(run->numRequestCopy.load()), ll(run->numCopiedFiles.load()));
            // Resetting in a pass of its own lets a stop or a new run be taken up first.
            setState(State::Reset);
            break;
        }

        case State::Reset:
            LOG_PRINT(LOG_INFO, "copy is completed");
            resetRun(run);
            setState(State::WaitingForCopy);
            break;
        }
    }
}
