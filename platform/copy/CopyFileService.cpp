// The per-file steps of one copy worker.
#include "platform/copy/CopyFileService.h"

#include <cerrno>
#include <thread>
#include <vector>

#include "events/ErrorDetail.h"
#include "foundation/Log.h"
#include "foundation/fileutils/FileUtils.h"
#include "os/Files.h"
#include "os/Thread.h"
#include "events/HDownloadState.h"
#include "platform/copy/CopyService.h"
#include "server/errorlog/ErrorLogRecord.h"

namespace {


long long ll(std::int64_t v) { return static_cast<long long>(v); }

std::string folderOf(const std::string& path)
{
    std::string folder = FileUtils::getDirPath(path.c_str());
    FileUtils::removeTrailingSlash(folder);
    return folder;
}

// A drive that refuses every write: read-only, or full. No further attempt
// can succeed, so the copy tells the user at once.
bool refusesEveryWrite(int error) { return error == EROFS || error == ENOSPC || error == EDQUOT; }

// Thrown out of a drive call that returns after the service left the
// worker behind: the worker ends at once.
struct LeftBehind {};

} // namespace

CopyFileService::CopyFileService(CopyService* owner)
    : mOwner(owner), mOps(owner->mOps), mTimings(owner->mTimings)
{
    touch();
}

void CopyFileService::touch() { mLastActivity.store(mTimings.nowNs()); }

template <class Call>
auto CopyFileService::onDrive(Call&& call) -> decltype(call())
{
    {
        std::lock_guard<std::mutex> lock(mCallMutex);
        mInCall = true;
    }
    touch();
    auto result = call();
    touch();
    std::lock_guard<std::mutex> lock(mCallMutex);
    mInCall = false;
    if (mLeft.load())
        throw LeftBehind {};
    return result;
}

CopyFileOps::Progress CopyFileService::readProgress()
{
    // Every piece read shows the drive still answers.
    return [this](std::int64_t) {
        touch();
        return !mLeft.load();
    };
}

bool CopyFileService::heldFor(std::chrono::milliseconds limit) const
{
    std::lock_guard<std::mutex> lock(mCallMutex);
    return mBusy.load() && mInCall && mTimings.nowNs() - mLastActivity.load() > std::chrono::nanoseconds(limit).count();
}

bool CopyFileService::endOrLeave(std::chrono::milliseconds limit)
{
    signalEnd();
    while (mThread.joinable()) {
        {
            std::lock_guard<std::mutex> lock(mCallMutex);
            if (!mBusy.load())
                break;
            if (mInCall && mTimings.nowNs() - mLastActivity.load() > std::chrono::nanoseconds(limit).count()) {
                mLeft.store(true);
                mThread.detach();
                LOG_PRINT(LOG_ERROR, "CopyFileService(%d) is held in a drive call: left to end on its own", mCopyFileThreadId);
                return false;
            }
        }
        mTimings.pause(mTimings.poll);
    }
    if (mThread.joinable())
        mThread.join();
    return true;
}

bool CopyFileService::holdWhilePaused(const CopyRun& run)
{
    bool holding = false;
    while (mOwner->mPauseCopyService.load() && !mOwner->cancelled(run)) {
        if (!holding)
            mOwner->markRest(mHolding, holding = true);
        touch();
        mOwner->sleepFor(mTimings.poll);
    }
    if (holding)
        mOwner->markRest(mHolding, false);
    return !mOwner->cancelled(run);
}

CopyFileService::~CopyFileService()
{
    if (mThread.joinable() && mThread.get_id() != std::this_thread::get_id())
        endCopyFileService();
    else if (mThread.joinable())
        mThread.detach();
}

void CopyFileService::runCopyFileService()
{
    mThread = std::thread([this] { loop(); });
}

bool CopyFileService::changeCopyFileConditionVar(std::unique_ptr<CopyFileInfo>& file,
                                                 const std::shared_ptr<CopyRun>& run)
{
    {
        std::lock_guard<std::mutex> lock(mMutex);
        if (mBusy.load() || mEndCopyFileService)
            return false;
        mpCopyFileInfo = std::move(file);
        mRun = run;
        touch();
        mBusy.store(true);
        mOwner->restChanged();
    }
    mCopyFileServiceCondVar.notify_one();
    return true;
}

