import QtQuick 2.9
import QtQuick.Controls 2.2
import "../system"
import "../common"

// The chosen download folder's name has changed. In the vehicle flow OK
// (as back) makes the parent of the chosen folder the download folder and
// returns to the page the error came from. Opened from the download-complete
// page (the open-folder mode), OK opens the download folder, or its nearest
// parent that opens, and returns there; back returns without opening.
FolderErrorFrame {
    id: folderSavePathError
    property bool updateCompleteOpenFolder: false

    textsTopPadding: 50
    textsLeftPadding: sizeInfo.w_ORVANDO_POPUP_TEXT_MARGIN
    textsRightPadding: sizeInfo.w_ORVANDO_POPUP_TEXT_MARGIN
    textsSpacing: 15

    FontInfo { id: fontInfo }
    SizeInfo { id: sizeInfo }
    SystemInfo { id: systemInfo }

    function cancelClicked() {
        dltLog.hlog(systemInfo.iLOG_INFO, "HardDiskFolderSavePathError.qml cancelClicked " + SceneController.nBeforeSceneID)
        SceneController.sendSaveFolderModify(SceneController.nTempStorageFolder)
        sendToPreviewScreen()
    }

    function openFolderCancelClicked() {
        if (SceneController.sendDownloadFolderOpen(SceneController.nStorageFolder) === false)
            UpdateSceneController.sendOpenParentFolder(SceneController.nStorageFolder)
        SceneController.sendCurrentViewMode(systemInfo.scene_UPDATE_DOWNLOAD_COMPLETE)
    }

    onStart: {
        dltLog.hlog(systemInfo.iLOG_INFO, "HardDiskFolderSavePathError.qml onStart ")
        setTopBar(false)
    }
    onBackClicked: {
        if (updateCompleteOpenFolder)
            SceneController.sendCurrentViewMode(systemInfo.scene_UPDATE_DOWNLOAD_COMPLETE)
        else
            cancelClicked()
    }

    Connections {
        target: UpdateSceneController
        function onUpdateCompleteOpenFolder() { folderSavePathError.updateCompleteOpenFolder = true }
    }

    FolderMessageText {
        topPadding: 80
        lineHeight: 2
        font.family: fontName
        font.pixelSize: fontInfo.fontsizeRegular26
        text: idString.LID_PC_40106_01
    }
    FolderMessageText {
        topPadding: 20
        lineHeight: 2
        font.family: fontName
        font.pixelSize: fontInfo.fontsizeRegular18
        text: idString.LID_PC_40106_02
    }

    buttons: [
        CommonButtonType1 {
            id: button_Confirm
            objectName: "button_Confirm"
            text: idString.LID_PC_40106_03
            onClicked: {
                if (folderSavePathError.updateCompleteOpenFolder)
                    folderSavePathError.openFolderCancelClicked()
                else
                    folderSavePathError.cancelClicked()
            }
        }
    ]
}
