// The work around the download jobs: the preparation of a run, the requeue
// of failed jobs, the check that a split package is complete, and the
// hand-over of finished plain files to the copy service.
#include "server/download/DownloadService.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <memory>
#include <optional>
#include <thread>

#include "events/ErrorDetail.h"
#include "foundation/Handler.h"
#include "foundation/Log.h"
#include "foundation/fileutils/FileUtils.h"
#include "events/HDownloadState.h"
#include "server/api/InternetService.h"
#include "server/download/VolumeSetCheck.h"
#include "server/inf/INFFileData.h"
#include "server/inf/PackagePath.h"


// Prepares a run in two stages. Up to the drive check a failure leaves the counters and the job
// list of the earlier run as they were; from joinWorkers() on they are reset and filled again, one
// description at a time. The totals, the package snapshot and the number of sets to check are set
// only when all descriptions have passed, so they must not be relied on after a false result.
bool DownloadService::requestDownloadDataInitial(bool keepPackage)
{
    // The run works on copies: a parse while it runs changes none of them.
    std::vector<std::shared_ptr<INFFileData>> descriptions = descriptionsForRun(keepPackage);
    LOG_PRINT(LOG_INFO, "mINFFileDataList size: %d", static_cast<int>(descriptions.size()));
    if (descriptions.empty()) {
        // Nothing to download without a description: the listener is told,
        // so the page never waits on a download that cannot begin.
        LOG_PRINT(LOG_ERROR, "no package description: nothing to download");
        notifyDownloadState(kReservedInfDownloadError, 0, 0, 0, 0, 0);
        return false;
    }
    {
        // The queue is emptied before the workers are joined below, so that they find no job of
        // the earlier run left to take.
        std::lock_guard<std::mutex> lock(mPoolMutex);
        LOG_PRINT(LOG_INFO, "DownloadJobs clear start");
        DownloadJobs.clear();
        LOG_PRINT(LOG_INFO, "DownloadJobs clear done");
    }
    const std::string savePath = getDownloadSavePath();
    if (savePath.empty()) {
        LOG_PRINT(LOG_DEBUG, "mDownloadSavePath Empty!");
        return false;
    }
    const int diskIndex = selectedDiskIndex();
    const std::string drive = diskIndex > 0 ? selectedDrivePath() : std::string();
    if (diskIndex > 0) {
        bool valid = false;
        // The wait comes before each try but the first: five tries with four waits, at most 2
        // seconds at the default of 500 ms. With no removableDriveValid callable, every try counts
        // as invalid.
        for (int i = 0; i < 5 && !valid; ++i) {
            if (i > 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(mTimings.driveRetryMs));
            valid = mHost.removableDriveValid && mHost.removableDriveValid(drive);
        }
        if (!valid) {
            LOG_PRINT(LOG_ERROR, "removable drive %s is not valid", drive.c_str());
            notifyCopyState(FileCopyStateDriveInvalid);
            return false;
        }
    }

    // The counters, the clock and the lists below are shared with the workers, so the workers of
    // an earlier run have to be gone before these are replaced.
    joinWorkers();
    mbDownloadFinished = false;
    mbArchiveFinished = false;
    mbCalculating = true;
    // The copy totals are the copy's own: they are settled below.
    mRun = RunCounters{};
    mClock = RunClock{};
    mClock.estimatePeriodMs = mTimings.estimateFirstMs;
    mClock.intervalStart = nowNs();
    // No byte has arrived yet; starting from the present makes the time without a byte count from
    // the start of this run and not from zero.
    mClock.lastByteAt = mClock.intervalStart;
    mDownloadFileList.clear();
    mVolumeDiscards.clear();
    mSetsChecked.clear();

    std::int64_t downloadTotal = 0;
    std::int64_t archiveTotal = 0;
    std::int64_t copyTotal = 0;
    for (const std::shared_ptr<INFFileData>& inf : descriptions) {
        removeOldDownladedData(*inf, savePath);
        const std::string vehicle = inf->getVehicleName();
        // The name becomes a folder under the save path, so it must be a plain name before a path
        // for mkpath is built from it.
        if (!packagepath::isPlainName(vehicle)) {
            LOG_PRINT(LOG_ERROR, "vehicle name \"%s\" is not a plain name", vehicle.c_str());
            return false;
        }
        FileUtils::mkpath((savePath + "/" + vehicle + "/").c_str());
        inf->createVerFile(savePath);
        std::int64_t download = 0;
        std::int64_t archive = 0;
        std::int64_t copy = 0;
        double needed = 0;
        bool copyInitialized = false;
        // checkDownloadArchiveStatus adds the jobs of this description to mDownloadFileList.
        // Comparing the size before and after tells whether this description has anything to
        // fetch; one without new jobs passes even with an empty root URL.
        const std::size_t jobsBefore = mDownloadFileList.size();
        if (!checkDownloadArchiveStatus(*inf, download, archive, copy, needed, copyInitialized))
            return false;
        // Files to fetch need the server address the description gives them.
        if (mDownloadFileList.size() > jobsBefore && inf->getRootUrl().empty()) {
            LOG_PRINT(LOG_ERROR, "the description of %s names no ROOT_URL for its files", vehicle.c_str());
            notifyDownloadError(DownloadErrorInfo(UpdateStateDownloadError).setDetail(ErrorDetail::NoRootUrl));
            notifyDownloadState(UpdateStateDownloadStopped, 0, 0, 0, 0, 0);
            return false;
        }
        // Each description's sizes fit; those of several together may not.
        if (__builtin_add_overflow(downloadTotal, download, &downloadTotal)
            || __builtin_add_overflow(archiveTotal, archive, &archiveTotal)
            || __builtin_add_overflow(copyTotal, copy, &copyTotal)) {
            LOG_PRINT(LOG_ERROR, "the sizes of all descriptions do not fit a 64-bit size");
            return false;
        }
        // The sum runs over all descriptions. Load and store are two steps, not one atomic
        // addition, so nothing else may write mNeededSpace during the preparation.
        mRun.mNeededSpace = mRun.mNeededSpace.load() + needed;
        LOG_PRINT(LOG_INFO, "checkDownloadArchiveStatus nDownloadTotalBytes -> %lld, nArchiveTotalBytes  -> %lld , "
                  "nCopyTotalBytes ->%lld",
                  static_cast<long long>(download), static_cast<long long>(archive), static_cast<long long>(copy));
        LOG_PRINT(LOG_INFO, "checkDownloadArchiveStatus mNeededSpace -> %f GBytes, copyServiceInitialized -> %s",
                  mRun.mNeededSpace.load(), copyInitialized ? "true" : "false");
    }
    {
        // The snapshot is replaced only here, after the last check that can fail, so a failed
        // preparation leaves the earlier one in place. The move takes the records out of
        // descriptions, which must not be used below.
        std::lock_guard<std::mutex> lock(mPackageMutex);
        mPackage = PackageSnapshot::of(std::move(descriptions));
    }
    mRun.expectedBytes = downloadTotal;
    mRun.ArchiveTotalBytes = archiveTotal;
    // Every split set fetched in this run is checked whole before the
    // download is complete: each has one first volume.
    mRun.mSetsToCheck = static_cast<int>(std::count_if(mDownloadFileList.begin(), mDownloadFileList.end(),
                                                       [](const DownloadFile& job) { return job.partNumber == 1; }));
    // The copied bytes are this run's own: those an earlier copy left would
    // end this run's copy at once, before a byte of it is on the drive.
    copiedBytes = 0;
    copyTotalBytes = diskIndex > 0 ? copyTotal : 0;
    return true;
}

