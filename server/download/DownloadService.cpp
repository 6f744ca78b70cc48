// The frame of the download service: queues, the pool of download threads,
// start and stop, the save path, counters and the listener events.
#include "server/download/DownloadService.h"

#include <QFileInfo>
#include <QStorageInfo>
#include <QString>

#include <algorithm>
#include <stdexcept>

#include "events/ErrorDetail.h"
#include "foundation/ApplicationContext.h"
#include "foundation/Handler.h"
#include "foundation/Log.h"
#include "events/HDownloadState.h"
#include "events/SceneIds.h"
#include "events/IHPlatformListener.h"
#include "server/download/NeededSpace.h"
#include "server/inf/INFFileData.h"
#include "server/inf/PackagePath.h"

namespace {

// Task ids of the control queue.
constexpr int kStartTask = 0;
// A new request first removes the queued one with its id, so at most one start and one stop wait
// at a time. Tasks posted with -1 are not replaced this way.
constexpr int kStopTask = 1;

} // namespace

// The control and event queues last as long as the service, while the inner queue is made by each
// start and taken down by each stop.
DownloadService::DownloadService(IHPlatformListener* listener, DownloadHost host, DownloadTimings timings)
    : mListener(listener)
    , mHost(std::move(host))
    , mTimings(timings)
    , mControlHandler(std::make_unique<Handler>())
    , mEventHandler(std::make_unique<Handler>())
{
    mClock.estimatePeriodMs = mTimings.estimateFirstMs;
    LOG_PRINT(LOG_DEBUG, "download service created");
}

DownloadService::~DownloadService()
{
    LOG_PRINT(LOG_INFO, "download service ending: its transfers stop");
    // The stop runs on the control queue and joins every worker; only when
    // it has ended are the queues the workers post to taken down.
    stopDownloadThreadFunction();
    // The marker task refers to this local promise, so the destructor must wait for it before it
    // goes on.
    std::promise<void> drained;
    std::future<void> done = drained.get_future();
    mControlHandler->post([&drained] { drained.set_value(); }, -1);
    done.wait();
    // The state loop or a worker may post a stop of its own at the same
    // moment; that one replaces the queued stop and lands behind the drain
    // marker, where it would never run. Stopping here once more (nothing to
    // do when the queued stop ran) joins the workers and the state loop
    // before the queues go, so none of them posts to a queue being taken down.
    stopDownloadThreadFunctionInternal();
    // The control queue goes first because its tasks are what create an inner queue; after this,
    // clearInner removes the last one.
    mControlHandler.reset();
    clearInner();
    std::unique_ptr<Handler> events;
    {
        // Once the pointer is moved out, the notify methods find null and drop their reports. The
        // queue is destroyed outside the lock, because a listener call still running may itself
        // wait for this mutex.
        std::lock_guard<std::mutex> lock(mEventMutex);
        events = std::move(mEventHandler);
    }
    if (events)
        events->removeAll();
    events.reset();
}

