import QtQuick 2.9
import TopIconStateModel 1.0
import QmlSceneController 1.0
import "../system"
import "PopupTexts.js" as PopupTexts

// The download of the package failed (a download or file size error; the
// update manager has stopped the download and paused the copy). Cancel and
// back give up and return to the selected vehicle; Try Again returns to the
// download page and starts the download again. After the dealer page was
// shown, the popup leads back to that page instead, offers no top-bar
// icons, and records the answer for it.
DownloadErrorPopup {
    id: updateNetworkErrorView

    titleTopPadding: 167
    titlePixelSize: fontInfo.fontsizeRegular26
    messageText: idString.LID_PC_30300_02
    messageTopPadding: 25
    // The firewall advice, unless the server's certificate or its answer
    // was at fault.
    adviceText: PopupTexts.transferFaultLine(idString, SceneController.nTransferFault, idString.LID_PC_30300_03) + "\n"
                + idString.LID_PC_30300_06
    adviceTopPadding: 20
    adviceLineHeight: 1.3
    codePixelSize: fontInfo.fontsizeRegular14
    textsSpacing: 20

    FontInfo { id: fontInfo }
    SystemInfo { id: systemInfo }

    function dealerMode() {
        return UpdateSceneController.nDealerModeJoin === true
    }

    function topIconStateModel(state) {
        TopIconStateModel.homeEnabled = state
        TopIconStateModel.backEnabled = state
        TopIconStateModel.settingsEnabled = state
        TopIconStateModel.bottomsEnabled = false
    }

    onStart: topIconStateModel(!dealerMode())

    onCancelClicked: {
        UpdateSceneController.onUpdatePageSceneState(systemInfo.scene_UPDATE_ERROR, QmlSceneController.UMA_CANCEL)
        if (dealerMode()) {
            SceneController.sendCurrentViewMode(systemInfo.scene_VEHICLE_LIST_MULTI_SELECTION)
            UpdateSceneController.setDealerPlayState(systemInfo.scene_UPDATE_ERROR, QmlSceneController.UMA_CANCEL)
        } else {
            SceneController.sendCurrentViewMode(systemInfo.scene_VEHICLE_SELECT_INFO)
        }
    }
    onRetryClicked: {
        if (dealerMode()) {
            UpdateSceneController.setDealerPlayState(systemInfo.scene_UPDATE_ERROR, QmlSceneController.UMA_RETRY)
            SceneController.sendCurrentViewMode(systemInfo.scene_VEHICLE_LIST_MULTI_SELECTION)
        } else {
            SceneController.sendCurrentViewMode(systemInfo.scene_UPDATE_DOWNLOAD)
        }
        UpdateSceneController.onUpdatePageSceneState(systemInfo.scene_UPDATE_ERROR, QmlSceneController.UMA_RETRY)
        UpdateSceneController.onUpdateSceneState(QmlSceneController.US_StartDownload, QmlSceneController.UST_Page)
    }
    onBackClicked: {
        dltLog.hlog(systemInfo.iLOG_INFO, "UpdateDownloadError.qml onBackClicked SceneController.nSceneID => "
                    + SceneController.nSceneID + " nBeforeSceneID => " + SceneController.nBeforeSceneID)
        UpdateSceneController.onUpdatePageSceneState(systemInfo.scene_UPDATE_ERROR, QmlSceneController.UMA_CANCEL)
        if (dealerMode())
            SceneController.sendCurrentViewMode(systemInfo.scene_VEHICLE_LIST_MULTI_SELECTION)
        else
            SceneController.sendCurrentViewMode(systemInfo.scene_VEHICLE_SELECT_INFO)
    }
}