// The exchange returns the old value, so when several jobs fail together only the first caller
// stops the run and reports its error; the later ones return without a trace. The run is told to
// stop before the listener hears of the error.
void DownloadService::failOnce(const DownloadErrorInfo& error)
{
    if (mFatalReported.exchange(true))
        return;
    stopDownloadThreadFunction();
    notifyDownloadError(error);
}

// Puts a failed or interrupted job back after a delay, or ends the run when its attempts are used
// up. The job is taken by value because the posted task keeps its own copy until it runs.
void DownloadService::requeueJob(DownloadFile job, bool madeProgress)
{
    if (mbStopped.load())
        return;
    // A single new byte clears the count, so only failures in a row add up. With the default limit
    // of 8, the ninth such failure gives up.
    job.failedAttempts = madeProgress ? 0 : job.failedAttempts + 1;
    if (job.failedAttempts > mTimings.maxFailedAttempts) {
        LOG_PRINT(LOG_ERROR, "giving up after %d attempts: %s", job.failedAttempts, job.strRemoteUrl.c_str());
        // A host that never answered is out of reach, which the network
        // error tells the user; a host that kept answering wrongly is a
        // failed download.
        if (job.unanswered)
            failOnce(DownloadErrorInfo(UpdateStateNetworkError).setFileName(job.fileName).setDetail(ErrorDetail::NetworkLost));
        else
            failOnce(DownloadErrorInfo(UpdateStateDownloadError).setFileName(job.fileName).setDetail(job.failure));
        return;
    }
    unsigned delay = 0;
    if (job.failedAttempts > 0) {
        unsigned baseMs = mTimings.retryBaseMs;
        unsigned maxMs = mTimings.retryMaxMs;
        if (mTimings.backOff)
            mTimings.backOff(baseMs, maxMs);
        // With a base of 500 ms the delays are 500, 1000, 2000 and so on; the seventh failure
        // would give 32000 and is held to the default maximum of 30000. The shift is capped at 16
        // and done in 64 bits, since 600000 << 16 does not fit 32 bits; the result is limited
        // before it is narrowed.
        const int shift = std::min(job.failedAttempts - 1, 16);
        delay = std::min<unsigned long long>(static_cast<unsigned long long>(baseMs) << shift, maxMs);
    }
    LOG_PRINT(LOG_INFO, "retry %d in %u ms: %s", job.failedAttempts, delay, job.fileName.c_str());
    // Counted before posting, because the task may run on another thread before postInner returns,
    // and its decrement must not come first.
    ++mRun.mPendingRequeues;
    const bool posted = postInner(
        [this, job] {
            --mRun.mPendingRequeues;
            enqueueDownloadJob(false, job);
        },
        delay);
    // A task that was not posted never runs its own decrement, so the count is taken back here.
    if (!posted)
        --mRun.mPendingRequeues;
}

