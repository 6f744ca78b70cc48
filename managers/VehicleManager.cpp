/*
 * Steers the pages between a finished login and the start of an update. Page answers arrive in
 * onSceneState, which splits each into a page part and an action part and calls the next step:
 * storage path and licence notices, registration check, remembered device or vehicle list, then
 * the checks on drive, network, program version and description. The steps share the login's
 * vehicle list, the selected vehicle and the match states, which go to the update scene as one
 * map. Drive events and server answers come in beside this path and feed the search for a vehicle
 * that a drive belongs to.
 */
#include "managers/VehicleManager.h"

#include "foundation/Brand.h"
#include "foundation/CodeTables.h"
#include "foundation/Log.h"
#include "foundation/settings/IniKey.h"
#include "managers/LiveUpdateManager.h"
#include "managers/UpdateReadiness.h"
#include "events/SceneIds.h"
#include "events/HDownloadState.h"
#include "platform/GuiEventDoor.h"
#include "platform/HPlatformInterface.h"
#include "events/PlatformFilter.h"
#include "scene/LoginConstants.h"
#include "scene/QmlSceneController.h"
#include "scene/SceneController.h"
#include "scene/UpdateSceneController.h"
#include "server/api/InfoResponse.h"
#include "server/api/VehicleInfo.h"
#include "server/api/VehicleStorage.h"
#include "server/api/ServerResponse.h"
#include "server/errorlog/ErrorLogRecord.h"
#include "server/inf/VersionFileControl.h"

#include <QCoreApplication>

using namespace sceneid;

namespace {


// The brand number of a server brand code ("PV" 2, "ZO" 1, "LM" 0; -1 other).
int brandOfCode(const std::string& code)
{
    if (code == "PV")
        return Brand::Pravenu;
    if (code == "ZO")
        return Brand::Zol;
    if (code == "LM")
        return Brand::Lustrem;
    return -1;
}

// The brand code of a vehicle record's brand text ("LUSTREM" -> "LM").
std::string brandCodeOfVehicle(const VehicleInfo& vehicle)
{
    const std::string& brand = vehicle.brand;
    if (brand == "LM" || brand == "LUSTREM")
        return "LM";
    if (brand == "ZO" || brand == "ZOL")
        return "ZO";
    if (brand == "PV" || brand == "PRAVENU")
        return "PV";
    // Other text is handed back as it stands: "XX" stays "XX", and brandOfCode then turns it into
    // -1, which callers must expect.
    return brand;
}

bool platformIn(const std::string& platform, std::initializer_list<const char*> names)
{
    // Whole strings are compared, so "7" is found in {"7", "8"} but "17" is not.
    for (const char* name : names) {
        if (platform == name)
            return true;
    }
    return false;
}

} // namespace

QVariantMap VehicleManager::MatchInfo::toMap() const
{
    // The keys are plain strings, so the compiler does not notice when this map and a reader of it
    // disagree on a name.
    return {{"RemovableState", removable},     {"MatchState", match},           {"RegisterState", registered},
            {"RepresentativeState", representative}, {"LastModeState", lastMode}, {"OtherBrandState", otherBrand},
            {"SameSoftWareState", sameSoftware}, {"StoragePathState", storagePath}};
}

VehicleManager* VehicleManager::getInstance()
{
    // Function-local static: initialised once, also under concurrent first calls.
    static VehicleManager instance(HPlatformInterface::getInstance(), SceneController::getInstance(),
                                   UpdateSceneController::getInstance(), LiveUpdateManager::getInstance());
    // The static object keeps ownership; a caller must not delete the pointer.
    return &instance;
}