DownloadService::SteadyNs DownloadService::nowNs() const
{
    // A clock given in the timings replaces the steady clock; either way the value only has
    // meaning as a difference between two readings.
    if (mTimings.clockNs)
        return mTimings.clockNs();
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

std::string DownloadService::entryFolder(const INFFileData& inf, int index, const std::string& base)
{
    // DEST_PATH expands to "/Vehicle/sub/": relative to the download folder.
    const std::string expanded = inf.expandPathVariables(inf.getDestPathRaw(index));
    // The path comes from the INF text, so a failed join gives "" and not the base folder. Callers
    // must take "" as a refusal.
    const auto folder = packagepath::joinInside(base, packagepath::belowBase(expanded));
    return folder ? *folder : std::string();
}

// --- host defaults -------------------------------------------------------------

int DownloadService::selectedDiskIndex() const { return mHost.selectedDiskIndex ? mHost.selectedDiskIndex() : 0; }

std::string DownloadService::selectedDrivePath() const
{
    // Host callbacks may be left out, and calling an empty std::function throws, so each of these
    // wrappers tests first and falls back to 0, "" or false.
    return mHost.selectedDrivePath ? mHost.selectedDrivePath() : std::string();
}

bool DownloadService::isDblDecomFile(const std::string& name) const
{
    return mHost.isDblDecomFile ? mHost.isDblDecomFile(name) : false;
}

// --- start and stop ------------------------------------------------------------------

void DownloadService::startDownloadThreadFunction(int& selectedDiskType)
{
    // The queued task may run after the caller's variable is gone, so it gets a copy and not the
    // reference.
    const int type = selectedDiskType;
    mRestarts = 0;
    // Cleared here on the caller's thread and not in the queued task, so that a stop asked for
    // right after this call is not wiped out when the start finally runs.
    mStopRequested = false;
    // A start still waiting is replaced: after requests with types 0 and then 1, only type 1 runs.
    // A stop queued earlier stays in front and runs first.
    mControlHandler->removeTasks(kStartTask);
    mControlHandler->post([this, type] { runControlTask([this, type] { startDownloadThreadFunctionInternal(type); }); },
                          kStartTask);
}

void DownloadService::stopDownloadThreadFunction()
{
    // Set before the stop is queued, so that a restart's start already waiting in the control
    // queue sees it and gives up.
    mStopRequested = true;
    postStop();
}

void DownloadService::postStop()
{
    // Removing the older stop moves the request to the back: with stop and start queued, another
    // stop leaves start, then stop, so the last wish wins.
    if (mControlHandler) {
        mControlHandler->removeTasks(kStopTask);
        mControlHandler->post([this] { runControlTask([this] { stopDownloadThreadFunctionInternal(); }); }, kStopTask);
    }
    // This goes out before the workers have been joined; the listener can hear of the stop while
    // transfers are still ending.
    notifyDownloadState(UpdateStateDownloadStopped, 0, 0, 0, 0, 0);
}

void DownloadService::restartDownload()
{
    // A stop asked for by the user, an error or the end of the update wins
    // over a rebuild of the job list.
    if (mStopRequested.load()) {
        LOG_PRINT(LOG_INFO, "stop requested, no restart");
        return;
    }
    // postStop leaves mStopRequested alone. Going through stopDownloadThreadFunction would set it,
    // and the start queued below would then be dropped as unwanted.
    postStop();
    if (mHost.unzipFinished)
        mHost.unzipFinished();
    const int type = mHost.selectedDiskType ? mHost.selectedDiskType() : 0;
    // Posted after the stop, so the old run is down before the new start looks at mbStopped.
    // Unlike a start by the user, this one keeps mRestarts and the package of the run.
    mControlHandler->removeTasks(kStartTask);
    mControlHandler->post(
        [this, type] { runControlTask([this, type] { startDownloadThreadFunctionInternal(type, true); }); }, kStartTask);
}

bool DownloadService::waitUntilIdle(std::chrono::milliseconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        if (!mControlHandler->waitForPosted(deadline))
            return false;
        // An empty queue is not enough: a run may still be active, or may post its own stop or
        // restart later, so both conditions are polled until they hold together.
        if (mbStopped.load() && mControlHandler->pendingCount() == 0)
            break;
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(mTimings.idlePollMs));
    }
    Handler* events = nullptr;
    {
        std::lock_guard<std::mutex> lock(mEventMutex);
        events = mEventHandler.get();
    }
    // The same deadline covers both waits: with a timeout of 500 ms and 400 ms spent on the
    // control queue, the reports have 100 ms left.
    return !events || events->waitForPosted(deadline);
}

