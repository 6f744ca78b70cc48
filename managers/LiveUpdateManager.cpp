#include "managers/LiveUpdateManager.h"

#include "events/ErrorDetail.h"
#include "foundation/ConfigScript.h"
#include "foundation/Log.h"
#include "platform/HPlatformInterface.h"
#include "events/PlatformFilter.h"
#include "server/errorlog/ErrorLogRecord.h"
#include "server/selfupdate/VersionCheck.h"

LiveUpdateManager* LiveUpdateManager::getInstance()
{
    static LiveUpdateManager instance(HPlatformInterface::getInstance());
    return &instance;
}

LiveUpdateManager::LiveUpdateManager(HPlatformInterface* platform)
    : mPlatform(platform)
{
    mPlatform->setEventListener(this);
    mPlatform->subscribeEvent(kLiveUpdateManagerFilter, this);
}

int LiveUpdateManager::checkNewVersion(const std::string& currentVersion)
{
    const char* tag = "LiveUpdateManager::checkNewVersion";
    HPlatformInterface* platform = mPlatform;

    int state = selfupdate::VERSION_INFO_NONE;
    std::string newVersion;
    platform->requestNewQeBAppVersionInfo(state, newVersion);
    logPrint(LOG_INFO, tag, "state: %d, newVersionInfo: %s", state, newVersion.c_str());

    const ConfigScript* config = platform->getConfigScript();
    const std::string current =
        selfupdate::effectiveCurrentVersion(config ? config->getSoftwareVersion() : std::string(), currentVersion);
    logPrint(LOG_INFO, tag, "currentVersion: %s", current.c_str());

    if (state == selfupdate::VERSION_INFO_PARSE_ERROR)
        logPrint(LOG_ERROR, tag, "LiveUpdate ParsingError");
    else if (state == selfupdate::VERSION_INFO_FILE_ERROR)
        logPrint(LOG_ERROR, tag, "LiveUpdate InfoFileError");

    switch (selfupdate::decideNewVersion(state, current, newVersion)) {
    case selfupdate::NEW_VERSION_UPDATE:
        logPrint(LOG_INFO, tag, "new version is ready to update, current: %s, new: %s", current.c_str(),
                 newVersion.c_str());
        logPrint(LOG_INFO, tag, "Execute LiveUpdate Application!");
        platform->executeVantrelApp(current, 0);
        return 1;
    case selfupdate::NEW_VERSION_NO_NETWORK: {
        logPrint(LOG_ERROR, tag, "LiveUpdate NetworkError");
        ErrorLogRecord record(ErrorLogRecord::Error, 1);
        record.addArguments(errorlog::_ProcessState("99"), errorlog::_ErrorDetail(ErrorDetail::NetworkLost));
        platform->addErrorLog(record);
        logPrint(LOG_INFO, tag, "Finished CheckNewVersion! Running Orvando");
        return -1;
    }
    case selfupdate::NEW_VERSION_RUN:
        break;
    }
    logPrint(LOG_INFO, tag, "Finished CheckNewVersion! Running Orvando");
    return 0;
}