VehicleManager::VehicleManager(HPlatformInterface* platform, SceneController* scene,
                               UpdateSceneController* updateScene, LiveUpdateManager* liveUpdate)
    : mPlatform(platform)
    , mScene(scene)
    , mUpdateScene(updateScene)
    , mLiveUpdate(liveUpdate)
    , mDoor(std::make_unique<GuiEventDoor>(platform, kVehicleManagerFilter, this, scene))
    , mQuit([] { QCoreApplication::quit(); })
{
    // The scene is given this object only after the members are set, because it can call back from
    // here on.
    mScene->addSceneListener(this);
    mScene->subscribeEvent(VEHICLEM, this);
}

// unique_ptr needs the complete GuiEventDoor type where the destructor is generated, and that type
// is included above.
VehicleManager::~VehicleManager() = default;

IHPlatformListener* VehicleManager::eventDoor() const
{
    // A borrowed pointer: the door lives as long as the manager and is freed with it.
    return mDoor.get();
}

void VehicleManager::onFinish(std::shared_ptr<IResponse> response)
{
    LOG_PRINT(LOG_INFO, "response: %s", response ? "yes" : "none");
    // Only answers to this manager's own other-brand requests are taken; the rest end here.
    if (!response || !mOtherBrandRequests.count(response->requestId))
        return;
    // The cast gives null for another response type. That case and a return code other than 200 go
    // on as an empty list, so the request is still settled instead of being waited for.
    const auto* list = dynamic_cast<const InfoResponse*>(response.get());
    onOtherBrandList(response->requestId, list && list->returnCode == 200 ? list->vehicles : std::vector<VehicleInfo>());
}

void VehicleManager::onError(ErrorResponse& error)
{
    // The id is passed on without the mOtherBrandRequests test that onFinish makes first.
    LOG_PRINT(LOG_INFO, "request %d: %d", error.requestId, error.status);
    // A list that did not come holds no match.
    onOtherBrandList(error.requestId, {});
}

void VehicleManager::onDownloadState(int& state, std::uint64_t bytesReceived, std::uint64_t bytesTotal, float speed,
                                     int progress, int remainTime)
{
    (void)remainTime;
    // The dealer page follows its run also while a notice covers it (it
    // keeps the last report for when it is on top again).
    const bool dealerPage = mScene->getSceneId() == scene_VEHICLE_LIST_MULTI_SELECTION;
    // Away from the dealer page, a report still counts while the update scene says that dealer
    // mode is joined.
    if (!dealerPage && !mUpdateScene->getDealerModeJoin())
        return;
    // The dealer page's progress bar: download, unpack or copy, and the end
    // of the model's package.
    int barState = -1;
    switch (state) {
    case UpdateStateDownloading:
        barState = QmlSceneController::DBS_Download;
        break;
    case ArchiveStateProgress:
    case FileCopyStateProgress:
        barState = QmlSceneController::DBS_UnpackOrCopy;
        break;
    case UpdateStateDownloadStopped:
        barState = QmlSceneController::DBS_ModelDone;
        break;
    // The error page opens only from the dealer page itself. In either case no progress is shown,
    // since barState has no value for this state.
    case kReservedInfDownloadError:
        if (dealerPage)
            mScene->sendCurrentViewMode(scene_INF_DOWNLOAD_ERROR);
        return;
    default:
        return;
    }
    mScene->showDealerDownloadProgress(barState, static_cast<qlonglong>(bytesReceived),
                                       static_cast<qlonglong>(bytesTotal), speed, progress);
}

