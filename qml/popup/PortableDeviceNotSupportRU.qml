import QtQuick 2.9
import QtQuick.Controls 2.2
import "../system"
import "../common"

// The SD card chosen is too small for this vehicle's device in the region:
// OK (as back) returns to the selected-vehicle page to choose another.
StepNoticeFrame {
    id: portableDeviceNotSupportRU
    backgroundSource: imageInfo.imgInfo
    bodyHeight: sizeInfo.h_ORVANDO_POPUP_TYPE1_BUTTON_X
    buttonsUnderBody: true

    FontInfo { id: fontInfo }
    ImageInfo { id: imageInfo }
    SizeInfo { id: sizeInfo }
    SystemInfo { id: systemInfo }

    onStart: setTopBar(true)
    onBackClicked: SceneController.sendCurrentViewMode(systemInfo.scene_VEHICLE_SELECT_INFO)

    PopupText {
        topPadding: 167
        width: sizeInfo.w_ORVANDO_WIDTH
        font.family: fontName
        font.pixelSize: fontInfo.fontsizeRegular28
        text: idString.LID_PC_20707_01
    }
    // Three lines from the line feeds of the one text; it does not wrap.
    PopupText {
        objectName: "messageText"
        topPadding: 40
        width: sizeInfo.w_ORVANDO_WIDTH
        verticalAlignment: Text.AlignVCenter
        lineHeight: 1.8
        font.family: fontName
        font.pixelSize: fontInfo.fontsizeRegular20
        text: idString.LID_PC_20707_02
    }

    buttons: [
        CommonButtonType1 {
            id: button_Confirm
            objectName: "button_Confirm"
            text: idString.LID_PC_20707_03
            onClicked: SceneController.sendCurrentViewMode(systemInfo.scene_VEHICLE_SELECT_INFO)
        }
    ]
}
