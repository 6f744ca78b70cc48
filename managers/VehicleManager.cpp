#include "managers/VehicleManager.h"

#include "foundation/CodeTables.h"
#include "foundation/Log.h"
#include "platform/HPlatformInterface.h"
#include "platform/PlatformFilter.h"
#include "scene/SceneController.h"

VehicleManager* VehicleManager::getInstance()
{
    static VehicleManager instance;
    return &instance;
}

VehicleManager::VehicleManager()
{
    HPlatformInterface* platform = HPlatformInterface::getInstance();
    platform->setEventListener(this);
    platform->subscribeEvent(kVehicleManagerFilter, this);
    SceneController* scene = SceneController::getInstance();
    scene->addSceneListener(this);
    scene->subscribeEvent(VEHICLEM, this);
}

void VehicleManager::onFinish(std::shared_ptr<IResponse> response)
{
    logPrint(LOG_INFO, "VehicleManager::onFinish", "response: %s", response ? "yes" : "none");
}

void VehicleManager::onError(ErrorResponse& error)
{
    (void)error;
    logPrint(LOG_INFO, "VehicleManager::onError", "...");
}

void VehicleManager::onDownloadState(int& state, std::uint64_t bytesReceived, std::uint64_t bytesTotal, float speed,
                                     int progress, int remainTime)
{
    (void)bytesReceived;
    (void)bytesTotal;
    (void)speed;
    (void)remainTime;
    logPrint(LOG_INFO, "VehicleManager::onDownloadState", "state[%d] progress[%d]", state, progress);
}

void VehicleManager::onDetectDriverInfo(StorageDeviceList& drives, int& eventType)
{
    logPrint(LOG_INFO, "VehicleManager::onDetectDriverInfo", "drives[%zu] event[%d]", drives.size(), eventType);
}

void VehicleManager::onUpdateLimited(std::string& text)
{
    logPrint(LOG_INFO, "VehicleManager::onUpdateLimited", "%s", text.c_str());
}

void VehicleManager::onSceneState(int nState, int nType)
{
    logPrint(LOG_INFO, "VehicleManager::onSceneState", "State[%d] nType[%d] ", nState, nType);
}

void VehicleManager::getFreeSpace(const std::string& path, double* total, double* free)
{
    HPlatformInterface::getInstance()->getFreeSpace(path, total, free);
}

void VehicleManager::getDelimitedList(std::vector<std::string>& list, const std::string& text)
{
    ::getDelimitedList(list, text);
}
