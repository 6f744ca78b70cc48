/*
 * Unpacks archives in the background, one after the other, and reports to a listener. Requests are
 * posted to a request handler, whose steps queue jobs and start the worker thread or stop it; the
 * worker gives each job its own Zminizip. Progress and errors are posted to a second handler,
 * which calls the listener, so a slow listener does not hold up the unpacking. The job queue, the
 * running wrappers, the stop flag and the thread list are shared under mMutex. A finish drops
 * waiting jobs, stops the running one and joins the worker; a later request starts afresh.
 */
#include "platform/archive/ArchiveService.h"

#include <chrono>
#include <future>

#include "foundation/Log.h"
#include "events/HDownloadState.h"
#include "platform/archive/DblDecomTable.h"

// The timings parameter is moved into mTimings, so mZminizip has to read the member. This works
// only while mTimings is declared before mZminizip in the class.
ArchiveService::ArchiveService(IHPlatformListener* listener, Zminizip::TotalGrowth totalGrowth,
                               ArchiveTimings timings)
    : mTimings(std::move(timings))
    , mZminizip(mTimings)
    , mListener(listener)
    , mTotalGrowth(std::move(totalGrowth))
    , mRequestHandler(new Handler)
    , mEventHandler(new Handler)
{
}

ArchiveService::~ArchiveService()
{
    std::promise<void> finished;
    // The finish step takes its turn behind the requests already posted, so none of them can start
    // a worker after it.
    mRequestHandler->post([this, &finished] {
        unZipArChivedFinishInternal();
        finished.set_value();
    });
    // Waiting is required: the posted step refers to the local promise and to this object.
    finished.get_future().wait();
    // The worker has been joined and posts no more. Reports still waiting are dropped, since they
    // would use this object and its listener.
    mEventHandler->removeAll();
    mEventHandler.reset();
    mRequestHandler.reset();
}

void ArchiveService::unZipArChivedFile(const std::string& source, const std::string& dest, INFFileData inf, int index)
{
    // Moves the description into shared ownership, so that the queued job does not copy it again.
    unZipArChivedFile(source, dest, std::make_shared<const INFFileData>(std::move(inf)), index);
}

void ArchiveService::unZipArChivedFile(const std::string& source, const std::string& dest,
                                       std::shared_ptr<const INFFileData> inf, int index)
{
    if (!mRequestHandler || !inf)
        return;
    // Everything is captured by value because the caller returns before the step runs. The shared
    // pointer keeps the description alive until the job is done.
    mRequestHandler->post([this, source, dest, inf, index] { unZipArChivedFileInternal(source, dest, inf, index); });
}

// Returns before anything has stopped. A file requested after this call is still unpacked, because
// its step runs after the finish step.
void ArchiveService::unZipArChivedFinish()
{
    if (mRequestHandler)
        mRequestHandler->post([this] { unZipArChivedFinishInternal(); });
}

void ArchiveService::unZipArChivedFileInternal(const std::string& source, const std::string& dest,
                                               std::shared_ptr<const INFFileData> inf, int index)
{
    {
        std::lock_guard<std::mutex> lock(mMutex);
        // An earlier finish leaves the flag set, and a new worker would return at once if it were
        // not cleared.
        mStop = false;
        mJobs.push_back(Job {source, dest, std::move(inf), index});
        // A thread is made only when there is none, so one worker takes all jobs in the order of
        // the queue.
        if (mThreads.empty())
            mThreads.emplace_back([this] { workerThread(); });
    }
    mCondition.notify_all();
}

void ArchiveService::unZipArChivedFinishInternal()
{
    // The threads are swapped out and joined without the lock. The worker needs mMutex to leave
    // runJob, so joining under it would never end.
    std::vector<std::thread> threads;
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mJobs.clear();
        // The pointers are valid here: runJob removes its wrapper under this same lock before the
        // wrapper is destroyed.
        for (Zminizip* wrapper : mRunning)
            wrapper->stopUnZip();
        mStop = true;
        threads.swap(mThreads);
    }
    mCondition.notify_all();
    for (std::thread& t : threads)
        t.join();
}

void ArchiveService::workerThread()
{
    for (;;) {
        Job job;
        std::unique_ptr<Zminizip> wrapper;
        {
            std::unique_lock<std::mutex> lock(mMutex);
            mCondition.wait(lock, [this] { return mStop || !mJobs.empty(); });
            // Stop is tested before the queue, so it wins even if a job is waiting.
            if (mStop)
                return;
            job = std::move(mJobs.front());
            mJobs.pop_front();
            // Registered together with taking the job, so that a finish step
            // always finds the wrapper it has to stop.
            wrapper.reset(new Zminizip(mTimings));
            wrapper->setTotalGrowth(mTotalGrowth);
            mRunning.insert(wrapper.get());
            LOG_PRINT(LOG_INFO, "start vectorIndex: %d thread size: %d, pendingTaskSize: %d",
                     job.index, static_cast<int>(mThreads.size()), static_cast<int>(mJobs.size()));
        }
        // Runs without the lock, so new jobs and a finish can get in during a long unpacking.
        runJob(job, *wrapper);
    }
}

