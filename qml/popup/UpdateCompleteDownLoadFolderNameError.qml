import QtQuick 2.9
import QtQuick.Controls 2.2
import "../system"
import "../common"

// The download folder's name has changed: OK (as back) returns to the
// download-complete page without opening anything.
FolderErrorFrame {
    id: updateCompleteDownLoadFolderNameError
    titleText: idString.LID_PC_40106_01
    textsTopPadding: 50
    textsSpacing: 15
    buttonsUnderBody: true

    FontInfo { id: fontInfo }
    SizeInfo { id: sizeInfo }
    SystemInfo { id: systemInfo }

    function cancelClicked() {
        dltLog.hlog(systemInfo.iLOG_INFO, "UpdateCompleteDownLoadFolderNameError.qml cancelClicked " + SceneController.nBeforeSceneID)
        SceneController.sendCurrentViewMode(systemInfo.scene_UPDATE_DOWNLOAD_COMPLETE)
    }

    onStart: {
        dltLog.hlog(systemInfo.iLOG_INFO, "UpdateCompleteDownLoadFolderNameError.qml onStart ")
        setTopBar(true)
    }
    onBackClicked: cancelClicked()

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
            onClicked: updateCompleteDownLoadFolderNameError.cancelClicked()
        }
    ]
}
