import QtQuick 2.9
import QtQuick.Controls 2.2
import "../system"
import "../common"
import "PopupTexts.js" as PopupTexts

// The removable drive chosen for the update is too small: its capacity and
// the space the update needs, as the update manager measured them, and OK
// (as back), which returns to the selected vehicle to choose another drive.
StepNoticeFrame {
    id: portableDeviceLackOfSpaceInfo
    backgroundSource: imageInfo.imgInfo
    bodyHeight: sizeInfo.h_ORVANDO_POPUP_TYPE1_BUTTON_X
    textsCentered: true

    FontInfo { id: fontInfo }
    ImageInfo { id: imageInfo }
    SizeInfo { id: sizeInfo }
    SystemInfo { id: systemInfo }

    // Fills the two "%s" of the size lines, capacity first; without both
    // sizes the lines stay empty.
    function onDiskLackOfSpaceChanged(remainingSpace, requiredSpace) {
        spaceText.text = PopupTexts.fillAll(idString.LID_PC_20704_02, "%s", [remainingSpace, requiredSpace])
    }

    function backToVehicle() {
        SceneController.sendCurrentViewMode(systemInfo.scene_VEHICLE_SELECT_INFO)
    }

    onStart: {
        setTopBar(true)
        var space = UpdateSceneController.nRemovableSpaece
        onDiskLackOfSpaceChanged(space.remainingSpace, space.requiredSpace)
    }
    onBackClicked: backToVehicle()

    PopupText {
        objectName: "titleText"
        width: sizeInfo.w_ORVANDO_POPUP_TEXT_WIDTH
        topPadding: 148
        maximumLineCount: 1
        fontSizeMode: Text.HorizontalFit
        minimumPixelSize: 15
        font.family: fontName
        font.pixelSize: fontInfo.fontsizeRegular30
        text: idString.LID_PC_20704_01
    }
    PopupText {
        id: spaceText
        objectName: "spaceText"
        width: sizeInfo.w_ORVANDO_POPUP_TEXT_WIDTH
        topPadding: 40
        maximumLineCount: 2
        lineHeight: 1.5
        font.family: fontName
        font.pixelSize: fontInfo.fontsizeRegular20
        text: ""
    }
    PopupText {
        width: sizeInfo.w_ORVANDO_POPUP_TEXT_WIDTH
        topPadding: 39
        verticalAlignment: Text.AlignVCenter
        maximumLineCount: 1
        fontSizeMode: Text.HorizontalFit
        minimumPixelSize: 8
        font.family: fontName
        font.pixelSize: fontInfo.fontsizeRegular16
        text: idString.LID_PC_20704_03
    }

    buttons: [
        CommonButtonType1 {
            id: button_confirm
            objectName: "button_confirm"
            btn_width: sizeInfo.w_BUTTON_WIDTH
            btn_height: sizeInfo.h_BUTTON_HEIGHT
            text: idString.LID_PC_20704_04
            onClicked: portableDeviceLackOfSpaceInfo.backToVehicle()
        }
    ]
}
