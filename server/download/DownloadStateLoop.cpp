// The heartbeat of an update: once per tick it notes phase starts and ends,
// detects the end of the download and of the unzip phase, watches the
// network, and reports one overall progress, the speed and the remaining time.
#include "server/download/DownloadService.h"

#include <algorithm>

#include "events/ErrorDetail.h"
#include "foundation/Handler.h"
#include "foundation/Log.h"
#include "events/HDownloadState.h"
#include "server/inf/INFFileData.h"
#include "server/inf/JournalChecks.h"

namespace {

constexpr std::int64_t kMiB = 1048576;

// The sizes of the progress reports are in bytes: a package below one MiB
// still shows what it holds.
std::uint64_t bytesOf(std::int64_t bytes) { return bytes > 0 ? static_cast<std::uint64_t>(bytes) : 0; }

// The integer division drops everything below a millisecond first: 1234567890 ns become 1234 ms
// and then 1.234.
double seconds(std::int64_t ns) { return static_cast<double>(ns / 1000000) / 1000.0; }

} // namespace

void DownloadService::loopForCheckingState(bool tick)
{
    // A run that was stopped (by the user, an error or its own end) is over:
    // a tick or a set's end still queued steps none of its phases on. The
    // error's own check may have changed the journal, so a second look at
    // the same phase would find it complete.
    if (mStopRequested.load())
        return;
    const SteadyNs now = nowNs();
    // The start of each phase, at its first byte.
    if (mClock.downloadStart == 0 && mRun.receivedBytes.load() > 0) {
        mClock.downloadStart = now;
        LOG_PRINT(LOG_INFO, "download started");
    }
    if (mClock.archiveStart == 0 && mRun.ArchiveBytes.load() > 0) {
        mClock.archiveStart = now;
        LOG_PRINT(LOG_INFO, "archive started");
    }
    if (mClock.copyStart == 0 && copiedBytes.load() > 0) {
        mClock.copyStart = now;
        LOG_PRINT(LOG_INFO, "copy started");
    }
    if (!mbDownloadFinished && !checkDownloadPhase(now))
        return;
    if (!mbArchiveFinished && !checkArchivePhase(now))
        return;
    if (mbArchiveFinished && copyTotalBytes.load() > 0 && copiedBytes.load() >= copyTotalBytes.load()
        && mClock.copyEnd == 0) {
        mClock.copyEnd = now;
        LOG_PRINT(LOG_INFO, "copy ended");
        notifyDownloadState(FileCopyStateFinish, 0, 0, 0, 0, 0);
        stopDownloadThreadFunction();
        writeElapsedTimeReport(true);
    }
    if (!tick)
        return;
    if (!mbDownloadFinished && !checkReconnecting(now))
        return;
    reportProgress(now);
    scheduleNextTick();
}

// Lets the end of the download take effect without waiting for the next tick. It does nothing
// while jobs are queued or a worker is busy, so of several workers that run dry it is the last one
// that gets through.
void DownloadService::noticeDownloadEnd()
{
    if (mbDownloadFinished.load() || mbStopped.load())
        return;
    {
        // The lock is confined to this block because checkDownloadPhase takes mPoolMutex again; a
        // std::mutex locked twice by one thread would hang.
        std::lock_guard<std::mutex> lock(mPoolMutex);
        if (jobsPendingLocked() || anyWorkerBusyLocked())
            return;
    }
    // The phases step on at once; progress stays on the tick.
    loopForCheckingState(false);
}

