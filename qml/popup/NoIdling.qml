import QtQuick 2.9
import QtQuick.Controls 2.2
import "../system"
import "../common"

// The precaution of Europe, Russia and Turkey once the package is on its
// way to the car: updating while the engine idles may break traffic rules.
// OK goes on to the download complete page; back returns to where the
// target was confirmed (the format confirmation for a removable drive, the
// save path page for the hard disk).
StepNoticeFrame {
    id: formatInfoView
    stepSource: imageInfo.imgUpdateComplateStep
    bodyHeight: 0
    buttonsAtBodyBottom: true
    buttonsLeftPadding: (sizeInfo.w_ORVANDO_WIDTH - 10) / 2 - sizeInfo.w_BUTTON_WIDTH / 2

    FontInfo { id: fontInfo }
    ImageInfo { id: imageInfo }
    SizeInfo { id: sizeInfo }
    SystemInfo { id: systemInfo }

    onStart: setTopBar(true)
    onBackClicked: {
        if (SceneController.getSelectedDiskIndex() !== 0)
            SceneController.sendCurrentViewMode(systemInfo.scene_UPDATE_SD_CARD_FORMAT_INFO)
        else
            SceneController.sendCurrentViewMode(systemInfo.scene_UPDATE_SAVE_PATH)
    }

    PopupText {
        objectName: "titleText"
        width: sizeInfo.w_ORVANDO_POPUP_TEXT_WIDTH
        leftPadding: LayoutMirroring.enabled ? 0 : 25
        rightPadding: LayoutMirroring.enabled ? 25 : 0
        topPadding: 88
        wrapMode: Label.WrapAtWordBoundaryOrAnywhere
        lineHeight: 1.4
        font.family: fontName
        font.pixelSize: fontInfo.fontsizeRegular30
        text: idString.LID_PC_40105_01
    }
    PopupText {
        objectName: "bodyText"
        width: sizeInfo.w_ORVANDO_POPUP_TEXT_WIDTH
        leftPadding: LayoutMirroring.enabled ? 0 : 25
        rightPadding: LayoutMirroring.enabled ? 25 : 0
        topPadding: 83
        wrapMode: Label.WrapAtWordBoundaryOrAnywhere
        lineHeight: 1.4
        font.family: fontName
        font.pixelSize: fontInfo.fontsizeRegular18
        text: idString.LID_PC_40105_02
    }

    buttons: [
        CommonButtonType1 {
            id: button_yes
            objectName: "button_yes"
            btn_width: sizeInfo.w_BUTTON_WIDTH
            btn_height: sizeInfo.h_BUTTON_HEIGHT
            text: idString.LID_PC_70100_04
            onClicked: SceneController.sendCurrentViewMode(systemInfo.scene_UPDATE_DOWNLOAD_COMPLETE)
        }
    ]
}
