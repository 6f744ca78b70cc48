/*
 * Decides at the start of Orvando whether Vantrel is to install a newer release first. The
 * platform is asked for the server's version, which is compared with the current one; a newer
 * release must then not have been refused before, and the installation must be replaceable, before
 * Vantrel is launched. The outcome goes back as a number, while the start notice and the last
 * transfer fault stay in the manager for later readers.
 */
#include "managers/LiveUpdateManager.h"

#include <QCoreApplication>

#include "events/ErrorDetail.h"
#include "foundation/ConfigScript.h"
#include "foundation/Log.h"
#include "platform/HPlatformInterface.h"
#include "platform/selfupdate/RefusedRelease.h"
#include "platform/selfupdate/StagedInstall.h"
#include "platform/selfupdate/VantrelNames.h"
#include "scene/SceneController.h"
#include "server/selfupdate/LiveUpdateService.h"
#include "events/PlatformFilter.h"
#include "server/errorlog/ErrorLogRecord.h"
#include "server/selfupdate/VersionCheck.h"

LiveUpdateManager* LiveUpdateManager::getInstance()
{
    static LiveUpdateManager instance(HPlatformInterface::getInstance());
    return &instance;
}

// The platform is used at once and kept as a plain pointer, so it must not be null and must
// outlive the manager.
LiveUpdateManager::LiveUpdateManager(HPlatformInterface* platform)
    : mPlatform(platform)
{
    mPlatform->setEventListener(this);
    mPlatform->subscribeEvent(kLiveUpdateManagerFilter, this);
}

// A false result has a lasting effect: the release is recorded as refused, so a later check of the
// same release ends before it gets here.
bool LiveUpdateManager::installationReplaceable(const std::string& newVersion)
{
    std::string install;
    if (!LiveUpdateService::installPathFromApplicationDir(QCoreApplication::applicationDirPath().toStdString(),
                                                          install))
        return true; // not an installation that Vantrel knows: its own checks tell
    std::string why;
    if (vantrel::StagedInstall(install).canReplace(why))
        return true;
    // Said once: the release is then remembered as refused.
    LOG_PRINT(LOG_ERROR, "the release %s cannot be installed here (%s): Orvando starts as it is",
              newVersion.c_str(), why.c_str());
    // The identity comes from the same description file that checkNewVersion looks up. Both places
    // must use the same path, or the refusal would not be found again.
    vantrel::rememberRefusedRelease(
        vantrel::releaseIdentityOfFile(vantrel::downloadFolder() + "/" + vantrel::kPackageInfoFileName));
    return false;
}

// Returns 1 when Vantrel was started, 0 when Orvando is to run as it is, and -1 when the network
// failed.
int LiveUpdateManager::checkNewVersion(const std::string& currentVersion)
{
    HPlatformInterface* platform = mPlatform;

    // The manager outlives the call, so a notice from an earlier check has to be cleared here.
    mStartNotice = SceneController::NoUpdateNotice;
    int state = selfupdate::VERSION_INFO_NONE;
    std::string newVersion;
    platform->requestNewQeBAppVersionInfo(state, newVersion);
    LOG_PRINT(LOG_INFO, "state: %d, newVersionInfo: %s", state, newVersion.c_str());
    // Each state but the certificate error gives FaultNoNetwork, even a successful one, so this
    // value alone does not tell that a transfer failed.
    mLastTransferFault = state == selfupdate::VERSION_INFO_CERTIFICATE_ERROR ? SceneController::FaultCertificate
                                                                             : SceneController::FaultNoNetwork;

    // Without a configuration an empty version is passed on beside the caller's.
    const ConfigScript* config = platform->getConfigScript();
    const std::string current =
        selfupdate::effectiveCurrentVersion(config ? config->getSoftwareVersion() : std::string(), currentVersion);
    LOG_PRINT(LOG_INFO, "currentVersion: %s", current.c_str());

    // These two states are only logged here; what follows from them is decided by decideNewVersion
    // below.
    if (state == selfupdate::VERSION_INFO_PARSE_ERROR)
        LOG_PRINT(LOG_ERROR, "LiveUpdate ParsingError");
    else if (state == selfupdate::VERSION_INFO_FILE_ERROR)
        LOG_PRINT(LOG_ERROR, "LiveUpdate InfoFileError");

    switch (selfupdate::decideNewVersion(state, current, newVersion)) {
    case selfupdate::NEW_VERSION_UPDATE:
        // A release the self-updater refused is offered again only once
        // the server's release has changed.
        if (vantrel::isRefusedRelease(
                vantrel::releaseIdentityOfFile(vantrel::downloadFolder() + "/" + vantrel::kPackageInfoFileName))) {
            // The notice is still NoUpdateNotice here, so a release refused earlier leads to a
            // plain start.
            LOG_PRINT(LOG_INFO, "the release %s was refused before: Orvando starts as it is", newVersion.c_str());
            return 0;
        }
        LOG_PRINT(LOG_INFO, "new version is ready to update, current: %s, new: %s", current.c_str(),
                 newVersion.c_str());
        // This has to come before the launch, because a folder that cannot be replaced must stop
        // the update while Orvando can still start normally.
        if (!installationReplaceable(newVersion)) {
            mStartNotice = SceneController::NoticeNotReplaceable;
            return 0;
        }
        LOG_PRINT(LOG_INFO, "Execute LiveUpdate Application!");
        if (!platform->executeVantrelApp(current, 0)) {
            LOG_PRINT(LOG_ERROR, "the update could not start: Orvando starts as it is");
            mStartNotice = SceneController::NoticeUpdateNotStarted;
            return 0;
        }
        return 1;
    case selfupdate::NEW_VERSION_NO_NETWORK: {
        LOG_PRINT(LOG_ERROR, "LiveUpdate NetworkError");
        ErrorLogRecord record(ErrorLogRecord::Error, 1);
        record.addArguments(errorlog::_ProcessState("99"), errorlog::_ErrorDetail(ErrorDetail::NetworkLost));
        platform->addErrorLog(record);
        LOG_PRINT(LOG_INFO, "Finished CheckNewVersion! Running Orvando");
        return -1;
    }
    case selfupdate::NEW_VERSION_RUN:
        break;
    }
    LOG_PRINT(LOG_INFO, "Finished CheckNewVersion! Running Orvando");
    return 0;
}
