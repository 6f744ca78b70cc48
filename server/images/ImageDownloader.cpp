#include "server/images/ImageDownloader.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <set>

#include "os/FileSync.h"
#include "os/Files.h"

#include "foundation/Log.h"
#include "foundation/fileutils/FileUtils.h"
#include "server/api/ServerFileName.h"
#include "server/http/FileDownload.h"

ImageDownloader::ImageDownloader(std::string folder, bool overwrite, ImageDownloadLimits limits)
    : mFolder(std::move(folder)), mOverwrite(overwrite), mLimits(limits)
{
    FileUtils::mkpath(mFolder.c_str());
}

ImageDownloader::~ImageDownloader()
{
    wait();
    syncFolders();
}

void ImageDownloader::add(const ImageDownloadItem& item)
{
    ImageDownloadTask task;
    task.id = ++mCount;
    task.url = item.url;
    task.fileName = item.fileName;

    std::lock_guard<std::mutex> lock(mMutex);
    if (!item.folder.empty()) {
        mFolder = item.folder;
        FileUtils::mkpath(mFolder.c_str());
    }
    if (!acceptServerFileName(task.fileName, "image name")) {
        mFailedUrls.push_back(task.url);
        return;
    }
    mUnsettled.emplace(task.id, Unsettled{task.url, mFolder + task.fileName});
    mQueue.push_back(std::move(task));
    if (mWorkers.size() < kMaxWorkers)
        mWorkers.push_back(std::async(std::launch::async, [this] { run(); }));
    mCondition.notify_one();
}

void ImageDownloader::wait()
{
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mFinishing = true;
        mCondition.notify_all();
    }
    for (auto& worker : mWorkers)
        worker.wait();
    mWorkers.clear();
    commitFetched();
}

void ImageDownloader::commitFetched()
{
    std::vector<std::pair<std::string, std::string>> fetched;
    {
        std::lock_guard<std::mutex> lock(mMutex);
        fetched.swap(mFetched);
    }
    // A kept file is never fetched again: its bytes are on the disk before
    // its name can stand for them. The flushes run side by side, so that
    // their file system's journal takes many at once.
    std::vector<int> flushErrors(fetched.size(), 0);
    if (!mOverwrite && !fetched.empty()) {
        std::atomic<size_t> next{0};
        const size_t flushers = std::min<size_t>(fetched.size(), kMaxFlushers);
        std::vector<std::future<void>> running;
        for (size_t i = 0; i < flushers; ++i)
            running.push_back(std::async(std::launch::async, [&] {
                for (size_t k = next++; k < fetched.size(); k = next++)
                    flushErrors[k] = os::syncFile(fetched[k].first);
            }));
        for (auto& flusher : running)
            flusher.wait();
    }
    for (size_t k = 0; k < fetched.size(); ++k) {
        const auto& f = fetched[k];
        if (flushErrors[k] != 0) {
            LOG_PRINT(LOG_ERROR, "cannot flush %s: %s", f.first.c_str(), os::errorText(flushErrors[k]).c_str());
            std::remove(f.first.c_str());
        } else if (std::rename(f.first.c_str(), f.second.c_str()) != 0) {
            LOG_PRINT(LOG_ERROR, "cannot write %s: %s", f.second.c_str(), os::errorText(errno).c_str());
            std::remove(f.first.c_str());
        } else if (!mOverwrite) {
            std::lock_guard<std::mutex> lock(mMutex);
            mUnsyncedFolders.insert(FileUtils::getDirPath(f.second.c_str()));
        }
    }
}

void ImageDownloader::syncFolders()
{
    std::set<std::string> folders;
    {
        std::lock_guard<std::mutex> lock(mMutex);
        folders.swap(mUnsyncedFolders);
    }
    for (const auto& folder : folders)
        if (const int err = os::syncFolder(folder))
            LOG_PRINT(LOG_ERROR, "cannot flush the names in %s: %s", folder.c_str(), os::errorText(err).c_str());
}

bool ImageDownloader::waitUntil(std::chrono::steady_clock::time_point deadline)
{
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mFinishing = true;
        mCondition.notify_all();
    }
    bool inTime = true;
    for (auto& worker : mWorkers) {
        if (inTime && worker.wait_until(deadline) == std::future_status::timeout) {
            LOG_PRINT(LOG_ERROR, "batch out of time, cancelling its transfers");
            stop();
            inTime = false;
        }
    }
    wait();
    if (inTime)
        return true;
    std::lock_guard<std::mutex> lock(mMutex);
    for (const auto& task : mUnsettled) {
        // A file kept from before needed no transfer.
        if (mOverwrite || !FileUtils::exists(task.second.path.c_str()))
            mFailedUrls.push_back(task.second.url);
    }
    mUnsettled.clear();
    return false;
}