// The download phase: the network while every worker is stalled, the end
// of the queue (a restart when bytes are missing), and the network again
// on every tick while the download runs. False when the loop ends here (a
// stop or restart was asked for).
bool DownloadService::checkDownloadPhase(SteadyNs now)
{
    {
        std::unique_lock<std::mutex> lock(mPoolMutex);
        bool allStalled = !mWorkerStates.empty();
        for (const auto& entry : mWorkerStates)
            allStalled = allStalled && entry.second.stalled;
        if (allStalled) {
            lock.unlock();
            const bool online = requestNetworkState();
            lock.lock();
            if (!online) {
                lock.unlock();
                failOnce(DownloadErrorInfo(UpdateStateNetworkError).setDetail(ErrorDetail::NetworkLost));
                return false;
            }
        }
        if (!jobsPendingLocked()) {
            LOG_PRINT(LOG_DEBUG, "DownloadJobs empty");
            mbCalculating = false;
            if (!anyWorkerBusyLocked()) {
                const auto received = static_cast<unsigned long long>(mRun.receivedBytes.load());
                const auto expected = static_cast<unsigned long long>(mRun.expectedBytes.load());
                LOG_PRINT(LOG_INFO, "Download done, receivedBytes: %llu, expectedBytes: %llu", received, expected);
                if (received != expected) {
                    LOG_PRINT(LOG_INFO, "There are missing files. Re-examine files to download");
                    lock.unlock();
                    {
                        std::lock_guard<std::mutex> innerLock(mInnerMutex);
                        if (InnerHandler)
                            InnerHandler->removeAll();
                    }
                    if (++mRestarts > mTimings.maxRestarts) {
                        LOG_PRINT(LOG_ERROR, "bytes still missing after %d restarts", mTimings.maxRestarts);
                        failOnce(DownloadErrorInfo(UpdateStateDownloadError).setDetail(ErrorDetail::Retry));
                    } else {
                        restartDownload();
                    }
                    return false;
                }
                if (mRun.mSetsToCheck.load() > 0) {
                    // Every byte is there; a split set is complete only once
                    // its check found it whole.
                    LOG_PRINT(LOG_DEBUG, "%d split sets still to be checked", mRun.mSetsToCheck.load());
                    return true;
                }
                if (mClock.downloadEnd == 0) {
                    mClock.downloadEnd = now;
                    LOG_PRINT(LOG_INFO, "download ended");
                }
                notifyDownloadState(UpdateStateAllDownloadComplete, 0, 0, 0, 0, 0);
                mbDownloadFinished = true;
                mClock.nextEstimate = 0;
                mClock.lastSampleTime = 0;
            }
        }
    }
    if (mbDownloadFinished) {
        mClock.mNetworkFailures = 0;
        return true;
    }
    if (requestNetworkState()) {
        mClock.mNetworkFailures = 0;
        return true;
    }
    LOG_PRINT(LOG_INFO, "the network check failed (%d in a row)", mClock.mNetworkFailures);
    if (mClock.mNetworkFailures++ >= 2) {
        failOnce(DownloadErrorInfo(UpdateStateNetworkError).setDetail(ErrorDetail::NetworkLost));
        mClock.mNetworkFailures = 0;
        return false;
    }
    return true;
}

// Returns true as long as the loop may go on, including while the host is being retried. Only a
// silence as long as reconnectLimitMs ends the run.
bool DownloadService::checkReconnecting(SteadyNs now)
{
    // The count covers the time since the last report, because reportProgress sets it back to 0 at
    // its end.
    const bool bytesCame = mRun.mIntervalBytes.load() > 0;
    if (bytesCame)
        mClock.lastByteAt = now;
    bool retrying = false;
    {
        std::lock_guard<std::mutex> lock(mPoolMutex);
        if (jobsPendingLocked() || anyWorkerBusyLocked()) {
            // A transfer that moves, or a first attempt still under way,
            // is not waiting for the host to come back.
            const bool moving = std::any_of(mWorkerStates.begin(), mWorkerStates.end(), [](const auto& entry) {
                return entry.second.busy && !entry.second.stalled;
            });
            // One stalled worker is enough, provided no busy worker is free of a stall. With two
            // stalled and one busy and not stalled, this is false.
            retrying = !moving && std::any_of(mWorkerStates.begin(), mWorkerStates.end(), [](const auto& entry) {
                return entry.second.stalled;
            });
        }
    }
    // Bytes that arrived in this interval outweigh the stalled flags, so the state is left as soon
    // as data flows again.
    mClock.reconnecting = retrying && !bytesCame;
    if (!mClock.reconnecting)
        return true;
    // The cast comes before the multiplication because the product is large: a limit of 30000 ms
    // is 30000000000 ns, more than 32 bits hold.
    if (now - mClock.lastByteAt < static_cast<SteadyNs>(mTimings.reconnectLimitMs) * 1000000)
        return true;
    LOG_PRINT(LOG_ERROR, "no byte for %ld ms while retrying: the host is out of reach", mTimings.reconnectLimitMs);
    failOnce(DownloadErrorInfo(UpdateStateNetworkError).setDetail(ErrorDetail::NetworkLost));
    return false;
}

