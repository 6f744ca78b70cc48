import QtQuick 2.9
import QtQuick.Controls 2.2
import TopIconStateModel 1.0
import QmlSceneController 1.0
import "../system"
import "../common"
import "../popup"

// The question between the wish to stop the copy and the abort: Yes aborts
// it, shows the abort notice and records the stop; No (and back) returns to
// the copy page, where the copy waits as it was left.
StepNoticeFrame {
    id: protableDeviceCopyCancel
    // The main stack gives the page its size.
    width: undefined
    height: undefined
    backgroundSource: imageInfo.imgQuestion
    bodyHeight: sizeInfo.h_ORVANDO_POPUP_TYPE1_BUTTON_X
    buttonsUnderBody: true

    FontInfo { id: fontInfo }
    ImageInfo { id: imageInfo }
    SizeInfo { id: sizeInfo }
    SystemInfo { id: systemInfo }

    function backToTheCopy() {
        SceneController.sendCurrentViewMode(systemInfo.scene_PORTABLE_DEVICE_COPY)
    }

    onStart: {
        TopIconStateModel.homeEnabled = false
        TopIconStateModel.backEnabled = false
        TopIconStateModel.settingsEnabled = false
        TopIconStateModel.bottomsEnabled = false
    }
    onBackClicked: backToTheCopy()

    PopupText {
        objectName: "titleText"
        width: sizeInfo.w_ORVANDO_WIDTH
        topPadding: 167
        font.family: fontName
        font.pixelSize: fontInfo.fontsizeRegular26
        text: idString.LID_PC_30100_01
    }
    PopupText {
        width: sizeInfo.w_ORVANDO_WIDTH
        topPadding: 40
        font.family: fontName
        font.pixelSize: fontInfo.fontsizeRegular20
        text: idString.LID_PC_30100_02
    }

    buttons: [
        CommonButtonType2 {
            id: button_no
            objectName: "button_no"
            text: idString.LID_PC_30100_04
            onClicked: protableDeviceCopyCancel.backToTheCopy()
        },
        CommonButtonType1 {
            id: button_yes
            objectName: "button_yes"
            btn_width: sizeInfo.w_BUTTON_WIDTH
            btn_height: sizeInfo.h_BUTTON_HEIGHT
            text: idString.LID_PC_30100_03
            onClicked: {
                UpdateSceneController.onUpdatePageSceneState(systemInfo.scene_PORTABLE_DEVICE_COPY,
                                                             QmlSceneController.UMA_PortableFileCopyAbort)
                SceneController.sendCurrentViewMode(systemInfo.scene_UPDATE_DOWNLOAD_ABORT_INFO)
                SceneController.sendDebugLogD11()
            }
        }
    ]
}
