/*
 * Splits error logging between the calling thread and a worker: add updates the values kept for
 * the upload body at once and posts the line, send posts the upload, and the worker appends or
 * uploads in turn. mMutex covers both the request's members and the file work, so an add made
 * during an upload waits for it to end. The user id passes through protectUserId on both ways out,
 * into the file and into the request.
 */
#include "server/errorlog/ErrorLogRepository.h"

#include "foundation/Handler.h"
#include "foundation/Log.h"
#include "foundation/crypto/aesutils.h"
#include "foundation/fileutils/FileUtils.h"
#include "server/errorlog/ErrorLogFile.h"

#include <future>
#include <set>
#include <typeindex>
#include <typeinfo>

namespace {

// The user id as it may be stored or sent: its type-2 encryption; empty when
// the deployment's key does not allow it.
std::string protectUserId(const std::string& userId)
{
    if (userId.empty())
        return userId;
    try {
        return aesutils::PlainText(userId).encrypt(aesutils::ENCRYPTION_AES256).text();
    } catch (const std::exception& e) {
        // The plain id is not used as a fallback: the file's line then carries "ID:" with nothing
        // after it.
        LOG_PRINT(LOG_ERROR, "cannot encrypt the user id: %s", e.what());
        return std::string();
    }
}

} // namespace

ErrorLogRepository::ErrorLogRepository() : ErrorLogRepository(defaultFilePath()) {}

ErrorLogRepository::ErrorLogRepository(std::string filePath)
    : mWorker(std::make_unique<Handler>()), mFilePath(std::move(filePath))
{
}

ErrorLogRepository::~ErrorLogRepository()
{
    // Queued lines and a queued upload are the user's records: let them
    // finish (the upload is bounded by its time-out) before the worker stops.
    std::promise<void> drained;
    std::future<void> done = drained.get_future();
    // This task runs after those posted before it; the wait also keeps `drained` alive while the
    // task refers to it.
    mWorker->post([&drained] { drained.set_value(); });
    done.wait();
    // Members are destroyed in reverse order and mWorker is declared first, so without this the
    // mutex, the request and the path would go before the worker that uses them.
    mWorker.reset();
}

std::string ErrorLogRepository::defaultFilePath()
{
    static const std::string path = FileUtils::appDataPath() + "/error_log1.log";
    return path;
}

std::string ErrorLogRepository::fileParamsText(const ErrorLogRecord& record)
{
    std::string text;
    for (const auto& argument : record.arguments) {
        // Each argument adds at least its colon, so a non-empty text means another one came
        // before.
        if (!text.empty())
            text += ",";
        if (typeid(*argument) == typeid(errorlog::_UserID))
            text += argument->shortKey() + ":" + protectUserId(argument->value);
        else
            text += argument->toText();
    }
    return text;
}

void ErrorLogRepository::keepLastValues(const ErrorLogRecord& record)
{
    using namespace errorlog;
    // The classes whose value the body keeps, by exact class (_MatchedBrand
    // shares _Brand's key but is not the user's brand).
    static const std::set<std::type_index> kKept = {
        typeid(_UserType), typeid(_Brand), typeid(_DeviceName), typeid(_DeviceMCode), typeid(_OldSwVersion),
        typeid(_OldMapVersion), typeid(_NewMapVersion), typeid(_NewSwVersion), typeid(_InfPath),
    };
    std::lock_guard<std::mutex> lock(mMutex);
    // Members are set only for what this record carries; values from earlier records are not
    // cleared here.
    mRequest.setMember("LastCode", record.typeText());
    for (const auto& argument : record.arguments) {
        const IArgument& a = *argument;
        if (typeid(a) == typeid(_UserID))
            mRequest.setMember("UserID", protectUserId(a.value));
        else if (kKept.count(typeid(a)))
            mRequest.set(a);
    }
}

void ErrorLogRepository::add(const ErrorLogRecord& record)
{
    keepLastValues(record);
    // The texts are made before posting, because the record is only borrowed and cannot be copied;
    // the time is added later, when the worker writes the line.
    const std::string type = record.typeText();
    const std::string params = fileParamsText(record);
    LOG_PRINT(LOG_INFO, "type: %s, params: %s", type.c_str(), params.c_str());
    mWorker->post([this, type, params] { addInternal(type, params); });
}

void ErrorLogRepository::addInternal(const std::string& type, const std::string& params)
{
    std::lock_guard<std::mutex> lock(mMutex);
    std::string error;
    if (!errorlog::appendLine(mFilePath, errorlog::formatLine(type, errorlog::currentTimeText(), params), error))
        LOG_PRINT(LOG_ERROR, "writeFile open Exception: %s", error.c_str());
}

void ErrorLogRepository::send()
{
    LOG_PRINT(LOG_INFO, "sending the error log");
    mWorker->post([this] { sendInternal(); });
}

void ErrorLogRepository::sendInternal()
{
    std::lock_guard<std::mutex> lock(mMutex);
    errorlog::UploadSlice slice;
    std::string error;
    if (!errorlog::readUploadSlice(mFilePath, kUploadLimit, slice, error)) {
        LOG_PRINT(LOG_ERROR, "readFile open Exception: %s", error.c_str());
        return;
    }
    std::string text = slice.text;
    // With nothing to send, a "D:0" line made up here goes out instead; `consumed` is then still
    // 0, as no file bytes stand behind it.
    if (slice.empty) {
        mRequest.setMember("LastCode", "D:0");
        text = "[D:0,T:" + errorlog::currentTimeText() + "]\n";
    }
    if (!mRequest.post(text)) {
        LOG_PRINT(LOG_INFO, "upload failed, %s kept", mFilePath.c_str());
        // Returning before dropUploaded leaves the same bytes at the file's start for the next
        // send.
        return;
    }
    if (!errorlog::dropUploaded(mFilePath, slice.consumed, error))
        LOG_PRINT(LOG_ERROR, "cannot remove the sent records: %s", error.c_str());
}