// The end of the unzip phase: the journal check, then the copy or the end
// of the run. False when the loop ends here.
bool DownloadService::checkArchivePhase(SteadyNs now)
{
    LOG_PRINT(LOG_INFO, "mbDownloadFinished: %d, ArchiveBytes: %lld, ArchiveTotalBytes: %lld",
              mbDownloadFinished ? 1 : 0, static_cast<long long>(mRun.ArchiveBytes.load()),
              static_cast<long long>(mRun.ArchiveTotalBytes.load()));
    if (!mbDownloadFinished || mRun.ArchiveBytes.load() < mRun.ArchiveTotalBytes.load())
        return true;
    const std::string savePath = getDownloadSavePath();
    const PackageSnapshotPtr package = runPackage();
    for (const PackageSnapshot::Description& inf : package->descriptions()) {
        if (!journalchecks::verifyVerfile(*inf, savePath, [this](const std::string& name) {
                return isDblDecomFile(name);
            })) {
            LOG_PRINT(LOG_ERROR, "the journal does not match the files in the download folder");
            failOnce(DownloadErrorInfo(UpdateStateDownloadFileSizeError).setDetail(ErrorDetail::FileSize));
            return false;
        }
    }
    if (mClock.archiveEnd == 0) {
        mClock.archiveEnd = now;
        LOG_PRINT(LOG_INFO, "archive ended");
    }
    mbArchiveFinished = true;
    mClock.nextEstimate = 0;
    mClock.lastSampleTime = 0;
    const int diskIndex = selectedDiskIndex();
    if (diskIndex <= 0)
        notifyDownloadState(ArchiveStateProgress, bytesOf(mRun.ArchiveBytes.load()),
                            bytesOf(mRun.ArchiveTotalBytes.load()), 0, 100, 0);
    // Each description's journal is marked complete once its entries are.
    for (const PackageSnapshot::Description& inf : package->descriptions()) {
        if (inf->getVerFileHeaderFlag(savePath) != '1'
            && inf->checkVerFileVectorFlagStatus(inf->getVerFilePath(savePath)) == 0)
            inf->setVerFileHeaderFlag(savePath, '1');
    }
    if (diskIndex != 0) {
        notifyDownloadState(FileCopyStateStarted, 0, bytesOf(copyTotalBytes.load()), 0, 0, 0);
        return true;
    }
    stopDownloadThreadFunction();
    notifyDownloadState(UpdateStateAllUnZipComplete, 0, 0, 0, 0, 0);
    notifyDownloadState(FileCopyStateFinish, 0, 0, 0, 0, 0);
    writeElapsedTimeReport(false);
    return true;
}