void VehicleManager::onDetectDriverInfo(StorageDeviceList& drives, int& eventType)
{
    LOG_PRINT(LOG_INFO, "drives[%zu] event[%d]", drives.size(), eventType);
    // A drive came or went: the storage location list of the selected
    // vehicle page is built again, whichever page is in front.
    mScene->announceRemovableDetect();
    // A drive inserted while the vehicle pages show may hold the update
    // of one of the login's vehicles, or of another brand's.
    const int scene = mScene->getSceneId();
    const int login = mScene->getLoginType();
    // All three must hold: a drive was inserted and there is a list to match against, one of the
    // two vehicle pages is in front, and the login is a member or non-member one. Otherwise only
    // the announcement above is made.
    if (eventType != DriveInserted || mVehicleList.empty()
        || (scene != scene_VEHICLE_SELECT && scene != scene_VEHICLE_SELECT_INFO)
        || (login != LoginConstants::InMember && login != LoginConstants::InNonMember))
        return;
    // The drive that came, as the storage service knows it now.
    StorageDeviceList arrived;
    for (const auto& drive : drives) {
        // The service is asked about each drive through a copy, so the caller's list stays as it
        // was. A drive for which the call returns false is left out.
        StorageDeviceInfo info = drive.second;
        if (mPlatform->getRemovableDriveInfo(drive.first, &info))
            arrived.emplace_back(drive.first, info);
    }
    if (!arrived.empty())
        lookUpDriveVehicle(arrived);
}

void VehicleManager::onUpdateLimited(std::string& text)
{
    LOG_PRINT(LOG_INFO, "%s", text.c_str());
}

void VehicleManager::onSceneState(int nState, int nType)
{
    LOG_PRINT(LOG_INFO, "State[%d] nType[%d] ", nState, nType);
    // nState is a bit mask; a state without the VEHICLEM bit is meant for another manager.
    if (!(nState & VEHICLEM))
        return;
    // The hundreds name the page and the last two digits the action: 305 gives subState 300 and
    // action 5. An action must therefore stay below 100.
    const int subState = nType / 100 * 100;
    const int action = nType % 100;
    switch (subState) {
    case QmlSceneController::VMSS_LoginComplete:
        onLoginComplete(action);
        return;
    case QmlSceneController::VMSS_VehicleInfoList:
        if (action == QmlSceneController::VMA_OK) {
            // The choice is stored here first, then given back to the scene together with the
            // removable drives present at this moment.
            mSelected = mScene->selectedVehicle();
            StorageDeviceList drives;
            mPlatform->getRemovableDriveInfo(drives);
            mScene->setSelectedVehicle(mSelected, drives);
            return;
        }
        break;
    case QmlSceneController::VMSS_SelectedVehicleInfo:
        // onSelectedVehicleInfo takes whatever is not one of the first two actions for the drive
        // choice. An action added to this test needs its own case there as well.
        if (action == QmlSceneController::VMA_VehicleChange || action == QmlSceneController::VMA_StartRequestUpdateLimited
            || action == QmlSceneController::VMA_RemovableMediaSelect_OK) {
            onSelectedVehicleInfo(action);
            return;
        }
        break;
    case QmlSceneController::VMSS_AuthenticatedVehicle:
        if (action == QmlSceneController::VMA_OK) {
            LOG_PRINT(LOG_INFO, "authenticated-vehicle notice answered: %d", action);
            // Going through prepareVehicleList instead would find the same unregistered list and
            // show this notice again.
            continueWithRegisteredList();
            return;
        }
        break;
    case QmlSceneController::VMSS_NotificationOtherBrandVehicleInfo:
        if (action == QmlSceneController::VMA_OK || action == QmlSceneController::VMA_Cancel || action == QmlSceneController::VMA_OnCompleted) {
            onOtherBrandAnswer(action);
            return;
        }
        break;
    case QmlSceneController::VMSS_NotificationNewMap:
        if (action == QmlSceneController::VMA_OK) {
            LOG_PRINT(LOG_INFO, "new-map notice answered: %d", action);
            mScene->sendFinishComplete();
            return;
        }
        break;
    case QmlSceneController::VMSS_NotificationSearchVersion:
        if (action == QmlSceneController::VMA_OK || action == QmlSceneController::VMA_Cancel) {
            onSearchVersionAnswered();
            return;
        }
        break;
    case QmlSceneController::VMSS_NotificationTopModelVehicle:
        if (action == QmlSceneController::VMA_OK) {
            onTopModelNotice();
            return;
        }
        break;
    case QmlSceneController::VMSS_NotificationStoragePath:
        if (action == QmlSceneController::VMA_OK) {
            onStoragePathNotice();
            return;
        }
        break;
    case QmlSceneController::VMSS_NotificationLicense:
        if (action == QmlSceneController::VMA_OK) {
            onLicenseNotice();
            return;
        }
        break;
    default:
        break;
    }
    // Reached by an unknown page part and by a known page with an action it does not handle; the
    // handled ones have returned before.
    LOG_PRINT(LOG_ERROR, "unexpected action:%d", action);
}

