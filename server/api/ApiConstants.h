#pragma once
// Where the update server's API lives. The two origins are the deployment's
// ("ServerOrigin", "ServerOriginEU"); the paths are the API's own.
#include <cstdint>
#include <string>

namespace api {

// The most an answer of the API may bring. The largest is a vehicle list,
// about 250 bytes a vehicle (a dealer's three vehicles make 800 bytes, a
// list of 1,000 vehicles 250 KiB); 8 MiB holds more than 30,000.
constexpr std::int64_t kMaxAnswerBytes = 8 * 1024 * 1024;

std::string defaultHost();   // deployment "ServerOrigin"
std::string europeanHost();  // deployment "ServerOriginEU"

extern const char* const kDownloadCheckPath;  // "/api/ChkDownV2"
extern const char* const kErrorLogPath;       // "/api/SetDownErrorLogV2"
extern const char* const kGuidPath;           // "/api/GetGUIDV2"
extern const char* const kRegistPath;         // "/api/ChkRegistV2"
extern const char* const kLanguagePath;       // "/api/GetLanguageV2"
extern const char* const kRegionPath;         // "/api/chkRegionV2"
extern const char* const kConsentPath;        // "/api/chkPrivateV2"

// The error-log upload path, joined to IHttpRequest::getHost by its caller.
std::string errorLogUploadPath();

} // namespace api