void CopyFileService::signalEnd()
{
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mEndCopyFileService = true;
    }
    mCopyFileServiceCondVar.notify_one();
}

void CopyFileService::endCopyFileService()
{
    signalEnd();
    if (mThread.joinable())
        mThread.join();
}

void CopyFileService::initCopyFileService()
{
    std::lock_guard<std::mutex> lock(mMutex);
    mpCopyFileInfo.reset();
    mRun.reset();
    mCopiedBytes = 0;
    mActiveRun = nullptr;
    mBusy.store(false);
    mOwner->restChanged();
    mOwner->workerFreed();
}

void CopyFileService::loop()
{
    mCopyFileThreadId = static_cast<int>(os::currentThreadId());
    for (;;) {
        CopyFileInfo* file = nullptr;
        std::shared_ptr<CopyRun> run;
        {
            std::unique_lock<std::mutex> lock(mMutex);
            mCopyFileServiceCondVar.wait(lock, [this] { return mEndCopyFileService || mpCopyFileInfo; });
            if (mEndCopyFileService) {
                lock.unlock();
                LOG_PRINT(LOG_INFO, "end CopyFileService(%d)",
                         mCopyFileThreadId);
                initCopyFileService();
                return;
            }
            file = mpCopyFileInfo.get();
            run = mRun;
        }
        try {
            copyFile(*file, *run);
        } catch (const LeftBehind&) {
            // The service is gone or going: nothing of it may be touched.
            LOG_PRINT(LOG_INFO, "CopyFileService(%d) ends after its drive call",
                     mCopyFileThreadId);
            return;
        }
        initCopyFileService();
    }
}

void CopyFileService::copyFile(CopyFileInfo& file, CopyRun& run)
{
    const CopyTimings& t = mTimings;
    int attempt = 1;
    bool wroteDest = false;
    mSourceDeadline = mTimings.now() + t.sourceWait;
    mCopiedBytes = 0;
    mPendingEvent = 0;
    mCopyFlushed = false;
    Step step = Step::Source;
    for (;;) {
        if (mOwner->mEndCopyService.load()) {
            LOG_PRINT(LOG_INFO, "end CopyFileService(%d)", mCopyFileThreadId);
            return;
        }
        if (mOwner->cancelled(run)) {
            LOG_PRINT(LOG_INFO, "%s is stopped: %d, %lld / %lld", file.destPath.c_str(), mCopyFileThreadId,
                     ll(mCopiedBytes), ll(file.fileTotalBytes));
            return;
        }
        switch (step) {
        case Step::Source:
            step = checkSource(file, run, attempt);
            break;
        case Step::Folder:
            step = makeFolder(file, run, attempt);
            break;
        case Step::Copy:
            step = copyStep(file, run, attempt, wroteDest);
            break;
        case Step::Verify:
            step = verifyStep(file, run, attempt);
            break;
        case Step::Done:
            LOG_PRINT(LOG_INFO, "%s is copied: %d, %lld / %lld", file.destPath.c_str(), mCopyFileThreadId,
                     ll(mCopiedBytes), ll(file.fileTotalBytes));
            run.numCopiedFiles.fetch_add(1);
            return;
        case Step::Retry:
            undoAttempt(file, run, wroteDest);
            wroteDest = false;
            if (attempt < t.maxAttempts) {
                ++attempt;
            } else {
                // The last attempt failed: the whole copy waits for the user,
                // paused before the event goes out so that a resume or stop
                // from inside the event (or right after it) holds.
                mOwner->pauseCopyService();
                if (mPendingEvent != 0)
                    mOwner->reportFailure(run, mPendingEvent, file.fileIndex, file.destPath);
                mPendingEvent = 0;
                LOG_PRINT(LOG_INFO, "wait for ui event of pause / stop");
                if (!holdWhilePaused(run))
                    break; // the checks at the top end the file
                attempt = 1;
            }
            mOwner->sleepFor(t.retryDelay);
            step = Step::Source;
            break;
        case Step::Finish:
            return;
        }
    }
}

