import QtQuick 2.9
import QtQuick.Layouts 1.3
import QtQuick.Controls 2.2
import QtQuick.Controls.Material 2.1
import QtQuick.Controls.Universal 2.1
import "./common"
import "./system"

// The download folder, the package check or the installation failed. OK
// runs the whole update again from the download; Cancel ends the program.
// OK stands left of Cancel in every language.
UpdaterWindow {
    id: idAppWindow
    titleText: idString.LID_PC_60100_01

    // Aligned to the bottom of its box: a second line grows upwards.
    NoticeText {
        id: idPopupInfo
        objectName: "idPopupInfo"
        y: 98
        height: 26
        font.pixelSize: 16
        verticalAlignment: Text.AlignBottom
        text: idString.LID_PC_60100_14
    }

    NoticeText {
        id: idPopupInfo2
        objectName: "idPopupInfo2"
        y: 126
        height: 26
        font.pixelSize: 16
        text: idString.LID_PC_60100_19
    }

    // The pair keeps its order in every language: OK on the left.
    Row {
        objectName: "retryButtons"
        x: 101
        y: 187
        width: implicitWidth
        height: 34
        spacing: 10
        LayoutMirroring.enabled: false

        CommonButtonTypeConfirm {
            objectName: "idRetryButton"
            text: idString.LID_PC_60000_05
            onClicked: SceneController.sendRetryUpdate()
        }

        CommonButtonTypeCancel {
            objectName: "idCancelButton"
            text: idString.LID_PC_60100_16
            onClicked: SceneController.sendFinishComplete()
        }
    }
}
