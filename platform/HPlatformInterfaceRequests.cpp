// The facade's forwarders to the configuration file, the server requests,
// the self-update and the error log.
#include "platform/HPlatformInterface.h"

#include "foundation/ConfigScript.h"
#include "foundation/Log.h"
#include "server/api/AuthenticationService.h"
#include "server/api/InternetService.h"
#include "server/errorlog/ErrorLogRepository.h"
#include "server/selfupdate/LiveUpdateService.h"

// --- configuration file -------------------------------------------------------------

ConfigScript* HPlatformInterface::getConfigScript() { return mConfigScript.get(); }

bool HPlatformInterface::parseInfoXml(const std::string& path)
{
    // False covers both a file that was not parsed and a missing configuration object.
    return forward(mConfigScript, false, &ConfigScript::parseInfoXml, path);
}

// --- server requests -----------------------------------------------------------------

int HPlatformInterface::requestGuid()
{
    LOG_PRINT(LOG_INFO, "a new GUID is asked for");
    // For this and the other requests that return an int, -1 is the fallback when there is no
    // authentication service to take them.
    return forward(mAuthenticationService, -1, &AuthenticationService::requestGuid);
}

int HPlatformInterface::requestLogin(const LoginContext& context)
{
    LOG_PRINT(LOG_INFO, "the login is asked for");
    return forward(mAuthenticationService, -1, &AuthenticationService::requestLogin, context);
}

int HPlatformInterface::requestVehicleList(int brand)
{
    LOG_PRINT(LOG_INFO, "the vehicle list is asked for");
    return forward(mAuthenticationService, -1, &AuthenticationService::requestVehicleList, brand);
}

int HPlatformInterface::requestDownloadCheck(const DownloadCheckInfo& info)
{
    LOG_PRINT(LOG_INFO, "the download check is asked for");
    return forward(mAuthenticationService, -1, &AuthenticationService::requestDownloadCheck, info);
}

int HPlatformInterface::requestLanguageList()
{
    return forward(mAuthenticationService, -1, &AuthenticationService::requestLanguageList);
}

int HPlatformInterface::requestNotice(int brand, const std::string& language)
{
    return forward(mAuthenticationService, -1, &AuthenticationService::requestNotice, brand, language);
}

int HPlatformInterface::requestToSendConsentOfUser()
{
    return forward(mAuthenticationService, -1, &AuthenticationService::requestToSendConsentOfUser);
}

void HPlatformInterface::requestToSendVCRM(const std::string& path, const std::string& name)
{
    // Nothing is returned, so the caller does not learn here whether the request was taken.
    forward(mAuthenticationService, &AuthenticationService::requestToSendVCRM, path, name);
}

std::string HPlatformInterface::getCurrentRegionSync()
{
    // An empty string is the answer without a service, so callers have to allow for a region that
    // is not known.
    return forward(mAuthenticationService, std::string(), &AuthenticationService::getCurrentRegionSync);
}

// The list is the caller's own and is handed on by reference. Without a service it keeps its
// former content, so pass an empty one if old entries would mislead.
void HPlatformInterface::getLoginVehicleInfoList(std::vector<VehicleInfo>& list)
{
    forward(mAuthenticationService, &AuthenticationService::getLoginVehicleInfoList, list);
}

bool HPlatformInterface::requestNetworkState()
{
    // This goes to the InternetService singleton and not to a service the facade owns, so it does
    // not depend on which of those exist.
    const bool connected = InternetService::getInstance().requestInternetConnectedStateCheck();
    LOG_PRINT(LOG_INFO, " Result : [%d]", connected ? 1 : 0);
    return connected;
}

void HPlatformInterface::requestUpdateLimited(const std::string& text)
{
    LOG_PRINT(LOG_INFO, "the update is limited: %s", text.c_str());
}

// --- self-update and error log ----------------------------------------------------

void HPlatformInterface::requestNewQeBAppVersionInfo(int& state, std::string& info)
{
    // Both arguments are outputs. Give them starting values before the call, because they stay as
    // they are when there is no self-update service.
    forward(mLiveUpdateService, &LiveUpdateService::requestNewQeBAppVersionInfo, state, info);
}

bool HPlatformInterface::executeVantrelApp(const std::string& version, int flag)
{
    // False is also the result when the self-update service is gone, so it does not by itself mean
    // that a start was tried.
    return forward(mLiveUpdateService, false, &LiveUpdateService::executeVantrelApp, version, flag);
}

void HPlatformInterface::addErrorLog(const ErrorLogRecord& record)
{
    // The copy service reports here as well, through the addErrorLog callback of its host, so its
    // records reach the same repository as those of other callers.
    forward(mErrorLogRepository, &ErrorLogRepository::add, record);
}

void HPlatformInterface::sendErrorLog()
{
    // Adding and sending are separate steps. This call names no record and leaves it to the
    // repository what goes out.
    forward(mErrorLogRepository, &ErrorLogRepository::send);
}
