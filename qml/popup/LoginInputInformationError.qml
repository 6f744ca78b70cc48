import QtQuick 2.15
import QtQuick.Layouts 1.15
import TopIconStateModel 1.0
import "../system"
import "../common"

// The form was incomplete; "OK" and Return go back to it.
LoginPopupFrame {
    id: page

    signal start()
    signal backClicked()
    signal returnKeyPressed()

    titleText: idString.LID_PC_10504_01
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

    LoginPopupLine { headline: true; text: idString.LID_PC_10504_02 }
}
