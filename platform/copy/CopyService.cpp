// The copy service: its copies, its queue, the dispatcher and the control
// operations. The per-file steps are in CopyFileService.cpp, the progress
// and verification thread in CopyCheckProcess.cpp.
#include "platform/copy/CopyService.h"

#include <algorithm>

#include "foundation/Log.h"
#include "foundation/fileutils/FileUtils.h"
#include "os/Thread.h"
#include "platform/copy/CopyFileService.h"
#include "server/inf/INFFileData.h"
#include "server/inf/PackagePath.h"

namespace {

long long ll(std::int64_t v) { return static_cast<long long>(v); }

} // namespace

CopyService::CopyService(IHPlatformListener* listener) : CopyService(listener, Host(), CopyFileOps::real()) {}

// The service starts with an empty CopyRun, whose generation is 0, so underWay() is false and
// currentRun() has a run to return before the first copy begins.
CopyService::CopyService(IHPlatformListener* listener, Host host, CopyFileOps ops, CopyTimings timings)
    : mListener(listener)
    , mHost(std::move(host))
    , mOps(std::move(ops))
    , mTimings(timings)
    , mRun(std::make_shared<CopyRun>())
{
    // With no workers the dispatcher could give its files to nobody, and serveBlock() would look
    // for an idle worker until the copy was cancelled; so at least one is kept.
    mTimings.workers = std::max(1, mTimings.workers);
    mTimings.maxAttempts = std::max(1, mTimings.maxAttempts);
    mTimings.verifyAttempts = std::max(1, mTimings.verifyAttempts);
}

CopyService::~CopyService() { endCopyService(); }

// --- copies ---------------------------------------------------------------------

void CopyService::initCopyService(const std::string& sourceDir, std::string destDir, std::int64_t totalBytes,
                                  bool oneBinary)
{
    // The threads start with the first copy and serve the later ones too. The flags are tested
    // once without the lock, then again under it, so two callers cannot both start them. After
    // endCopyService() none are started.
    if (!mEndCopyService.load() && !mThreadsStarted.load()) {
        std::lock_guard<std::mutex> lock(mLifecycleMutex);
        if (!mEndCopyService.load() && !mThreadsStarted.load()) {
            // The workers come first: the dispatcher and atRest() walk mCopyFileServiceVector
            // without a lock, so it must be filled before the other threads run and stay unchanged
            // while they do.
            createCopyFileServices();
            runCopyService();
            mThreadsStarted.store(true);
        }
    }

    // insideDrive() and claimNames() expect the separator directly after the root, so the root is
    // kept without one at its end.
    FileUtils::removeTrailingSlash(destDir);
    if (goOn(sourceDir, destDir, oneBinary))
        return;
    // The new run is filled in while no other thread can see it, and becomes the current one only
    // under the queue lock below.
    auto run = std::make_shared<CopyRun>();
    run->mSourceDirPath = sourceDir;
    run->mDestDirPath = destDir;
    run->mOneBinary = oneBinary;
    run->mCopyTotalBytes.store(totalBytes);
    // goOn() later compares this identity with the drive then found at the same path.
    if (!destDir.empty() && !mOps.identifyDrive(destDir, run->drive))
        LOG_PRINT(LOG_ERROR, "no mounted drive holds %s", destDir.c_str());
    if (!destDir.empty() && mOps.readsReachDevice && !mOps.readsReachDevice(destDir)) {
        run->deviceReads = false;
        LOG_PRINT(LOG_WARN, "the read-back on %s cannot reach the device (its cache cannot be dropped): the copy is checked "
                 "against cached data and is not verified on the device",
                 destDir.c_str());
    }
    // The pass is announced before the run is published, so readBackLater() already finds it
    // pending when the first file is written. Without device reads there is no pass.
    if (!destDir.empty() && run->deviceReads && mOps.readBackInOnePass && mOps.readBackInOnePass(destDir)) {
        run->awaitReadBackPass();
        LOG_PRINT(LOG_INFO, "%s is read back from its device in one pass once its files are written",
                 destDir.c_str());
    }
    if (!destDir.empty() && mOps.nameRule) {
        run->names.setRule(mOps.nameRule(destDir), destDir.size());
        if (run->names.rule().foldsCase())
            LOG_PRINT(LOG_INFO, "%s is %s, which compares names by %s: two names of the copy it takes for one refuse "
                                "the copy",
                      destDir.c_str(), run->names.rule().fileSystem(), run->names.rule().source().c_str());
    }
    if (!destDir.empty() && mOps.fileSizeLimit) {
        run->sizeLimit = mOps.fileSizeLimit(destDir);
        if (run->sizeLimit.known())
            LOG_PRINT(LOG_INFO, "%s is %s: at most %lld bytes per file", destDir.c_str(),
                     run->sizeLimit.fileSystem.c_str(), ll(run->sizeLimit.maxBytes));
    }

    // Declared outside the lock, so the blocks of the older copy are freed after the queue mutex
    // is released.
    std::deque<QueuedBlock> dropped;
    std::size_t queued = 0;
    {
        std::lock_guard<std::mutex> lock(mQueueMutex);
        // The generation, the emptied queue, the run and the pause flags change under one lock, so
        // a thread holding it sees either the old copy or the new one. Work still holding the old
        // run finds itself cancelled through isCurrent().
        run->generation = ++mGeneration;
        dropped.swap(mCopyBlockInfoQueue);
        queued = dropped.size();
        mRun = run;
        mPauseCopyService.store(false);
        mResumeCopyService.store(false);
    }
    mCopyServiceCondVar.notify_all();
    LOG_PRINT(LOG_INFO, "mSourceDirPath: %s, mDestDirPath: %s, mCopyTotalBytes: %lld, mCopyBlockInfoQueue size: %d, "
             "mOneBinary: %s",
             sourceDir.c_str(), destDir.c_str(), ll(totalBytes), static_cast<int>(queued),
             oneBinary ? "true" : "false");
}