std::string VehicleManager::readCommon(int keyId) const
{
    // The result of the call is not looked at: if nothing is written, the value stays empty, and
    // callers read empty as "not set".
    std::string value;
    mPlatform->getQebINI(keyId, value, IniSection::COMMON);
    return value;
}

void VehicleManager::addErrorLog(bool error, int code, const char* what)
{
    ErrorLogRecord record(error ? ErrorLogRecord::Error : ErrorLogRecord::Information, code);
    // The record names the device in mSelected, so a caller has to bring mSelected up to date
    // first. A null "what" leaves the detail out.
    record.addArguments(errorlog::_DeviceName(mSelected.deviceName));
    if (what)
        record.addArguments(errorlog::_ErrorDetail(what));
    mPlatform->addErrorLog(record);
}

void VehicleManager::publishMatchInfo()
{
    // The whole map is sent each time, so one call after a group of changes is enough, but a
    // change without a call stays unseen.
    mUpdateScene->setVehicleMatchInfoState(mMatch.toMap());
}

// ---- after the login ------------------------------------------------------------

void VehicleManager::onLoginComplete(int action)
{
    // What the previous login left is dropped before the action is looked at, so the dealer flow
    // starts from the same clean state as the normal one.
    mUpdateScene->setOtherBrandPortableJoin(false);
    cancelDriveLookup();
    mTopModel = VehicleInfo();
    if (action == QmlSceneController::VMA_ModelMultiSelection) {
        dealerFlow();
        return;
    }
    if (action != QmlSceneController::VMA_OK) {
        LOG_PRINT(LOG_ERROR, "unexpected action:%d", action);
        return;
    }
    // Emptied first, so that no vehicle of an earlier login remains even if the call adds nothing.
    mVehicleList.clear();
    mPlatform->getLoginVehicleInfoList(mVehicleList);
    LOG_PRINT(LOG_INFO, "vehicles: %zu", mVehicleList.size());
    if (mVehicleList.empty()) {
        // The error page replaces the loading page only; with another page in front, that page
        // stays.
        if (mScene->getSceneId() == scene_LOADING)
            mScene->sendCurrentViewMode(scene_LOGIN_NETWORK_ERROR);
        return;
    }
    // The drive's state is looked up again for this login.
    mMatch = MatchInfo();
    publishMatchInfo();
    if (readCommon(toInt(eKeyOfINI::FirstRunning)).empty()) {
        // The mark is set before the page is shown, so a later login that reads it back skips the
        // storage path page and goes straight on.
        mPlatform->setQebINI(toInt(eKeyOfINI::FirstRunning), "1", IniSection::COMMON);
        mScene->setStorageFolder(QString::fromStdString(readCommon(toInt(eKeyOfINI::StorageFolder))));
        mMatch.storagePath = 8;
        publishMatchInfo();
        mScene->sendCurrentViewMode(scene_STORAGE_PATH);
        return;
    }
    continueAfterLogin();
}

void VehicleManager::onStoragePathNotice()
{
    std::string terms;
    mPlatform->getQebINIRegion(toInt(eKeyOfINI::TermsAgreeCheck), terms, IniSection::COMMON);
    int licenses = 0;
    // stoi throws for text that is no number and for one too large for int. Both count as 0, like
    // an unset value: "" gives 0, "abc" gives 0, "3" gives 3.
    try {
        licenses = terms.empty() ? 0 : std::stoi(terms);
    } catch (const std::exception&) {
        licenses = 0;
    }
    LOG_PRINT(LOG_INFO, "allLicense [%s] : [%d]", terms.c_str(), licenses);
    // A value of 0 or 1 leads to the licence page; from 2 on the login continues.
    if (licenses < 2) {
        mScene->sendCurrentViewMode(scene_LICENSE);
        return;
    }
    continueAfterLogin();
}