void DownloadService::runControlTask(const std::function<void()>& task)
{
    // When the task throws, unwinding releases the service mutex it held. The stop below locks
    // that mutex again, which would deadlock if it were called from inside the task.
    try {
        task();
        return;
    } catch (const std::exception& e) {
        LOG_PRINT(LOG_ERROR, "control task failed: %s", e.what());
    } catch (...) {
        LOG_PRINT(LOG_ERROR, "control task failed with an unknown exception");
    }
    // The run ends as a failed run ends: its threads and queue go and the
    // listener is told, so the download never silently fails to start.
    mStopRequested = true;
    // If the start failed before mbStopped was cleared, the stop returns at once and leaves the
    // inner queue standing; clearInner then removes it.
    try {
        stopDownloadThreadFunctionInternal();
        clearInner();
    } catch (...) {
        LOG_PRINT(LOG_ERROR, "the failed run could not be taken down");
    }
    // Outside the try block, so the listener hears of the error and then of the stop even when
    // taking the run down failed too.
    notifyDownloadError(DownloadErrorInfo(UpdateStateDownloadError).setDetail(ErrorDetail::Internal));
    notifyDownloadState(UpdateStateDownloadStopped, 0, 0, 0, 0, 0);
}

void DownloadService::startDownloadThreadFunctionInternal(int selectedDiskType, bool fromRestart)
{
    // Held for the whole start, so a stop from the destructor cannot meet a half-built pool.
    std::lock_guard<std::mutex> lock(mServiceMutex);
    // restartDownload tested the flag when it queued this task; a stop may have been asked for
    // since then.
    if (fromRestart && mStopRequested.load()) {
        LOG_PRINT(LOG_INFO, "stop requested, no restart");
        return;
    }
    // A start during a run is ignored and not kept for later. Changing the job list of a running
    // download takes a stop first, as restartDownload does.
    if (!mbStopped.load()) {
        LOG_PRINT(LOG_INFO, "Download thread has already started");
        return;
    }
    mClock.mDownloadSpeedSamples.clear();
    mClock.mCopyRemainSamples.clear();
    mRun.mIntervalBytes = 0;
    mRun.mCopyIntervalBytes = 0;
    clearInner();
    {
        std::lock_guard<std::mutex> innerLock(mInnerMutex);
        InnerHandler = std::make_unique<Handler>();
    }

    const double freeGb = freeSpaceOfDownloadFolder();
    LOG_PRINT(LOG_INFO, "useProxy: %d", ApplicationContext::getInstance().getUseProxy() ? 1 : 0);

    // Until mbStopped is cleared further down, no worker or job exists, so an early return has
    // only the inner queue to undo.
    if (!requestDownloadDataInitial(fromRestart)) {
        LOG_PRINT(LOG_ERROR, "requestDownloadDataInitial fail");
        clearInner();
        return;
    }
    if (!neededspace::fits(mRun.mNeededSpace.load(), freeGb)) {
        LOG_PRINT(LOG_INFO, "Disk place small Fail!: %f, %f", mRun.mNeededSpace.load(), freeGb);
        clearInner();
        if (mHost.showLackOfSpace)
            mHost.showLackOfSpace(mRun.mNeededSpace.load());
        return;
    }

    // Only a download that really begins is announced.
    const std::int64_t expected = std::max<std::int64_t>(0, mRun.expectedBytes.load());
    // The count is held at 0 or more because a negative one would turn into a huge unsigned
    // number: -1 would be reported as 18446744073709551615. Posting before the workers exist puts
    // this report ahead of theirs.
    notifyDownloadState(UpdateStateDownloadStart, 0, static_cast<std::uint64_t>(expected), 0, 0, 0);
    // Must come before the threads are created: a worker that still finds mbStopped set leaves at
    // once, and enqueueJob throws.
    mbStopped.exchange(false);
    mFatalReported = false;
    // hardware_concurrency may return 0 when the number is unknown, so mThreadCount is the floor:
    // with 3 configured, 8 cores give 8 threads and an unknown number gives 3.
    int threads = mThreadCount;
    if (selectedDiskType != 0)
        threads = std::max(mThreadCount, static_cast<int>(std::thread::hardware_concurrency()));
    LOG_PRINT(LOG_INFO, "SelectredDiskInfoType  %d , download thread %d", selectedDiskType, threads);
    // Each transfer at once has a worker: the files, and the ranges of the
    // large ones where the files leave workers idle. Onto a fast disk the
    // ranges may take a few workers more than the cores, up to the most
    // transfers at once; a disk that prefers few threads keeps its count.
    const int files = static_cast<int>(std::max<std::size_t>(mDownloadFileList.size(), 1));
    const int mostTransfers = selectedDiskType != 0 ? mTimings.mostTransfers : threads;
    mRangesPerFile = transferplan::rangesPerFile(files, threads, mostTransfers);
    // Must precede the count below, which reads the wholeOnly marks set here.
    keepWholeWhereNamesMeet(mDownloadFileList);
    // Counts the transfers that could run at once. A plain file counts its ranges, a volume or a
    // whole-only file counts one: a file of 4 ranges and two volumes make 6.
    std::int64_t parts = 0;
    for (const DownloadFile& job : mDownloadFileList)
        parts += job.partNumber == 0 && job.entry.agNumSpan == 0 && !job.wholeOnly ? rangesFor(job.entry.agFileSize)
                                                                                   : 1;
    // The 64-bit count is capped at mostTransfers before it is narrowed to int, so a long job list
    // cannot overflow.
    threads = transferplan::workersFor(files, static_cast<int>(std::min<std::int64_t>(parts, mostTransfers)), threads,
                                       mostTransfers);
    // Buffers are shared out by transfers that can really run together: 6 parts on 4 threads count
    // as 4, and an empty list as 1. The clamp needs at least one thread.
    const int transfers = static_cast<int>(std::clamp<std::int64_t>(parts, 1, threads));
    mTransferBuffers = TransferBuffers::share(mTimings.writeBudgetBytes, mTimings.writeBufferBytes / 2, transfers);
    LOG_PRINT(LOG_INFO, "transfers at once: %d, pieces of %zu bytes, reads of %zu bytes", transfers,
              mTransferBuffers.pieceBytes, mTransferBuffers.receiveBytes);
    {
        // New workers block on this lock in their first lines, so none takes a job before the
        // whole pool is in mDownloadThreads.
        std::lock_guard<std::mutex> poolLock(mPoolMutex);
        LOG_PRINT(LOG_INFO, "hardware_concurrency()= [%d], download threads: [%d]",
                  static_cast<int>(std::thread::hardware_concurrency()), threads);
        for (int i = 0; i < threads; ++i)
            mDownloadThreads.push_back(std::async(std::launch::async, [this] { downloadWorkThread(); }));
    }
    for (const DownloadFile& job : mDownloadFileList)
        postInner([this, job] { enqueueDownloadJob(true, job); });
    // Queued behind the enqueueing tasks, so the first look at the state comes after the jobs have
    // reached the pool and does not mistake a run just begun for a finished one.
    postInner([this] { loopForCheckingState(); });
}

