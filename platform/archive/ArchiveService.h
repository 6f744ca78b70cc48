#pragma once
// Unpacks the downloaded package archives one at a time on a thread of its
// own, in the order they were requested, and reports progress and errors to
// the listener on a handler thread of its own, so that a slow listener never
// slows the extraction.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "foundation/Handler.h"
#include "events/IHPlatformListener.h"
#include "platform/archive/Zminizip.h"

class ArchiveService {
public:
    // `totalGrowth` is told the content size of each inner archive a first
    // pass produces (the facade adds it to the overall unzip total).
    explicit ArchiveService(IHPlatformListener* listener, Zminizip::TotalGrowth totalGrowth = {},
                            ArchiveTimings timings = ArchiveTimings());
    // Stops a running job, drops queued ones and joins the unzip thread.
    ~ArchiveService();
    ArchiveService(const ArchiveService&) = delete;
    ArchiveService& operator=(const ArchiveService&) = delete;

    // Queues the unpacking of `source` (the last volume of a split set, or
    // the archive) into `dest`, checked against entry `index` of `inf`.
    void unZipArChivedFile(const std::string& source, const std::string& dest, INFFileData inf, int index);
    // The same with a description shared by the caller: a package of many
    // entries queues many unpackings, each with the whole description.
    void unZipArChivedFile(const std::string& source, const std::string& dest,
                           std::shared_ptr<const INFFileData> inf, int index);
    // Stops the running job after its current read and drops queued jobs;
    // the next request starts a new thread.
    void unZipArChivedFinish();

    // Waits until no request is pending, no job is queued or running and
    // every report has reached the listener, for up to `timeout`; false
    // when the time ran out first. For tests, which then check what was
    // reported without polling.
    bool waitUntilIdle(std::chrono::milliseconds timeout);

    bool isDblDecomFile(const std::string& path) const;
    std::string getDblDecomFolderName(const std::string& path) const;
    bool makeDblDecomCopyFileInfo(const std::string& archivePath, const std::string& sourcePath,
                                  const std::string& destPath, std::vector<DblDecomCopyFileInfo>& list);

    void notifyArchiveState(const int& state, const int& index, const std::uint64_t& bytes,
                            const std::uint64_t& total);
    void notifyArchiveError(const DownloadErrorInfo& error);

private:
    struct Job {
        std::string source;
        std::string dest;
        std::shared_ptr<const INFFileData> inf;
        int index = 0;
    };

    void unZipArChivedFileInternal(const std::string& source, const std::string& dest,
                                   std::shared_ptr<const INFFileData> inf,
                                   int index);
    void unZipArChivedFinishInternal();
    void workerThread();
    void runJob(Job& job, Zminizip& wrapper);

    ArchiveTimings mTimings;
    Zminizip mZminizip;
    IHPlatformListener* mListener;
    Zminizip::TotalGrowth mTotalGrowth;
    std::unique_ptr<Handler> mRequestHandler;
    std::unique_ptr<Handler> mEventHandler;
    std::deque<Job> mJobs;
    std::condition_variable mCondition;
    std::mutex mMutex;
    std::atomic<bool> mStop {false};
    std::vector<std::thread> mThreads;
    std::set<Zminizip*> mRunning;
};
