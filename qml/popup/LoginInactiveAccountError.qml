import QtQuick 2.15
import QtQuick.Layouts 1.15
import TopIconStateModel 1.0
import "../system"
import "../common"

// The account was deactivated for lack of use: "OK" opens the guide page
// that came with the refusal and closes the popup; "Cancel" only closes it.
LoginPopupFrame {
    id: page

    signal start()
    signal backClicked()

    SystemInfo { id: systemInfo }

    titleText: idString.LID_PC_10508_01
    yesText: idString.LID_PC_10508_04
    noText: idString.LID_PC_10508_05
    backgroundSource: imageInfo.imgInfo

    ImageInfo { id: imageInfo }

    onStart: {
        TopIconStateModel.homeEnabled = true
        TopIconStateModel.backEnabled = true
        TopIconStateModel.settingsEnabled = true
        TopIconStateModel.bottomsEnabled = false
    }
    onBackClicked: SceneController.closePopup()
    Connections {
        target: button_yes
        function onClicked() {
            SceneController.sendOpenUrlRequest(systemInfo.siteGuideFromServer)
            SceneController.closePopup()
        }
    }
    Connections {
        target: button_no
        function onClicked() { SceneController.closePopup() }
    }

    LoginPopupLine { headline: true; text: idString.LID_PC_10508_02 }
    LoginPopupLine { Layout.topMargin: 25; text: idString.LID_PC_10508_03 }
}
