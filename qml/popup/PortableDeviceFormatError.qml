import QtQuick 2.9
import QtQuick.Controls 2.2
import "../system"
import "../common"

// Formatting the removable drive failed for good: the usual causes, and
// OK (as back) returns to the selected-vehicle page to start again.
StepNoticeFrame {
    id: portableDeviceFormatFail
    bodyHeight: sizeInfo.h_ORVANDO_POPUP_TYPE1_BUTTON_X
    textsLeftPadding: sizeInfo.w_ORVANDO_POPUP_TEXT_MARGIN
    buttonsUnderBody: true

    FontInfo { id: fontInfo }
    SizeInfo { id: sizeInfo }
    SystemInfo { id: systemInfo }

    onStart: setTopBar(true)
    onBackClicked: SceneController.sendCurrentViewMode(systemInfo.scene_VEHICLE_SELECT_INFO)

    PopupText {
        topPadding: 92
        width: sizeInfo.w_ORVANDO_POPUP_TEXT_WIDTH
        font.family: fontName
        font.pixelSize: fontInfo.fontsizeRegular30
        text: idString.LID_PC_20700_01
    }
    PopupText {
        topPadding: 83
        width: sizeInfo.w_ORVANDO_POPUP_TEXT_WIDTH
        font.family: fontName
        font.pixelSize: fontInfo.fontsizeRegular20
        text: idString.LID_PC_20700_02
    }
    PopupText {
        topPadding: 30
        width: sizeInfo.w_ORVANDO_POPUP_TEXT_WIDTH
        verticalAlignment: Text.AlignVCenter
        wrapMode: Text.WordWrap
        font.family: fontName
        font.pixelSize: fontInfo.fontsizeRegular16
        text: idString.LID_PC_20700_03
    }
    PopupText {
        objectName: "causeList"
        topPadding: 16
        width: sizeInfo.w_ORVANDO_POPUP_TEXT_WIDTH
        verticalAlignment: Text.AlignVCenter
        lineHeight: 1.3
        font.family: fontName
        font.pixelSize: fontInfo.fontsizeRegular16
        text: idString.LID_PC_20700_05 + "\n" + idString.LID_PC_20700_06 + "\n"
              + idString.LID_PC_20700_07 + "\n" + idString.LID_PC_20700_11
    }

    buttons: [
        CommonButtonType1 {
            id: button_confirm
            objectName: "button_confirm"
            text: idString.LID_PC_20700_04
            onClicked: SceneController.sendCurrentViewMode(systemInfo.scene_VEHICLE_SELECT_INFO)
        }
    ]
}
