import QtQuick 2.9
import QtQuick.Controls 2.2
import "../system"
import "../common"

// The chosen download folder's path is too long (over 149 bytes): OK (as
// back) returns to the page the error came from, where a shorter one can be
// chosen. The folder setting is left as it is.
FolderErrorFrame {
    id: folderPathLengthError
    textsTopPadding: 50
    textsLeftPadding: sizeInfo.w_ORVANDO_POPUP_TEXT_MARGIN
    textsRightPadding: sizeInfo.w_ORVANDO_POPUP_TEXT_MARGIN
    textsSpacing: 15

    FontInfo { id: fontInfo }
    SizeInfo { id: sizeInfo }
    SystemInfo { id: systemInfo }

    onStart: {
        dltLog.hlog(systemInfo.iLOG_INFO, "HardDiskFolderPathLengthError.qml onStart ")
        setTopBar(true)
    }
    onBackClicked: sendToPreviewScreen()

    FolderMessageText {
        topPadding: 80
        lineHeight: 2
        font.family: fontName
        font.pixelSize: fontInfo.fontsizeRegular26
        text: idString.LID_PC_40107_01
    }
    FolderMessageText {
        topPadding: 20
        lineHeight: 2
        font.family: fontName
        font.pixelSize: fontInfo.fontsizeRegular18
        text: idString.LID_PC_40107_02
    }

    buttons: [
        CommonButtonType1 {
            id: button_Confirm
            objectName: "button_Confirm"
            text: idString.LID_PC_40107_03
            onClicked: folderPathLengthError.sendToPreviewScreen()
        }
    ]
}
