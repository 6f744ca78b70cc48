import QtQuick 2.9
import QtQuick.Controls 2.2
import "../system"
import "../common"

// The folder chosen in the settings has changed its name: OK (as back)
// makes the parent of the chosen folder the download folder and closes the
// popup over the page beneath.
FolderErrorFrame {
    id: folderSavePathError
    titleText: idString.LID_PC_40106_01
    textsTopPadding: 50
    textsLeftPadding: sizeInfo.w_ORVANDO_POPUP_TEXT_MARGIN
    textsSpacing: 15
    buttonsUnderBody: true

    FontInfo { id: fontInfo }
    SizeInfo { id: sizeInfo }
    SystemInfo { id: systemInfo }

    function cancelClicked() {
        dltLog.hlog(systemInfo.iLOG_INFO, "SettingFolderSavePathError.qml cancelClicked " + SceneController.nBeforeSceneID)
        SceneController.sendSaveFolderModify(SceneController.nTempStorageFolder)
        SceneController.closePopup()
    }

    onStart: {
        dltLog.hlog(systemInfo.iLOG_INFO, "SettingFolderSavePathError.qml onStart ")
        setTopBar(false)
    }
    onBackClicked: cancelClicked()

    FolderMessageText {
        topPadding: 100
        leftPadding: 25
        rightPadding: 25
        lineHeight: 1.4
        font.family: fontName
        font.pixelSize: fontInfo.fontsizeRegular20
        text: idString.LID_PC_40106_02
    }

    buttons: [
        CommonButtonType1 {
            id: button_Confirm
            objectName: "button_Confirm"
            text: idString.LID_PC_40106_03
            onClicked: folderSavePathError.cancelClicked()
        }
    ]
}
