import QtQuick 2.9
import QtQuick.Controls 2.2
import "../system"
import "../common"

// The folder chosen in the settings is missing or cannot be written: the
// folder now set is shown, and OK (as back) closes the popup over the
// settings. The folder itself is left as it is.
FolderErrorFrame {
    id: hardDIskMapSaveFolderError
    titleText: idString.LID_PC_20601_01
    folderFont: true
    textsLeftPadding: sizeInfo.w_ORVANDO_POPUP_TEXT_MARGIN
    textsSpacing: 10
    textsTopPadding: 160

    FontInfo { id: fontInfo }
    SizeInfo { id: sizeInfo }
    SystemInfo { id: systemInfo }

    function cancelClicked() {
        dltLog.hlog(systemInfo.iLOG_INFO, "SettingHardDiskMapSaveFolderError.qml cancelClicked " + SceneController.nBeforeSceneID)
        SceneController.closePopup()
    }

    onStart: {
        dltLog.hlog(systemInfo.iLOG_INFO, "SettingHardDiskMapSaveFolderError.qml onStart ")
        setTopBar(false)
    }
    onBackClicked: cancelClicked()

    PopupText {
        width: sizeInfo.w_ORVANDO_POPUP_TEXT_WIDTH
        wrapMode: Text.WordWrap
        font.family: fontName
        font.pixelSize: fontInfo.fontsizeRegular20
        text: idString.LID_PC_20601_05
    }
    PopupText {
        topPadding: 5
        width: sizeInfo.w_ORVANDO_POPUP_TEXT_WIDTH
        verticalAlignment: Text.AlignVCenter
        font.family: fontName
        font.pixelSize: fontInfo.fontsizeRegular20
        text: idString.LID_PC_20601_06
    }
    PopupText {
        topPadding: 30
        width: sizeInfo.w_ORVANDO_POPUP_TEXT_WIDTH
        verticalAlignment: Text.AlignVCenter
        font.family: fontName
        font.pixelSize: fontInfo.fontsizeRegular16
        text: idString.LID_PC_20601_03
    }
    FolderPathText {
        objectName: "folderText"
        topPadding: 5
        width: sizeInfo.w_ORVANDO_POPUP_TEXT_WIDTH
        height: 20
        lines: 1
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
            onClicked: hardDIskMapSaveFolderError.cancelClicked()
        }
    ]
}