void DownloadService::downloadWorkThread()
{
    const std::thread::id self = std::this_thread::get_id();
    std::unique_lock<std::mutex> lock(mPoolMutex);
    mWorkerStates[self] = WorkerState{true, false};
    for (;;) {
        mWorkerStates[self].busy = false;
        // The condition is tested under the lock before sleeping, so a stop or a job that came
        // earlier is not missed and a spurious wake-up does no harm.
        mPoolCondition.wait(lock, [this] { return mbStopped.load() || !DownloadJobs.empty(); });
        // A stop wins over waiting jobs; stopDownloadThreadFunctionInternal clears what is left in
        // the queue.
        if (mbStopped.load())
            break;
        auto task = std::move(DownloadJobs.front());
        DownloadJobs.pop_front();
        // Set under the same lock as the pop. Otherwise another worker could see an empty queue
        // and nobody busy while this job is in hand, and report the end too early.
        mWorkerStates[self].busy = true;
        // The job runs unlocked so the other workers can go on. An exception it throws is stored
        // in the packaged_task's future and does not end this thread.
        lock.unlock();
        (*task)();
        lock.lock();
        mWorkerStates[self].busy = false;
        // Of two workers finishing together, the first still sees the other busy and only the
        // second posts. Requeues waiting out their delay count as pending. The inner mutex is
        // taken under the pool mutex here, so code holding the inner mutex must not take the pool
        // mutex.
        if (!mbStopped.load() && !jobsPendingLocked() && !anyWorkerBusyLocked())
            postInner([this] { noticeDownloadEnd(); });
    }
    // The workers leave one after the other, each through the pool lock:
    // none holds it while it logs.
    lock.unlock();
    LOG_PRINT(LOG_INFO, "download thread break");
}

