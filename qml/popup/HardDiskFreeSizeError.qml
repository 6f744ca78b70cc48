import QtQuick 2.9
import QtQuick.Controls 2.2
import FolderPicker 1.0
import "../system"
import "../common"
import "FolderChoice.js" as FolderChoice

// The hard disk of the download folder has too little free space for the
// download: how much is needed, the folder, and the choice of another
// folder on the spot. A folder chosen here goes through the folder check at
// once; a usable one becomes the download folder and the user returns to
// the page the error came from, a refused one leads to its own popup.
FolderErrorFrame {
    id: hardDiskFreeSizeError
    backgroundSource: imageInfo.imgInfo
    folderFont: true
    bodyWidth: sizeInfo.w_ORVANDO_POPUP_TYPE1_WIDTH
    bodyHeight: sizeInfo.h_ORVANDO_POPUP_TYPE1_BUTTON_X
    textsLeftPadding: sizeInfo.w_ORVANDO_POPUP_TEXT_MARGIN

    FontInfo { id: fontInfo }
    ImageInfo { id: imageInfo }
    SizeInfo { id: sizeInfo }
    SystemInfo { id: systemInfo }

    // The space the download needs, in whole GB rounded up, put into the
    // sentence.
    function stringDiskSize() {
        var text = SceneController.sendInsertStringRequest(systemInfo.strDiskFreeSize, idString.LID_PC_20602_06)
        dltLog.hlog(systemInfo.iLOG_INFO, "DriveName => " + text)
        return text
    }

    // The folder of a folder-dialog address, shown as a path.
    function tempfolder(temp_folder) {
        return FolderChoice.localPath(temp_folder)
    }

    function fromSelectedVehicle() {
        var record = UpdateSceneController.getMapFolderError()
        return record.length > 0 && record[0].page === systemInfo.scene_VEHICLE_SELECT_INFO
    }

    // A folder chosen in the dialog: checked at once; a usable one becomes
    // the download folder (and is saved), a refused one leads to its popup.
    function folderChosen(folder) {
        dltLog.hlog(systemInfo.iLOG_INFO, "Accepted: " + folder)
        SceneController.nTempStorageFolder = folder
        var result = SceneController.sendSaveFolderCheck(folder, true)
        if (result === systemInfo.settingFolderMapSavePathError) {
            SceneController.sendCurrentViewMode(systemInfo.scene_HARDDISK_MAP_SAVEPATH_ERROR)
        } else if (result === systemInfo.settingFolderMapSaveFolderError) {
            SceneController.sendCurrentViewMode(systemInfo.scene_HARDDISK_MAP_SAVEFOLDER_ERROR)
        } else if (result === systemInfo.settingFolderFreeSizeError) {
            SceneController.sendCurrentViewMode(systemInfo.scene_HARDDISK_FREESIZE_ERROR)
        } else if (result === systemInfo.settingFolderSavePathError) {
            SceneController.sendCurrentViewMode(systemInfo.scene_HARDDISK_FOLDER_SAVE_PATH_ERROR)
        } else if (result === systemInfo.settingFolderPathLengthError) {
            SceneController.sendCurrentViewMode(systemInfo.scene_HARDDISK_FOLDER_PATH_LENGTH_ERROR)
        } else if (result === systemInfo.settingFolderNormal) {
            SceneController.sendSaveFolder(folder)
            SceneController.sendSaveFolderINI()
            sendToPreviewScreen()
        } else {
            dltLog.hlog(systemInfo.iLOG_INFO, "sendSaveFolderCheck Fail : " + folder)
        }
    }

    onStart: {
        setTopBar(true)
        // From the selected-vehicle page the folder in question is the one
        // saved in the settings, shown exactly as read.
        if (fromSelectedVehicle()) {
            SceneController.nTempStorageFolder = SceneController.getSaveFolderINI()
            folderID.folder = SceneController.nTempStorageFolder
        }
    }
    onBackClicked: sendToPreviewScreen()

    PopupText {
        topPadding: 92
        width: sizeInfo.w_ORVANDO_POPUP_TEXT_WIDTH
        font.family: fontName
        font.pixelSize: fontInfo.fontsizeRegular30
        text: idString.LID_PC_20602_01
    }
    PopupText {
        topPadding: 53
        width: sizeInfo.w_ORVANDO_POPUP_TEXT_WIDTH
        font.family: fontName
        font.pixelSize: fontInfo.fontsizeRegular20
        text: idString.LID_PC_20602_02
    }
    PopupText {
        topPadding: 41
        leftPadding: LayoutMirroring.enabled ? 0 : 25
        rightPadding: LayoutMirroring.enabled ? 25 : 0
        width: sizeInfo.w_ORVANDO_POPUP_TEXT_WIDTH
        wrapMode: Text.Wrap
        verticalAlignment: Text.AlignVCenter
        font.family: fontName
        font.pixelSize: fontInfo.fontsizeRegular16
        text: idString.LID_PC_20602_03
    }
    PopupText {
        objectName: "neededText"
        topPadding: 16
        leftPadding: LayoutMirroring.enabled ? 0 : 25
        rightPadding: LayoutMirroring.enabled ? 25 : 0
        width: sizeInfo.w_ORVANDO_POPUP_TEXT_WIDTH
        wrapMode: Text.Wrap
        verticalAlignment: Text.AlignVCenter
        font.family: fontName
        font.pixelSize: fontInfo.fontsizeRegular16
        text: hardDiskFreeSizeError.stringDiskSize()
    }
    FolderPathText {
        id: folderID
        objectName: "folderText"
        topPadding: 16
        width: sizeInfo.w_ORVANDO_POPUP_TEXT_WIDTH
        lines: 2
        verticalAlignment: Text.AlignVCenter
        font.family: folderFontName
        font.pixelSize: fontInfo.fontsizeRegular16
        folder: hardDiskFreeSizeError.tempfolder(SceneController.nTempStorageFolder)
    }
    PopupText {
        topPadding: 16
        width: sizeInfo.w_ORVANDO_POPUP_TEXT_WIDTH
        wrapMode: Text.Wrap
        verticalAlignment: Text.AlignVCenter
        font.family: fontName
        font.pixelSize: fontInfo.fontsizeRegular16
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
            onClicked: hardDiskFreeSizeError.sendToPreviewScreen()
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
