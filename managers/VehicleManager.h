#pragma once
// The vehicle lists and the selected vehicle.
#include "platform/IHPlatformListener.h"
#include "platform/IHSceneListener.h"

#include <string>
#include <vector>

class VehicleManager : public IHPlatformListener, public IHSceneListener {
public:
    static VehicleManager* getInstance();

    void onFinish(std::shared_ptr<IResponse> response) override;
    void onError(ErrorResponse& error) override;
    void onDownloadState(int& state, std::uint64_t bytesReceived, std::uint64_t bytesTotal, float speed, int progress,
                         int remainTime) override;
    void onDetectDriverInfo(StorageDeviceList& drives, int& eventType) override;
    void onUpdateLimited(std::string& text) override;
    void onSceneState(int nState, int nType) override;

    // Total and free size in GB of the disk that holds `path`.
    void getFreeSpace(const std::string& path, double* total, double* free);
    // Appends the "|"-separated pieces of `text` to `list`.
    static void getDelimitedList(std::vector<std::string>& list, const std::string& text);

    VehicleManager(const VehicleManager&) = delete;
    VehicleManager& operator=(const VehicleManager&) = delete;

private:
    VehicleManager();
};
