import QtQuick 2.15
import QtQuick.Layouts 1.15
import LoginConstants 1.0
import QmlSceneController 1.0
import TopIconStateModel 1.0
import "../system"
import "../common"
import "PopupTexts.js" as PopupTexts

// The server was not reachable: "Try Again" repeats the failed login (the
// loading page then takes this popup's place), "Cancel" closes it.
LoginPopupFrame {
    id: page
    height: sizeInfo.h_ORVANDO_POPUP_TYPE1_HEIGHT + 40

    signal start()
    signal backClicked()

    SizeInfo { id: sizeInfo }

    titleText: idString.LID_PC_10501_01
    yesText: idString.LID_PC_10501_04
    noText: idString.LID_PC_10509_09

    onStart: {
        TopIconStateModel.homeEnabled = !SceneController.isNonMemberRegion()
        TopIconStateModel.backEnabled = !SceneController.isNonMemberRegion()
        TopIconStateModel.settingsEnabled = true
        TopIconStateModel.bottomsEnabled = false
    }
    onBackClicked: SceneController.closePopup()
    Connections {
        target: button_yes
        function onClicked() { SceneController.onSceneState(QmlSceneController.LOGINM, LoginConstants.RetryLogin) }
    }
    Connections {
        target: button_no
        function onClicked() { SceneController.closePopup() }
    }

    LoginPopupLine {
        objectName: "faultLine"
        headline: true
        wrapWidth: sizeInfo.w_ORVANDO_POPUP_TEXT_WIDTH
        text: PopupTexts.transferFaultLine(idString, SceneController.nTransferFault, idString.LID_PC_10501_02)
    }
    LoginPopupLine { wrapWidth: sizeInfo.w_ORVANDO_POPUP_TEXT_WIDTH; Layout.topMargin: 25; text: idString.LID_PC_10501_03 }
    LoginPopupLine { wrapWidth: sizeInfo.w_ORVANDO_POPUP_TEXT_WIDTH; Layout.topMargin: 16; text: idString.LID_PC_10507_06 }
    LoginPopupLine { wrapWidth: sizeInfo.w_ORVANDO_POPUP_TEXT_WIDTH; text: idString.LID_PC_10507_07 }
}
