import QtQuick 2.9
import QtQuick.Layouts 1.3
import QtQuick.Controls 2.2
import "./common"
import "./system"

// The installation's progress window. The bar starts empty on every
// showing and follows each value the update publishes; the installation
// publishes only its end, so the bar fills when it is done.
UpdaterWindow {
    id: idAppWindow
    titleText: idString.LID_PC_60000_01

    Text {
        id: idPopupInfo
        objectName: "idPopupInfo"
        x: idAppWindow.placed(19, width)
        y: 98
        width: 460
        color: "#4b4e52"
        font.pixelSize: 16
        font.family: idAppWindow.fontFamily
        wrapMode: Text.WordWrap
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        // Once installed, the new Orvando is awaited before the update ends.
        text: SceneController.bWaitingForStart ? idString.LID_PC_60000_06 : idString.LID_PC_60000_02
    }

    ProgressBar {
        id: idInstallProgressBar
        objectName: "idInstallProgressBar"
        x: idAppWindow.placed(85, width)
        y: 174
        width: 330
        height: 10
        from: 0
        to: 100
        value: 0
    }

    Connections {
        target: SceneController
        function onInstallProgressBarChanged() {
            idInstallProgressBar.value = SceneController.nInstallProgressBar
        }
    }
}