// Decides whether a begun copy is the one already under way: same source, folder, kind and drive,
// neither paused nor refused. If so, its run, counters and queue stay, and the caller must not set
// up a new run.
bool CopyService::goOn(const std::string& sourceDir, const std::string& destDir, bool oneBinary)
{
    const std::shared_ptr<CopyRun> run = currentRun();
    if (destDir.empty() || !run->underWay() || run->refused() || mPauseCopyService.load()
        || run->mSourceDirPath != sourceDir || run->mDestDirPath != destDir || run->mOneBinary != oneBinary)
        return false;
    // The same path can hold another drive by now, so the mount point and device number are looked
    // up afresh and must both match those noted at the start.
    CopyDriveId drive;
    if (!mOps.identifyDrive(destDir, drive) || drive.mountPoint != run->drive.mountPoint
        || drive.deviceNumber != run->drive.deviceNumber)
        return false;
    {
        std::lock_guard<std::mutex> lock(mQueueMutex);
        // The lock was free while the drive was identified, so another copy may have begun or this
        // one may have been reset; the names must not go into a run that is over.
        if (mRun != run)
            return false;
        // With a and b queued so far, a caller that then queues a, b and c again has a and b
        // dropped and c kept. queuedNames keeps its entries, so a further restart works the same
        // way.
        run->queuedBefore.insert(run->queuedNames.begin(), run->queuedNames.end());
    }
    LOG_PRINT(LOG_INFO, "the copy of %s onto %s is under way: it goes on, its %d queued files are not queued again",
             sourceDir.c_str(), destDir.c_str(), static_cast<int>(run->queuedBefore.size()));
    return true;
}

