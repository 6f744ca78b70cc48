/*
 * Holds the API's paths and looks up the two server origins in the deployment values on each call;
 * a full URL is an origin with one of these paths, which start with a slash, appended.
 */
#include "server/api/ApiConstants.h"

#include "foundation/Deployment.h"

namespace api {

const char* const kDownloadCheckPath = "/api/ChkDownV2";
const char* const kErrorLogPath = "/api/SetDownErrorLogV2";
const char* const kGuidPath = "/api/GetGUIDV2";
const char* const kRegistPath = "/api/ChkRegistV2";
const char* const kLanguagePath = "/api/GetLanguageV2";
const char* const kRegionPath = "/api/chkRegionV2";
const char* const kConsentPath = "/api/chkPrivateV2";

std::string defaultHost()
{
    return deployment::value("ServerOrigin");
}

std::string europeanHost()
{
    return deployment::value("ServerOriginEU");
}

std::string errorLogUploadPath()
{
    return kErrorLogPath;
}

} // namespace api