void VehicleManager::onLicenseNotice()
{
    // The list is read anew once the notice closes, in place of the one loaded at login.
    mVehicleList.clear();
    mPlatform->getLoginVehicleInfoList(mVehicleList);
    LOG_PRINT(LOG_INFO, "licence notice closed: %zu vehicles of the login", mVehicleList.size());
    continueAfterLogin();
}

void VehicleManager::prepareVehicleList()
{
    // The registration check is for members with a list; other logins go straight to the vehicle
    // list below.
    if (mScene->getLoginType() == LoginConstants::InMember && !mVehicleList.empty()) {
        const VehicleInfo& first = mVehicleList.front();
        bool registered = false;
        // One registered vehicle is enough for the whole list to count as registered.
        for (const auto& vehicle : mVehicleList)
            registered = registered || vehicle.isRegistered;
        // The first entry's user text decides for the whole list; empty text is treated like
        // "guest".
        const bool guestList = first.userText.empty() || first.userText == "guest";
        if (!guestList && !registered) {
            const int brand = brandOfCode(brandCodeOfVehicle(first));
            LOG_PRINT(LOG_INFO, "brand (%d)", brand);
            mScene->setAuthenticatedVehicle(brand);
            // The brand is set before the page is opened, and a page already in front is not sent
            // twice. The flow stops here until the notice is answered with OK, which continues in
            // continueWithRegisteredList.
            if (mScene->getSceneId() != scene_AUTHENTICATED_VEHICLE)
                mScene->sendCurrentViewMode(scene_AUTHENTICATED_VEHICLE);
            return;
        }
        // A guest list without a registered vehicle passes both tests and is shown with these
        // states left unset.
        if (registered) {
            mMatch.registered = 3;
            mMatch.otherBrand = 6;
            publishMatchInfo();
        }
    }
    showVehicleList();
}

void VehicleManager::continueWithRegisteredList()
{
    if (mVehicleList.empty())
        mPlatform->getLoginVehicleInfoList(mVehicleList);
    showVehicleList();
}

bool VehicleManager::searchVersionChecked() const
{
    // The Lustrem key is also the fallback for a brand type that the switch does not name.
    int key = toInt(eKeyOfINI::NotificationSearchVersionRetryShowLustrem);
    switch (mScene->getBrandType()) {
    case Brand::Zol:
        key = toInt(eKeyOfINI::NotificationSearchVersionRetryShowZol);
        break;
    case Brand::Pravenu:
        key = toInt(eKeyOfINI::NotificationSearchVersionRetryShowPravenu);
        break;
    default:
        break;
    }
    // Only the exact text "checked" counts. A key that was never written reads as empty, so the
    // search-version page is shown.
    return readCommon(key) == "checked";
}

bool VehicleManager::restoreLastMode()
{
    const std::string lastDevice = readCommon(toInt(eKeyOfINI::LastMode));
    // Nothing is remembered until handToUpdateManager or the save path page has written the key.
    if (lastDevice.empty())
        return false;
    // The key holds the device's name, or its model code where the save
    // path page remembered the download's device.
    for (const auto& vehicle : mVehicleList) {
        // The first match in list order wins, so of two vehicles sharing the remembered model code
        // the earlier one is selected.
        if (vehicle.deviceName == lastDevice || (!vehicle.m_code.empty() && vehicle.m_code == lastDevice)) {
            mSelected = vehicle;
            mMatch.lastMode = 5;
            publishMatchInfo();
            ErrorLogRecord record(ErrorLogRecord::Information, 3);
            record.addArguments(errorlog::_DeviceName(vehicle.deviceName));
            mPlatform->addErrorLog(record);
            mScene->setVehicleInfoListLastMode(mVehicleList, vehicle);
            return true;
        }
    }
    // The remembered device is not among this login's vehicles. The key is kept, and the caller
    // goes on as if nothing were remembered.
    return false;
}