// Removes from the block the files the program had queued before goOn() kept the copy running, and
// records the others as queued. The caller must handle a block left empty.
void CopyService::dropQueuedBefore(CopyRun& run, CopyBlockInfo& block)
{
    std::deque<std::unique_ptr<CopyFileInfo>> kept;
    std::int64_t keptBytes = 0;
    std::size_t dropped = 0;
    {
        std::lock_guard<std::mutex> lock(mQueueMutex);
        for (auto& file : block.mCopyFileInfoQueue) {
            const std::string key = run.names.key(file->destPath);
            // Erasing the key drops a name once for each goOn(); the same name queued yet again in
            // that round passes as a new file.
            if (run.queuedBefore.erase(key) > 0) {
                ++dropped;
                continue;
            }
            run.queuedNames.insert(key);
            // The size is summed afresh because changeCopyConditionVar() adds it to the requested
            // bytes. Of files of 100, 50 and 30 bytes with the first dropped, 80 remain.
            keptBytes += file->fileTotalBytes;
            kept.push_back(std::move(file));
        }
    }
    if (dropped > 0)
        LOG_PRINT(LOG_INFO, "%d files are queued for the copy already: not queued again", static_cast<int>(dropped));
    block.mCopyFileInfoQueue = std::move(kept);
    block.blockTotalBytes = keptBytes;
}

void CopyService::resetRun(const std::shared_ptr<CopyRun>& run)
{
    // Set before the test below, so whoever still holds this run sees it cancelled even when a
    // newer copy has taken its place.
    run->mStopCopyService.store(true);
    std::deque<QueuedBlock> dropped;
    {
        std::lock_guard<std::mutex> lock(mQueueMutex);
        if (mRun != run)
            return; // a newer copy has begun: it is not ours to reset
        dropped.swap(mCopyBlockInfoQueue);
        // The fresh run has generation 0, so the service counts as having no copy under way, and
        // late work on the old run cannot change its counters.
        mRun = std::make_shared<CopyRun>();
        mPauseCopyService.store(false);
        mResumeCopyService.store(false);
    }
    mCopyServiceCondVar.notify_all();
}

// The returned pointer shares ownership, so the run stays valid for the caller even if another
// copy replaces it right after the lock is released.
std::shared_ptr<CopyRun> CopyService::currentRun() const
{
    std::lock_guard<std::mutex> lock(mQueueMutex);
    return mRun;
}

bool CopyService::isCurrent(const CopyRun& run) const
{
    std::lock_guard<std::mutex> lock(mQueueMutex);
    return mRun.get() == &run;
}

// The one test for "drop this work": the service ends, the copy is stopped or refused, or another
// run is current. isCurrent() takes the queue mutex, which is not recursive, so this must not be
// called with that mutex held.
bool CopyService::cancelled(const CopyRun& run) const
{
    return mEndCopyService.load() || run.mStopCopyService.load() || run.refused() || !isCurrent(run);
}

// With the root /mnt/usb, /mnt/usb2/a fails because the character after the root is 2 and not a
// slash, and /mnt/usb/ fails because nothing follows the slash. An empty root accepts no file.
bool CopyService::insideDrive(const CopyRun& run, const std::string& dest) const
{
    const std::string& root = run.mDestDirPath;
    if (root.empty() || dest.size() <= root.size() + 1 || dest.compare(0, root.size(), root) != 0
        || dest[root.size()] != '/')
        return false;
    // The part below the root must also pass the path check; no result, or an empty one, refuses
    // the file.
    const auto relative = packagepath::checkedRelativePath(dest.substr(root.size() + 1));
    return relative && !relative->empty();
}

// --- queueing ---------------------------------------------------------------------

CopyBlockInfo* CopyService::newCopyBlockInfo() { return new CopyBlockInfo(); }

// Size and checksum come from the entry at `index`, which is also kept as the file's index and is
// what a failure event names.
bool CopyService::pushCopyFileInfo(CopyBlockInfo* block, const std::string& source, const std::string& dest,
                                   const INFFileData& inf, int index)
{
    return pushCopyFileInfo(block, source, dest, inf.getAgFileSize(index), inf.getAgFileCrc(index), index);
}

