/*
 * Keeps one JSON body for the lifetime of the object and sends it as the error log upload. The
 * constructor creates every member, set() and setMember() overwrite those that exist, and post()
 * adds the current client values and the log text before sending. Values from earlier records
 * therefore stay in the body until replaced, also after a failed upload.
 */
#include "server/errorlog/ErrorLogDownloadRequest.h"

#include "foundation/ApplicationContext.h"
#include "foundation/Log.h"
#include "foundation/TextConv.h"
#include "server/api/ApiConstants.h"
#include "server/http/HttpClient.h"

#include <QCoreApplication>

namespace errorlog {

namespace {

constexpr long kUploadTimeoutMs = 10000;
// Not one of the server API's numbered request types.
constexpr int kErrorLogRequestType = -1;

// These names are the whole body: setMember() drops any other without a word, so a new member has
// to be added here first.
const char* const kMembers[] = {
    "ClientID", "ClientVer", "Corporate", "DeviceMCode", "DeviceName", "ErrorLog", "INFPath",
    "Language", "LastCode", "LocalTime", "NewMapVer", "NewSWVer", "OSType", "OSVer",
    "OldMapVer", "OldSWVer", "Region", "UserID", "UserType",
};

} // namespace

ErrorLogDownloadRequest::ErrorLogDownloadRequest()
    : IHttpRequest(kErrorLogRequestType), mContext(&ApplicationContext::getInstance())
{
    for (const char* name : kMembers)
        mBody[name] = "";
    mBody["DeviceMCode"] = "0";
}

void ErrorLogDownloadRequest::set(const IArgument& argument)
{
    setMember(argument.key(), argument.value);
}

void ErrorLogDownloadRequest::setMember(const std::string& name, const std::string& value)
{
    if (mBody.contains(name))
        mBody[name] = value;
}

std::string ErrorLogDownloadRequest::member(const std::string& name) const
{
    const auto it = mBody.find(name);
    return it != mBody.end() && it->is_string() ? it->get<std::string>() : std::string();
}

std::string ErrorLogDownloadRequest::getPath()
{
    return api::errorLogUploadPath();
}

std::string ErrorLogDownloadRequest::serializedBody() const
{
    // With its default handler dump() throws on bytes that are not UTF-8, and a log can hold some.
    return mBody.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

bool ErrorLogDownloadRequest::post(const std::string& errorLog)
{
    // Held until the answer is in, so a second upload cannot change the body while this one is
    // sent. set() must not lock mMutex itself, as it is called with the lock held.
    std::lock_guard<std::mutex> lock(mMutex);
    set(_OsType(mContext->getOsType()));
    set(_OsVersion(mContext->getOsVersion()));
    set(_LocalTime(getLocalTimeString(false)));
    set(_ClientVersion(QCoreApplication::applicationVersion().toStdString()));
    set(_ClientID(mContext->getGuid()));
    set(_Region(mContext->getRegion().code()));
    set(_Language(mContext->getLanguage().locale()));
    set(_ErrorLogToSend(errorLog));

    http::Session session;
    session.setUrl(getHost() + getPath());
    // Named for what it is: without it the transfer would be labelled a
    // form, which servers cap at a few kilobytes.
    session.addHeader("Content-Type", "application/json");
    session.setBody(serializedBody());
    session.setTimeoutMs(kUploadTimeoutMs);
    session.setMaxBodyBytes(api::kMaxAnswerBytes);
    const http::Response response = session.post();
    // A transfer that failed has no status worth reading, so this comes before isSuccess().
    if (response.error != http::ErrorCode::OK) {
        LOG_PRINT(LOG_ERROR, "ErrorLogDownloadRequest: %s",
                 response.errorMessage.c_str());
        return false;
    }
    if (!response.isSuccess()) {
        LOG_PRINT(LOG_ERROR, "ErrorLogDownloadRequest: status %ld", response.status);
        return false;
    }
    LOG_PRINT(LOG_INFO, "error log sent, the server answered: %s", response.body.c_str());
    return true;
}

} // namespace errorlog
