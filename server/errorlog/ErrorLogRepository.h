#pragma once
// The error log: every record becomes one line of "error_log1.log" (written
// on the repository's own worker, in the order of add), and its most telling
// values are kept for the body of the upload. The upload sends the file's
// first 65535 bytes; what it sent is removed only after the server took it
// (a 2xx answer), so nothing is lost to a failed or partial upload.
#include "server/errorlog/ErrorLogDownloadRequest.h"
#include "server/errorlog/ErrorLogRecord.h"

#include <memory>
#include <mutex>
#include <string>

class Handler;

class ErrorLogRepository {
public:
    // The most one upload sends.
    static constexpr std::int64_t kUploadLimit = 65535;

    // The file in the user's application data folder.
    ErrorLogRepository();
    // The file at `filePath`.
    explicit ErrorLogRepository(std::string filePath);
    // Finishes the lines and the upload already queued, then stops.
    ~ErrorLogRepository();

    ErrorLogRepository(const ErrorLogRepository&) = delete;
    ErrorLogRepository& operator=(const ErrorLogRepository&) = delete;

    // Keeps the record's values and queues its line. Any thread.
    void add(const ErrorLogRecord& record);
    // Queues the upload and returns at once.
    void send();

    // The worker-side halves.
    void addInternal(const std::string& type, const std::string& params);
    void sendInternal();

    // The path of "error_log1.log" in the application data folder.
    static std::string defaultFilePath();
    const std::string& filePath() const { return mFilePath; }

    // The params text as the file gets it: the record's arguments, with the
    // user id in its encrypted form only.
    static std::string fileParamsText(const ErrorLogRecord& record);

private:
    void keepLastValues(const ErrorLogRecord& record);

    std::unique_ptr<Handler> mWorker;
    std::mutex mMutex;
    errorlog::ErrorLogDownloadRequest mRequest;
    std::string mFilePath;
};