// Checks the destination against the current copy, so initCopyService() must come first: without a
// copy the root is empty and the file is refused. On false nothing is added, and the block stays
// with the caller.
bool CopyService::pushCopyFileInfo(CopyBlockInfo* block, const std::string& source, const std::string& dest,
                                   std::int64_t totalBytes, std::int64_t crc, int index)
{
    if (!block) {
        LOG_PRINT(LOG_ERROR, "copyBlockInfo is nullptr");
        return false;
    }
    // Zero is a valid size: an empty file is queued like the others.
    if (totalBytes < 0) {
        LOG_PRINT(LOG_ERROR, "invalid fileTotalBytes: %lld", ll(totalBytes));
        return false;
    }
    const auto run = currentRun();
    if (!insideDrive(*run, dest)) {
        LOG_PRINT(LOG_ERROR, "destination outside the drive folder %s: %s", run->mDestDirPath.c_str(),
                 dest.c_str());
        return false;
    }
    auto file = std::make_unique<CopyFileInfo>();
    if (!file->setCopyFileInfo(source, dest, totalBytes, crc, index))
        return false;
    block->push(std::move(file));
    return true;
}

// Takes over the block whatever it returns: it is either queued or deleted here, so the caller
// must not touch it afterwards. True also covers a block with nothing left to queue.
bool CopyService::requestCopyFiles(CopyBlockInfo* block, bool notify)
{
    if (!block) {
        LOG_PRINT(LOG_ERROR, "copyBlockInfo is nullptr");
        return false;
    }
    if (block->empty()) {
        delete block;
        return true;
    }
    const auto run = currentRun();
    if (run->refused()) {
        LOG_PRINT(LOG_ERROR, "the copy onto %s is refused: %d files not queued", run->mDestDirPath.c_str(),
                  static_cast<int>(block->size()));
        delete block;
        return false;
    }
    // The service's own threads queue files again on purpose.
    if (!isOwnThread()) {
        // Own threads skip this because the files of a further read-back round have been queued
        // before; dropping them here would leave them uncopied.
        dropQueuedBefore(*run, *block);
        if (block->empty()) {
            delete block;
            return true;
        }
    }
    // One name that cannot be claimed discards the whole block, not just its file, since the copy
    // itself is refused.
    if (!claimNames(*run, *block)) {
        delete block;
        return false;
    }
    changeCopyConditionVar(block, notify);
    return true;
}

bool CopyService::claimNames(CopyRun& run, const CopyBlockInfo& block)
{
    // Before a file of the block is written: a second name the drive takes
    // for the first would overwrite its file, and a name it cannot hold
    // would fail every attempt.
    const std::string& root = run.mDestDirPath;
    // The names are claimed relative to the root: with /mnt/usb, /mnt/usb/data/a.bin becomes
    // data/a.bin. They keep the order of the block, so the index of a collision also finds the
    // file in its queue.
    std::vector<std::string> relatives;
    relatives.reserve(block.size());
    for (const auto& file : block.mCopyFileInfoQueue)
        relatives.push_back(file->destPath.size() > root.size() ? file->destPath.substr(root.size() + 1)
                                                                : file->destPath);
    copynames::Collision collision;
    if (run.names.claim(relatives, collision))
        return true;
    const CopyFileInfo& file = *block.mCopyFileInfoQueue[collision.index];
    const os::drives::NameRule& rule = run.names.rule();
    const std::string system = rule.foldsCase() ? rule.fileSystem() : "the file system";
    // A reason is given when the drive cannot hold the name; without one, two names of the copy
    // are the same on the drive.
    if (!collision.reason.empty())
        LOG_PRINT(LOG_ERROR, "%s cannot be written on %s: %s; the copy is refused and nothing more is written",
                  collision.second.c_str(), root.c_str(), collision.reason.c_str());
    else
        LOG_PRINT(LOG_ERROR,
                  "%s and %s are one name on %s (%s, names compared by %s): the copy is refused and nothing more is "
                  "written",
                  collision.first.c_str(), collision.second.c_str(), root.c_str(), system.c_str(),
                  rule.foldsCase() ? rule.source().c_str() : "their bytes");
    // The first refusal keeps its file name; later ones change nothing. From here cancelled() is
    // true for the run, so serveBlock() gives out no more of its files.
    if (run.refuse(file.destPath, file.fileIndex))
        mCopyServiceCondVar.notify_all();
    return false;
}

