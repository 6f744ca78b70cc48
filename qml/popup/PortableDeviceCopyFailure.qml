import QtQuick 2.9
import QtQuick.Controls 2.2
import QmlSceneController 1.0
import "../system"
import "../common"
import "PopupTexts.js" as PopupTexts

// The copy onto the removable drive failed: what went wrong, an error code
// line, and two answers. Cancel (and back) aborts the copy and returns to
// the selected vehicle; Try Again goes on with the same drive when it is
// there, gives up when another drive is there, and waits when none is.
StepNoticeFrame {
    id: copyFailure
    backgroundSource: imageInfo.imgInfo
    bodyHeight: sizeInfo.h_ORVANDO_POPUP_TYPE1_BUTTON_X
    textsLeftPadding: sizeInfo.w_ORVANDO_POPUP_TEXT_MARGIN
    buttonsUnderBody: true

    // The scene this popup is shown as.
    property int sceneId: 0
    property string adviceText: idString.LID_PC_30200_03
    // The fixed part of the code line after "Error Code"; `namesFile` adds
    // the file name and the closing bracket.
    property string codeLiteral: ""
    property bool namesFile: true
    // What the code line shows before the popup starts: the controller's
    // file name, or `initialFileName` where `initialFromController` is off.
    property bool initialFromController: true
    property string initialFileName: ""
    // The error-log entry written on start: "copy", "remove" or none.
    property string errorLogKind: ""

    FontInfo { id: fontInfo }
    ImageInfo { id: imageInfo }
    SizeInfo { id: sizeInfo }
    SystemInfo { id: systemInfo }

    function codeLine(fileName) {
        if (!namesFile)
            return idString.LID_PC_30301_08 + codeLiteral
        // Without the file's name the code stands alone, without its brackets.
        if (!PopupTexts.present(fileName))
            return idString.LID_PC_30301_08 + codeLiteral.replace(/\s*\(\s*$/, "")
        return idString.LID_PC_30301_08 + codeLiteral + fileName + " )"
    }

    // The selected drive as the error log names it: the last component of
    // its mount point, empty when no drive is selected.
    function driveText() {
        var path = String(SceneController.getSelectDrivePathInfo())
        return path.length > 0 ? path.substring(path.lastIndexOf("/") + 1) : ""
    }

    function copyCancel() {
        UpdateSceneController.onUpdatePageSceneState(copyFailure.sceneId, QmlSceneController.UMA_PortableFileCopyAbort)
        SceneController.sendCurrentViewMode(systemInfo.scene_VEHICLE_SELECT_INFO)
    }

    function copyRetry() {
        var state = UpdateSceneController.getStorageDeviceInfoRemoveState()
        if (state === QmlSceneController.RemovableStorageEmpty)
            return
        if (state === QmlSceneController.RemovableStorageChanged) {
            copyCancel()
            return
        }
        UpdateSceneController.onUpdateSceneState(QmlSceneController.US_StartDownload, QmlSceneController.UST_Page)
        UpdateSceneController.onUpdatePageSceneState(copyFailure.sceneId, QmlSceneController.UMA_PortableFileCopyRetry)
        if (SceneController.nSceneID === systemInfo.scene_PORTABLE_DEVICE_LACK_OF_SPACE_INFO)
            return
        var before = SceneController.nBeforeSceneID
        if (before === systemInfo.scene_PORTABLE_DEVICE_COPY) {
            SceneController.sendCurrentViewMode(systemInfo.scene_PORTABLE_DEVICE_COPY)
            UpdateSceneController.resumeCopyServiceJoin()
        } else if (before === systemInfo.scene_UPDATE_DOWNLOAD) {
            SceneController.sendCurrentViewMode(systemInfo.scene_UPDATE_DOWNLOAD)
            UpdateSceneController.resumeCopyServiceJoin()
        } else {
            SceneController.closePopup()
        }
    }

    onStart: {
        setTopBar(true)
        errorCode.text = codeLine(UpdateSceneController.nCopyErrorFileName)
        if (errorLogKind === "copy")
            SceneController.sendErrorLogE11Copy(driveText())
        else if (errorLogKind === "remove")
            SceneController.sendErrorLogE11RemoveUsb(driveText())
    }
    onBackClicked: copyCancel()
    Component.onCompleted: {
        if (initialFromController)
            errorCode.text = codeLine(UpdateSceneController.nCopyErrorFileName)
    }

    PopupText {
        objectName: "titleText"
        topPadding: 92
        width: sizeInfo.w_ORVANDO_POPUP_TEXT_WIDTH
        font.family: fontName
        font.pixelSize: fontInfo.fontsizeRegular30
        text: idString.LID_PC_30200_01
    }
    PopupText {
        topPadding: 73
        width: sizeInfo.w_ORVANDO_POPUP_TEXT_WIDTH
        font.family: fontName
        font.pixelSize: fontInfo.fontsizeRegular20
        text: idString.LID_PC_30200_02
    }
    PopupText {
        objectName: "adviceText"
        topPadding: 40
        width: sizeInfo.w_ORVANDO_POPUP_TEXT_WIDTH
        verticalAlignment: Text.AlignVCenter
        font.family: fontName
        font.pixelSize: fontInfo.fontsizeRegular16
        text: copyFailure.adviceText
    }
    PopupText {
        topPadding: 5
        lineHeight: 1.4
        width: sizeInfo.w_ORVANDO_POPUP_TEXT_WIDTH
        verticalAlignment: Text.AlignVCenter
        font.family: fontName
        font.pixelSize: fontInfo.fontsizeRegular16
        text: idString.LID_PC_30200_06
    }
    PopupText {
        id: errorCode
        objectName: "errorCode"
        topPadding: 5
        width: sizeInfo.w_ORVANDO_POPUP_TEXT_WIDTH
        verticalAlignment: Text.AlignVCenter
        font.family: fontName
        font.pixelSize: fontInfo.fontsizeRegular16
        text: copyFailure.codeLine(copyFailure.initialFileName)
    }

    buttons: [
        CommonButtonType2 {
            id: button_cancel
            objectName: "button_cancel"
            btn_width: sizeInfo.w_BUTTON_WIDTH
            btn_height: sizeInfo.h_BUTTON_HEIGHT
            text: idString.LID_PC_30200_05
            onClicked: {
                UpdateSceneController.onUpdatePageSceneState(copyFailure.sceneId,
                                                             QmlSceneController.UMA_PortableFileCopyAbort)
                SceneController.sendCurrentViewMode(systemInfo.scene_VEHICLE_SELECT_INFO)
            }
        },
        CommonButtonType1 {
            id: button_retry
            objectName: "button_retry"
            text: idString.LID_PC_30200_04
            onClicked: copyFailure.copyRetry()
        }
    ]
}
