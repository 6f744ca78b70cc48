/*
 * Uploads one file, read whole in the constructor, as a multipart form. doRequest first checks the
 * data, the region and both consents, then encrypts the headers and posts. The outcome goes to the
 * log only; the caller gets no result.
 */
#include "server/api/VCRM.h"

#include "foundation/ApplicationContext.h"
#include "foundation/Deployment.h"
#include "foundation/Log.h"
#include "foundation/crypto/aesutils.h"
#include "foundation/fileutils/FileUtils.h"
#include "server/api/ApiConstants.h"
#include "server/http/HttpClient.h"

namespace {

// Uses the upload encryption type, which differs from the type 2 of the API request fields.
std::string enc4(const std::string& text)
{
    return aesutils::PlainText(text).encrypt(aesutils::ENCRYPTION_AES256_UPLOAD).text();
}

} // namespace

VCRM::VCRM(const std::string& path, const std::string& name)
    : mData(FileUtils::readFile(path.c_str())), mPath(path), mName(name)
{
}

std::string VCRM::uploadFileName(const std::string& path)
{
    const size_t dot = path.rfind('.');
    // Only the name changes, as in "a/b.dat" to "a/b.zip"; the folders stay in it and the data is
    // sent as it was read.
    return (dot == std::string::npos ? path : path.substr(0, dot)) + ".zip";
}

void VCRM::doRequest()
{
    LOG_PRINT(LOG_INFO, "vcrm path: %s size: %d", mPath.c_str(), static_cast<int>(mData.size()));
    if (mData.empty()) {
        LOG_PRINT(LOG_ERROR, "no valid VCRM data");
        return;
    }
    const ApplicationContext& context = ApplicationContext::getInstance();
    // All three conditions must hold, or nothing is encrypted or sent.
    if (!(context.isKoreaRegion() && context.getTermsAgreeCheck() && context.getConsignmentAgreeCheck())) {
        LOG_PRINT(LOG_INFO, "no condition to send VCRM");
        return;
    }
    // An exception while the headers are built ends the upload here instead of reaching the
    // caller.
    try {
        mHeaders = {{"msgCode", enc4("01")}, {"apiVersion", enc4("1.0.0")}, {"termCode", enc4(mName)}};
    } catch (const std::exception& e) {
        LOG_PRINT(LOG_ERROR, "cannot encrypt the upload headers: %s", e.what());
        return;
    }
    const std::string url = deployment::value("VcrmOrigin") + "/offlinevcrm/data.do";
    http::Response response;
    // Two attempts at most, and only a connection failure leads to the second; an HTTP error
    // status is not retried. Each attempt sets up a new session, and after two failures the last
    // response is the one logged.
    for (int attempt = 0; attempt < 2; ++attempt) {
        http::Session session;
        session.setUrl(url);
        session.setHeaders(mHeaders);
        session.setMultipart({{"key", "file", ""}, {"name", mData, uploadFileName(mPath)}});
        session.setMaxBodyBytes(api::kMaxAnswerBytes);
        response = session.post();
        if (response.error != http::ErrorCode::CONNECTION_FAILURE)
            break;
    }
    const std::string result =
        response.header("content-type").find("application") != std::string::npos ? response.body : "not valid";
    LOG_PRINT(LOG_INFO, "uploaded size: %ld", static_cast<long>(response.uploadedBytes));
    LOG_PRINT(LOG_INFO, "vcrm upload status_code: %ld, result: %s", response.status, result.c_str());
}
