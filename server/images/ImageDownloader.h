#pragma once
// Fetches a batch of files named by URL (vehicle images, INF files) into one
// folder with at most five workers, each keeping its connection for all the
// files it fetches. Files arrive under temporary names and are put in place
// once the workers have ended. Kept files (no overwrite: vehicle images,
// never fetched again) are made durable: each file's bytes before its name
// (their writing starts as each arrives, the batch's end waits for all of
// them at once), and the names of the folder once the owner asks
// (syncFolders), after it has handed on what it waited for; files fetched
// anew by every batch need neither. Time-outs and
// unresolvable hosts are retried a limited number of times; answers other than 2xx are never saved;
// URLs the server refused (403, 404) and names that are not a single safe
// path component are listed as failed, and so are the files a batch that
// ran out of time did not fetch.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <future>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace http {
class Session;
}

struct ImageDownloadItem {
    std::string url;
    std::string fileName;
    std::string folder;  // non-empty: the folder of this and all later items
};

struct ImageDownloadTask {
    int id = 0;
    std::string url;
    std::string fileName;
    int retryCount = 0;
};

// The most a vehicle image may hold. The pictures a vehicle card shows are
// a few KiB to a few hundred KiB; 8 MiB is more than any of them needs, and
// a host that sends more is not sending a picture.
constexpr std::int64_t kMaxImageBytes = 8 * 1024 * 1024;

// Time limits, retries and size cap of one transfer.
struct ImageDownloadLimits {
    long connectTimeoutMs = 10000;
    long totalTimeoutMs = 60000;
    int maxRetries = 5;  // further attempts after a time-out or a name look-up failure
    // An answer larger than this is refused as soon as it says so or
    // brings more, and nothing of it is kept.
    std::int64_t maxFileBytes = kMaxImageBytes;
};

class ImageDownloader {
public:
    static constexpr size_t kMaxWorkers = 5;
    // Threads that flush a batch's kept files at its end.
    static constexpr size_t kMaxFlushers = 32;

    // `folder` ends with "/"; it is created when missing. With `overwrite`
    // false a file that already exists is neither fetched nor touched.
    explicit ImageDownloader(std::string folder, bool overwrite = false, ImageDownloadLimits limits = {});
    // Waits for the workers.
    ~ImageDownloader();

    ImageDownloader(const ImageDownloader&) = delete;
    ImageDownloader& operator=(const ImageDownloader&) = delete;

    // Queues one file and returns at once.
    void add(const ImageDownloadItem& item);
    // Blocks until every worker has ended: the queue is then empty unless
    // stop() was called.
    void wait();
    // As wait(), but not past `deadline`: then the running transfers are
    // cancelled and every file not fetched by then (queued, running or due
    // for a retry) is listed as failed; nothing of it is left on disk.
    // False when the batch ran out of time.
    bool waitUntil(std::chrono::steady_clock::time_point deadline);
    // Cancels running transfers and ends the workers; queued files are not
    // fetched. Returns at once.
    void stop();

    // Flushes the names the last wait() put in place in the folders of
    // kept files; a name lost to a crash costs only a fetch at the next
    // batch. Done by the destructor when not asked for before.
    void syncFolders();

    // To be read after wait().
    bool hasFailedUrls() const;
    // Every failed URL followed by ";".
    std::string failedUrls() const;

private:
    void run();
    // One attempt with the worker's session; true when the file was fetched
    // and stored.
    bool fetch(http::Session& session, const ImageDownloadTask& task, const std::string& path);
    // After a failed attempt: queue it again or give it up.
    void handleFailure(ImageDownloadTask task, int error, long status);
    // Renames each fetched file over its name.
    void commitFetched();
    // The task needs no more attempts (fetched, kept, or given up).
    void settle(int id);

    int mCount = 0;
    std::string mFolder;
    std::atomic<bool> mFinishing{false};
    std::atomic<bool> mStopped{false};
    std::vector<std::string> mFailedUrls;
    // Fetched files waiting to be put in place: temporary and final path.
    std::vector<std::pair<std::string, std::string>> mFetched;
    std::set<std::string> mClaimed; // paths a task of this batch has taken
    std::set<std::string> mUnsyncedFolders; // of kept files put in place

    struct Unsettled {
        std::string url;
        std::string path;
    };
    std::map<int, Unsettled> mUnsettled;  // every task still to be fetched, by id
    std::vector<std::future<void>> mWorkers;
    std::deque<ImageDownloadTask> mQueue;
    mutable std::mutex mMutex;
    std::condition_variable mCondition;
    const bool mOverwrite;
    const ImageDownloadLimits mLimits;
};
