#include "managers/UpdateManager.h"

#include "foundation/Log.h"
#include "platform/HDownloadState.h"
#include "platform/HPlatformInterface.h"
#include "platform/PlatformFilter.h"
#include "scene/SceneController.h"
#include "scene/UpdateSceneController.h"

UpdateManager* UpdateManager::getInstance()
{
    static UpdateManager instance;
    return &instance;
}

UpdateManager::UpdateManager()
{
    HPlatformInterface* platform = HPlatformInterface::getInstance();
    platform->setEventListener(this);
    platform->subscribeEvent(kUpdateManagerFilter, this);
    SceneController* scene = SceneController::getInstance();
    scene->addSceneListener(this);
    scene->subscribeEvent(UPDATEM, this);
    UpdateSceneController::getInstance()->setEventListener(this);
}

void UpdateManager::onDownloadState(int& state, std::uint64_t bytesReceived, std::uint64_t bytesTotal, float speed,
                                    int progress, int remainTime)
{
    IHPlatformListener::onDownloadState(state, bytesReceived, bytesTotal, speed, progress, remainTime);
}

void UpdateManager::onDownloadError(DownloadErrorInfo& error)
{
    (void)error;
    logPrint(LOG_INFO, "UpdateManager::onDownloadError", "...");
}

void UpdateManager::onFileCopyState(int& state, int& index, std::uint64_t& copiedBytes, std::uint64_t& totalBytes,
                                    std::uint64_t& speed, int& progress, int& remainTime, std::string& fileName)
{
    // The download state loop folds the copy into the overall progress.
    if (state == HDownloadState::FileCopyStateCopying) {
        HPlatformInterface* platform = HPlatformInterface::getInstance();
        platform->setCopyFileIndex(index);
        platform->setCopyRemainTime(remainTime);
        platform->setCopySpeed(static_cast<std::int64_t>(speed));
    }
    IHPlatformListener::onFileCopyState(state, index, copiedBytes, totalBytes, speed, progress, remainTime, fileName);
}

void UpdateManager::onFileArchiveState(int& state, int& index, std::uint64_t& unzippedBytes, std::uint64_t& totalBytes)
{
    // A progress event carries the bytes unpacked since the one before.
    if (state == HDownloadState::ArchiveStateProgress)
        HPlatformInterface::getInstance()->setArchiveBytes(static_cast<std::int64_t>(unzippedBytes));
    IHPlatformListener::onFileArchiveState(state, index, unzippedBytes, totalBytes);
}

void UpdateManager::onFileArchiveError(DownloadErrorInfo& error)
{
    (void)error;
    logPrint(LOG_INFO, "UpdateManager::onFileArchiveError", "...");
}

void UpdateManager::onFormatState(int& state)
{
    const char* tag = "UpdateManager::onFormatState";
    switch (state) {
    case HDownloadState::FormatStateStarted:
        logPrint(LOG_INFO, tag, "FormatStateStarted");
        break;
    case HDownloadState::FormatStateFinish:
        logPrint(LOG_INFO, tag, "FormatStateFinish");
        break;
    case HDownloadState::FormatStateNotRemovable:
    case HDownloadState::FormatStateError:
        logPrint(LOG_INFO, tag, "FormatStateError");
        break;
    case HDownloadState::RemovableDiskError:
        logPrint(LOG_INFO, tag, "RemovableDiskError");
        break;
    default:
        logPrint(LOG_INFO, tag, "State[%d] ", state);
        break;
    }
}

void UpdateManager::onDetectDriverInfo(StorageDeviceList& drives, int& eventType)
{
    logPrint(LOG_INFO, "UpdateManager::onDetectDriverInfo", "drives[%zu] event[%d]", drives.size(), eventType);
}

void UpdateManager::onSceneState(int nState, int nType)
{
    logPrint(LOG_INFO, "UpdateManager::onSceneState", "State[%d] nType[%d] ", nState, nType);
}

void UpdateManager::onUpdateSceneState(int nState, int nType)
{
    logPrint(LOG_INFO, "UpdateManager::onUpdateSceneState", "State[%d] nType[%d] ", nState, nType);
}

void UpdateManager::onUpdatePageSceneState(int page, int action)
{
    logPrint(LOG_INFO, "UpdateManager::onUpdatePageSceneState", "page[%d] action[%d] ", page, action);
}
