import QtQuick 2.15
import "../system"
import "../popup/PopupTexts.js" as PopupTexts

// Shown at start instead of the main window when the update server could
// not be reached for the program's own version check (or refused it its
// certificate: the window then says so). A small frameless
// panel that can be dragged; OK ends the program.
StartNoticeWindow {
    width: 500
    heading: idString.LID_PC_60100_01
    message.objectName: "faultLine"
    message.y: 70
    message.color: "#4b4352"
    message.font.pixelSize: fontInfo.fontsizeRegular16
    message.text: PopupTexts.transferFaultLine(idString, SceneController.nTransferFault, idString.LID_PC_60100_02)

    FontInfo {
        id: fontInfo
    }
    FontLoader {
        id: idQebFont
        source: SceneController.nFontInfo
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
}
