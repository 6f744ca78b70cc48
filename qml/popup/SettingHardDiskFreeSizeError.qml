import QtQuick 2.9
import QtQuick.Controls 2.2
import FolderPicker 1.0
import "../system"
import "../common"
import "FolderChoice.js" as FolderChoice

// The hard disk of the folder chosen in the settings has too little free
// space: how much is needed, the folder, and the choice of another folder.
// A folder chosen here goes through the folder check at once; a usable one
// becomes the download folder and the popup closes over the settings, a
// refused one leads to its own popup.
FolderErrorFrame {
    id: hardDiskFreeSizeError
    titleText: idString.LID_PC_20602_01
    backgroundSource: imageInfo.imgInfo
    folderFont: true
    textsLeftPadding: 25
    textsTopPadding: 50
    textsSpacing: 15

    FontInfo { id: fontInfo }
    ImageInfo { id: imageInfo }
    SizeInfo { id: sizeInfo }
    SystemInfo { id: systemInfo }

    function stringDiskSize() {
        var text = SceneController.sendInsertStringRequest(systemInfo.strDiskFreeSize, idString.LID_PC_20602_06)
        dltLog.hlog(systemInfo.iLOG_INFO, "DriveName => " + text)
        return text
    }

    function tempfolder(temp_folder) {
        var path = FolderChoice.localPath(temp_folder)
        dltLog.hlog(systemInfo.iLOG_INFO, path)
        return path
    }

    function cancelClicked() {
        dltLog.hlog(systemInfo.iLOG_INFO, "SettingHardDiskFreeSizeError.qml cancelClicked " + SceneController.nBeforeSceneID)
        SceneController.closePopup()
    }

    function folderChosen(folder) {
        dltLog.hlog(systemInfo.iLOG_INFO, "Accepted: " + folder)
        SceneController.nTempStorageFolder = folder
        var result = SceneController.sendSaveFolderCheck(folder, true, true)
        if (result === systemInfo.settingFolderMapSavePathError) {
            SceneController.sendCurrentViewMode(systemInfo.scene_SETTING_HARDDISK_MAP_SAVEPATH_ERROR)
        } else if (result === systemInfo.settingFolderMapSaveFolderError) {
            SceneController.sendCurrentViewMode(systemInfo.scene_SETTING_HARDDISK_MAP_SAVEFOLDER_ERROR)
        } else if (result === systemInfo.settingFolderSavePathError) {
            SceneController.sendCurrentViewMode(systemInfo.scene_SETTING_FOLDER_SAVE_PATH_ERROR)
        } else if (result === systemInfo.settingFolderPathLengthError) {
            SceneController.sendCurrentViewMode(systemInfo.scene_SETTING_FOLDER_PATH_LENGTH_ERROR)
        } else if (result === systemInfo.settingFolderNormal) {
            SceneController.sendSaveFolder(folder)
            SceneController.closePopup()
        } else {
            dltLog.hlog(systemInfo.iLOG_INFO, "sendSaveFolderCheck Fail : " + folder)
        }
    }

    onStart: {
        dltLog.hlog(systemInfo.iLOG_INFO, "SettingHardDiskFreeSizeError.qml onStart ")
        setTopBar(false)
    }
    onBackClicked: cancelClicked()

    PopupText {
        topPadding: 50
        width: sizeInfo.w_ORVANDO_POPUP_TEXT_WIDTH
        wrapMode: Text.Wrap
        font.family: fontName
        font.pixelSize: fontInfo.fontsizeRegular24
        text: idString.LID_PC_20602_02
    }
    PopupText {
        topPadding: 50
        width: sizeInfo.w_ORVANDO_POPUP_TEXT_WIDTH
        wrapMode: Text.Wrap
        verticalAlignment: Text.AlignVCenter
        font.family: fontName
        font.pixelSize: fontInfo.fontsizeRegular16
        text: idString.LID_PC_20602_03
    }
    PopupText {
        objectName: "neededText"
        width: sizeInfo.w_ORVANDO_POPUP_TEXT_WIDTH
        wrapMode: Text.Wrap
        verticalAlignment: Text.AlignVCenter
        font.family: fontName
        font.pixelSize: fontInfo.fontsizeRegular20
        text: hardDiskFreeSizeError.stringDiskSize()
    }
    FolderPathText {
        objectName: "folderText"
        topPadding: 25
        width: sizeInfo.w_ORVANDO_POPUP_TEXT_WIDTH
        lines: 2
        verticalAlignment: Text.AlignVCenter
        font.family: folderFontName
        font.pixelSize: fontInfo.fontsizeRegular18
        folder: hardDiskFreeSizeError.tempfolder(SceneController.nTempStorageFolder)
    }
    PopupText {
        topPadding: 5
        width: sizeInfo.w_ORVANDO_POPUP_TEXT_WIDTH
        wrapMode: Text.Wrap
        verticalAlignment: Text.AlignVCenter
        font.family: fontName
        font.pixelSize: fontInfo.fontsizeRegular18
        text: idString.LID_PC_10700_03
    }

    FolderPicker {
        id: folderDialog
        objectName: "folderDialog"
        title: idString.LID_PI_10104_12
        // The current folder; the user's choice once accepted.
        folder: FolderChoice.dialogFolder(SceneController.nStorageFolder)
        onAccepted: hardDiskFreeSizeError.folderChosen(folderDialog.folder.toString())
        onRejected: dltLog.hlog(systemInfo.iLOG_INFO, "Rejected")
    }

    buttons: [
        CommonButtonType2 {
            id: button_Confirm
            objectName: "button_Confirm"
            text: idString.LID_PC_20602_04
            onClicked: hardDiskFreeSizeError.cancelClicked()
        },
        CommonButtonType1 {
            id: button_FolderChange
            objectName: "button_FolderChange"
            text: idString.LID_PC_20602_05
            btn_width: sizeInfo.w_BUTTON_WIDTH
            btn_height: sizeInfo.h_BUTTON_HEIGHT
            onClicked: {
                dltLog.hlog(systemInfo.iLOG_INFO, "open Folder")
                folderDialog.folder = FolderChoice.dialogFolder(SceneController.nStorageFolder)
                folderDialog.open()
            }
        }
    ]
}