CopyFileService::Step CopyFileService::checkSource(CopyFileInfo& file, const CopyRun& run, int& attempt)
{
    const CopyTimings& t = mTimings;
    // Only a regular file of the package, reached without a link, is read:
    // a link could bring any file of the computer onto the drive, a device
    // would be read until the drive is full, a FIFO would hold the worker.
    const int kind = mOps.sourceFile ? mOps.sourceFile(run.mSourceDirPath, file.sourcePath) : 0;
    if (kind != 0 && kind != ENOENT) {
        LOG_PRINT(LOG_ERROR, "%s is not copied: %s", file.sourcePath.c_str(),
                  kind == ELOOP    ? "it is (or lies below) a symbolic link, which the copy never follows"
                  : kind == EISDIR ? "it is a folder, not a file"
                  : kind == EINVAL ? "it is no regular file (a FIFO, a device or a socket)"
                                   : ("it cannot be opened: " + os::errorWithText(kind)).c_str());
        attempt = t.maxAttempts;
        mPendingEvent = FileCopyStateCopyError;
        return Step::Retry;
    }
    if (kind == 0 && mOps.exists(file.sourcePath))
        return Step::Folder;
    if (mTimings.now() >= mSourceDeadline) {
        mSourceDeadline = mTimings.now() + t.sourceWait;
        LOG_PRINT(LOG_ERROR, "check source file(%s) %d fail",
                 file.sourcePath.c_str(), attempt);
        if (attempt >= t.maxAttempts)
            mPendingEvent = FileCopyStateSourceMissing;
        return Step::Retry;
    }
    mOwner->sleepFor(t.sourcePoll);
    return Step::Source;
}

CopyFileService::Step CopyFileService::makeFolder(CopyFileInfo& file, CopyRun& run, int& attempt)
{
    const CopyTimings& t = mTimings;
    const CopyFileOps& ops = mOps;
    const auto driveGone = [&] {
        LOG_PRINT(LOG_ERROR, "removable drive %s is removed", run.drive.mountPoint.c_str());
        attempt = t.maxAttempts;
        mPendingEvent = FileCopyStateDriveRemoved;
        return Step::Retry;
    };
    // Never a folder in the empty mount point of a pulled drive.
    if (!ops.driveMounted(run.drive))
        return driveGone();
    const std::string folder = folderOf(file.destPath);
    if (onDrive([&] { return ops.exists(folder); }))
        return Step::Copy;
    // The folders this step makes, deepest first, below the drive folder.
    std::vector<std::string> made;
    for (std::string f = folder; f.size() > run.mDestDirPath.size() && !onDrive([&] { return ops.exists(f); });
         f = folderOf(f))
        made.push_back(f);
    int error = 0;
    if (onDrive([&] { return ops.makeFolder(folder, error); })) {
        if (ops.driveMounted(run.drive))
            return Step::Copy;
        // The drive went while they were made: they are not on it.
        for (const auto& f : made)
            if (ops.removeEmptyFolder)
                onDrive([&] {
                    ops.removeEmptyFolder(f);
                    return true;
                });
        return driveGone();
    }
    LOG_PRINT(LOG_ERROR, "mkpath(%s) %d fail: error %s", folder.c_str(), attempt, os::errorWithText(error).c_str());
    if (!ops.driveMounted(run.drive))
        return driveGone();
    if (refusesEveryWrite(error)) {
        LOG_PRINT(LOG_ERROR, "%s takes no writes (%s): the copy cannot go on", run.drive.mountPoint.c_str(),
                  os::errorWithText(error).c_str());
        attempt = t.maxAttempts;
        mPendingEvent = FileCopyStateCopyError;
        return Step::Retry;
    }
    if (attempt >= t.maxAttempts)
        mPendingEvent = FileCopyStateDriveRemoved;
    return Step::Retry;
}

