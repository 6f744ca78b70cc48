import QtQuick 2.9
import QtQuick.Layouts 1.3
import QtQuick.Controls 2.2
import QtQuick.Controls.Material 2.1
import QtQuick.Controls.Universal 2.1
import "./common"
import "./system"

// The stop-update notice of the tuning mode; OK ends the program.
UpdaterWindow {
    id: idAppWindow
    titleText: idString.LID_PC_60100_10
    titleLabel.horizontalAlignment: Text.AlignLeft
    titleLabel.verticalAlignment: Text.AlignVCenter

    NoticeText {
        id: idPopupInfo
        objectName: "idPopupInfo"
        y: 70
        font.pixelSize: 16
        text: idString.LID_PC_60100_11
    }

    NoticeText {
        id: idPopupInfo2
        objectName: "idPopupInfo2"
        y: 111
        font.pixelSize: 14
        lineHeight: 1.2
        text: idString.LID_PC_60100_18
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
