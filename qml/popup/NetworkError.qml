import QtQuick 2.9
import TopIconStateModel 1.0
import "../system"

// The settings could not be opened: the network check found no connection.
// Try Again closes the popup and checks again (the settings open, or this
// popup comes back); Cancel and back only close it.
NetworkProblemPopup {
    id: networkErrorView
    width: sizeInfo.w_ORVANDO_WIDTH
    height: sizeInfo.h_ORVANDO_POPUP_TYPE1_HEIGHT + 40

    SizeInfo { id: sizeInfo }
    SystemInfo { id: systemInfo }

    onStart: {
        dltLog.hlog(systemInfo.iLOG_INFO, "NetworkError.qml onStart ")
        TopIconStateModel.homeEnabled = true
        TopIconStateModel.backEnabled = true
        TopIconStateModel.settingsEnabled = false
        TopIconStateModel.bottomsEnabled = false
    }
    onBackClicked: SceneController.closePopup()
    onSecondaryClicked: SceneController.closePopup()
    onPrimaryClicked: {
        SceneController.closePopup()
        SceneController.sendNetworkChecking()
    }
}