// Takes ownership of the block. Counters and queue entry are tied to the same run under one lock.
// Without `notify` the block waits until the dispatcher next tests the queue.
void CopyService::changeCopyConditionVar(CopyBlockInfo* block, bool notify)
{
    {
        std::lock_guard<std::mutex> lock(mQueueMutex);
        mRun->mSizeRequestCopy.fetch_add(block->blockTotalBytes);
        mRun->numRequestCopy.fetch_add(static_cast<std::int64_t>(block->size()));
        mCopyBlockInfoQueue.push_back(QueuedBlock{std::unique_ptr<CopyBlockInfo>(block), mRun});
    }
    if (notify)
        mCopyServiceCondVar.notify_all();
}

// --- threads -------------------------------------------------------------------------

void CopyService::createCopyFileServices()
{
    for (int i = 0; i < mTimings.workers; ++i) {
        auto worker = std::make_unique<CopyFileService>(this);
        worker->runCopyFileService();
        {
            std::lock_guard<std::mutex> lock(mThreadIdsMutex);
            // isOwnThread() looks the caller up in this list, so every thread of the service is
            // entered.
            mOwnThreadIds.push_back(worker->threadId());
        }
        mCopyFileServiceVector.push_back(std::move(worker));
    }
}

void CopyService::runCopyService()
{
    mCheckThread = std::thread([this] { checkCopyProcess(); });
    mDispatcher = std::thread([this] { dispatch(); });
    std::lock_guard<std::mutex> lock(mThreadIdsMutex);
    mOwnThreadIds.push_back(mCheckThread.get_id());
    mOwnThreadIds.push_back(mDispatcher.get_id());
}

// Tells calls made from inside an event apart from those of the program: a copy thread must not
// join itself or wait for its own work to end.
bool CopyService::isOwnThread() const
{
    const auto self = std::this_thread::get_id();
    std::lock_guard<std::mutex> lock(mThreadIdsMutex);
    return std::find(mOwnThreadIds.begin(), mOwnThreadIds.end(), self) != mOwnThreadIds.end();
}

bool CopyService::allWorkersIdleOrHeld() const
{
    return std::all_of(mCopyFileServiceVector.begin(), mCopyFileServiceVector.end(),
                       [this](const auto& w) { return w->isIdle() || w->heldFor(mTimings.heldLimit); });
}

bool CopyService::allWorkersIdle() const
{
    return std::all_of(mCopyFileServiceVector.begin(), mCopyFileServiceVector.end(),
                       [](const auto& w) { return w->isIdle(); });
}

void CopyService::sleepFor(std::chrono::milliseconds delay) const
{
    if (delay.count() > 0)
        mTimings.pause(delay);
}

// Takes one block at a time under the queue lock and serves it without the lock, so others can
// queue, pause or stop meanwhile.
void CopyService::dispatch()
{
    mCopyThreadId = static_cast<int>(os::currentThreadId());
    for (;;) {
        QueuedBlock queued;
        {
            std::unique_lock<std::mutex> lock(mQueueMutex);
            markRest(mDispatcherResting, true);
            mCopyServiceCondVar.wait(lock, [this] {
                return mEndCopyService.load() || (!mCopyBlockInfoQueue.empty() && !mPauseCopyService.load());
            });
            markRest(mDispatcherResting, false);
            // The end goes before the queue: blocks still waiting are not served.
            if (mEndCopyService.load()) {
                LOG_PRINT(LOG_INFO, "end CopyService(%d)", mCopyThreadId);
                return;
            }
            queued = std::move(mCopyBlockInfoQueue.front());
            mCopyBlockInfoQueue.pop_front();
        }
        if (!queued.block) {
            LOG_PRINT(LOG_ERROR, "poped CopyBlockInfo is nullptr");
            continue;
        }
        serveBlock(queued);
    }
}

