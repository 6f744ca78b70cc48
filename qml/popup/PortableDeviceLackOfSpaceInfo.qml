import QtQuick 2.9
import QtQuick.Window 2.0
import QtQuick.Layouts 1.3
import QtQuick.Controls 2.2
import QtQuick.Controls.Material 2.1
import QtQuick.Controls.Universal 2.1
import QtQuick.Dialogs 1.1
import TopIconStateModel 1.0
import "../system"
import "../common"

// The removable drive chosen for the update is too small: its capacity and
// the space the update needs, as the update manager measured them, and OK
// (as back), which returns to the selected vehicle to choose another drive.
Page {
    id: portableDeviceLackOfSpaceInfo

    signal start()
    signal backClicked()

    FontInfo { id: fontInfo }
    ImageInfo { id: imageInfo }
    SizeInfo { id: sizeInfo }
    SystemInfo { id: systemInfo }
    FontLoader {
        id: qebFont
        source: SceneController.nFontInfo
    }

    // Fills the two "%s" of the size lines, capacity first.
    function onDiskLackOfSpaceChanged(remainingSpace, requiredSpace) {
        var text = idString.LID_PC_20704_02
        text = text.replace("%s", function() { return String(remainingSpace) })
        text = text.replace("%s", function() { return String(requiredSpace) })
        spaceText.text = text
    }

    function backToVehicle() {
        SceneController.sendCurrentViewMode(systemInfo.scene_VEHICLE_SELECT_INFO)
    }

    onStart: {
        TopIconStateModel.homeEnabled = true
        TopIconStateModel.backEnabled = true
        TopIconStateModel.settingsEnabled = true
        TopIconStateModel.bottomsEnabled = false
        var space = UpdateSceneController.nRemovableSpaece
        onDiskLackOfSpaceChanged(space.remainingSpace, space.requiredSpace)
    }
    onBackClicked: backToVehicle()

    Pane {
        id: pane
        topPadding: 0
        leftPadding: 0
        rightPadding: 0
        bottomPadding: 0
        width: parent ? parent.width : 0

        Item {
            id: content
            width: sizeInfo.w_ORVANDO_WIDTH
            height: sizeInfo.h_ORVANDO_POPUP_TYPE1_HEIGHT

            Image {
                id: backgroundImage
                objectName: "backgroundImage"
                source: imageInfo.imgInfo
                fillMode: Image.PreserveAspectFit
                anchors.bottom: parent.bottom
                anchors.right: parent.right
                LayoutMirroring.enabled: SceneController.nLayoutMirroringEnabled
            }
            Column {
                id: body_column
                width: parent.width
                height: sizeInfo.h_ORVANDO_POPUP_TYPE1_BUTTON_X
                anchors.horizontalCenter: parent.horizontalCenter
                Image {
                    id: update_step
                    width: parent.width
                    height: 56
                    source: imageInfo.imgUpdateStep
                    horizontalAlignment: Image.AlignHCenter
                    verticalAlignment: Image.AlignVCenter
                }
                Column {
                    height: sizeInfo.h_ORVANDO_POPUP_TYPE1_BUTTON_X
                    anchors.horizontalCenter: parent.horizontalCenter
                    Text {
                        objectName: "titleText"
                        width: sizeInfo.w_ORVANDO_POPUP_TEXT_WIDTH
                        topPadding: 148
                        horizontalAlignment: Text.AlignHCenter
                        maximumLineCount: 1
                        fontSizeMode: Text.HorizontalFit
                        minimumPixelSize: 15
                        color: fontInfo.settingTextColorTypeA
                        font.family: qebFont.name
                        font.pixelSize: fontInfo.fontsizeRegular30
                        text: idString.LID_PC_20704_01
                    }
                    Text {
                        id: spaceText
                        objectName: "spaceText"
                        width: sizeInfo.w_ORVANDO_POPUP_TEXT_WIDTH
                        topPadding: 40
                        horizontalAlignment: Text.AlignHCenter
                        maximumLineCount: 2
                        lineHeight: 1.5
                        color: fontInfo.settingTextColorTypeA
                        font.family: qebFont.name
                        font.pixelSize: fontInfo.fontsizeRegular20
                        text: idString.LID_PC_20704_02
                    }
                    Text {
                        width: sizeInfo.w_ORVANDO_POPUP_TEXT_WIDTH
                        topPadding: 39
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                        maximumLineCount: 1
                        fontSizeMode: Text.HorizontalFit
                        minimumPixelSize: 8
                        color: fontInfo.settingTextColorTypeA
                        font.family: qebFont.name
                        font.pixelSize: fontInfo.fontsizeRegular16
                        text: idString.LID_PC_20704_03
                    }
                }
            }
            Row {
                id: bottom_row
                topPadding: body_column.height
                bottomPadding: sizeInfo.h_ORVANDO_POPUP_BUTTON_BOTTOM_MARGINE
                spacing: 10
                anchors.bottom: content.bottom
                anchors.horizontalCenter: content.horizontalCenter
                LayoutMirroring.enabled: SceneController.nLayoutMirroringEnabled
                CommonButtonType1 {
                    id: button_confirm
                    objectName: "button_confirm"
                    btn_width: sizeInfo.w_BUTTON_WIDTH
                    btn_height: sizeInfo.h_BUTTON_HEIGHT
                    text: idString.LID_PC_20704_04
                    onClicked: portableDeviceLackOfSpaceInfo.backToVehicle()
                }
            }
        }
    }
}