// Looks once for the complete set of the archive fileName and, if it is not there yet, posts
// itself again. The rounds end when the set fits, when its last volume is fetched again, or when
// two rounds find no queued job and no busy worker. retry carries the memory of the first such
// round to the next.
void DownloadService::requestDownloadUnzipCheck(std::string fileName, bool retry)
{
    const std::string savePath = getDownloadSavePath();
    const QString wanted = QFileInfo(QString::fromStdString(fileName)).absoluteFilePath();
    bool matched = false;
    std::uint64_t description = 0;
    const PackageSnapshotPtr package = runPackage();
    for (const PackageSnapshot::Description& inf : package->descriptions()) {
        // The index of the description in the snapshot. It goes with the entry number k in the
        // notification and in mSetsChecked, since k alone repeats from one description to the
        // next.
        const std::uint64_t position = description++;
        if (matched)
            continue;
        for (int k = 0; k < inf->getEntryCount() && !matched; ++k) {
            const std::string zipName = inf->getAgZipName(k);
            const int count = inf->getAgNumSpan(k);
            if (zipName.empty() || count < 1)
                continue;
            const std::string folderPath = entryFolder(*inf, k, savePath);
            if (folderPath.empty())
                continue;
            const std::optional<std::string> folder = folderPath;
            const auto zip = packagepath::joinInside(*folder, zipName);
            // Both paths are made absolute, so a relative and an absolute spelling of the same
            // file compare equal.
            if (!zip || QFileInfo(QString::fromStdString(*zip)).absoluteFilePath() != wanted)
                continue;
            matched = true;
            int found = 0;
            std::int64_t sum = 0;
            std::vector<std::string> volumes; // in their order, the ".zip" last
            // A volume whose name or path is refused is left out of both the list and the count,
            // so found stays below count and the set cannot pass.
            for (int i = 1; i <= count; ++i) {
                const std::string volume = InternetService::makeZipVolumeName(zipName, i, count);
                const auto volumePath = packagepath::joinInside(*folder, volume);
                if (volume.empty() || !volumePath)
                    continue;
                volumes.push_back(*volumePath);
                const QFileInfo info(QString::fromStdString(*volumePath));
                if (info.isFile()) {
                    ++found;
                    sum += info.size();
                }
            }
            LOG_PRINT(LOG_INFO, "%s: %d / %d", fileName.c_str(), found, count);
            // When found equals count, every volume is in the list, so volume number n is at index
            // n - 1, which discardVolumes relies on. Volumes of 4, 4 and 2 bytes pass for an
            // archive size of 10.
            if (found == count && sum == inf->getAgZipSize(k)) {
                // Complete by count and size; it must also be the archive
                // the unzip will open.
                const volumeset::Verdict verdict = volumeset::checkSet(volumes);
                if (verdict.fits) {
                    // The entry, and the description it belongs to.
                    notifyDownloadState(UpdateStateDownloadComplete, static_cast<std::uint64_t>(k), position, 0, 0,
                                        0);
                    // The download is complete once every set is.
                    if (mSetsChecked.insert({position, k}).second && --mRun.mSetsToCheck <= 0)
                        noticeDownloadEnd();
                    return;
                }
                LOG_PRINT(LOG_ERROR, "%s is no archive of its volumes (%s): %zu volumes fetched again",
                          fileName.c_str(), verdict.reason.c_str(), verdict.misfits.size());
                // The last volume's new copy starts a check of its own.
                if (discardVolumes(volumes, verdict.misfits))
                    return;
            }
        }
    }
    {
        std::lock_guard<std::mutex> lock(mPoolMutex);
        if (jobsPendingLocked()) {
            // Queued work can still bring the missing volumes, so an idle round noted earlier no
            // longer counts and two new ones are needed before the run fails.
            if (retry) {
                LOG_PRINT(LOG_INFO, "download jobs were queued again: the check goes on");
                retry = false;
            }
        } else {
            LOG_PRINT(LOG_DEBUG, "DownloadJobs empty");
            // A busy worker may be writing the very volume that is missing. While one is, nothing
            // is decided and retry keeps its value.
            if (!anyWorkerBusyLocked()) {
                if (retry) {
                    LOG_PRINT(LOG_ERROR, "Files to unzip were not formed but downloads has been done");
                    {
                        // mInnerMutex is taken while mPoolMutex is held; other code that needs
                        // both has to keep this order. removeAll drops whatever is still posted,
                        // the checks of other sets included.
                        std::lock_guard<std::mutex> innerLock(mInnerMutex);
                        if (InnerHandler)
                            InnerHandler->removeAll();
                    }
                    failOnce(DownloadErrorInfo(UpdateStateDownloadRenameError).setDetail(ErrorDetail::ZipRename));
                    return;
                }
                LOG_PRINT(LOG_ERROR, "Checking files to unzip will be performed once again");
                // The first idle round is not yet a failure: the last volume may have been
                // finished after the files were counted above. The next round counts them afresh.
                retry = true;
            }
        }
    }
    // Posted after the pool lock is released. Each round posts at most one successor, so a set
    // keeps a single chain of checks.
    postInner([this, fileName, retry] { requestDownloadUnzipCheck(fileName, retry); }, mTimings.unzipCheckMs);
}

