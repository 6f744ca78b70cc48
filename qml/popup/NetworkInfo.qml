import QtQuick 2.9
import TopIconStateModel 1.0
import QmlSceneController 1.0
import "../system"

// No network on the way to a removable drive. Try Again runs the drive
// preparation again once the system reports a connection (and does nothing
// while it does not); Cancel and back return where the user can choose
// again: the format confirmation after a drive problem, the vehicle list
// otherwise (or just close over it).
NetworkProblemPopup {
    id: networkErrorView
    width: sizeInfo.w_ORVANDO_WIDTH
    height: sizeInfo.h_ORVANDO_POPUP_TYPE1_HEIGHT + 40

    SizeInfo { id: sizeInfo }
    SystemInfo { id: systemInfo }

    function cancelButton() {
        const before = SceneController.nBeforeSceneID
        if (before === systemInfo.scene_UPDATE_SD_CARD_FORMAT_INFO
                || before === systemInfo.scene_VEHICLE_REMOVABLE_STORAGE_DRIVER_LOCK
                || before === systemInfo.scene_VEHICLE_REMOVABLE_STORAGE_NOT_SUPPORT_NTFS
                || before === systemInfo.scene_VEHICLE_REMOVABLE_STORAGE_NOT_SUPPORT_OS_EXTENTED
                || before === systemInfo.scene_PORTABLE_DEVICE_LACK_OF_SPACE_INFO)
            SceneController.sendCurrentViewMode(systemInfo.scene_UPDATE_SD_CARD_FORMAT_INFO)
        else if (before === systemInfo.scene_VEHICLE_SELECT)
            SceneController.closePopup()
        else
            SceneController.sendCurrentViewMode(systemInfo.scene_VEHICLE_SELECT)
    }

    onStart: {
        TopIconStateModel.homeEnabled = true
        TopIconStateModel.backEnabled = true
        TopIconStateModel.settingsEnabled = true
        TopIconStateModel.bottomsEnabled = false
    }
    onBackClicked: cancelButton()
    onSecondaryClicked: cancelButton()
    onPrimaryClicked: {
        if (UpdateSceneController.getNetWorkState() === true)
            SceneController.onSceneState(QmlSceneController.UPDATEM, QmlSceneController.UMS_PrepareDrive)
    }
}