void VehicleManager::showVehicleList()
{
    // The remembered device comes first; the search-version page is considered only when none
    // could be restored.
    if (restoreLastMode())
        return;
    if (!searchVersionChecked()) {
        mScene->sendCurrentViewMode(scene_SERCH_VERSION);
        return;
    }
    mScene->setVehicleInfoList(mVehicleList);
}

void VehicleManager::onSearchVersionAnswered()
{
    if (mVehicleList.empty())
        mPlatform->getLoginVehicleInfoList(mVehicleList);
    // showVehicleList is not used here, because an answer that left the setting unchecked would
    // bring the same page up again. Without the check mark the remembered device is not tried
    // either, and the plain list follows.
    if (searchVersionChecked() && restoreLastMode())
        return;
    mScene->setVehicleInfoList(mVehicleList);
}

void VehicleManager::onOtherBrandAnswer(int action)
{
    if (action == QmlSceneController::VMA_OK) {
        const std::string code = brandCodeOfVehicle(mMatched);
        const int brand = brandOfCode(code);
        // The record is written before the brand is tested, so an OK that leads to no switch is
        // logged too.
        ErrorLogRecord record(ErrorLogRecord::Information, 4);
        record.addArguments(errorlog::_Brand(Brand(mScene->getBrandType()).toCode()), errorlog::_MatchedBrand(code),
                            errorlog::_DeviceName(mMatched.deviceName));
        mPlatform->addErrorLog(record);
        if (brand < 0) {
            // No vehicle of another brand was matched: nothing to switch to.
            LOG_PRINT(LOG_ERROR, "no matched vehicle of another brand");
            return;
        }
        mScene->selectBrand(brand);
    } else if (action == QmlSceneController::VMA_Cancel) {
        // The other brand is declined, so the flow resumes with the login's own vehicles at the
        // registration check.
        prepareVehicleList();
    } else {
        LOG_PRINT(LOG_INFO, "other-brand vehicle notice answered: %d, the page asks again", action);
        mScene->announceOtherBrandVehicleUpdate();
    }
}

// ---- the selected vehicle -----------------------------------------------------------

double VehicleManager::firstDriveGB() const
{
    const StorageDeviceList drives = mScene->getSelectedDriveList();
    // No drive counts as 0.0 GB. That passes the tests for more than 32 GB, but it falls within
    // the 16 GB limit of the European check in startUpdateChecks.
    return drives.empty() ? 0.0 : drives.front().second.totalSize;
}

void VehicleManager::onSelectedVehicleInfo(int action)
{
    switch (action) {
    case QmlSceneController::VMA_VehicleChange:
        if (searchVersionChecked()) {
            // The scene's own list stands in when none was loaded here. It is set before the
            // change is announced, so listeners find the new list in place.
            mScene->setVehicleInfoList(mVehicleList.empty() ? mScene->vehicleInfoList() : mVehicleList);
            mScene->announceVehicleInfoChanged();
        } else {
            mScene->sendCurrentViewMode(scene_SERCH_VERSION);
        }
        break;
    case QmlSceneController::VMA_StartRequestUpdateLimited:
        startUpdateChecks();
        break;
    default:
        removableMediaSelected();
        break;
    }
}