// Deletes the volumes named in misfits, numbered from 1 in the order of the list, and queues their
// jobs again. The result tells whether the last volume was among them: if so the caller ends its
// check, otherwise it goes on checking.
bool DownloadService::discardVolumes(const std::vector<std::string>& volumes, const std::vector<int>& misfits)
{
    bool lastDiscarded = false;
    for (int number : misfits) {
        if (number < 1 || number > static_cast<int>(volumes.size()))
            continue;
        const std::string& path = volumes[static_cast<std::size_t>(number - 1)];
        // The URL and the INF entry needed to fetch the volume again come from its job in this
        // run. A volume without one is skipped before the removal, so its file stays on disk.
        const auto job = std::find_if(mDownloadFileList.begin(), mDownloadFileList.end(),
                                      [&path](const DownloadFile& file) { return file.fileName == path; });
        if (job == mDownloadFileList.end()) {
            LOG_PRINT(LOG_ERROR, "no download job for the volume %s", path.c_str());
            continue;
        }
        const QFileInfo info(QString::fromStdString(path));
        if (info.isFile()) {
            // The bytes were counted when they arrived and will be counted again with the new
            // copy, so they are taken off first.
            mRun.receivedBytes -= info.size();
            QFile::remove(QString::fromStdString(path));
        }
        LOG_PRINT(LOG_WARN, "volume %d does not fit its set and is fetched again: %s", number, path.c_str());
        lastDiscarded = lastDiscarded || number == static_cast<int>(volumes.size());
        // A volume that keeps coming back wrong ends the run as any job
        // that keeps failing.
        DownloadFile again = *job;
        // The old number of discards goes in and requeueJob adds one: the first discard becomes
        // attempt 1, and at the default limit the ninth gives up. The count is kept per path
        // because the job in mDownloadFileList is not changed and would start from its own value
        // each time.
        again.failedAttempts = mVolumeDiscards[path]++;
        requeueJob(again, false);
    }
    return lastDiscarded;
}