// The progress report of the running phase, once a tick.
void DownloadService::reportProgress(SteadyNs now)
{
    // The interval's bytes came in the time since the last report, which is
    // longer than a tick when the tick comes late (a busy machine, a long
    // task ahead of it on the loop's queue).
    const SteadyNs nominal = static_cast<SteadyNs>(std::max(1u, mTimings.tickMs)) * 1000000;
    const SteadyNs interval = mClock.intervalStart != 0 && now > mClock.intervalStart ? now - mClock.intervalStart
                                                                                      : nominal;
    mClock.intervalStart = now;
    if (mbCalculating && !mClock.reconnecting) {
        notifyDownloadState(UpdateStateDownloadCalcDatas, 0, 0, 0, 0, 0);
        mRun.mIntervalBytes = 0;
        mRun.mCopyIntervalBytes = 0;
        return;
    }
    const std::int64_t total = mRun.expectedBytes.load() + mRun.ArchiveTotalBytes.load() + copyTotalBytes.load();
    const std::int64_t done = mRun.receivedBytes.load() + mRun.ArchiveBytes.load() + copiedBytes.load();
    const int progress = total > 0 ? static_cast<int>(static_cast<float>(done) / (static_cast<float>(total) / 100))
                                   : 0;
    const int remain = static_cast<int>(mRun.mRemainTime.load());
    double weight = 1.5;
    if (mbDownloadFinished && mbArchiveFinished) {
        weight = 1.0;
        if (mRun.mCopyIntervalBytes.load() < 2)
            LOG_PRINT(LOG_DEBUG, "low copy speed");
        if (total == 0)
            LOG_PRINT(LOG_ERROR, "Please Check Ver file !!!");
        else if (copyTotalBytes.load() > 0 && copiedBytes.load() < copyTotalBytes.load())
            notifyDownloadState(FileCopyStateProgress, bytesOf(copiedBytes.load()), 0,
                                static_cast<float>(mRun.mCopyIntervalBytes.load()) / kMiB, progress, remain);
    } else if (mbDownloadFinished) {
        weight = 1.2;
        if (total != 0)
            notifyDownloadState(ArchiveStateProgress, bytesOf(mRun.ArchiveBytes.load()),
                                bytesOf(mRun.ArchiveTotalBytes.load()),
                                static_cast<float>(mRun.ArchiveBytes.load()) / kMiB, progress, remain);
    } else {
        // Samples in bytes per second: a transfer below 1 MiB/s still
        // reports its progress and its speed (in MiB/s, with its fraction).
        mClock.mDownloadSpeedSamples.push_back(static_cast<long long>(
            static_cast<double>(mRun.mIntervalBytes.load()) * 1e9 / static_cast<double>(interval)));
        const std::size_t count = std::min<std::size_t>(mClock.mDownloadSpeedSamples.size(), 20);
        long long sum = 0;
        for (std::size_t i = mClock.mDownloadSpeedSamples.size() - count; i < mClock.mDownloadSpeedSamples.size(); ++i)
            sum += mClock.mDownloadSpeedSamples[i];
        const double perSecond = static_cast<double>(sum) / static_cast<double>(count);
        // While the host is being retried no speed or time is made up.
        if (mClock.reconnecting)
            notifyDownloadState(UpdateStateDownloadReconnecting, bytesOf(mRun.receivedBytes.load()), 0, 0, progress,
                                0);
        else if (perSecond > 0 && total != 0)
            notifyDownloadState(UpdateStateDownloading, bytesOf(mRun.receivedBytes.load()), 0,
                                static_cast<float>(perSecond / kMiB), progress, remain);
    }
    updateRemainTime(now, weight);
    mRun.mIntervalBytes = 0;
    mRun.mCopyIntervalBytes = 0;
}

// Estimates come often at first and then less often. With a period of 1000 ms, a step of 500 and a
// maximum of 2000, the waits are 1000, 1500, 2000 and then 2000 each time.
void DownloadService::updateRemainTime(SteadyNs now, double weight)
{
    if (now < mClock.nextEstimate)
        return;
    mClock.nextEstimate = now + static_cast<SteadyNs>(mClock.estimatePeriodMs) * 1000000;
    mClock.estimatePeriodMs = std::min(mClock.estimatePeriodMs + mTimings.estimateStepMs, mTimings.estimateMaxMs);
    const std::int64_t total = mRun.expectedBytes.load() + mRun.ArchiveTotalBytes.load() + copyTotalBytes.load();
    const std::int64_t done = mRun.receivedBytes.load() + mRun.ArchiveBytes.load() + copiedBytes.load();
    // The rate counts bytes that moved in this run; bytes found on disk at a
    // resume are done, but they say nothing about the speed.
    const std::int64_t moved = mRun.mTransferredBytes.load() + mRun.ArchiveBytes.load() + copiedBytes.load();
    // The first sample only sets the base. After that, 30 MiB moved in 2 seconds at weight 1.5
    // give 22.5 MiB/s; a gap below one millisecond keeps the former rate.
    if (mClock.lastSampleTime != 0) {
        const double elapsed = static_cast<double>((now - mClock.lastSampleTime) / 1000000) / 1000.0;
        if (elapsed > 0)
            mClock.mTransferRate = static_cast<double>(moved - mClock.lastSampleBytes) / elapsed * weight;
    }
    mClock.lastSampleBytes = moved;
    mClock.lastSampleTime = now;
    // Without a positive rate the former estimate stands, which also avoids a division by zero.
    // Otherwise 300 MiB left at 15 MiB/s with mCopyFileIndex at 20 make 20 + 3 + 0.5, cut to 23;
    // the 0.5 turns the cut into rounding.
    if (mClock.mTransferRate > 0)
        mRun.mRemainTime = static_cast<std::int64_t>(static_cast<double>(total - done) / mClock.mTransferRate
                                                + 0.15 * static_cast<double>(mRun.mCopyFileIndex.load()) + 0.5);
}

