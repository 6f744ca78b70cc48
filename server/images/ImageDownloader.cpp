#include "server/images/ImageDownloader.h"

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
    while (!mStopped) {
        ImageDownloadTask task;
        std::string path;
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
        }
        if (!mOverwrite && FileUtils::exists(path.c_str()))
            continue;
        fetch(task, path);
    }
}

bool ImageDownloader::fetch(const ImageDownloadTask& task, const std::string& path)
{
    http::Session session;
    session.setUrl(task.url);
    session.setConnectTimeoutMs(mLimits.connectTimeoutMs);
    session.setTimeoutMs(mLimits.totalTimeoutMs);
    session.setProgressCallback([this](int64_t, int64_t, int64_t, int64_t) { return !mStopped; });
    // Renamed over the final name only for a whole 2xx answer.
    http::Response response;
    std::string fileError;
    switch (http::getToFile(session, path, response, fileError)) {
    case http::FileResult::Saved:
        return true;
    case http::FileResult::CannotWrite:
        logPrint(LOG_ERROR, "ImageDownloader::fetch", "cannot write %s: %s", path.c_str(), fileError.c_str());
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
    logPrint(LOG_ERROR, "ImageDownloader::run", "image download error: %d, statucCode: %ld, retryCount: %d, url: %s",
             error, status, task.retryCount, task.url.c_str());
    const bool retryable = error == static_cast<int>(http::ErrorCode::OPERATION_TIMEDOUT)
                           || error == static_cast<int>(http::ErrorCode::HOST_RESOLUTION_FAILURE);
    if (!mStopped && retryable && task.retryCount < mLimits.maxRetries) {
        ++task.retryCount;
        mQueue.push_back(std::move(task));
        mCondition.notify_one();
        return;
    }
    if (status == 403 || status == 404)
        mFailedUrls.push_back(task.url);
}