// Hands the files out in order. Each is retried until a worker takes it, and a pause or
// cancellation is noticed before each try. The block carries its own run, so a block of an older
// copy is recognised even after a new one has begun.
void CopyService::serveBlock(QueuedBlock& queued)
{
    CopyRun& run = *queued.run;
    while (auto file = queued.block->pop()) {
        for (;;) {
            if (cancelled(run))
                return; // the rest of the block goes with it
            if (mPauseCopyService.load()) {
                // No file starts while paused.
                markRest(mDispatcherResting, true);
                sleepFor(mTimings.poll);
                markRest(mDispatcherResting, false);
                continue;
            }
            // In a one-binary copy these files are not written but are counted as copied, so the
            // byte and file counts still come out complete.
            if (run.mOneBinary && FileUtils::isNaviDataPath(file->destPath)) {
                run.mCopyedBytes.fetch_add(file->fileTotalBytes);
                run.numCopiedFiles.fetch_add(1);
                break;
            }
            bool given = false;
            for (auto& worker : mCopyFileServiceVector) {
                // The file is passed by reference: a busy worker leaves it here, and the next one
                // in the list is asked.
                if (worker->changeCopyFileConditionVar(file, queued.run)) {
                    given = true;
                    break;
                }
            }
            if (given)
                break;
            // Every worker is busy: the file goes to the first one done,
            // looked for again after a poll at most (a pause or stop).
            std::unique_lock<std::mutex> lock(mFreedMutex);
            mWorkerFreed.wait_for(lock, mTimings.poll, [this] {
                return std::any_of(mCopyFileServiceVector.begin(), mCopyFileServiceVector.end(),
                                   [](const auto& w) { return w->isIdle(); });
            });
        }
    }
}

// The count grows under the same mutex the waiters use, so a worker that finishes just before a
// wait begins is still noticed.
void CopyService::workerFreed()
{
    std::lock_guard<std::mutex> lock(mFreedMutex);
    ++mFreedCount;
    mWorkerFreed.notify_all();
}

std::uint64_t CopyService::freedCount()
{
    std::lock_guard<std::mutex> lock(mFreedMutex);
    return mFreedCount;
}

// --- control ---------------------------------------------------------------------

void CopyService::pauseCopyService()
{
    // Without a copy under way there is nothing to pause, and a flag left set would hold up the
    // dispatcher.
    if (!currentRun()->underWay())
        return;
    mResumeCopyService.store(false);
    mPauseCopyService.store(true);
    LOG_PRINT(LOG_INFO, "CopyService paused");
}

void CopyService::resumeCopyService()
{
    if (!mPauseCopyService.load())
        return;
    // Cleared before the pause is lifted; cleared afterwards, it could wipe out the mark of a
    // failure that came straight after the resume.
    currentRun()->mCopyErrorReported.store(false);
    {
        // Under the queue lock, so the dispatcher cannot miss the wake-up
        // between testing the pause and starting to wait.
        std::lock_guard<std::mutex> lock(mQueueMutex);
        // The resume mark is set before the pause is cleared, so statusCopyService() does not
        // briefly see both flags clear.
        mResumeCopyService.store(true);
        mPauseCopyService.store(false);
    }
    mCopyServiceCondVar.notify_all();
    LOG_PRINT(LOG_INFO, "CopyService resumed");
}

bool CopyService::statusCopyService() const { return !mPauseCopyService.load() && !mResumeCopyService.load(); }

// --- rest -----------------------------------------------------------------------------

void CopyService::markRest(std::atomic<bool>& mark, bool resting)
{
    mark.store(resting);
    restChanged();
}

// While it sleeps, the address of the run is published, which lets atRest() tell a rest on the
// current copy from one on a copy already replaced.
void CopyService::restFor(const CopyRun& run, std::chrono::milliseconds delay)
{
    mCheckRestingOn.store(&run);
    restChanged();
    sleepFor(delay);
    mCheckRestingOn.store(nullptr);
    restChanged();
}

