/*
 * Turns a scene id into the address of the QML document that shows it. The fixed pairs stand in
 * one constant table, which documentOf searches by halves, so the rows have to stay in ascending
 * id order: a misplaced row still compiles but can make itself or its neighbours impossible to
 * find. The terms popup has two documents and is therefore kept out of the table; documentOf
 * answers it before the search and sceneIds adds its id by hand, so the two functions have to
 * agree on it. Nothing here changes at run time, and calls need no order.
 */
#include "scene/SceneTable.h"

#include "events/SceneIds.h"

#include <algorithm>
#include <iterator>

using namespace sceneid;

namespace {

// One row of the table. An id may appear once only: with two rows of the same id the search
// returns the first, and sceneIds would list the id twice. The same path may appear in several
// rows.
struct SceneDocument {
    // The sort key. It is a named constant from SceneIds.h, so when a value changes there, the row
    // has to move to its new place in the table.
    int id;
    // Includes the folder, "scene/" or "popup/"; the home page lies directly under the root. It
    // points to a string literal, so nothing has to free it, and the text has to be plain Latin-1,
    // as documentOf reads it that way.
    const char* path; // under "qrc:/qml/"
};

// Sorted by id.
const SceneDocument kScenes[] = {
    {scene_HOME, "QebHome.qml"},
    {scene_LOGIN, "scene/Login.qml"},
    {scene_VEHICLE_SELECT, "scene/VehicleInfoList.qml"},
    {scene_VEHICLE_SELECT_INFO, "scene/SelectedVehicleinfo.qml"},
    {scene_UPDATE_SD_CARD_INFO, "popup/SDCardInfo.qml"},
    {scene_UPDATE_SD_CARD_FORMAT_INFO, "popup/SDCardFormatInfo.qml"},
    {scene_UPDATE_SAVE_PATH, "scene/UpdateSavePath.qml"},
    {scene_UPDATE_DOWNLOAD, "scene/UpdateDownload.qml"},
    {scene_UPDATE_DOWNLOAD_COMPLETE, "scene/UpdateDownloadComplete.qml"},
    {scene_UPDATE_NETWORK_ERROR, "popup/UpdateNetworkError.qml"},
    {scene_SETTINGS, "scene/Settings.qml"},
    {scene_LOADING, "popup/Loading.qml"},
    {scene_DEALER_MODE, "scene/UpdateDownloadCancel.qml"},
    {scene_UPDATE_INFO, "scene/UpdateDownloadCancel.qml"},
    {scene_LOGIN_NETWORK_ERROR, "popup/LoginNetworkError.qml"},
    {scene_LOGIN_INFORMATION_ERROR, "popup/LoginInformationError.qml"},
    {scene_LOGIN_PASSWORD_ERROR, "popup/LoginPasswordError.qml"},
    {scene_LOGIN_INPUT_INFORMATION_ERROR, "popup/LoginInputInformationError.qml"},
    {scene_LOGIN_SYSTEM_ERROR, "popup/LoginSystemError.qml"},
    {scene_LOGIN_SYSTEM_UPDATE, "popup/LoginSystemUpdate.qml"},
    {scene_LOGIN_CONNECTION_TIME_OUT, "popup/LoginConnectionTimeout.qml"},
    {scene_LOGIN_INACTIVE_ACCOUNT_ERROR, "popup/LoginInactiveAccountError.qml"},
    {scene_LOGIN_INTEGRATED_MEMBERSHIP, "popup/LoginIntegratedMembership.qml"},
    {scene_LOGIN_INITIAL_DEALER, "popup/LoginInitialDealer.qml"},
    {scene_INPUT_INFO_ERROR, "scene/UpdateDownloadCancel.qml"},
    {scene_UPDATE_STOP_CHECK, "scene/UpdateDownloadCancel.qml"},
    {scene_UPDATE_ERROR, "popup/UpdateDownloadError.qml"},
    {scene_REGISTRATION, "popup/Registration.qml"},
    {scene_SETTINGS_LICENSE, "popup/SettingsLicense.qml"},
    {scene_NETWORK_ERROR, "popup/NetworkError.qml"},
    {scene_TEMPFILE_DELETE, "popup/TempFileDelete.qml"},
    {scene_TEMPFILE_DELETE_INFO, "popup/TempFileDeleteInfo.qml"},
    {scene_SETTINGS_BRAND_CHANGE_INFO, "popup/BrandChangeInfo.qml"},
    {scene_SETTINGS_REGION_CHANGE_INFO, "popup/RegionChangeInfo.qml"},
    {scene_SETTINGS_LANG_REGION_CONNECTION_ERROR, "popup/LangRegionConnectionError.qml"},
    {scene_NO_IDLLING, "popup/NoIdling.qml"},
    {scene_SYSTEM_UPDATE_INFO, "popup/SystemUpdateInfo.qml"},
    {scene_AUTHENTICATED_VEHICLE, "popup/NotificationAuthenticatedVehicle.qml"},
    {scene_STORAGE_PATH, "scene/NotificationStoragePath.qml"},
    {scene_LICENSE, "popup/NotificationLicense.qml"},
    {scene_SERCH_VERSION, "popup/NotificationSearchVersion.qml"},
    {scene_TOP_MODEL_VEHICLE, "popup/NotificationTopModelVehicle.qml"},
    {scene_OTHER_BRAND_VEHICLE_INFO, "popup/NotificationOtherBrandVehicleInfo.qml"},
    {scene_NEW_MAP, "popup/NotificationNewMap.qml"},
    {scene_NETWORK_INFO, "popup/NetworkInfo.qml"},
    {scene_DOWNLOAD_INFO, "popup/DownloadInfo.qml"},
    {scene_PORTABLE_DEVICE_COPY_ERROR, "popup/PortableDeviceCopyError.qml"},
    {scene_PORTABLE_DEVICE_FORMAT_ERROR, "popup/PortableDeviceFormatError.qml"},
    {scene_DECOMPRESSION_ERROR3, "popup/DecompressionError3.qml"},
    {scene_DECOMPRESSION_ERROR4, "popup/DecompressionError4.qml"},
    {scene_HARDDISK_MAP_SAVEFOLDER_ERROR, "popup/HardDiskMapSaveFolderError.qml"},
    {scene_HARDDISK_MAP_SAVEPATH_ERROR, "popup/HardDiskMapSavePathError.qml"},
    {scene_HARDDISK_FREESIZE_ERROR, "popup/HardDiskFreeSizeError.qml"},
    {scene_PORTABLE_DEVICE_NOT_SUPPORT_RU, "popup/PortableDeviceNotSupportRU.qml"},
    {scene_VEHICLE_REMOVABLE_STORAGE_MEDIUM_SELECTION, "popup/VehicleRemovableStorageMediaSelection.qml"},
    {scene_VEHICLE_REMOVABLE_STORAGE_NOT_SUPPORT_16GB, "popup/VehicleRemovableStorageNotSupport16GB.qml"},
    {scene_VEHICLE_REMOVABLE_STORAGE_NOT_SUPPORT_32GB, "popup/VehicleRemovableStorageNotSupport32GB.qml"},
    {scene_VEHICLE_REMOVABLE_STORAGE_DRIVER_LOCK, "popup/VehicleRemovableStorageDriverLock.qml"},
    {scene_VEHICLE_REMOVABLE_STORAGE_NOT_SUPPORT_NTFS, "popup/VehicleRemovableStorageNotSupportNtfs.qml"},
    {scene_VEHICLE_REMOVABLE_STORAGE_NOT_SUPPORT_OS_EXTENTED, "popup/VehicleRemovableStorageNotSupportOsExtented.qml"},
    {scene_VEHICLE_LIST_MULTI_SELECTION, "scene/VehicleInfoListMultiSelection.qml"},
    {scene_PORTABLE_DEVICE_COPY, "scene/PortableDeviceCopy.qml"},
    {scene_SDCARD_AFTER_INSERT_CONFIRM, "popup/SDCardAfterInsertConfirm.qml"},
    {scene_SDCARD_INSERT_CONFIRM, "popup/SDCardInsertConfirm.qml"},
    {scene_USB_AFTER_INSERT_CONFIRM, "popup/USBAfterInsertConfirm.qml"},
    {scene_USB_INSERT_CONFIRM, "popup/USBInsertConfirm.qml"},
    {scene_PORTABLE_DEVICE_COPY_CANCEL, "scene/PortableDeviceCopyCancel.qml"},
    {scene_UPDATE_PAUSE, "scene/UpdateDownload.qml"},
    {scene_SETTING_HARDDISK_MAP_SAVEFOLDER_ERROR, "popup/SettingHardDiskMapSaveFolderError.qml"},
    {scene_SETTING_HARDDISK_MAP_SAVEPATH_ERROR, "popup/SettingHardDiskMapSavePathError.qml"},
    {scene_SETTING_HARDDISK_FREESIZE_ERROR, "popup/SettingHardDiskFreeSizeError.qml"},
    {scene_INF_DOWNLOAD_ERROR, "popup/INFDownLoadError.qml"},
    {scene_UPDATE_DOWNLOAD_ABORT_INFO, "popup/UpdateDownloadAbortInfo.qml"},
    {scene_PORTABLE_DEVICE_LACK_OF_SPACE_INFO, "popup/PortableDeviceLackOfSpaceInfo.qml"},
    {scene_PORTABLE_DEVICE_PAUSE, "scene/PortableDeviceCopy.qml"},
    {scene_AUTOTEST_LOGIN, "scene/AutoTestLogin.qml"},
    {scene_DEALER_DOWNLOAD_COMPLETED_INFO, "popup/DealerDownloadCompletedInfo.qml"},
    {scene_UPDATE_PREPARATION, "popup/NotificationUpdatePreparation.qml"},
    {scene_NETWORK_VEHICLE_ERROR, "popup/NetworkVehicleError.qml"},
    {scene_PORTABLE_DEVICE_COPY_FILESIZE_ERROR, "popup/PortableDeviceCopyFileSizeError.qml"},
    {scene_PORTABLE_DEVICE_COPY_CRC_ERROR, "popup/PortableDeviceCopyCrcError.qml"},
    {scene_PORTABLE_DEVICE_COPY_REMOVE_ERROR, "popup/PortableDeviceCopyRemoveError.qml"},
    {scene_DEALER_INSUFFICIENT_HARDDISK_STORAGE_SPACE, "popup/DealerInsufficientHarddiskStorageSpace.qml"},
    {scene_CLOSE_PROGRAM, "popup/CloseProgram.qml"},
    {scene_HARDDISK_FOLDER_SAVE_PATH_ERROR, "popup/HardDiskFolderSavePathError.qml"},
    {scene_HARDDISK_FOLDER_PATH_LENGTH_ERROR, "popup/HardDiskFolderPathLengthError.qml"},
    {scene_SETTING_FOLDER_SAVE_PATH_ERROR, "popup/SettingFolderSavePathError.qml"},
    {scene_SETTING_FOLDER_PATH_LENGTH_ERROR, "popup/SettingFolderPathLengthError.qml"},
    {scene_UPDATE_COMPLETE_SAVE_PATH_ERROR, "popup/UpdateCompleteSavePathError.qml"},
    {scene_UPDATE_COMPLETE_DOWNLOAD_FOLDERNAME_ERROR, "popup/UpdateCompleteDownLoadFolderNameError.qml"},
    {scene_SETTINGS_REGION_SERVICE_CHANGE_INFO, "popup/RegionServiceChangeInfo.qml"},
    {scene_SETTINGS_REGION_SERVICE_DISABLE_INFO, "popup/RegionServiceDisableInfo.qml"},
    {scene_SETTINGS_REGION_TERMS_CHANGE_INFO, "popup/RegionTermsChangeInfo.qml"},
    {scene_HIDDEN_MENU, "scene/HiddenMenu.qml"},
};

} // namespace