void ArchiveService::runJob(Job& job, Zminizip& wrapper)
{
    const auto started = mTimings.now();
    // The entry is read from the run's description once, typed.
    const INFFileInfo entry = job.inf->getINFFileInfo(job.index);
    const DownloadErrorInfo result = wrapper.startUnZip(
        job.source, job.dest,
        [this](int state, int index, std::int64_t bytes, std::int64_t total) {
            // Negative counts become 0. Cast directly, -1 would turn into 18446744073709551615.
            notifyArchiveState(state, index, static_cast<std::uint64_t>(bytes < 0 ? 0 : bytes),
                               static_cast<std::uint64_t>(total < 0 ? 0 : total));
        },
        entry, *job.inf);
    if (result.getState() != ArchiveStateSuccess)
        notifyArchiveError(result);
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mRunning.erase(&wrapper);
        LOG_PRINT(LOG_INFO, "end vectorIndex: %d thread size: %d, pendingTaskSize: %d", job.index,
                 static_cast<int>(mThreads.size()), static_cast<int>(mJobs.size()));
    }
    // Wakes a wait for the service to be idle (workers wait for jobs).
    mCondition.notify_all();

    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(mTimings.now() - started).count();
    const double seconds = static_cast<double>(ms) / 1000.0;
    // Example for the log line: 104857600 bytes are 100 MiB, and in 2500 ms, or 2.5 s, that gives
    // 40. With 0 seconds the speed is logged as 0.0 instead of dividing.
    const double mib = static_cast<double>(entry.agFileSize) / (1024.0 * 1024.0);
    LOG_PRINT(LOG_INFO,
             "startUnZip result: %d, vectorIndex: %d elapsedTime_s: %lf, speed_mb/s: %lf , agZipName: %s agFileName: %s "
             "agZipSize_mb: %g agFileSize_mb: %g",
             result.getState() == ArchiveStateSuccess ? 1 : 0, job.index, seconds, seconds > 0 ? mib / seconds : 0.0,
             entry.agZipName.c_str(), entry.agFileName.c_str(),
             static_cast<double>(entry.agZipSize) / 1048576.0, mib);
}

bool ArchiveService::waitUntilIdle(std::chrono::milliseconds timeout)
{
    // One deadline covers all three waits, so together they do not take three times the timeout.
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    // The posted requests come first: until its step has run, a job is not in mJobs and the queue
    // would look empty too early.
    if (!mRequestHandler || !mRequestHandler->waitForPosted(deadline))
        return false;
    {
        std::unique_lock<std::mutex> lock(mMutex);
        if (!mCondition.wait_until(lock, deadline, [this] { return mJobs.empty() && mRunning.empty(); }))
            return false;
    }
    // The reports of the last job were posted before it left mRunning.
    return mEventHandler->waitForPosted(deadline);
}

bool ArchiveService::isDblDecomFile(const std::string& path) const
{
    return dbldecom::isDblDecomFile(path);
}

std::string ArchiveService::getDblDecomFolderName(const std::string& path) const
{
    return dbldecom::getDblDecomFolderName(path);
}

bool ArchiveService::makeDblDecomCopyFileInfo(const std::string& archivePath, const std::string& sourcePath,
                                              const std::string& destPath, std::vector<DblDecomCopyFileInfo>& list)
{
    // Uses the service's own wrapper, which is never in mRunning, so a finish does not stop this
    // call.
    return mZminizip.makeDblDecomCopyFileInfo(archivePath, sourcePath, destPath, list);
}

void ArchiveService::notifyArchiveState(const int& state, const int& index, const std::uint64_t& bytes,
                                        const std::uint64_t& total)
{
    if (!mEventHandler || !mListener)
        return;
    // The parameters are references that may be gone when the posted step runs, so their values
    // are copied.
    const int s = state, i = index;
    const std::uint64_t b = bytes, t = total;
    mEventHandler->post([this, s, i, b, t] {
        // Captures are const inside the lambda; these locals give the listener variables it may
        // change.
        int state = s;
        int index = i;
        std::uint64_t bytes = b;
        std::uint64_t total = t;
        mListener->onFileArchiveState(state, index, bytes, total);
    });
}

void ArchiveService::notifyArchiveError(const DownloadErrorInfo& error)
{
    // Without a listener the error is dropped here, and runJob's closing log line is what still
    // shows the failure.
    if (!mEventHandler || !mListener)
        return;
    mEventHandler->post([this, error] {
        DownloadErrorInfo copy = error;
        mListener->onFileArchiveError(copy);
    });
}