// The caller takes freedCount() before it looks at the workers and passes it here. If it read 7
// and a worker has finished since, the count is 8 and the wait returns at once; otherwise it lasts
// one poll at most.
void CopyService::restUntilFreed(const CopyRun& run, std::uint64_t freedBefore)
{
    mCheckRestingOn.store(&run);
    restChanged();
    {
        std::unique_lock<std::mutex> lock(mFreedMutex);
        mWorkerFreed.wait_for(lock, mTimings.poll, [&] { return mFreedCount != freedBefore; });
    }
    mCheckRestingOn.store(nullptr);
    restChanged();
}

// At rest means that nothing will move on its own: the copy is paused or not under way, and the
// check thread, the dispatcher and the workers all rest. Blocks may stay queued only while paused.
bool CopyService::atRest() const
{
    if (!mThreadsStarted.load() || mEndCopyService.load())
        return true;
    // The marks are read one after another, not as one snapshot. If the counter has moved by the
    // end, they may belong to different moments, and the answer is false.
    const std::uint64_t before = mRestChanges.load();
    bool paused = false;
    bool queueEmpty = false;
    std::shared_ptr<CopyRun> run;
    {
        std::lock_guard<std::mutex> lock(mQueueMutex);
        paused = mPauseCopyService.load();
        queueEmpty = mCopyBlockInfoQueue.empty();
        run = mRun;
    }
    const bool resting = (paused || !run->underWay()) && mCheckRestingOn.load() == run.get()
                         && mDispatcherResting.load() && (paused || queueEmpty)
                         && std::all_of(mCopyFileServiceVector.begin(), mCopyFileServiceVector.end(),
                                        [](const auto& w) { return w->atRest(); });
    return resting && mRestChanges.load() == before;
}

// The state is tested before the deadline, so a timeout of zero still gives one honest answer.
bool CopyService::waitUntilIdle(std::chrono::milliseconds timeout)
{
    // The caller's own time, whatever clock the copy runs on.
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!atRest()) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        // At least one millisecond, so that a poll of zero does not become a busy loop.
        std::this_thread::sleep_for(std::max(mTimings.poll, std::chrono::milliseconds(1)));
    }
    return true;
}

// Resets the run first, which cancels its work, then waits for the workers to let go of their
// files. It returns after the last period even if one is still busy.
void CopyService::stopCopyService()
{
    const auto run = currentRun();
    if (!run->underWay())
        return;
    resetRun(run);
    if (isOwnThread()) {
        // Called from inside one of our events: the calling thread ends its
        // own work when the event returns.
        LOG_PRINT(LOG_INFO, "CopyService stopped");
        return;
    }
    LOG_PRINT(LOG_INFO, "wait all CopyFileService is stopped");
    for (int period = 0; period < mTimings.stopPeriods; ++period) {
        const auto deadline = mTimings.now() + mTimings.stopPeriod;
        // The limit runs on the clock of the copy, unlike that of waitUntilIdle(). Periods of 5000
        // ms and a count of 3 give up after 15 seconds.
        while (mTimings.now() < deadline) {
            if (allWorkersIdle()) {
                LOG_PRINT(LOG_INFO, "CopyService stopped");
                return;
            }
            // A worker held in a call to a drive that no longer answers
            // ends its file when the call returns: the stop does not wait
            // for that.
            if (allWorkersIdleOrHeld()) {
                LOG_PRINT(LOG_ERROR, "CopyService stopped; a worker is still held by the drive");
                return;
            }
            sleepFor(mTimings.poll);
        }
    }
    LOG_PRINT(LOG_ERROR, "timeout(%d seconds) to wait all CopyFileService is stopped",
             static_cast<int>(mTimings.stopPeriod.count() * mTimings.stopPeriods / 1000));
    LOG_PRINT(LOG_INFO, "CopyService stopped");
}