namespace scenetable {

// An empty result means that the id has no document, so callers should test for it before loading
// the address.
QString documentOf(int sceneId, bool korea)
{
    // Has to come before the search: this id has no row, so the table alone would answer with an
    // empty string.
    if (sceneId == scene_SETTINGS_TERMS) {
        return QStringLiteral("qrc:/qml/popup/")
            + (korea ? QStringLiteral("SettingsTermsAndConditionsKor.qml")
                     : QStringLiteral("SettingsTermsAndConditions.qml"));
    }
    // Finds the first row whose id is not less than sceneId, in about seven comparisons for a
    // table of this size. The comparison has to use the same ascending order as the rows.
    const auto found = std::lower_bound(std::begin(kScenes), std::end(kScenes), sceneId,
                                        [](const SceneDocument& entry, int id) { return entry.id < id; });
    // The search also stops somewhere for an id without a row: 27 lands on the next higher id,
    // hence the test for equality. The end has to be tested first, since there is no row to read
    // there, as happens for an id above the last one.
    if (found == std::end(kScenes) || found->id != sceneId)
        return {};
    // The root is added here and not in the rows: "scene/Login.qml" becomes
    // "qrc:/qml/scene/Login.qml".
    return QStringLiteral("qrc:/qml/") + QLatin1String(found->path);
}

std::vector<int> sceneIds()
{
    std::vector<int> ids;
    // The ids come straight from the table, so a new row shows up here without further work.
    for (const SceneDocument& entry : kScenes)
        ids.push_back(entry.id);
    // The one id that documentOf answers outside the table. Another special case there needs its
    // own line here.
    ids.push_back(scene_SETTINGS_TERMS);
    // The rows are already in order, but the id just appended stands at the end and has to move to
    // its place.
    std::sort(ids.begin(), ids.end());
    return ids;
}

} // namespace scenetable
