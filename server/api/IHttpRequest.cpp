/*
 * Sends one API request and reduces whatever comes back to a ServerResponse or an ErrorResponse.
 * Both operations first let the subclass supply its path and contents, then run a fresh session
 * with the same time and size limits. toRawResponse judges the outcome for both, so GET and POST
 * failures map to the same codes.
 */
#include "server/api/IHttpRequest.h"

#include "foundation/ApplicationContext.h"
#include "foundation/Log.h"
#include "server/api/ApiConstants.h"
#include "server/http/HttpClient.h"
#include "server/http/TransferFault.h"

namespace {

// Queued requests share one worker, so this also limits how long a stalled transfer holds up those
// behind it.
constexpr long kTransferTimeoutMs = 10000;

// Only the 200 answer is a result; everything else is the error path,
// with the code of what kept the answer away.
std::shared_ptr<RawResponse> toRawResponse(int id, int type, const http::Response& response)
{
    if (response.error == http::ErrorCode::OK && response.status == 200)
        return std::make_shared<ServerResponse>(id, type, response.body);
    const http::TransferFault fault = http::classifyFailure(response);
    LOG_PRINT(LOG_ERROR, "request %d failed (%s): %s, status %ld", id, http::transferFaultName(fault),
              response.errorMessage.c_str(), response.status);
    switch (fault) {
    case http::TransferFault::Certificate:
        return std::make_shared<ErrorResponse>(id, type, apicodes::kCertificateRefused);
    case http::TransferFault::ServerFault:
    case http::TransferFault::None: // a 2xx that is not the 200 asked for
        return std::make_shared<ErrorResponse>(id, type, apicodes::kWrongAnswer);
    default:
        return std::make_shared<ErrorResponse>(id, type, apicodes::kTransferFailed);
    }
}

} // namespace

std::string IHttpRequest::getHost()
{
    return ApplicationContext::getInstance().isEuropeServerRegion() ? api::europeanHost() : api::defaultHost();
}

std::shared_ptr<RawResponse> IHttpRequest::doGetRequest()
{
    const int id = mRequestId;
    const int type = mRequestType;
    LOG_PRINT(LOG_INFO, "sending request %d of type %d", id, type);
    const std::string path = getPath();
    const std::string url = getHost() + path;
    // Has to run before setHeaders, since this hook is a subclass's last chance to add to
    // mHeaders.
    makeGetParams();

    http::Session session;
    session.setUrl(url);
    session.setHeaders(mHeaders);
    session.setTimeoutMs(kTransferTimeoutMs);
    session.setMaxBodyBytes(api::kMaxAnswerBytes);
    const http::Response response = session.get();
    LOG_PRINT(LOG_DEBUG, "url: %s", url.c_str());
    LOG_PRINT(LOG_INFO, "path: %s status: %ld", path.c_str(), response.status);
    return toRawResponse(id, type, response);
}

std::shared_ptr<RawResponse> IHttpRequest::doPostRequest()
{
    const int id = mRequestId;
    const int type = mRequestType;
    LOG_PRINT(LOG_INFO, "sending request %d of type %d", id, type);
    const std::string path = getPath();
    const std::string url = getHost() + path;
    // Fills mBody, which serializedBody reads below; without this call the body sent would be the
    // initial "{}". If it throws, nothing has been sent yet.
    makePostParams();
    LOG_PRINT(LOG_DEBUG, "url: %s", url.c_str());

    http::Session session;
    session.setUrl(url);
    session.setBody(serializedBody());
    session.setTimeoutMs(kTransferTimeoutMs);
    session.setMaxBodyBytes(api::kMaxAnswerBytes);
    const http::Response response = session.post();
    LOG_PRINT(LOG_INFO, "path: %s status: %ld", path.c_str(), response.status);
    return toRawResponse(id, type, response);
}