void DownloadService::joinWorkers()
{
    {
        // mbStopped is set without this mutex. Taking it before notifying closes the gap between a
        // worker's test of the flag and its sleep, where the wake-up would be lost and the join
        // would hang.
        std::lock_guard<std::mutex> lock(mPoolMutex);
        mPoolCondition.notify_all();
    }
    // The pool lock is not held during the wait, because each worker needs it to leave its loop.
    for (auto& worker : mDownloadThreads)
        if (worker.valid())
            worker.wait();
    LOG_PRINT(LOG_INFO, "mDownloadThreads size: %d",
              static_cast<int>(mDownloadThreads.size()));
    mDownloadThreads.clear();
    std::lock_guard<std::mutex> lock(mPoolMutex);
    // Thread ids may be reused by the system, so old entries must not remain for the workers of
    // the next run.
    mWorkerStates.clear();
}

void DownloadService::stopDownloadThreadFunctionInternal()
{
    // The stop waits for the workers and for the inner queue, so it must not be called from
    // either: it would wait for itself. They post a stop to the control queue instead.
    std::lock_guard<std::mutex> lock(mServiceMutex);
    // Makes a repeated stop do nothing, which the destructor and runControlTask rely on.
    if (mbStopped.load()) {
        LOG_PRINT(LOG_INFO, "Download thread has already stopped");
        return;
    }
    // From here enqueueJob refuses new jobs, and workers leave their loop once their current job
    // returns.
    mbStopped.exchange(true);
    // Workers first: running transfers see the flag in their progress
    // callback and end; only then is the queue they post to taken down.
    LOG_PRINT(LOG_INFO, "mDownloadThreads clear");
    joinWorkers();
    LOG_PRINT(LOG_INFO, "InnerHandler clear");
    clearInner();
    LOG_PRINT(LOG_INFO, "InnerHandler clear-list");
    {
        std::lock_guard<std::mutex> poolLock(mPoolMutex);
        LOG_PRINT(LOG_INFO, "DownloadJobs clear start");
        // Cleared last: an enqueue that passed the mbStopped test just before the stop can still
        // add a job until the workers and the inner queue are gone.
        DownloadJobs.clear();
        LOG_PRINT(LOG_INFO, "DownloadJobs clear done");
    }
    // Delayed requeues went with the inner queue and will not count themselves down. A leftover
    // count would make jobsPendingLocked true for the whole next run, and its end would go
    // unnoticed.
    mRun.mPendingRequeues = 0;
    mClock.mDownloadSpeedSamples.clear();
    mRun.mIntervalBytes = 0;
}

// --- queues --------------------------------------------------------------------------

bool DownloadService::postInner(Task task, unsigned delayMs)
{
    // Held over both the test and the post, so clearInner cannot take the queue away in between.
    std::lock_guard<std::mutex> lock(mInnerMutex);
    if (!InnerHandler)
        return false;
    if (delayMs > 0)
        InnerHandler->postDelayed(std::move(task), delayMs, -1);
    else
        InnerHandler->post(std::move(task), -1);
    return true;
}

void DownloadService::clearInner()
{
    std::unique_ptr<Handler> doomed;
    {
        // Only the pointer is moved under the lock. Destroying the queue while holding it would
        // deadlock with a running task that calls postInner.
        std::lock_guard<std::mutex> lock(mInnerMutex);
        doomed = std::move(InnerHandler);
    }
    if (doomed)
        doomed->removeAll();
    // Waits for a running tick or requeue task; that task finds no queue to
    // post to any more.
    doomed.reset();
}

std::future<void> DownloadService::enqueueJob(bool toBack, Task task)
{
    // Callers get an exception, not an empty future, when no run is active.
    if (mbStopped.load())
        throw std::runtime_error("ThreadPool Stop");
    auto packaged = std::make_shared<std::packaged_task<void()>>(std::move(task));
    // Must be fetched before the push below, which moves the pointer out and leaves packaged null.
    std::future<void> result = packaged->get_future();
    {
        std::lock_guard<std::mutex> lock(mPoolMutex);
        if (toBack)
            DownloadJobs.push_back(std::move(packaged));
        else
            DownloadJobs.push_front(std::move(packaged));
    }
    // One job needs one worker. Notifying after the lock is released lets the woken worker take it
    // at once.
    mPoolCondition.notify_one();
    return result;
}

