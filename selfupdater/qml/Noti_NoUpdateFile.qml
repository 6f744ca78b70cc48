import QtQuick 2.9
import QtQuick.Layouts 1.3
import QtQuick.Controls 2.2
import QtQuick.Controls.Material 2.1
import QtQuick.Controls.Universal 2.1
import "./common"
import "./system"

// No package or no install record for this system. All four texts move
// together by whether the second has exactly two lines; the link opens
// the customer-service page (only its words take the click) and leaves the
// notice open; OK ends the program.
UpdaterWindow {
    id: idAppWindow
    titleText: idString.LID_PC_60100_01

    readonly property bool twoLineHint: idPopupInfo2.lineCount === 2

    NoticeText {
        id: idPopupInfo
        objectName: "idPopupInfo"
        y: idAppWindow.twoLineHint ? 70 : 61
        font.pixelSize: 16
        text: idString.LID_PC_60100_06
    }

    NoticeText {
        id: idPopupInfo2
        objectName: "idPopupInfo2"
        y: idAppWindow.twoLineHint ? 111 : 95
        font.pixelSize: 14
        lineHeight: 1.2
        text: idString.LID_PC_60100_07
    }

    NoticeText {
        id: idPopupInfo3
        objectName: "idPopupInfo3"
        y: idAppWindow.twoLineHint ? 129 : 113
        font.pixelSize: 14
        lineHeight: 1.2
        text: idString.LID_PC_60100_17
    }

    NoticeText {
        id: idPopupInfo4
        objectName: "idPopupInfo4"
        y: idAppWindow.twoLineHint ? 156 : 157
        height: 18
        color: "#0052c0"
        font.pixelSize: 12
        font.underline: true
        wrapMode: Text.NoWrap
        text: idString.LID_PC_60100_08

        MouseArea {
            objectName: "idLinkArea"
            anchors.horizontalCenter: idPopupInfo4.horizontalCenter
            anchors.verticalCenter: idPopupInfo4.verticalCenter
            width: idPopupInfo4.contentWidth
            height: idPopupInfo4.contentHeight
            cursorShape: Qt.PointingHandCursor
            onClicked: SceneController.sendOpenUrlRequest(1)
        }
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
