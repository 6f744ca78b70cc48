/*
 * Turns the fields of each request into its path and, for those that post, a JSON body in mBody.
 * The fields must be set before makePostParams or getPath runs, since both read them at the moment
 * of the call. The "D" keys are numbered per request: the GUID is D5 in InfoRequest, D8 in
 * DownloadCheckRequest and D1 in LanguageRequest, so a key's meaning cannot be carried from one
 * body to another.
 */
#include "server/api/ServerRequests.h"

#include "foundation/Log.h"
#include "foundation/crypto/aesutils.h"
#include "server/api/ApiConstants.h"

namespace {

// Type-2 encryption of a request field.
std::string enc2(const std::string& text)
{
    return aesutils::PlainText(text).encrypt(aesutils::ENCRYPTION_AES256).text();
}

// Shared by the GUID and region-check requests, whose bodies are the same and differ only in path
// and type.
void fillRegionBody(nlohmann::json& body, const std::string& regionCode)
{
    body["D1"] = regionCode;
}

} // namespace

void GuidRequest::makePostParams()
{
    fillRegionBody(mBody, mRegionCode);
}

std::string GuidRequest::getPath()
{
    LOG_PRINT(LOG_INFO, "path %s", api::kGuidPath);
    return api::kGuidPath;
}

void RegionCheckRequest::makePostParams()
{
    fillRegionBody(mBody, mRegionCode);
}

std::string RegionCheckRequest::getPath()
{
    return api::kRegionPath;
}

void InfoRequest::makePostParams()
{
    LOG_PRINT(LOG_INFO, "filling the body, the login id and password encrypted");
    // An empty id or password stays an empty string instead of becoming the ciphertext of an empty
    // text, so a request without credentials shows plainly as such.
    mBody["D1"] = mLoginId.empty() ? std::string() : enc2(mLoginId);
    mBody["D2"] = mBrandCode;
    mBody["D3"] = mPassword.empty() ? std::string() : enc2(mPassword);
    mBody["D4"] = mRegionCode;
    mBody["D5"] = mGuid;
    mBody["D6"] = mUserTypeCode;
}

std::string InfoRequest::getPath()
{
    LOG_PRINT(LOG_INFO, "path %s", api::kRegistPath);
    return api::kRegistPath;
}

void DownloadCheckRequest::makePostParams()
{
    LOG_PRINT(LOG_INFO, "filling the request body");
    // Encrypted without the test for empty that InfoRequest makes.
    mBody["D1"] = enc2(mLoginId);
    mBody["D2"] = mBrand;
    mBody["D3"] = mDeviceName;
    mBody["D4"] = mCommonInfoName;
    mBody["D5"] = "M";
    mBody["D6"] = mModelCode;
    mBody["D7"] = mRegionCode;
    mBody["D8"] = mGuid;
    mBody["D9"] = mOsType;
    mBody["D10"] = mOsVersion;
    mBody["D11"] = mUtcOffset;
    mBody["D12"] = mLocalTime;
}

std::string DownloadCheckRequest::getPath()
{
    LOG_PRINT(LOG_INFO, "path %s", api::kDownloadCheckPath);
    return api::kDownloadCheckPath;
}

void LanguageRequest::makePostParams()
{
    LOG_PRINT(LOG_INFO, "filling the request body");
    mBody["D1"] = mGuid;
}

std::string LanguageRequest::getPath()
{
    LOG_PRINT(LOG_INFO, "path %s", api::kLanguagePath);
    return api::kLanguagePath;
}

std::string NoticeRequest::getPath()
{
    // Region, brand and language travel in the path, as this request fills no body.
    return "/api/" + mRegionCode + "/" + mBrandCode + "/" + mLanguage + "/GetNotice";
}

void UserDataConsentRequest::makePostParams()
{
    LOG_PRINT(LOG_INFO, "filling the request body");
    mBody["D1"] = enc2(mLoginId);
    mBody["D2"] = mBrandCode;
    mBody["D3"] = mRegionCode;
    mBody["D4"] = mGuid;
    // Fixed, whatever the two answers are; those follow in D6 and D7.
    mBody["D5"] = "Y";
    // Both flags start as false in the request, so an answer the caller does not set is sent as
    // "N".
    mBody["D6"] = mTermsAgreed ? "Y" : "N";
    mBody["D7"] = mConsignmentAgreed ? "Y" : "N";
    mBody["D8"] = mLocalTime;
}

std::string UserDataConsentRequest::getPath()
{
    return api::kConsentPath;
}
