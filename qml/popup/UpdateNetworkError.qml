import QtQuick 2.9
import TopIconStateModel 1.0
import QmlNetworkResponse 1.0
import QmlSceneController 1.0
import "../system"

// The server stopped answering during the download (the update manager has
// paused it), or the service region could not be fetched at start-up. OK
// closes the popup over the download page, which stays paused until the
// user continues; without a service region the program cannot go on and
// the button closes it. A reported return of the network goes back to the
// download page and starts the download again.
NetworkProblemPopup {
    id: page
    width: sizeInfo.w_ORVANDO_WIDTH
    height: sizeInfo.h_ORVANDO_POPUP_TYPE1_HEIGHT

    hasSecondary: false
    // Fixed when the popup is made (the region state has no change signal);
    // the text follows the language.
    property bool regionUndefinedAtStart: false
    primaryText: regionUndefinedAtStart ? idString.LID_PC_50620_04 : idString.LID_PC_10502_04
    Component.onCompleted: regionUndefinedAtStart = QmlNetworkResponse.currentRegionUndefined === true

    SizeInfo { id: sizeInfo }
    SystemInfo { id: systemInfo }

    onStart: {
        const open = QmlNetworkResponse.currentRegionUndefined !== true
        TopIconStateModel.homeEnabled = open
        TopIconStateModel.backEnabled = open
        TopIconStateModel.settingsEnabled = open
        TopIconStateModel.bottomsEnabled = false
    }
    onBackClicked: SceneController.closePopup()
    onPrimaryClicked: {
        if (QmlNetworkResponse.currentRegionUndefined === true)
            SceneController.sendFinishComplete()
        else
            SceneController.closePopup()
    }

    Connections {
        target: UpdateSceneController
        function onUpdateNetworkStateChanged() {
            dltLog.hlog(systemInfo.iLOG_INFO, "SceneController onUpdateNetworkStateChanged => " + UpdateSceneController.nUpdateNetworkState)
            if (UpdateSceneController.nUpdateNetworkState === true) {
                SceneController.sendCurrentViewMode(systemInfo.scene_UPDATE_DOWNLOAD)
                UpdateSceneController.onUpdateSceneState(QmlSceneController.US_StartDownload, QmlSceneController.UST_Page)
            } else {
                dltLog.hlog(systemInfo.iLOG_INFO, "SceneController onUpdateNetworkStateChanged Network Error => " + UpdateSceneController.nUpdateNetworkState)
            }
        }
    }
}