// Ends the service for good. A repeated call finds nothing left to join, so the destructor can
// call it after an explicit end.
void CopyService::endCopyService()
{
    {
        // Under the queue lock, so the dispatcher cannot miss the wake-up
        // between testing the end and starting to wait.
        std::lock_guard<std::mutex> lock(mQueueMutex);
        mEndCopyService.store(true);
    }
    mCopyServiceCondVar.notify_all();
    // All workers are told before the first join, so they finish side by side and not one after
    // another.
    for (auto& worker : mCopyFileServiceVector)
        worker->signalEnd();
    // A thread cannot join itself; the joins are left to a later call from another thread, such as
    // the destructor's.
    if (isOwnThread()) {
        LOG_PRINT(LOG_INFO, "end signalled from a copy thread");
        return;
    }
    std::lock_guard<std::mutex> lock(mLifecycleMutex);
    // The dispatcher and the check thread are joined before the workers are released, as the
    // dispatcher still walks the list of workers.
    if (mDispatcher.joinable())
        mDispatcher.join();
    if (mCheckThread.joinable())
        mCheckThread.join();
    releaseCopyFileServices();
}

void CopyService::releaseCopyFileServices()
{
    // A worker left behind still uses its own object, so ownership is given up without deleting
    // it; clear() then destroys only those that were joined.
    for (auto& worker : mCopyFileServiceVector) {
        // One held in a drive call is left to the process (its object with it).
        if (!worker->endOrLeave(mTimings.heldLimit))
            worker.release();
    }
    mCopyFileServiceVector.clear();
}

// --- counters ---------------------------------------------------------------------

void CopyService::addCopyTotalBytes(std::int64_t bytes) { currentRun()->mCopyTotalBytes.fetch_add(bytes); }

void CopyService::addCopyedBytes(std::int64_t bytes) { currentRun()->mCopyedBytes.fetch_add(bytes); }

// Can be negative, as the counter of a run starts at -10.
std::int64_t CopyService::copyedBytes() const { return currentRun()->mCopyedBytes.load(); }
std::int64_t CopyService::copyTotalBytes() const { return currentRun()->mCopyTotalBytes.load(); }
std::int64_t CopyService::requestedFiles() const { return currentRun()->numRequestCopy.load(); }
std::int64_t CopyService::copiedFiles() const { return currentRun()->numCopiedFiles.load(); }

// --- events ---------------------------------------------------------------------------

bool CopyService::reportFailure(CopyRun& run, int state, int index, const std::string& fileName)
{
    // The exchange lets one caller win when several fail together: one failure event goes out
    // until a resume clears the mark, and the others get false.
    if (run.mCopyErrorReported.exchange(true))
        return false;
    notifyCopyState(state, index, 0, 0, 0, 0, 0, FileUtils::getFileName(fileName.c_str()));
    return true;
}

// Called after pauseCopyService(), it keeps the caller waiting until the user resumes (true) or
// the copy is cancelled (false), in which case the caller must drop its work.
bool CopyService::holdWhilePaused(const CopyRun& run)
{
    while (mPauseCopyService.load() && !cancelled(run))
        restFor(run, mTimings.poll);
    return !cancelled(run);
}

void CopyService::notifyCopyState(int state, int index, std::int64_t copied, std::int64_t total, std::int64_t speed,
                                  int progress, int remainTime, const std::string& fileName)
{
    if (!mListener)
        return;
    // Negative values are raised to zero before the cast; -10 would otherwise reach the listener
    // as 18446744073709551606.
    auto copiedBytes = static_cast<std::uint64_t>(std::max<std::int64_t>(copied, 0));
    auto totalBytes = static_cast<std::uint64_t>(std::max<std::int64_t>(total, 0));
    auto speedValue = static_cast<std::uint64_t>(std::max<std::int64_t>(speed, 0));
    std::string name = fileName;
    // Runs on the calling thread, and the listener may stop or end the copy from here, so no
    // caller may hold the queue mutex.
    mListener->onFileCopyState(state, index, copiedBytes, totalBytes, speedValue, progress, remainTime, name);
}