bool VehicleManager::newVersionAllowsUpdate()
{
    const int result = mLiveUpdate->checkNewVersion(mScene->getAppVersion().toStdString());
    // 1 ends the program, and false keeps the caller from going on while the quit is pending. -1
    // is a failed check that shows the network error page. Any other result, such as 0, lets the
    // update continue.
    if (result == 1) {
        mQuit();
        return false;
    }
    if (result == -1) {
        // The fault is stored before the page is opened, so it is already there when the page
        // comes up.
        mScene->setTransferFault(mLiveUpdate->lastTransferFault());
        if (mScene->getSceneId() != scene_NETWORK_VEHICLE_ERROR)
            mScene->sendCurrentViewMode(scene_NETWORK_VEHICLE_ERROR);
        return false;
    }
    return true;
}

void VehicleManager::startUpdateChecks()
{
    // Taken afresh from the scene, because the checks below, the error log and handToUpdateManager
    // all work on mSelected. The first check that fails shows its page and ends the start; the
    // user has to begin again from there.
    mSelected = mScene->selectedVehicle();
    if (mSelected.serviceFlag == "0") {
        addErrorLog(true, 6, nullptr);
        mScene->sendCurrentViewMode(scene_UPDATE_PREPARATION);
        return;
    }
    const bool network = mPlatform->requestNetworkState();
    // An index of 1 or more stands for a removable drive, and its size is judged before the
    // network state: a drive that is too large is reported as such even when offline. Index 0 or
    // below skips the drive checks.
    if (mScene->getSelectedDiskIndex() >= 1) {
        const double size = firstDriveGB();
        const bool european = SceneController::isEuropeanRegionType(mScene->getRegionType());
        // For platform "7" in a European region a drive of 16.0 is turned away, while 16.1 passes
        // on to the next limit.
        if (european && platformIn(mSelected.platform, {"7", "8"}) && size <= 16.0) {
            mScene->sendCurrentViewMode(scene_PORTABLE_DEVICE_NOT_SUPPORT_RU);
            return;
        }
        // Exactly 32.0 is still accepted; 32.1 goes back to the choice of a drive.
        if (size > 32.0) {
            mScene->sendCurrentViewMode(scene_VEHICLE_REMOVABLE_STORAGE_MEDIUM_SELECTION);
            return;
        }
        // The update goes to a removable drive.
        mMatch.removable = QmlSceneController::RemovableStorageSelected;
        publishMatchInfo();
        if (!network) {
            mScene->sendCurrentViewMode(scene_NETWORK_INFO);
            return;
        }
        // The order matters: the description is fetched only after the version check has let the
        // update through. Both calls show their own page on failure, so nothing more is sent here.
        if (!newVersionAllowsUpdate() || !updatereadiness::haveDescription(*mPlatform, *mScene))
            return;
        // For an SD card the guide page comes first unless the user has hidden it, and the update
        // is then not handed over from here.
        const bool sdCard = vehicle::driveKindOf(mSelected) == vehicle::DriveKind::SdCard;
        if (sdCard && !mScene->isAllowSDCardInfoUserGuideShowHide())
            mScene->sendCurrentViewMode(scene_UPDATE_SD_CARD_INFO);
        else
            handToUpdateManager();
        return;
    }
    if (!network) {
        // No transfer was tried that could have left a fault, so it is set by hand before the page
        // opens.
        mScene->setTransferFault(SceneController::FaultNoNetwork);
        if (mScene->getSceneId() != scene_NETWORK_VEHICLE_ERROR)
            mScene->sendCurrentViewMode(scene_NETWORK_VEHICLE_ERROR);
        // Announced also when the error page was already in front and was not sent again.
        mUpdateScene->announceSelectVehicleNetworkJoin();
        return;
    }
    // The same two checks in the same order as for a drive, without the SD card guide.
    if (newVersionAllowsUpdate() && updatereadiness::haveDescription(*mPlatform, *mScene))
        handToUpdateManager();
}

