import QtQuick 2.9
import QtQuick.Controls 2.2
import "../system"
import "../common"

// The download folder of the vehicle flow is missing or cannot be written:
// the folder now set is shown, and OK (as back) returns to the page where
// another one can be chosen. The folder itself is left as it is.
FolderErrorFrame {
    id: hardDIskMapSaveFolderError
    folderFont: true
    bodyWidth: sizeInfo.w_ORVANDO_POPUP_TYPE1_WIDTH
    bodyHeight: sizeInfo.h_ORVANDO_POPUP_TYPE1_BUTTON_X
    textsLeftPadding: sizeInfo.w_ORVANDO_POPUP_TEXT_MARGIN

    FontInfo { id: fontInfo }
    SizeInfo { id: sizeInfo }

    onStart: setTopBar(true)
    onBackClicked: sendToPreviewScreen()

    PopupText {
        topPadding: 92
        width: sizeInfo.w_ORVANDO_POPUP_TEXT_WIDTH
        wrapMode: Text.WordWrap
        font.family: fontName
        font.pixelSize: fontInfo.fontsizeRegular30
        text: idString.LID_PC_20601_01
    }
    PopupText {
        topPadding: 83
        width: sizeInfo.w_ORVANDO_POPUP_TEXT_WIDTH
        wrapMode: Text.WordWrap
        lineHeight: 1.2
        font.family: fontName
        font.pixelSize: fontInfo.fontsizeRegular20
        text: idString.LID_PC_20601_05
    }
    PopupText {
        topPadding: 10
        width: sizeInfo.w_ORVANDO_POPUP_TEXT_WIDTH
        wrapMode: Text.WordWrap
        verticalAlignment: Text.AlignVCenter
        font.family: fontName
        font.pixelSize: fontInfo.fontsizeRegular20
        text: idString.LID_PC_20601_06
    }
    PopupText {
        topPadding: 30
        width: sizeInfo.w_ORVANDO_POPUP_TEXT_WIDTH
        wrapMode: Text.Wrap
        verticalAlignment: Text.AlignVCenter
        font.family: fontName
        font.pixelSize: fontInfo.fontsizeRegular16
        text: idString.LID_PC_20601_03
    }
    FolderPathText {
        objectName: "folderText"
        topPadding: 10
        width: sizeInfo.w_ORVANDO_POPUP_TEXT_WIDTH
        height: 80
        lines: 3
        font.family: folderFontName
        font.pixelSize: fontInfo.fontsizeRegular16
        folder: SceneController.nStorageFolder
    }

    buttons: [
        CommonButtonType1 {
            id: button_retry
            objectName: "button_retry"
            text: idString.LID_PC_20601_04
            btn_width: sizeInfo.w_BUTTON_WIDTH
            btn_height: sizeInfo.h_BUTTON_HEIGHT
            onClicked: hardDIskMapSaveFolderError.sendToPreviewScreen()
        }
    ]
}
