import QtQuick 2.9
import TopIconStateModel 1.0
import QmlSceneController 1.0
import "../system"

// A file was corrupted during the download (a span-count error; the update
// manager has stopped the download and paused the copy). It answers as the
// download error popup does, under that popup's page id, but knows no
// dealer mode: Cancel and back return to the selected vehicle, Try Again to
// the download page with the download started again.
DownloadErrorPopup {
    id: downloadInfoView

    titleTopPadding: 148
    titlePixelSize: fontInfo.fontsizeRegular30
    messageText: idString.LID_PC_30300_09
    messageTopPadding: 47
    adviceText: idString.LID_PC_30300_06
    adviceTopPadding: 39
    codeTopPadding: 16
    codePixelSize: fontInfo.fontsizeRegular16
    linkTopPadding: 20
    textsSpacing: 0

    FontInfo { id: fontInfo }
    SystemInfo { id: systemInfo }

    function giveUp() {
        UpdateSceneController.onUpdatePageSceneState(systemInfo.scene_UPDATE_ERROR, QmlSceneController.UMA_CANCEL)
        SceneController.sendCurrentViewMode(systemInfo.scene_VEHICLE_SELECT_INFO)
    }

    onStart: {
        TopIconStateModel.homeEnabled = true
        TopIconStateModel.backEnabled = true
        TopIconStateModel.settingsEnabled = true
        TopIconStateModel.bottomsEnabled = false
    }
    onCancelClicked: giveUp()
    onRetryClicked: {
        SceneController.sendCurrentViewMode(systemInfo.scene_UPDATE_DOWNLOAD)
        UpdateSceneController.onUpdatePageSceneState(systemInfo.scene_UPDATE_ERROR, QmlSceneController.UMA_RETRY)
        UpdateSceneController.onUpdateSceneState(QmlSceneController.US_StartDownload, QmlSceneController.UST_Page)
    }
    onBackClicked: {
        dltLog.hlog(systemInfo.iLOG_INFO, "UpdateDownloadError.qml onBackClicked SceneController.nSceneID => "
                    + SceneController.nSceneID + " nBeforeSceneID => " + SceneController.nBeforeSceneID)
        giveUp()
    }
}