void VehicleManager::removableMediaSelected()
{
    mSelected = mScene->selectedVehicle();
    // Size and file system must both apply: a 64 GB drive for a FAT32 vehicle is refused, while
    // the same drive for another file system, or one of exactly 32.0, goes on to the format
    // notice.
    if (firstDriveGB() > 32.0 && vehicle::fileSystemOf(mSelected) == "FAT32") {
        mScene->sendCurrentViewMode(scene_VEHICLE_REMOVABLE_STORAGE_NOT_SUPPORT_32GB);
        addErrorLog(true, 7, "NTFS");
        return;
    }
    mScene->sendCurrentViewMode(scene_UPDATE_SD_CARD_FORMAT_INFO);
}

void VehicleManager::handToUpdateManager()
{
    // The lookup is ended before the handover, so that none is left running beside the update.
    cancelDriveLookup();
    // Remembered by device name, which restoreLastMode compares with the list at a later login.
    mPlatform->setQebINI(toInt(eKeyOfINI::LastMode), mSelected.deviceName, IniSection::COMMON);
    // The scene's state entry is called with UPDATEM in place of VEHICLEM, so this manager's own
    // onSceneState ignores the state if it is passed back.
    mScene->onSceneState(UPDATEM, QmlSceneController::UMS_VehicleSelected);
}

// ---- utilities -----------------------------------------------------------------------

void VehicleManager::getFreeSpace(const std::string& path, double* total, double* free)
{
    mPlatform->getFreeSpace(path, total, free);
}

// The leading :: picks the free function of the same name; without it the method would call
// itself.
void VehicleManager::getDelimitedList(std::vector<std::string>& list, const std::string& text)
{
    ::getDelimitedList(list, text);
}

// Finds the vehicle a version file belongs to. The kind of file decides which fields are compared,
// and "out" is written only on a match, so on false it keeps what the caller put in.
bool VehicleManager::getMatchingVehicleInfoWithVersion(VehicleInfo& out, const VersionFileControl& version,
                                                       const std::vector<VehicleInfo>& list)
{
    const int kind = version.getVersionKind();
    auto matches = [&](const VehicleInfo& vehicle, bool narrow) {
        switch (kind) {
        case VersionFileControl::KindSoftwareVersion:
            // rfind from position 0 tests for a prefix: code "ABC" fits version "ABC123" but not
            // "XABC1". An empty code would be a prefix of every version, hence the test before it.
            return !vehicle.m_code.empty() && version.getSoftwareVersion().rfind(vehicle.m_code, 0) == 0;
        case VersionFileControl::KindJournal:
            // Despite its name, the narrow pass asks for less: the model code alone, without the
            // common info name.
            if (narrow)
                return vehicle.m_code == version.getModelCode();
            return vehicle.commonInfoName == version.getCommonInfoName() && vehicle.m_code == version.getModelCode();
        case VersionFileControl::KindStarJournal:
            return vehicle.commonInfoName == version.getCommonInfoName();
        default:
            return false;
        }
    };
    // Other kinds are refused before the search, so the default case of the lambda is not reached
    // from the loops below.
    if (kind != VersionFileControl::KindSoftwareVersion && kind != VersionFileControl::KindJournal
        && kind != VersionFileControl::KindStarJournal) {
        LOG_PRINT(LOG_ERROR, "unexpected matchingVersionItem: 0x%X", static_cast<unsigned>(kind));
        return false;
    }
    // The whole list is searched with both fields before the model code alone is tried. If entry 1
    // fits by model code only and entry 2 by both, entry 2 is returned. A single loop testing both
    // ways would have taken entry 1.
    for (bool narrow : {false, true}) {
        // The second pass differs for KindJournal alone; for the other kinds it would repeat the
        // first.
        if (narrow && kind != VersionFileControl::KindJournal)
            break;
        for (const auto& vehicle : list) {
            if (matches(vehicle, narrow)) {
                out = vehicle;
                LOG_PRINT(LOG_INFO, "matched: %s %s", vehicle.vehicleName.c_str(), vehicle.deviceName.c_str());
                return true;
            }
        }
    }
    LOG_PRINT(LOG_INFO, "versionOnRemovableDrive is not matched");
    return false;
}
