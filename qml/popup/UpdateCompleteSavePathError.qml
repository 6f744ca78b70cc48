import QtQuick 2.9
import QtQuick.Controls 2.2
import "../system"
import "../common"

// The finished download's folder could not be opened because its name has
// changed: OK opens the nearest folder of the download path that still
// exists and returns to the download-complete page; back returns there
// without opening anything.
FolderErrorFrame {
    id: updateCompleteSavePathError
    titleText: idString.LID_PC_40106_01
    textsTopPadding: 50
    textsSpacing: 15
    buttonsUnderBody: true

    FontInfo { id: fontInfo }
    SizeInfo { id: sizeInfo }
    SystemInfo { id: systemInfo }

    function cancelClicked() {
        SceneController.sendDownloadFolderOpen(SceneController.nStorageFolder, true)
        SceneController.sendCurrentViewMode(systemInfo.scene_UPDATE_DOWNLOAD_COMPLETE)
    }

    onStart: {
        dltLog.hlog(systemInfo.iLOG_INFO, "UpdateCompleteSavePathError.qml onStart ")
        setTopBar(true)
    }
    onBackClicked: SceneController.sendCurrentViewMode(systemInfo.scene_UPDATE_DOWNLOAD_COMPLETE)

    FolderMessageText {
        topPadding: 100
        leftPadding: sizeInfo.w_ORVANDO_POPUP_TEXT_MARGIN
        rightPadding: sizeInfo.w_ORVANDO_POPUP_TEXT_MARGIN
        lineHeight: 2
        font.family: fontName
        font.pixelSize: fontInfo.fontsizeRegular20
        text: idString.LID_PC_40106_02
    }

    buttons: [
        CommonButtonType1 {
            id: button_Confirm
            objectName: "button_Confirm"
            text: idString.LID_PC_40106_03
            onClicked: updateCompleteSavePathError.cancelClicked()
        }
    ]
}
