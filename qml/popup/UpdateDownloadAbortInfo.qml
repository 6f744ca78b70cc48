import QtQuick 2.9
import QtQuick.Controls 2.2
import "../system"
import "../common"

// The update has been stopped (the confirmation that led here handed the
// abort to the update manager). OK returns to the selected vehicle; back
// returns to the confirmation the user came from.
StepNoticeFrame {
    id: updateDownloadAbortInfoView
    titleText: idString.LID_PC_70200_01
    bodyHeight: sizeInfo.h_ORVANDO_POPUP_TYPE1_BUTTON_X
    buttonsUnderBody: true
    buttonsLeftPadding: (sizeInfo.w_ORVANDO_WIDTH - sizeInfo.w_BUTTON_WIDTH) / 2

    FontInfo { id: fontInfo }
    SizeInfo { id: sizeInfo }
    SystemInfo { id: systemInfo }

    onStart: setTopBar(true)
    onBackClicked: {
        if (SceneController.nBeforeSceneID === systemInfo.scene_PORTABLE_DEVICE_COPY_CANCEL)
            SceneController.sendCurrentViewMode(systemInfo.scene_PORTABLE_DEVICE_COPY_CANCEL)
        else
            SceneController.sendCurrentViewMode(systemInfo.scene_UPDATE_STOP_CHECK)
    }

    PopupText {
        width: sizeInfo.w_ORVANDO_WIDTH
        height: sizeInfo.h_ORVANDO_POPUP_TYPE1_BUTTON_X / 2
        lineHeight: 1.4
        verticalAlignment: Text.AlignBottom
        font.family: fontName
        font.pixelSize: fontInfo.fontsizeRegular20
        text: idString.LID_PC_70200_02
    }

    buttons: [
        CommonButtonType1 {
            id: button_yes
            objectName: "button_yes"
            width: sizeInfo.w_BUTTON_WIDTH
            height: sizeInfo.h_BUTTON_HEIGHT
            btn_width: sizeInfo.w_BUTTON_WIDTH
            btn_height: sizeInfo.h_BUTTON_HEIGHT
            text: idString.LID_PC_70200_03
            onClicked: SceneController.sendCurrentViewMode(systemInfo.scene_VEHICLE_SELECT_INFO)
        }
    ]
}
