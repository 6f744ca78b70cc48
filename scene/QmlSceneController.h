#pragma once
// The enumerations the pages and the managers share, for QML
// ("QmlSceneController" 1.0, enums only): the scene event filters, the
// vehicle and update events, the update-scene events, the dealer page's
// progress, the temporary-file deletion and the state of the selected drive.
#include <QObject>

#include "events/PlatformFilter.h"

class QmlSceneController : public QObject {
    Q_OBJECT
public:
    // The scene filter bits of the events layer, as QML sees them.
    enum eSceneFilter {
        SCENENONE = ::SCENENONE,
        AUTOTESTM = ::AUTOTESTM,
        LIVEUPDATEM = ::LIVEUPDATEM,
        LOGINM = ::LOGINM,
        SETTINGM = ::SETTINGM,
        UPDATEM = ::UPDATEM,
        VEHICLEM = ::VEHICLEM,
        SCENEMAX = ::SCENEMAX,
    };
    Q_ENUM(eSceneFilter)

    // A VEHICLEM event carries sub-state + action as one number (907).
    enum eVehicleMSubState {
        VMSS_LoginComplete = 100,
        VMSS_GetRemovableStorageDeviceInfo = 200,
        VMSS_VehicleMatched = 500,
        VMSS_VehicleInfoList = 800,
        VMSS_SelectedVehicleInfo = 900,
        VMSS_AuthenticatedVehicle = 1000,
        VMSS_NotificationOtherBrandVehicleInfo = 1100,
        VMSS_NotificationNewMap = 1200,
        VMSS_NotificationSearchVersion = 1300,
        VMSS_NotificationTopModelVehicle = 1400,
        VMSS_DownloadInfo = 1600,
        VMSS_NotificationStoragePath = 1800,
        VMSS_NotificationLicense = 1900,
        VMSS_NotificationUpdatePreparation = 17000,
    };
    Q_ENUM(eVehicleMSubState)

    enum eVehicleMAction {
        VMA_OK = 0,
        VMA_Cancel = 1,
        VMA_VehicleChange = 5,
        VMA_StartRequestUpdateLimited = 7,
        VMA_OnCompleted = 10,
        VMA_RemovableMediaSelect_OK = 11,
        VMA_ModelMultiSelection = 12,
    };
    Q_ENUM(eVehicleMAction)

    enum eUpdateMAction {
        UMA_COPY = 40,
        UMA_PortableFileCopyPause = 41,
        UMA_PortableFileCopyResume = 42,
        UMA_PortableFileCopyAbort = 43,
        UMA_PortableFileCopyFinish = 44,
        UMA_PortableFileCopyRetry = 45,
        UMA_CLOSE = 46,
        UMA_RETRY = 47,
        UMA_OK = 48,
        UMA_CANCEL = 49,
    };
    Q_ENUM(eUpdateMAction)

    // An UPDATEM scene event's type.
    enum eUpdateMSubState {
        UMS_VehicleSelected = 0,
        UMS_PrepareDrive = 13,
    };
    Q_ENUM(eUpdateMSubState)

    // An update-scene event (UpdateSceneController.onUpdateSceneState): the
    // state steers the update manager, the type only tells its log who asked.
    enum eUpdateSceneState {
        US_StartDownload = 5,
        US_StopDownload = 6,
        US_StartDealerDownload = 55,
        US_StopDealerDownload = 56,
    };
    Q_ENUM(eUpdateSceneState)

    enum eUpdateSceneType {
        UST_DealerModel = 0,
        UST_PauseResume = 10,
        UST_Page = 20,
    };
    Q_ENUM(eUpdateSceneType)

    // The dealer page's progress bar (SceneController.dealerDownLoadProgressBar).
    enum eDealerBarState {
        DBS_Download = 0,
        DBS_UnpackOrCopy = 1,
        DBS_ModelDone = 2,
    };
    Q_ENUM(eDealerBarState)

    // The temporary-file deletion: its outcome (nTempFileDeleteResult) and
    // its course (nTempFileDeletingStatus).
    enum eTempFileDeleteResult {
        TFD_Deleted = 0,
        TFD_NothingToDelete = 1,
        TFD_Failed = 2,
    };
    Q_ENUM(eTempFileDeleteResult)

    enum eTempFileDeletingStatus {
        TFD_Deleting = 0,
        TFD_Done = 1,
    };
    Q_ENUM(eTempFileDeletingStatus)

    enum eRemovableStatus {
        RemovableStorageEmpty = 0,
        RemovableStorageSelected = 1,
        RemovableStorageChanged = 2,
    };
    Q_ENUM(eRemovableStatus)

    explicit QmlSceneController(QObject* parent = nullptr)
        : QObject(parent)
    {
    }
};
