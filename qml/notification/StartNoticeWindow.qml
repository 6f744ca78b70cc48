import QtQuick 2.15
import QtQuick.Controls 2.15
import "../system"
import "../common"

// The small frameless window shown at start in place of the main window
// (DuplicatedExecute.qml, Noti_NoNetworkConnection.qml): the alert
// background, a heading, the message in the middle and OK, which ends the
// program. It can be dragged by any point. A document names its width,
// heading and message (`message` is the message's text item).
ApplicationWindow {
    id: idAppWindow

    property alias heading: idTitleLabel.text
    readonly property alias message: idPopupInfo

    height: 250
    opacity: 1
    visible: true
    flags: Qt.FramelessWindowHint | Qt.Window
    color: "transparent"
    font.family: idQebFont.name
    font.pixelSize: fontInfo.fontsizeRegular10
    font.capitalization: Font.Capitalize

    ImageInfo {
        id: imageInfo
    }
    FontInfo {
        id: fontInfo
    }
    SystemInfo {
        id: systemInfo
    }
    FontLoader {
        id: idQebFont
        source: SceneController.nFontInfo
    }

    Image {
        source: imageInfo.imgBgUpdaterAlert
    }

    Text {
        id: idTitleLabel
        x: 19
        y: 13
        width: 460
        color: "#4b4e52"
        font.family: idQebFont.name
        font.pixelSize: fontInfo.fontsizeRegular18
    }

    MouseArea {
        id: idDragArea
        anchors.fill: parent
        property int clickX: 0
        property int clickY: 0
        onPressed: {
            clickX = mouseX
            clickY = mouseY
        }
        onPositionChanged: {
            idAppWindow.x += mouseX - clickX
            idAppWindow.y += mouseY - clickY
        }
    }

    Text {
        id: idPopupInfo
        x: 19
        y: 98
        width: 460
        wrapMode: Text.WordWrap
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        color: "#4b4e52"
        font.family: idQebFont.name
        font.pixelSize: fontInfo.fontsizeRegular18
    }

    CommonButtonTypeConfirm {
        id: idCloseButton
        x: 178
        y: 187
        width: 144
        height: 34
        text: idString.LID_PC_60000_05
        onClicked: SceneController.sendFinishComplete()
    }
}
