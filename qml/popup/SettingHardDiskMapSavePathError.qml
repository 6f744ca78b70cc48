import QtQuick 2.9
import QtQuick.Controls 2.2
import "../system"
import "../common"

// The folder chosen in the settings lies on a removable drive: only a hard
// disk can hold the download. OK (as back) closes the popup over the
// settings; the folder is left as it is.
FolderErrorFrame {
    id: hardDIskMapSavePathError
    titleText: idString.LID_PC_20600_01
    backgroundSource: imageInfo.imgInfo
    bodyHeight: sizeInfo.h_ORVANDO_POPUP_TYPE1_BUTTON_X
    textsLeftPadding: sizeInfo.w_ORVANDO_POPUP_TEXT_MARGIN
    textsSpacing: 20
    textsTopPadding: bodyColumnHeight / 2 - 20 - 10

    FontInfo { id: fontInfo }
    ImageInfo { id: imageInfo }
    SizeInfo { id: sizeInfo }
    SystemInfo { id: systemInfo }

    function cancelClicked() {
        dltLog.hlog(systemInfo.iLOG_INFO, "SettingHardDiskMapSavePathError.qml cancelClicked " + SceneController.nBeforeSceneID)
        SceneController.closePopup()
    }

    onStart: {
        dltLog.hlog(systemInfo.iLOG_INFO, "SettingHardDiskMapSavePathError.qml onStart ")
        setTopBar(false)
    }
    onBackClicked: cancelClicked()

    PopupText {
        width: sizeInfo.w_ORVANDO_POPUP_TEXT_WIDTH
        verticalAlignment: Text.AlignVCenter
        font.family: fontName
        font.pixelSize: fontInfo.fontsizeRegular20
        text: idString.LID_PC_20600_04
    }
    PopupText {
        width: sizeInfo.w_ORVANDO_POPUP_TEXT_WIDTH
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
            onClicked: hardDIskMapSavePathError.cancelClicked()
        }
    ]
}
