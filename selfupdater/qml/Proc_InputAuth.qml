import QtQuick 2.9
import QtQuick.Layouts 1.3
import QtQuick.Controls 2.2
import "./common"

// A credential window: says that Orvando is ready to be updated and asks
// for a user name and a password. Nothing reads the fields and OK does
// nothing; Cancel ends the program. The password is never shown: its field
// echoes dots. The window is dragged by its title bar.
ApplicationWindow {
    id: idAppWindow
    width: 500
    height: 250
    visible: true
    opacity: 1
    flags: Qt.FramelessWindowHint | Qt.Window
    font.pixelSize: 10
    font.capitalization: Font.Capitalize
    font.family: idQebFont.name

    // Right to left the window is the mirror image of its left-to-right
    // form.
    readonly property bool mirrored: SceneController.nLayoutMirroringEnabled
    LayoutMirroring.enabled: mirrored
    LayoutMirroring.childrenInherit: true
    function placed(x, w) {
        return mirrored ? width - x - w : x
    }

    background: Rectangle {
        anchors.fill: parent
        border.color: "gray"
        border.width: 1
    }

    // The window lays its header out across its top.
    header: ToolBar {
        id: idToolBar
        height: 40

        background: Rectangle {
            anchors.fill: parent
            anchors.leftMargin: 1
            anchors.topMargin: 1
            anchors.rightMargin: 1
            color: "#DBDBDB"
        }

        Text {
            id: idTitleLabel
            objectName: "idTitleLabel"
            text: idString.LID_PC_60000_01
            color: "black"
            font.pixelSize: 16
            font.family: idQebFont.name
            width: parent.width * 0.9
            height: parent.height
            horizontalAlignment: Text.AlignLeft
            verticalAlignment: Text.AlignVCenter
            anchors.top: parent.top
            anchors.horizontalCenter: parent.horizontalCenter
        }

        WindowDragArea {
            id: idDragArea
            anchors.fill: parent
            window: idAppWindow
        }
    }

    FontLoader {
        id: idQebFont
        source: SceneController.nFontInfo
    }

    Text {
        id: idPopupInfo
        objectName: "idPopupInfo"
        text: idString.LID_PC_60200_01.replace(/\[#Update program name#\]/g, "Orvando")
        color: "black"
        font.pixelSize: 16
        font.family: idQebFont.name
        width: parent.width - 20
        height: parent.height / 6
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignBottom
        wrapMode: Text.WordWrap
        anchors.top: parent.top
        anchors.horizontalCenter: parent.horizontalCenter
    }

    Text {
        id: idPopupInfo2
        objectName: "idPopupInfo2"
        text: idString.LID_PC_60200_16
        color: "black"
        font.pixelSize: 16
        font.family: idQebFont.name
        width: parent.width - 20
        height: parent.height / 6
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignBottom
        wrapMode: Text.WordWrap
        anchors.top: idPopupInfo.bottom
        anchors.horizontalCenter: parent.horizontalCenter
    }

    Text {
        id: idPopupInfo3
        objectName: "idPopupInfo3"
        text: idString.LID_PC_60200_02
        color: "black"
        font.pixelSize: 16
        font.family: idQebFont.name
        width: parent.width * 0.45
        height: parent.height / 6
        y: idPopupInfo2.y + idPopupInfo2.height + parent.height / 13 - 2
        anchors.left: parent.left
        horizontalAlignment: Text.AlignRight
        verticalAlignment: Text.AlignVCenter
    }

    Rectangle {
        width: parent.width * 0.45
        height: parent.height / 6
        x: idAppWindow.placed(idPopupInfo3.width + parent.width * 0.05, width)
        y: idPopupInfo2.y + idPopupInfo2.height + parent.height / 13 - 2
        border.color: "gray"
        border.width: 1

        TextInput {
            id: idUserNameEdit
            objectName: "idUserNameEdit"
            text: ""
            color: "black"
            font.pixelSize: 16
            font.family: idQebFont.name
            width: parent.width * 0.9
            height: parent.height
            anchors.top: parent.top
            anchors.horizontalCenter: parent.horizontalCenter
            horizontalAlignment: Text.AlignLeft
            verticalAlignment: Text.AlignVCenter
            onTextEdited: {}
        }
    }

    Text {
        id: idPopupInfo4
        objectName: "idPopupInfo4"
        text: idString.LID_PC_60200_03
        color: "black"
        font.pixelSize: 16
        font.family: idQebFont.name
        width: parent.width * 0.45
        height: parent.height / 6
        y: idPopupInfo3.y + idPopupInfo3.height + 2
        anchors.left: parent.left
        horizontalAlignment: Text.AlignRight
        verticalAlignment: Text.AlignVCenter
    }

    Rectangle {
        width: parent.width * 0.45
        height: parent.height / 6
        x: idAppWindow.placed(idPopupInfo4.width + parent.width * 0.05, width)
        y: idPopupInfo3.y + idPopupInfo3.height + 2
        border.color: "gray"
        border.width: 1

        TextInput {
            id: idPasswordEdit
            objectName: "idPasswordEdit"
            text: ""
            echoMode: TextInput.Password
            color: "black"
            font.pixelSize: 16
            font.family: idQebFont.name
            width: parent.width * 0.9
            height: parent.height
            anchors.top: parent.top
            anchors.horizontalCenter: parent.horizontalCenter
            horizontalAlignment: Text.AlignLeft
            verticalAlignment: Text.AlignVCenter
            onTextEdited: {}
        }
    }

    AuthButton {
        id: idCloseButton
        objectName: "idCloseButton"
        x: idAppWindow.placed((parent.width - idCloseButton.width - idCloseButton.width - 20) / 2, width)
        y: parent.height - idCloseButton.height - 5
        caption: idString.LID_PC_60100_16
        fontFamily: idQebFont.name
        onClicked: SceneController.sendFinishComplete()
    }

    AuthButton {
        id: idSubmitButton
        objectName: "idSubmitButton"
        x: idAppWindow.placed((parent.width - idCloseButton.width - idCloseButton.width - 20) / 2
                              + idCloseButton.width + 20, width)
        y: parent.height - idSubmitButton.height - 5
        caption: idString.LID_PC_60200_05
        fontFamily: idQebFont.name
        onClicked: {}
    }

    TuningKeys {
    }
}
