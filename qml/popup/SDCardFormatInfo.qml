import QtQuick 2.9
import QtQuick.Controls 2.2
import QmlSceneController 1.0
import "../system"
import "../common"

// Before the update is written to the chosen removable drive it is
// formatted: this names the drive (its name and capacity, so that nobody
// formats the wrong one), warns that everything on it goes, and asks. Yes
// makes sure the drive is still there and hands the update manager its
// format step; No and back return to the selected vehicle, formatting
// nothing.
StepNoticeFrame {
    id: formatInfoView
    titleText: idString.LID_PC_20500_05
    backgroundSource: ""
    bodyHeight: 0
    textsLeftPadding: sizeInfo.w_ORVANDO_POPUP_TEXT_MARGIN
    buttonsAtBodyBottom: true
    buttonsLeftPadding: (sizeInfo.w_ORVANDO_WIDTH - 10) / 2 - sizeInfo.w_BUTTON_WIDTH

    FontInfo { id: fontInfo }
    SizeInfo { id: sizeInfo }
    SystemInfo { id: systemInfo }

    // The warning with the drive's name and capacity in place of its "%s".
    function stringDriveName() {
        var text = idString.LID_PC_20500_01
        var caption = SceneController.getSelectedDriveCaption()
        if (caption.length === 0)
            return SceneController.sendInsertStringRequest(systemInfo.strDriveName, text)
        var at = text.indexOf("%s")
        return at < 0 ? text : text.substring(0, at) + caption + text.substring(at + 2)
    }

    function backToVehicle() {
        SceneController.sendCurrentViewMode(systemInfo.scene_VEHICLE_SELECT_INFO)
    }

    onStart: setTopBar(true)
    onBackClicked: backToVehicle()

    PopupText {
        objectName: "driveText"
        width: sizeInfo.w_ORVANDO_POPUP_TEXT_WIDTH
        topPadding: sizeInfo.h_ORVANDO_POPUP_TYPE1_BUTTON_X / 3
        lineHeight: SceneController.nBrandType === systemInfo.brand_PRAVENU ? 1.6 : 1.8
        wrapMode: Text.WordWrap
        font.family: fontName
        font.pixelSize: fontInfo.fontsizeRegular20
        text: formatInfoView.stringDriveName()
    }
    PopupText {
        objectName: "settingsText"
        width: sizeInfo.w_ORVANDO_POPUP_TEXT_WIDTH
        topPadding: 12
        lineHeight: SceneController.nBrandType === systemInfo.brand_PRAVENU ? 1.8 : 2.0
        font.family: fontName
        font.pixelSize: fontInfo.fontsizeRegular16
        text: idString.LID_PC_20500_02
    }

    buttons: [
        CommonButtonType2 {
            id: button_no
            objectName: "button_no"
            text: idString.LID_PC_20500_04
            onClicked: formatInfoView.backToVehicle()
        },
        CommonButtonType1 {
            id: button_yes
            objectName: "button_yes"
            btn_width: sizeInfo.w_BUTTON_WIDTH
            btn_height: sizeInfo.h_BUTTON_HEIGHT
            text: idString.LID_PC_20500_03
            onClicked: {
                var exists = SceneController.existSelectedDrive()
                if (SceneController.nSelectedDiskIndex > 0 && exists === false) {
                    SceneController.sendCurrentViewMode(systemInfo.scene_PORTABLE_DEVICE_FORMAT_ERROR)
                    return
                }
                SceneController.sendSystemInfoUrl()
                SceneController.onSceneState(QmlSceneController.UPDATEM, QmlSceneController.UMS_PrepareDrive)
            }
        }
    ]
}
