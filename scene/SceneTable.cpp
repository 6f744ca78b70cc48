#include "scene/SceneTable.h"

#include <algorithm>
#include <iterator>

namespace {

struct SceneDocument {
    int id;
    const char* path; // under "qrc:/qml/"
};

// Sorted by id.
const SceneDocument kScenes[] = {
    {0, "QebHome.qml"}, // scene_HOME
    {1, "scene/Login.qml"}, // scene_LOGIN
    {2, "scene/VehicleInfoList.qml"}, // scene_VEHICLE_SELECT
    {3, "scene/SelectedVehicleinfo.qml"}, // scene_VEHICLE_SELECT_INFO
    {4, "popup/SDCardInfo.qml"}, // scene_UPDATE_SD_CARD_INFO
    {5, "popup/SDCardFormatInfo.qml"}, // scene_UPDATE_SD_CARD_FORMAT_INFO
    {6, "scene/UpdateSavePath.qml"}, // scene_UPDATE_SAVE_PATH
    {7, "scene/UpdateDownload.qml"}, // scene_UPDATE_DOWNLOAD
    {8, "scene/UpdateDownloadComplete.qml"}, // scene_UPDATE_DOWNLOAD_COMPLETE
    {9, "popup/UpdateNetworkError.qml"}, // scene_UPDATE_NETWORK_ERROR
    {10, "scene/Settings.qml"}, // scene_SETTINGS
    {11, "popup/Loading.qml"}, // scene_LOADING
    {12, "scene/UpdateDownloadCancel.qml"}, // scene_DEALER_MODE
    {13, "scene/UpdateDownloadCancel.qml"}, // scene_UPDATE_INFO
    {14, "popup/LoginNetworkError.qml"}, // scene_LOGIN_NETWORK_ERROR
    {15, "popup/LoginInformationError.qml"}, // scene_LOGIN_INFORMATION_ERROR
    {16, "popup/LoginPasswordError.qml"}, // scene_LOGIN_PASSWORD_ERROR
    {17, "popup/LoginInputInformationError.qml"}, // scene_LOGIN_INPUT_INFORMATION_ERROR
    {18, "popup/LoginSystemError.qml"}, // scene_LOGIN_SYSTEM_ERROR
    {19, "popup/LoginSystemUpdate.qml"}, // scene_LOGIN_SYSTEM_UPDATE
    {20, "popup/LoginConnectionTimeout.qml"}, // scene_LOGIN_CONNECTION_TIME_OUT
    {21, "popup/LoginInactiveAccountError.qml"}, // scene_LOGIN_INACTIVE_ACCOUNT_ERROR
    {22, "popup/LoginIntegratedMembership.qml"}, // scene_LOGIN_INTEGRATED_MEMBERSHIP
    {23, "popup/LoginInitialDealer.qml"}, // scene_LOGIN_INITIAL_DEALER
    {24, "scene/UpdateDownloadCancel.qml"}, // scene_INPUT_INFO_ERROR
    {25, "scene/UpdateDownloadCancel.qml"}, // scene_UPDATE_STOP_CHECK
    {26, "popup/UpdateDownloadError.qml"}, // scene_UPDATE_ERROR
    {30, "popup/Registration.qml"}, // scene_REGISTRATION
    {31, "popup/SettingsLicense.qml"}, // scene_SETTINGS_LICENSE
    {33, "popup/NetworkError.qml"}, // scene_NETWORK_ERROR
    {34, "popup/TempFileDelete.qml"}, // scene_TEMPFILE_DELETE
    {35, "popup/TempFileDeleteInfo.qml"}, // scene_TEMPFILE_DELETE_INFO
    {36, "popup/BrandChangeInfo.qml"}, // scene_SETTINGS_BRAND_CHANGE_INFO
    {37, "popup/RegionChangeInfo.qml"}, // scene_SETTINGS_REGION_CHANGE_INFO
    {38, "popup/LangRegionConnectionError.qml"}, // scene_SETTINGS_LANG_REGION_CONNECTION_ERROR
    {39, "popup/NoIdling.qml"}, // scene_NO_IDLLING
    {40, "popup/SystemUpdateInfo.qml"}, // scene_SYSTEM_UPDATE_INFO
    {41, "popup/NotificationAuthenticatedVehicle.qml"}, // scene_AUTHENTICATED_VEHICLE
    {42, "scene/NotificationStoragePath.qml"}, // scene_STORAGE_PATH
    {43, "popup/NotificationLicense.qml"}, // scene_LICENSE
    {44, "popup/NotificationSearchVersion.qml"}, // scene_SERCH_VERSION
    {45, "popup/NotificationTopModelVehicle.qml"}, // scene_TOP_MODEL_VEHICLE
    {46, "popup/NotificationOtherBrandVehicleInfo.qml"}, // scene_OTHER_BRAND_VEHICLE_INFO
    {47, "popup/NotificationNewMap.qml"}, // scene_NEW_MAP
    {48, "popup/NetworkInfo.qml"}, // scene_NETWORK_INFO
    {49, "popup/DownloadInfo.qml"}, // scene_DOWNLOAD_INFO
    {50, "popup/PortableDeviceCopyError.qml"}, // scene_PORTABLE_DEVICE_COPY_ERROR
    {51, "popup/PortableDeviceFormatError.qml"}, // scene_PORTABLE_DEVICE_FORMAT_ERROR
    {52, "popup/DecompressionError3.qml"}, // scene_DECOMPRESSION_ERROR3
    {53, "popup/DecompressionError4.qml"}, // scene_DECOMPRESSION_ERROR4
    {54, "popup/HardDiskMapSaveFolderError.qml"}, // scene_HARDDISK_MAP_SAVEFOLDER_ERROR
    {55, "popup/HardDiskMapSavePathError.qml"}, // scene_HARDDISK_MAP_SAVEPATH_ERROR
    {56, "popup/HardDiskFreeSizeError.qml"}, // scene_HARDDISK_FREESIZE_ERROR
    {57, "popup/PortableDeviceNotSupportRU.qml"}, // scene_PORTABLE_DEVICE_NOT_SUPPORT_RU
    {58, "popup/VehicleRemovableStorageMediaSelection.qml"}, // scene_VEHICLE_REMOVABLE_STORAGE_MEDIUM_SELECTION
    {59, "popup/VehicleRemovableStorageNotSupport16GB.qml"}, // scene_VEHICLE_REMOVABLE_STORAGE_NOT_SUPPORT_16GB
    {60, "popup/VehicleRemovableStorageNotSupport32GB.qml"}, // scene_VEHICLE_REMOVABLE_STORAGE_NOT_SUPPORT_32GB
    {61, "popup/VehicleRemovableStorageDriverLock.qml"}, // scene_VEHICLE_REMOVABLE_STORAGE_DRIVER_LOCK
    {62, "popup/VehicleRemovableStorageNotSupportNtfs.qml"}, // scene_VEHICLE_REMOVABLE_STORAGE_NOT_SUPPORT_NTFS
    {63, "popup/VehicleRemovableStorageNotSupportOsExtented.qml"}, // scene_VEHICLE_REMOVABLE_STORAGE_NOT_SUPPORT_OS_EXTENTED
    {64, "scene/VehicleInfoListMultiSelection.qml"}, // scene_VEHICLE_LIST_MULTI_SELECTION
    {65, "scene/PortableDeviceCopy.qml"}, // scene_PORTABLE_DEVICE_COPY
    {66, "popup/SDCardAfterInsertConfirm.qml"}, // scene_SDCARD_AFTER_INSERT_CONFIRM
    {67, "popup/SDCardInsertConfirm.qml"}, // scene_SDCARD_INSERT_CONFIRM
    {68, "popup/USBAfterInsertConfirm.qml"}, // scene_USB_AFTER_INSERT_CONFIRM
    {69, "popup/USBInsertConfirm.qml"}, // scene_USB_INSERT_CONFIRM
    {70, "scene/PortableDeviceCopyCancel.qml"}, // scene_PORTABLE_DEVICE_COPY_CANCEL
    {71, "scene/UpdateDownload.qml"}, // scene_UPDATE_PAUSE
    {72, "popup/SettingHardDiskMapSaveFolderError.qml"}, // scene_SETTING_HARDDISK_MAP_SAVEFOLDER_ERROR
    {73, "popup/SettingHardDiskMapSavePathError.qml"}, // scene_SETTING_HARDDISK_MAP_SAVEPATH_ERROR
    {74, "popup/SettingHardDiskFreeSizeError.qml"}, // scene_SETTING_HARDDISK_FREESIZE_ERROR
    {75, "popup/INFDownLoadError.qml"}, // scene_INF_DOWNLOAD_ERROR
    {76, "popup/UpdateDownloadAbortInfo.qml"}, // scene_UPDATE_DOWNLOAD_ABORT_INFO
    {77, "popup/PortableDeviceLackOfSpaceInfo.qml"}, // scene_PORTABLE_DEVICE_LACK_OF_SPACE_INFO
    {79, "scene/PortableDeviceCopy.qml"}, // scene_PORTABLE_DEVICE_PAUSE
    {80, "scene/AutoTestLogin.qml"}, // scene_AUTOTEST_LOGIN
    {81, "popup/DealerDownloadCompletedInfo.qml"}, // scene_DEALER_DOWNLOAD_COMPLETED_INFO
    {82, "popup/NotificationUpdatePreparation.qml"}, // scene_UPDATE_PREPARATION
    {83, "popup/NetworkVehicleError.qml"}, // scene_NETWORK_VEHICLE_ERROR
    {84, "popup/PortableDeviceCopyFileSizeError.qml"}, // scene_PORTABLE_DEVICE_COPY_FILESIZE_ERROR
    {85, "popup/PortableDeviceCopyCrcError.qml"}, // scene_PORTABLE_DEVICE_COPY_CRC_ERROR
    {86, "popup/PortableDeviceCopyRemoveError.qml"}, // scene_PORTABLE_DEVICE_COPY_REMOVE_ERROR
    {87, "popup/DealerInsufficientHarddiskStorageSpace.qml"}, // scene_DEALER_INSUFFICIENT_HARDDISK_STORAGE_SPACE
    {99, "popup/CloseProgram.qml"}, // scene_CLOSE_PROGRAM
    {200, "popup/HardDiskFolderSavePathError.qml"}, // scene_HARDDISK_FOLDER_SAVE_PATH_ERROR
    {201, "popup/HardDiskFolderPathLengthError.qml"}, // scene_HARDDISK_FOLDER_PATH_LENGTH_ERROR
    {500, "popup/SettingFolderSavePathError.qml"}, // scene_SETTING_FOLDER_SAVE_PATH_ERROR
    {501, "popup/SettingFolderPathLengthError.qml"}, // scene_SETTING_FOLDER_PATH_LENGTH_ERROR
    {40106, "popup/UpdateCompleteSavePathError.qml"}, // scene_UPDATE_COMPLETE_SAVE_PATH_ERROR
    {40107, "popup/UpdateCompleteDownLoadFolderNameError.qml"}, // scene_UPDATE_COMPLETE_DOWNLOAD_FOLDERNAME_ERROR
    {50620, "popup/RegionServiceChangeInfo.qml"}, // scene_SETTINGS_REGION_SERVICE_CHANGE_INFO
    {50621, "popup/RegionServiceDisableInfo.qml"}, // scene_SETTINGS_REGION_SERVICE_DISABLE_INFO
    {50622, "popup/RegionTermsChangeInfo.qml"}, // scene_SETTINGS_REGION_TERMS_CHANGE_INFO
    {50623, "scene/HiddenMenu.qml"}, // scene_HIDDEN_MENU
};

} // namespace

namespace scenetable {

QString documentOf(int sceneId, bool korea)
{
    if (sceneId == kSettingsTerms) {
        return QStringLiteral("qrc:/qml/popup/")
            + (korea ? QStringLiteral("SettingsTermsAndConditionsKor.qml")
                     : QStringLiteral("SettingsTermsAndConditions.qml"));
    }
    const auto found = std::lower_bound(std::begin(kScenes), std::end(kScenes), sceneId,
                                        [](const SceneDocument& entry, int id) { return entry.id < id; });
    if (found == std::end(kScenes) || found->id != sceneId)
        return {};
    return QStringLiteral("qrc:/qml/") + QLatin1String(found->path);
}

std::vector<int> sceneIds()
{
    std::vector<int> ids;
    for (const SceneDocument& entry : kScenes)
        ids.push_back(entry.id);
    ids.push_back(kSettingsTerms);
    std::sort(ids.begin(), ids.end());
    return ids;
}

} // namespace scenetable
