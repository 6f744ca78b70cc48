import QtQuick 2.9
import QtQuick.Layouts 1.3
import QtQuick.Controls 2.2
import QtQuick.Controls.Material 2.1
import QtQuick.Controls.Universal 2.1
import "./common"
import "./system"

// The download ended with a transfer error. The two texts place each
// other by their line counts; OK ends the program.
UpdaterWindow {
    id: idAppWindow
    titleText: idString.LID_PC_60100_01

    NoticeText {
        id: idPopupInfo
        objectName: "idPopupInfo"
        y: idPopupInfo2.lineCount < 3 ? 70 : 60
        font.pixelSize: 16
        text: idString.LID_PC_60100_02
    }

    NoticeText {
        id: idPopupInfo2
        objectName: "idPopupInfo2"
        y: idPopupInfo.lineCount === 1 ? 111 : (idPopupInfo2.lineCount < 3 ? 139 : 125)
        font.pixelSize: 14
        text: idString.LID_PC_60100_03
    }

    CommonButtonTypeConfirm {
        id: idCloseButton
        objectName: "idCloseButton"
        x: idAppWindow.placed(178, width)
        y: 187
        width: 144
        height: 34
        text: idString.LID_PC_60000_05
        onClicked: SceneController.sendFinishComplete()
    }
}
