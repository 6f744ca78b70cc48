import QtQuick 2.9
import QtQuick.Controls 2.2
import "../system"
import "../common"

// The download folder of the vehicle flow lies on a removable drive: only a
// hard disk can hold the download. OK (as back) returns to the page where
// another folder can be chosen; the folder is left as it is.
FolderErrorFrame {
    id: hardDIskMapSavePathError
    backgroundSource: imageInfo.imgInfo

    FontInfo { id: fontInfo }
    ImageInfo { id: imageInfo }
    SizeInfo { id: sizeInfo }

    onStart: setTopBar(true)
    onBackClicked: sendToPreviewScreen()

    PopupText {
        topPadding: 167
        width: sizeInfo.w_ORVANDO_WIDTH
        font.family: fontName
        font.pixelSize: fontInfo.fontsizeRegular28
        text: idString.LID_PC_20600_01
    }
    PopupText {
        topPadding: 60
        width: sizeInfo.w_ORVANDO_WIDTH
        verticalAlignment: Text.AlignVCenter
        font.family: fontName
        font.pixelSize: fontInfo.fontsizeRegular20
        text: idString.LID_PC_20600_04
    }
    PopupText {
        topPadding: 10
        width: sizeInfo.w_ORVANDO_WIDTH
        verticalAlignment: Text.AlignVCenter
        font.family: fontName
        font.pixelSize: fontInfo.fontsizeRegular20
        text: idString.LID_PC_20600_05
    }

    buttons: [
        CommonButtonType1 {
            id: button_Confirm
            objectName: "button_Confirm"
            text: idString.LID_PC_20600_03
            btn_width: sizeInfo.w_BUTTON_WIDTH
            btn_height: sizeInfo.h_BUTTON_HEIGHT
            onClicked: hardDIskMapSavePathError.sendToPreviewScreen()
        }
    ]
}