void DownloadService::enqueueDownloadJob(bool toBack, const DownloadFile& job)
{
    // The job is captured by value, as the caller's object may be gone when a worker reaches it.
    enqueueJob(toBack, [this, job] { requestDownloadAndSaveMapDatas(job); });
}

void DownloadService::setWorkerStalled(bool stalled)
{
    std::lock_guard<std::mutex> lock(mPoolMutex);
    // The worker is found by the calling thread's id, so a call from a thread outside the pool
    // changes nothing.
    auto found = mWorkerStates.find(std::this_thread::get_id());
    if (found != mWorkerStates.end())
        found->second.stalled = stalled;
}

bool DownloadService::anyWorkerBusyLocked() const
{
    // The caller must hold mPoolMutex. A stalled worker still counts as busy while it has a job.
    for (const auto& entry : mWorkerStates)
        if (entry.second.busy)
            return true;
    return false;
}

// --- events ----------------------------------------------------------------------------

void DownloadService::notifyDownloadState(int state, std::uint64_t received, std::uint64_t total, float speed,
                                          int progress, int remain)
{
    // The lock covers the test and the post, so the destructor cannot remove the queue in between.
    // The listener is called later on the event queue, without this lock.
    std::lock_guard<std::mutex> lock(mEventMutex);
    if (!mEventHandler || !mListener)
        return;
    // The task captures the listener and plain values, not the service. The listener must
    // therefore outlive the event queue.
    IHPlatformListener* listener = mListener;
    mEventHandler->post(
        [listener, state, received, total, speed, progress, remain] {
            int value = state;
            listener->onDownloadState(value, received, total, speed, progress, remain);
        },
        -1);
}

void DownloadService::notifyDownloadError(const DownloadErrorInfo& error)
{
    std::lock_guard<std::mutex> lock(mEventMutex);
    if (!mEventHandler || !mListener)
        return;
    IHPlatformListener* listener = mListener;
    mEventHandler->post(
        [listener, error] {
            // Captures are const inside the lambda, so the listener is handed a modifiable copy.
            DownloadErrorInfo copy = error;
            listener->onDownloadError(copy);
        },
        -1);
}

void DownloadService::notifyCopyState(int state)
{
    std::lock_guard<std::mutex> lock(mEventMutex);
    if (!mEventHandler || !mListener)
        return;
    IHPlatformListener* listener = mListener;
    mEventHandler->post(
        [listener, state] {
            // Only the state carries information in this report; the counters are zero and the
            // name is empty.
            int value = state;
            int index = 0;
            std::uint64_t copied = 0;
            std::uint64_t total = 0;
            std::uint64_t speed = 0;
            int progress = 0;
            int remain = 0;
            std::string name;
            listener->onFileCopyState(value, index, copied, total, speed, progress, remain, name);
        },
        -1);
}

// --- save path and counters ------------------------------------------------------------

void DownloadService::setDownloadSavePath(std::string path)
{
    LOG_PRINT(LOG_INFO, ":Save Path[%s]", path.c_str());
    {
        std::lock_guard<std::mutex> lock(mPathMutex);
        mDownloadSavePath = path;
    }
    // The path mutex is released first, so the two locks are not nested. Only the descriptions of
    // the last parse are told of the path; copies already made by descriptionsForRun are not
    // touched here.
    std::lock_guard<std::mutex> lock(mPackageMutex);
    for (INFFileData* inf : mINFFileDataList)
        if (inf)
            inf->setDownloadSavePath(path);
}

