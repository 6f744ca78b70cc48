#include "server/api/IHttpRequest.h"

#include "foundation/ApplicationContext.h"
#include "foundation/Log.h"
#include "server/api/ApiConstants.h"
#include "server/http/HttpClient.h"

namespace {

constexpr long kTransferTimeoutMs = 10000;

// Only the 200 answer is a result; everything else is the error path.
std::shared_ptr<RawResponse> toRawResponse(const char* tag, int id, int type, const http::Response& response)
{
    if (response.error == http::ErrorCode::OK && response.status == 200)
        return std::make_shared<ServerResponse>(id, type, response.body);
    logPrint(LOG_ERROR, tag, "network error: %s status_code: %ld", response.errorMessage.c_str(), response.status);
    return std::make_shared<ErrorResponse>(id, type, apicodes::kTransferFailed);
}

} // namespace

std::string IHttpRequest::getHost()
{
    return ApplicationContext::getInstance().isEuropeServerRegion() ? api::europeanHost() : api::defaultHost();
}

std::shared_ptr<RawResponse> IHttpRequest::doGetRequest()
{
    logPrint(LOG_INFO, "IHttpRequest::doGetRequest", "%s", "");
    const int id = mRequestId;
    const int type = mRequestType;
    const std::string path = getPath();
    const std::string url = getHost() + path;
    makeGetParams();

    http::Session session;
    session.setUrl(url);
    session.setHeaders(mHeaders);
    session.setTimeoutMs(kTransferTimeoutMs);
    session.setMaxBodyBytes(api::kMaxAnswerBytes);
    const http::Response response = session.get();
    logPrint(LOG_DEBUG, "IHttpRequest::doGetRequest", "url: %s", url.c_str());
    logPrint(LOG_INFO, "IHttpRequest::doGetRequest", "path: %s status: %ld", path.c_str(), response.status);
    return toRawResponse("IHttpRequest::doGetRequest", id, type, response);
}

std::shared_ptr<RawResponse> IHttpRequest::doPostRequest()
{
    logPrint(LOG_INFO, "IHttpRequest::doPostRequest", "%s", "");
    const int id = mRequestId;
    const int type = mRequestType;
    const std::string path = getPath();
    const std::string url = getHost() + path;
    makePostParams();
    logPrint(LOG_DEBUG, "IHttpRequest::doPostRequest", "url: %s", url.c_str());

    http::Session session;
    session.setUrl(url);
    session.setBody(serializedBody());
    session.setTimeoutMs(kTransferTimeoutMs);
    session.setMaxBodyBytes(api::kMaxAnswerBytes);
    const http::Response response = session.post();
    logPrint(LOG_INFO, "IHttpRequest::doPostRequest", "path: %s status: %ld", path.c_str(), response.status);
    return toRawResponse("IHttpRequest::doPostRequest", id, type, response);
}