// Finds the INF entries whose local path is the finished file and hands each to the copy service.
// The result is false when the run is stopped or a hand-over fails; one failure does not keep the
// remaining entries from being tried.
bool DownloadService::requestCopyFile(std::string downloadedFile)
{
    LOG_PRINT(LOG_DEBUG, "requestCopyFile: %s", downloadedFile.c_str());
    if (mbStopped.load())
        return false;
    bool result = true;
    const std::string storage = mHost.storageFolder ? mHost.storageFolder() : getDownloadSavePath();
    const std::string drive = selectedDrivePath();
    const QString wanted = QFileInfo(QString::fromStdString(downloadedFile)).absoluteFilePath();
    const PackageSnapshotPtr package = runPackage();
    for (int n = 0; n < package->size(); ++n) {
        const PackageSnapshot::Description inf = package->description(n);
        bool found = false;
        const std::string vehicle = inf->getVehicleName();
        // The loop goes on after a match, so a file that several entries name is handed over once
        // for each of them.
        for (int i = 0; i < inf->getEntryCount(); ++i) {
            const std::string relative = vehicle + "/" + inf->getDestPath(i) + "/" + inf->getAgFileName(i);
            const auto source = packagepath::joinInside(storage, relative);
            if (!source || QFileInfo(QString::fromStdString(*source)).absoluteFilePath() != wanted)
                continue;
            found = true;
            // The vehicle folder is part of the source path only; the path on the drive is built
            // from the entry's destination and file name.
            const auto destination = packagepath::joinInside(
                drive, packagepath::belowBase(inf->getDestPath(i) + "/" + inf->getAgFileName(i)));
            CopyHandOverItem item;
            item.source = *source;
            item.destination = destination ? *destination : std::string();
            // A bare pointer that owns nothing: the record belongs to the snapshot held in
            // package.
            item.inf = inf.get();
            item.index = i;
            item.size = inf->getAgFileSize(i);
            item.crc = inf->getAgFileCrc(i);
            // The conditions are tested in this order so that the callable is reached only when it
            // is set and both the drive and the destination are known.
            if (drive.empty() || !destination || !mHost.copyHandOver || !mHost.copyHandOver(item)) {
                LOG_PRINT(LOG_ERROR, "pushCopyFileInfo() fail: %s", downloadedFile.c_str());
                result = false;
            } else {
                LOG_PRINT(LOG_INFO, "requestFileCopy: %s", downloadedFile.c_str());
            }
        }
        // Logged per description: with two of them, a file of the first is reported as not found
        // on the second. The result is not changed by it.
        if (!found)
            LOG_PRINT(LOG_ERROR, "%s not found on mINFFileDataList[%d]", downloadedFile.c_str(), n);
    }
    return result;
}