CopyFileService::Step CopyFileService::copyStep(CopyFileInfo& file, CopyRun& run, int& attempt, bool& wroteDest)
{
    const CopyTimings& t = mTimings;
    const CopyFileOps& ops = mOps;
    if (!holdWhilePaused(run))
        return Step::Finish;

    // A file the drive's file system cannot hold is refused before a byte
    // is written: no attempt could succeed, so the copy pauses at once.
    const std::int64_t sourceBytes =
        run.sizeLimit.known() ? std::max(file.fileTotalBytes, ops.fileSize(file.sourcePath)) : 0;
    if (sourceBytes > run.sizeLimit.maxBytes && run.sizeLimit.known()) {
        LOG_PRINT(LOG_ERROR, "%s cannot be copied: %lld bytes, above the file-size limit of %s (%lld bytes)",
                 file.destPath.c_str(), ll(sourceBytes), run.sizeLimit.fileSystem.c_str(),
                 ll(run.sizeLimit.maxBytes));
        attempt = t.maxAttempts;
        mPendingEvent = FileCopyStateCopyError;
        return Step::Retry;
    }

    // A file already on the drive is kept only when it is proven the same:
    // its size and the CRC it must have, read from the device.
    if (!file.copyAgain && onDrive([&] { return ops.exists(file.destPath); })) {
        const std::int64_t size = onDrive([&] { return ops.fileSize(file.destPath); });
        LOG_PRINT(LOG_INFO, "%s is exist already: %lld", file.destPath.c_str(), ll(size));
        std::uint32_t crc = 0;
        if (size == file.fileTotalBytes && file.fileCrc != 0
            && (run.readBackLater(file)
                || (onDrive([&] { return ops.deviceCrc(file.destPath, crc, readProgress()); })
                    && crc == static_cast<std::uint32_t>(file.fileCrc)))) {
            run.mCopyedBytes.fetch_add(size);
            mCopiedBytes = size;
            return Step::Done;
        }
    }

    bool copied = false;
    int copyError = 0;
    // A pause that came while the file on the drive was checked holds.
    if (!holdWhilePaused(run))
        return Step::Finish;
    bool driveThere = ops.driveMounted(run.drive);
    if (driveThere) {
        mActiveRun = &run;
        // Every piece written shows the drive still answers; large files
        // also count their bytes as they go.
        CopyFileOps::Progress progress = [this](std::int64_t) {
            touch();
            return !mLeft.load();
        };
        if (file.fileTotalBytes > t.largeFileBytes)
            progress = [this](std::int64_t transferred) { return copyFileExProgressCallback(transferred); };
        wroteDest = true;
        // Before the one read-back pass the drive is flushed as a whole.
        const auto flush = run.readBackPending() ? CopyFileOps::Flush::WithTheDrive : CopyFileOps::Flush::BeforeDone;
        copied = onDrive([&] { return ops.copy(file.sourcePath, file.destPath, progress, flush, copyError); });
        mCopyFlushed = copied && flush == CopyFileOps::Flush::BeforeDone;
        mActiveRun = nullptr;
    }
    if (driveThere) {
        mOwner->sleepFor(t.afterCopy);
        // The drive may have gone while the file was written: what the path
        // names now is not on it.
        driveThere = ops.driveMounted(run.drive);
    }
    if (!driveThere) {
        LOG_PRINT(LOG_ERROR, "removable drive %s is removed", run.drive.mountPoint.c_str());
        attempt = t.maxAttempts;
        mPendingEvent = FileCopyStateDriveRemoved;
        return Step::Retry;
    }
    if (!copied) {
        LOG_PRINT(LOG_ERROR, "copyFileEx(%s, %s) %d fail: error %s", file.sourcePath.c_str(),
                 file.destPath.c_str(), attempt, os::errorWithText(copyError).c_str());
        if (refusesEveryWrite(copyError)) {
            LOG_PRINT(LOG_ERROR, "%s takes no writes (%s): the copy cannot go on", run.drive.mountPoint.c_str(),
                      os::errorWithText(copyError).c_str());
            attempt = t.maxAttempts;
        }
        if (attempt >= t.maxAttempts && !mOwner->cancelled(run))
            mPendingEvent = FileCopyStateCopyError;
        return Step::Retry;
    }
    if (!onDrive([&] { return ops.exists(file.destPath); })) {
        LOG_PRINT(LOG_ERROR, "copyFileEx() %d fail: %s is not exist", attempt, file.destPath.c_str());
        if (attempt >= t.maxAttempts)
            mPendingEvent = FileCopyStateCopyError;
        return Step::Retry;
    }
    const std::int64_t size = std::max<std::int64_t>(onDrive([&] { return ops.fileSize(file.destPath); }), 0);
    if (size != mCopiedBytes) {
        if (file.fileTotalBytes > t.largeFileBytes)
            LOG_PRINT(LOG_ERROR, "copy file callback copied bytes error: %lld, %lld", ll(size), ll(mCopiedBytes));
        else
            LOG_PRINT(LOG_DEBUG, "copy file no callback: %lld, %lld", ll(size), ll(mCopiedBytes));
        run.mCopyedBytes.fetch_add(size - mCopiedBytes);
        mCopiedBytes = size;
    }
    return Step::Verify;
}

