import QtQuick 2.9
import QtQuick.Controls 2.2
import QmlSceneController 1.0
import "../system"
import "../common"

// The unpacking of the downloaded package failed (the update manager has
// stopped the download and paused the copy). Cancel and back give up
// (the copy is aborted) and return to the selected vehicle; Try Again
// returns to the download page, resumes the copy and starts the download
// again. Each of the two popups gives its scene id and code.
StepNoticeFrame {
    id: decompressionError
    buttonsUnderBody: true

    // The popup's own scene, under which it answers.
    property int pageScene: 0
    property string codeText: ""

    FontInfo { id: fontInfo }
    SizeInfo { id: sizeInfo }
    SystemInfo { id: systemInfo }

    function giveUp() {
        UpdateSceneController.onUpdatePageSceneState(decompressionError.pageScene, QmlSceneController.UMA_CANCEL)
        SceneController.sendCurrentViewMode(systemInfo.scene_VEHICLE_SELECT_INFO)
    }

    onStart: setTopBar(true)
    onBackClicked: giveUp()

    PopupText {
        topPadding: 92
        width: sizeInfo.w_ORVANDO_WIDTH
        font.family: fontName
        font.pixelSize: fontInfo.fontsizeRegular30
        text: idString.LID_PC_30301_01
    }
    PopupText {
        topPadding: 73
        width: sizeInfo.w_ORVANDO_WIDTH
        font.family: fontName
        font.pixelSize: fontInfo.fontsizeRegular20
        text: idString.LID_PC_30301_02
    }
    PopupText {
        topPadding: 40
        width: sizeInfo.w_ORVANDO_WIDTH
        verticalAlignment: Text.AlignVCenter
        font.family: fontName
        font.pixelSize: fontInfo.fontsizeRegular16
        text: idString.LID_PC_30301_03
    }
    PopupText {
        topPadding: 8
        width: sizeInfo.w_ORVANDO_WIDTH
        verticalAlignment: Text.AlignVCenter
        font.family: fontName
        font.pixelSize: fontInfo.fontsizeRegular16
        text: idString.LID_PC_30301_06
    }
    PopupText {
        topPadding: 5
        lineHeight: 1.4
        width: sizeInfo.w_ORVANDO_WIDTH
        verticalAlignment: Text.AlignVCenter
        font.family: fontName
        font.pixelSize: fontInfo.fontsizeRegular16
        text: idString.LID_PC_30301_07
    }
    PopupText {
        objectName: "codeLine"
        topPadding: 5
        width: sizeInfo.w_ORVANDO_WIDTH
        verticalAlignment: Text.AlignVCenter
        font.family: fontName
        font.pixelSize: fontInfo.fontsizeRegular16
        text: idString.LID_PC_30301_08 + decompressionError.codeText
    }

    buttons: [
        CommonButtonType2 {
            id: button_cancel
            objectName: "button_cancel"
            text: idString.LID_PC_30301_05
            onClicked: decompressionError.giveUp()
        },
        CommonButtonType1 {
            id: button_retry
            objectName: "button_retry"
            width: sizeInfo.w_BUTTON_WIDTH
            height: sizeInfo.h_BUTTON_HEIGHT
            btn_width: sizeInfo.w_BUTTON_WIDTH
            btn_height: sizeInfo.h_BUTTON_HEIGHT
            text: idString.LID_PC_30301_04
            onClicked: {
                SceneController.sendCurrentViewMode(systemInfo.scene_UPDATE_DOWNLOAD)
                UpdateSceneController.onUpdatePageSceneState(decompressionError.pageScene, QmlSceneController.UMA_RETRY)
                UpdateSceneController.onUpdateSceneState(QmlSceneController.US_StartDownload, QmlSceneController.UST_Page)
            }
        }
    ]
}
