import QtQuick 2.15
import QtQuick.Controls 2.15
import "../system"
import "../common"
import "../popup/PopupTexts.js" as PopupTexts

// Shown at start instead of the main window when the update server could
// not be reached for the program's own version check (or refused it its
// certificate: the window then says so). A small frameless
// panel that can be dragged; OK ends the program.
ApplicationWindow {
    id: idAppWindow
    width: 500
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
        text: idString.LID_PC_60100_01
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
        y: 70
        width: 460
        wrapMode: Text.WordWrap
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        color: "#4b4352"
        font.family: idQebFont.name
        font.pixelSize: fontInfo.fontsizeRegular16
        objectName: "faultLine"
        text: PopupTexts.transferFaultLine(idString, SceneController.nTransferFault, idString.LID_PC_60100_02)
    }

    Text {
        id: idPopupInfo2
        x: 19
        y: 111
        width: 460
        wrapMode: Text.WordWrap
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        color: "#4b4352"
        font.family: idQebFont.name
        font.pixelSize: fontInfo.fontsizeRegular14
        text: idString.LID_PC_60100_03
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