void DownloadService::scheduleNextTick()
{
    // Each full pass posts one successor at its end, so passes of this chain do not overlap and a
    // pass that returns early leaves none behind.
    postInner([this] { loopForCheckingState(); }, mTimings.tickMs);
}

ElapsedTimes DownloadService::elapsedTimes(bool afterCopy) const
{
    const SteadyNs origin = mClock.downloadStart != 0 ? mClock.downloadStart
                                                      : (mClock.copyStart != 0 ? mClock.copyStart : nowNs());
    const auto phase = [origin](SteadyNs start, SteadyNs end, std::int64_t bytes) {
        ElapsedPhase p;
        p.told = true;
        p.start = seconds(start - origin);
        p.end = seconds(end - origin);
        p.elapsed = seconds(end - start);
        p.megabytes = static_cast<double>(bytes) / kMiB;
        return p;
    };
    ElapsedTimes times;
    const SteadyNs end = afterCopy ? mClock.copyEnd : mClock.archiveEnd;
    // The download and unpack phases are told when this run downloaded and
    // its unpack began later; an unpack counted within 10 ms of the first
    // byte was found done already, and the run is timed from its copy.
    const bool full = mClock.downloadStart != 0
        && (mClock.archiveStart == 0 || mClock.archiveStart - mClock.downloadStart >= 10000000);
    SteadyNs totalStart = origin;
    if (full) {
        times.download = phase(mClock.downloadStart, mClock.downloadEnd, mRun.expectedBytes.load());
        times.archive = phase(mClock.archiveStart != 0 ? mClock.archiveStart : mClock.downloadEnd, mClock.archiveEnd,
                              mRun.ArchiveTotalBytes.load());
    } else {
        totalStart = mClock.copyStart != 0 ? mClock.copyStart : origin;
    }
    if (afterCopy)
        times.copy = phase(mClock.copyStart, mClock.copyEnd, copyTotalBytes.load());
    times.total = seconds(end - totalStart);
    return times;
}

ElapsedTimes DownloadService::lastElapsedTimes() const
{
    std::lock_guard<std::mutex> lock(mElapsedMutex);
    return mLastElapsed;
}

void DownloadService::writeElapsedTimeReport(bool afterCopy)
{
    const ElapsedTimes times = elapsedTimes(afterCopy);
    const auto minutes = [](double elapsed) { return static_cast<int>(elapsed / 60); };
    const auto phase = [&minutes](const char* name, const ElapsedPhase& p) {
        if (!p.told)
            return;
        LOG_PRINT(LOG_INFO, ">>> %s-> start: %.3f seconds, end: %.3f seconds, elapsed: %.3f seconds(%d min %.3f sec), size: %.3f "
                  "Mbytes, speed: %.3f Mbytes/sec",
                  name, p.start, p.end, p.elapsed, minutes(p.elapsed), p.elapsed - 60 * minutes(p.elapsed), p.megabytes,
                  p.elapsed > 0 ? p.megabytes / p.elapsed : 0.0);
    };
    LOG_PRINT(LOG_INFO, ">>>>>>>>>> Elapsed Time Report <<<<<<<<<<");
    phase("Download ", times.download);
    phase("Archive  ", times.archive);
    phase("Copy     ", times.copy);
    const double elapsed = times.total;
    if (afterCopy) {
        const double size = times.copy.megabytes;
        LOG_PRINT(LOG_INFO, ">>> Total    -> elapsed: %.3f seconds(%d min %.3f sec), size: %.3f Mbytes, speed: %.3f Mbytes/sec",
                  elapsed, minutes(elapsed), elapsed - 60 * minutes(elapsed), size, elapsed > 0 ? size / elapsed : 0.0);
    } else {
        LOG_PRINT(LOG_INFO, ">>> Total    -> elapsed: %.3f seconds(%d min %.3f sec)", elapsed, minutes(elapsed),
                  elapsed - 60 * minutes(elapsed));
    }
    LOG_PRINT(LOG_INFO, ">>> end of the elapsed time report");
    std::lock_guard<std::mutex> lock(mElapsedMutex);
    mLastElapsed = times;
}