void ImageDownloader::settle(int id)
{
    std::lock_guard<std::mutex> lock(mMutex);
    mUnsettled.erase(id);
}

void ImageDownloader::stop()
{
    mStopped.exchange(true);
    std::lock_guard<std::mutex> lock(mMutex);
    mCondition.notify_all();
}

bool ImageDownloader::hasFailedUrls() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return !mFailedUrls.empty();
}

std::string ImageDownloader::failedUrls() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    std::string text;
    for (const std::string& url : mFailedUrls)
        text += url + ";";
    return text;
}

void ImageDownloader::run()
{
    // One session per worker: its connection (and TLS session) serves every
    // file the worker fetches from the same server.
    http::Session session;
    while (!mStopped) {
        ImageDownloadTask task;
        std::string path;
        bool duplicate = false;
        {
            std::unique_lock<std::mutex> lock(mMutex);
            // Read again under the lock that stop() takes before it wakes
            // the workers, so a stop between the two checks is never missed.
            if (mStopped)
                return;
            if (mQueue.empty()) {
                if (mFinishing)
                    return;
                mCondition.wait(lock);
                continue;
            }
            task = std::move(mQueue.front());
            mQueue.pop_front();
            path = mFolder + task.fileName;
            // Kept files are fetched once a batch: the first task for a
            // name takes it (its file appears only when the batch ends).
            duplicate = !mOverwrite && task.retryCount == 0 && !mClaimed.insert(path).second;
        }
        if (duplicate || (!mOverwrite && FileUtils::exists(path.c_str()))) {
            settle(task.id);
            continue;
        }
        if (fetch(session, task, path))
            settle(task.id);
    }
}

bool ImageDownloader::fetch(http::Session& session, const ImageDownloadTask& task, const std::string& path)
{
    session.setUrl(task.url);
    session.setConnectTimeoutMs(mLimits.connectTimeoutMs);
    session.setTimeoutMs(mLimits.totalTimeoutMs);
    session.setMaxBodyBytes(mLimits.maxFileBytes);
    session.setProgressCallback([this](int64_t, int64_t, int64_t, int64_t) { return !mStopped; });
    // Put in place over the final name only for a whole 2xx answer, once the
    // batch is over; a name of its own for each task, as two may fetch the
    // same file.
    const std::string part = path + ".part" + std::to_string(task.id);
    http::Response response;
    std::string fileError;
    switch (http::getToPartFile(session, part, response, fileError)) {
    case http::FileResult::Saved: {
        // A kept file's bytes start for the disk now, while the batch goes
        // on; the batch's end waits for them (commitFetched).
        if (!mOverwrite)
            os::startWriteback(part);
        std::lock_guard<std::mutex> lock(mMutex);
        mFetched.emplace_back(part, path);
        return true;
    }
    case http::FileResult::CannotWrite:
        LOG_PRINT(LOG_ERROR, "cannot write %s: %s", path.c_str(), fileError.c_str());
        settle(task.id);
        return false;
    case http::FileResult::TransferFailed:
    case http::FileResult::Refused:
        break;
    }
    handleFailure(task, static_cast<int>(response.error), response.status);
    return false;
}

void ImageDownloader::handleFailure(ImageDownloadTask task, int error, long status)
{
    std::lock_guard<std::mutex> lock(mMutex);
    LOG_PRINT(LOG_ERROR, "image download error: %d, statucCode: %ld, retryCount: %d, url: %s",
             error, status, task.retryCount, task.url.c_str());
    const bool retryable = error == static_cast<int>(http::ErrorCode::OPERATION_TIMEDOUT)
                           || error == static_cast<int>(http::ErrorCode::HOST_RESOLUTION_FAILURE);
    if (mStopped)
        return;  // cancelled: still unsettled, for a batch that ran out of time to list
    if (retryable && task.retryCount < mLimits.maxRetries) {
        ++task.retryCount;
        mQueue.push_back(std::move(task));
        mCondition.notify_one();
        return;
    }
    mUnsettled.erase(task.id);
    // A refused image and one past its cap are reported; a server error
    // or a lost network is not the image's fault.
    if (status == 403 || status == 404 || error == static_cast<int>(http::ErrorCode::ANSWER_TOO_LARGE))
        mFailedUrls.push_back(task.url);
}
