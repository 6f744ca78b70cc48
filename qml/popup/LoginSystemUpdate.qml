import QtQuick 2.15
import QtQuick.Layouts 1.15
import TopIconStateModel 1.0
import "../system"
import "../common"

// Updates are not available for the moment; the link line opens the
// brand's customer service, "OK" and Return go back to the form.
LoginPopupFrame {
    id: page

    signal start()
    signal backClicked()
    signal returnKeyPressed()

    SizeInfo { id: sizeInfo }

    titleText: idString.LID_PC_10506_01
    yesText: idString.LID_PC_10504_03

    onStart: {
        TopIconStateModel.homeEnabled = !SceneController.isNonMemberRegion()
        TopIconStateModel.backEnabled = !SceneController.isNonMemberRegion()
        TopIconStateModel.settingsEnabled = true
        TopIconStateModel.bottomsEnabled = false
    }
    onBackClicked: SceneController.closePopup()
    onReturnKeyPressed: button_yes.clicked()
    Connections {
        target: button_yes
        function onClicked() { SceneController.closePopup() }
    }

    LoginPopupLine { objectName: "headline"; headline: true; text: idString.LID_PC_10506_02.replace("\u2026", "...") }
    LoginPopupLine { Layout.topMargin: 25; text: idString.LID_PC_10506_03 }
    LoginPopupLine { wrapWidth: sizeInfo.w_ORVANDO_POPUP_TEXT_WIDTH; text: idString.LID_PC_10506_06 }
    LoginPopupLine { text: idString.LID_PC_10506_07 }
    LoginPopupLink { objectName: "link"; label: idString.LID_PC_10506_04 }
}
