#pragma once
// The vehicle flow: the login's vehicle list becomes the vehicle page (with
// the vehicle used last, the registration and search-version notices, the
// first-start storage notice), the selected vehicle goes through the checks
// before an update (service available, drive size, network, new program
// version) and is handed to the update manager; the dealer's page gets its
// drive list and download progress. Runs on the GUI thread.
#include "events/IHPlatformListener.h"
#include "events/IHSceneListener.h"
#include "server/api/VehicleInfo.h"
#include "server/inf/VersionFileControl.h"

#include <QVariantMap>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class GuiEventDoor;
class HPlatformInterface;
class LiveUpdateManager;
class SceneController;
class UpdateSceneController;

class VehicleManager : public IHPlatformListener, public IHSceneListener {
public:
    // The eight match states the vehicle page reads.
    struct MatchInfo {
        int removable = 0;
        int match = 0;           // 2: matched from the version file on a drive
        int registered = 0;      // 3: a registered vehicle was found
        int representative = 0;
        int lastMode = 0;        // 5: the vehicle used last was restored
        int otherBrand = 0;      // 6
        int sameSoftware = 0;    // 7: the top-model notice was shown
        int storagePath = 0;     // 8: first start, storage path notice
        QVariantMap toMap() const;
    };

    // The program's instance, wired to the program's peers.
    static VehicleManager* getInstance();

    VehicleManager(HPlatformInterface* platform, SceneController* scene, UpdateSceneController* updateScene,
                   LiveUpdateManager* liveUpdate);
    ~VehicleManager();

    // What the facade delivers to: the manager's events, on the GUI thread.
    IHPlatformListener* eventDoor() const;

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
    // The first vehicle of `list` that the version information read from a
    // drive names; false when none does.
    static bool getMatchingVehicleInfoWithVersion(VehicleInfo& out, const VersionFileControl& version,
                                                  const std::vector<VehicleInfo>& list);

    const MatchInfo& matchInfo() const { return mMatch; }
    // The other brands' vehicle lists asked for the drive's vehicle have not
    // all answered yet.
    bool driveLookupPending() const { return !mOtherBrandRequests.empty(); }
    // What a new-version check answering 1 does: hand over and quit. The
    // program quits its event loop; tests note it.
    void setQuitHandler(std::function<void()> quit) { mQuit = std::move(quit); }

    VehicleManager(const VehicleManager&) = delete;
    VehicleManager& operator=(const VehicleManager&) = delete;

private:
    void onLoginComplete(int action);
    void onSelectedVehicleInfo(int action);
    void startUpdateChecks();
    void removableMediaSelected();
    void onSearchVersionAnswered();
    void onLicenseNotice();
    void onStoragePathNotice();
    void onOtherBrandAnswer(int action);
    void dealerFlow();
    // The summed file sizes of the vehicle's update descriptions as the
    // dealer login fetched them; nothing when one cannot be read.
    std::optional<std::int64_t> dealerPackageSize(const VehicleInfo& vehicle);

    // The vehicle whose version information a removable drive holds
    // (VehicleManagerDrive.cpp): looked up in the login's list, then in the
    // other brands' lists. True when the own list matched and the flow goes
    // on from the match. `drives`: the drives to look at, all attached ones
    // when empty.
    bool lookUpDriveVehicle(StorageDeviceList drives = {});
    void onOtherBrandList(int requestId, const std::vector<VehicleInfo>& vehicles);
    void cancelDriveLookup();
    // The drive's vehicle was found: in the login's own list, or in the
    // list of another brand.
    void vehicleMatched(const VehicleInfo& vehicle);
    void otherBrandVehicleMatched(const VehicleInfo& vehicle, const std::string& brandCode);
    // The same-software notice for the matched vehicle's group; false when
    // the vehicle shares its software with no other listed vehicle.
    bool askTopModel(const VehicleInfo& vehicle);
    void onTopModelNotice();
    // The login's vehicles first (a drive found), then the list.
    void continueAfterLogin();

    // After the login's list: first-start notice, registration notice, then
    // the list itself.
    void prepareVehicleList();
    void continueWithRegisteredList();
    void showVehicleList();
    bool restoreLastMode();
    bool searchVersionChecked() const;
    // The new-version check before an update; false when it does not go on.
    bool newVersionAllowsUpdate();
    void handToUpdateManager();
    void publishMatchInfo();

    std::string readCommon(int keyId) const;
    double firstDriveGB() const;
    void addErrorLog(bool error, int code, const char* what);

    HPlatformInterface* mPlatform;
    SceneController* mScene;
    UpdateSceneController* mUpdateScene;
    LiveUpdateManager* mLiveUpdate;
    std::unique_ptr<GuiEventDoor> mDoor;
    std::function<void()> mQuit;

    std::vector<VehicleInfo> mVehicleList;
    VehicleInfo mSelected;
    // The drive's vehicle found in another brand's list (the other-brand
    // notice switches to its brand).
    VehicleInfo mMatched;
    MatchInfo mMatch;
    // The version information of the drive whose vehicle is looked up in
    // the other brands' lists, and those requests (id -> brand code).
    std::optional<VersionFileControl> mDriveVersion;
    std::map<int, std::string> mOtherBrandRequests;
    // The vehicle the same-software notice goes on with.
    VehicleInfo mTopModel;
};