double DownloadService::freeSpaceOfDownloadFolder()
{
    const std::string folder = mHost.storageFolder ? mHost.storageFolder() : getDownloadSavePath();
    double totalGb = 0;
    double freeGb = 0;
    if (mHost.freeSpace) {
        mHost.freeSpace(folder, totalGb, freeGb);
    } else {
        // The folder itself may not exist yet: its nearest existing parent
        // is on the same disk.
        QString existing = QString::fromStdString(folder);
        // Climbs until a folder exists: for D:/a/b/c with only D:/a present it stops at D:/a. A
        // root is its own parent, and without the last test a missing drive would loop forever.
        while (!existing.isEmpty() && !QFileInfo::exists(existing) && existing != QFileInfo(existing).path())
            existing = QFileInfo(existing).path();
        const QStorageInfo info(existing);
        if (info.isValid()) {
            // Divides by 1024 cubed, so 5368709120 bytes give 5.0. For an invalid volume both
            // figures stay 0.
            totalGb = static_cast<double>(info.bytesTotal()) / 1073741824.0;
            freeGb = static_cast<double>(info.bytesAvailable()) / 1073741824.0;
        }
    }
    LOG_PRINT(LOG_INFO, "totalsize: %f, freesize: %f", totalGb, freeGb);
    return freeGb;
}

std::string DownloadService::getDownloadSavePath() const
{
    std::lock_guard<std::mutex> lock(mPathMutex);
    return mDownloadSavePath;
}

void DownloadService::setArchiveBytes(std::int64_t delta)
{
    // Takes a difference, not a new total. The log line below divides by 1000 cubed, unlike the
    // free space figures.
    mRun.ArchiveBytes += delta;
    LOG_PRINT(LOG_INFO, "%f / %f",
              static_cast<double>(mRun.ArchiveBytes.load()) / 1000000000.0,
              static_cast<double>(mRun.ArchiveTotalBytes.load()) / 1000000000.0);
}

// --- the package ---------------------------------------------------------------------

bool DownloadService::getINFFileDataList(int index, INFFileData& out)
{
    // While there is a current package, an index it lacks gives false and is not looked up in the
    // last parse, so descriptions of two packages are not mixed.
    if (const PackageSnapshotPtr package = getCurrentPackage()) {
        const PackageSnapshot::Description description = package->description(index);
        if (!description)
            return false;
        out = *description;
        return true;
    }
    std::lock_guard<std::mutex> lock(mPackageMutex);
    if (index < 0 || index >= static_cast<int>(mINFFileDataList.size()) || !mINFFileDataList[index])
        return false;
    // Copied under the lock, since a parse may come from another thread.
    out = *mINFFileDataList[index];
    return true;
}

PackageSnapshotPtr DownloadService::getCurrentPackage() const
{
    std::lock_guard<std::mutex> lock(mPackageMutex);
    // During a run the package counts whatever was parsed since; afterwards only while no newer
    // parse exists. Taken at parse 3, it is still returned after parse 4 until the run stops, then
    // null is.
    if (mPackage && (!mbStopped.load() || mPackageParse == mParseCount))
        return mPackage;
    return nullptr;
}

PackageSnapshotPtr DownloadService::runPackage() const
{
    std::lock_guard<std::mutex> lock(mPackageMutex);
    // An empty snapshot stands in before the first start, so callers need no null test.
    return mPackage ? mPackage : PackageSnapshot::of({});
}

std::vector<std::shared_ptr<INFFileData>> DownloadService::descriptionsForRun(bool keepPackage)
{
    std::lock_guard<std::mutex> lock(mPackageMutex);
    std::vector<std::shared_ptr<INFFileData>> copies;
    // A restart copies the run's own package and leaves mPackageParse as it was, so a parse made
    // meanwhile still counts as newer. Without a package it falls through to the last parse.
    if (keepPackage && mPackage) {
        for (const PackageSnapshot::Description& description : mPackage->descriptions())
            copies.push_back(std::make_shared<INFFileData>(*description));
        return copies;
    }
    for (const INFFileData* inf : mINFFileDataList)
        if (inf)
            copies.push_back(std::make_shared<INFFileData>(*inf));
    // Recorded under the same lock as the copying, so the number belongs to exactly the
    // descriptions copied.
    mPackageParse = mParseCount;
    return copies;
}
