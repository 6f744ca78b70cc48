import QtQuick 2.15
import QtQuick.Layouts 1.15
import TopIconStateModel 1.0
import "../system"
import "../common"

// The account must first move to the brand's integrated membership: the
// text of the current brand; "OK" opens the guide page that came with the
// refusal and closes the popup, "Cancel" only closes it.
LoginPopupFrame {
    id: page

    signal start()
    signal backClicked()

    SystemInfo { id: systemInfo }

    titleText: idString.LID_PC_10509_01
    yesText: idString.LID_PC_10509_08
    noText: idString.LID_PC_10509_09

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

    ColumnLayout {
        objectName: "lustremText"
        spacing: 0
        visible: SceneController.nBrandType == systemInfo.brand_LUSTREM
        LoginPopupLine { headline: true; text: idString.LID_PC_10509_04 }
        LoginPopupLine { Layout.topMargin: 25; text: idString.LID_PC_10509_12 }
    }
    ColumnLayout {
        objectName: "zolText"
        spacing: 0
        visible: SceneController.nBrandType == systemInfo.brand_ZOL
        LoginPopupLine { headline: true; text: idString.LID_PC_10509_03 }
        LoginPopupLine { Layout.topMargin: 25; text: idString.LID_PC_10509_06 }
        LoginPopupLine { text: idString.LID_PC_10509_11 }
    }
    ColumnLayout {
        objectName: "pravenuText"
        spacing: 0
        visible: SceneController.nBrandType == systemInfo.brand_PRAVENU
        LoginPopupLine { headline: true; text: idString.LID_PC_10509_02 }
        LoginPopupLine { Layout.topMargin: 25; text: idString.LID_PC_10509_10 }
    }
}
