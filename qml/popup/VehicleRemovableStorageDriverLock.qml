import QtQuick 2.9
import TopIconStateModel 1.0
import "../system"
import "../common"

// The removable drive stayed write-protected: OK (as back) returns to the
// selected-vehicle page, where it can be unlocked or another one chosen.
StepBandNoticeFrame {
    id: vehicleRemovableStorageDrivrLock
    textsCentered: true

    FontInfo { id: fontInfo }
    ImageInfo { id: imageInfo }
    SizeInfo { id: sizeInfo }
    SystemInfo { id: systemInfo }

    onStart: {
        TopIconStateModel.homeEnabled = true
        TopIconStateModel.backEnabled = true
        TopIconStateModel.settingsEnabled = true
        TopIconStateModel.bottomsEnabled = false
    }
    onBackClicked: SceneController.sendCurrentViewMode(systemInfo.scene_VEHICLE_SELECT_INFO)

    // The title stays on one line, shrinking to fit.
    Text {
        objectName: "titleText"
        topPadding: 167
        width: sizeInfo.w_ORVANDO_POPUP_TEXT_WIDTH
        horizontalAlignment: Text.AlignHCenter
        fontSizeMode: Text.HorizontalFit
        minimumPixelSize: 15
        maximumLineCount: 1
        color: fontInfo.settingTextColorTypeA
        font.family: fontName
        font.pixelSize: fontInfo.fontsizeRegular30
        text: idString.LID_PC_20701_01
    }
    Text {
        topPadding: 45
        width: sizeInfo.w_ORVANDO_POPUP_TEXT_WIDTH
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.WordWrap
        maximumLineCount: 2
        lineHeightMode: Text.FixedHeight
        lineHeight: 30
        color: fontInfo.settingTextColorTypeA
        font.family: fontName
        font.pixelSize: fontInfo.fontsizeRegular20
        text: idString.LID_PC_20701_02
    }
    Text {
        topPadding: 40
        width: sizeInfo.w_ORVANDO_POPUP_TEXT_WIDTH
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.WordWrap
        maximumLineCount: 2
        lineHeightMode: Text.FixedHeight
        lineHeight: 32
        color: fontInfo.settingTextColorTypeA
        font.family: fontName
        font.pixelSize: fontInfo.fontsizeRegular16
        text: idString.LID_PC_20701_03
    }

    buttons: [
        CommonButtonType1 {
            id: button_yes
            objectName: "button_yes"
            width: sizeInfo.w_BUTTON_WIDTH
            height: sizeInfo.h_BUTTON_HEIGHT
            text: idString.LID_PC_20701_04
            onClicked: SceneController.sendCurrentViewMode(systemInfo.scene_VEHICLE_SELECT_INFO)
        }
    ]
}