CopyFileService::Step CopyFileService::verifyStep(CopyFileInfo& file, CopyRun& run, int attempt)
{
    const CopyTimings& t = mTimings;
    const CopyFileOps& ops = mOps;
    const std::int64_t size = onDrive([&] { return ops.fileSize(file.destPath); });
    if (size != file.fileTotalBytes) {
        LOG_PRINT(LOG_ERROR, "verify %s size %d fail", file.destPath.c_str(), attempt);
        LOG_PRINT(LOG_ERROR, "  verify source size: %lld, dest size: %lld", ll(file.fileTotalBytes), ll(size));
        addErrorLogSize(file, size);
        if (attempt >= t.maxAttempts)
            mPendingEvent = FileCopyStateSizeError;
        return Step::Retry;
    }
    if (run.readBackLater(file))
        return Step::Done;
    // The content, as the device holds it, against the CRC it must have
    // (the source's own when none was given).
    std::uint32_t expected = static_cast<std::uint32_t>(file.fileCrc);
    const bool haveExpected = file.fileCrc != 0 || ops.fileCrc(file.sourcePath, expected);
    std::uint32_t actual = 0;
    // A copy flushed before it was done is on the device already.
    const CopyFileOps::ReadBack& readBack =
        mCopyFlushed && ops.deviceCrcFlushed ? ops.deviceCrcFlushed : ops.deviceCrc;
    const bool haveActual = haveExpected && onDrive([&] { return readBack(file.destPath, actual, readProgress()); });
    if (haveActual && actual == expected)
        return Step::Done;
    LOG_PRINT(LOG_ERROR, "verify %s crc %d fail: %08x, %08x%s", file.destPath.c_str(), attempt, expected, actual,
             haveExpected ? (haveActual ? "" : " (copy unreadable)") : " (source unreadable)");
    if (attempt >= t.maxAttempts)
        mPendingEvent = FileCopyStateCopyError;
    return Step::Retry;
}

void CopyFileService::addErrorLogSize(const CopyFileInfo& file, std::int64_t size)
{
    if (!mOwner->mHost.addErrorLog)
        return;
    ErrorLogRecord record(ErrorLogRecord::Error, 11);
    record.addArguments(errorlog::_ProcessState("3"), errorlog::_ErrorDetail(ErrorDetail::FileSize),
                        errorlog::_InfInformation(std::to_string(file.fileTotalBytes)),
                        errorlog::_LocalFileInformation(std::to_string(size)),
                        errorlog::_VolumnName(file.destPath));
    mOwner->mHost.addErrorLog(record);
}

void CopyFileService::undoAttempt(CopyFileInfo& file, CopyRun& run, bool wroteDest)
{
    // Only what this attempt wrote goes: a good file on the drive stays when
    // the attempt failed before copying (a missing source, say).
    if (!wroteDest)
        return;
    if (onDrive([&] { return mOps.exists(file.destPath); }))
        onDrive([&] {
            mOps.remove(file.destPath);
            return true;
        });
    run.mCopyedBytes.fetch_add(-mCopiedBytes);
    mCopiedBytes = 0;
}

bool CopyFileService::copyFileExProgressCallback(std::int64_t transferred)
{
    touch();
    if (mLeft.load())
        return false;
    CopyRun* run = mActiveRun;
    if (!run) {
        LOG_PRINT(LOG_ERROR, "lpData is nullptr");
        return false;
    }
    run->mCopyedBytes.fetch_add(transferred - mCopiedBytes);
    mCopiedBytes = transferred;
    if (mOwner->mPauseCopyService.load() && !mOwner->cancelled(*run)) {
        LOG_PRINT(LOG_INFO, "copyFileService(%d) is paused",
                 mCopyFileThreadId);
        holdWhilePaused(*run);
        LOG_PRINT(LOG_INFO, "copyFileService(%d) is resumed",
                 mCopyFileThreadId);
    }
    if (mOwner->cancelled(*run)) {
        LOG_PRINT(LOG_INFO, "copyFileService(%d) is stopped",
                 mCopyFileThreadId);
        return false;
    }
    return true;
}
