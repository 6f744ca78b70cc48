import QtQuick 2.9
import QmlSceneController 1.0
import TopIconStateModel 1.0
import "../system"
import "../common"

// A removable drive larger than 32 GB may be a hard disk chosen by
// mistake, and it will be formatted: "Yes" hands it back to the vehicle
// manager, which asks for the next scene; "No" (as back) returns to the
// selected-vehicle page to choose another.
StepBandNoticeFrame {
    id: vehicleRemovableStorageMediaSelection
    // The grey band shows under the step picture's transparent parts.
    bandFilled: true
    textsLeftPadding: 25
    bodyBottomPadding: sizeInfo.h_ORVANDO_POPUP_BUTTON_BOTTOM_MARGINE
    buttonsAtBodyBottom: true
    buttonsLeftPadding: (sizeInfo.w_ORVANDO_WIDTH - 10) / 2 - sizeInfo.w_BUTTON_WIDTH
    // The pair keeps its order in every language (see the buttons).
    buttonsMirroring: false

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

    Text {
        id: titleID
        topPadding: 167
        width: sizeInfo.w_ORVANDO_POPUP_TEXT_WIDTH
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.WordWrap
        fontSizeMode: Text.Fit
        minimumPixelSize: fontInfo.fontsizeRegular26
        color: fontInfo.settingTextColorTypeA
        font.family: fontName
        font.pixelSize: fontInfo.fontsizeRegular30
        text: idString.LID_PC_20705_01
    }
    Text {
        topPadding: 45
        width: sizeInfo.w_ORVANDO_POPUP_TEXT_WIDTH
        horizontalAlignment: Text.AlignHCenter
        lineHeight: 1.4
        wrapMode: Text.WordWrap
        color: fontInfo.settingTextColorTypeA
        font.family: fontName
        font.pixelSize: fontInfo.fontsizeRegular20
        text: idString.LID_PC_20705_02
    }
    Text {
        topPadding: 30
        width: sizeInfo.w_ORVANDO_POPUP_TEXT_WIDTH
        horizontalAlignment: Text.AlignHCenter
        color: fontInfo.settingTextColorTypeA
        font.family: fontName
        font.pixelSize: fontInfo.fontsizeRegular20
        text: idString.LID_PC_20705_07
    }
    Text {
        topPadding: 20
        width: sizeInfo.w_ORVANDO_POPUP_TEXT_WIDTH
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.WordWrap
        color: fontInfo.settingTextColorTypeA
        font.family: fontName
        font.pixelSize: fontInfo.fontsizeRegular16
        text: idString.LID_PC_20705_03
    }

    // The brand-styled button is "No" and the grey one "Yes"; their
    // order stays the same in mirrored languages.
    buttons: [
        CommonButtonType1 {
            id: button_no
            objectName: "button_no"
            text: idString.LID_PC_20705_05
            onClicked: SceneController.sendCurrentViewMode(systemInfo.scene_VEHICLE_SELECT_INFO)
        },
        CommonButtonType2 {
            id: button_yes
            objectName: "button_yes"
            btn_width: sizeInfo.w_BUTTON_WIDTH
            btn_height: sizeInfo.h_BUTTON_HEIGHT
            text: idString.LID_PC_20705_04
            onClicked: SceneController.onSceneState(QmlSceneController.VEHICLEM,
                                                    QmlSceneController.VMSS_SelectedVehicleInfo
                                                    + QmlSceneController.VMA_RemovableMediaSelect_OK)
        }
    ]
}
