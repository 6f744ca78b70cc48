import QtQuick 2.9
import QtQuick.Controls 2.2
import QtQuick.Layouts 1.3
import TopIconStateModel 1.0
import "../system"
import "../common"

// Formatting the removable drive failed for good: the usual causes, and
// OK (as back) returns to the selected-vehicle page to start again.
Page {
    id: portableDeviceFormatFail

    signal backClicked()
    signal start()

    FontInfo { id: fontInfo }
    ImageInfo { id: imageInfo }
    SizeInfo { id: sizeInfo }
    SystemInfo { id: systemInfo }
    FontLoader {
        id: qebFont
        source: SceneController.nFontInfo
    }

    onStart: {
        TopIconStateModel.homeEnabled = true
        TopIconStateModel.backEnabled = true
        TopIconStateModel.settingsEnabled = true
        TopIconStateModel.bottomsEnabled = false
    }
    onBackClicked: SceneController.sendCurrentViewMode(systemInfo.scene_VEHICLE_SELECT_INFO)

    Pane {
        id: pane
        topPadding: 0
        leftPadding: 0
        rightPadding: 0
        bottomPadding: 0
        anchors.topMargin: 0
        anchors.leftMargin: 0
        anchors.rightMargin: 0
        width: parent.width

        Item {
            width: sizeInfo.w_ORVANDO_WIDTH
            height: sizeInfo.h_ORVANDO_POPUP_TYPE1_HEIGHT

            Image {
                id: backgroundImage
                objectName: "backgroundImage"
                source: imageInfo.imgAlert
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
                    leftPadding: sizeInfo.w_ORVANDO_POPUP_TEXT_MARGIN
                    height: sizeInfo.h_ORVANDO_POPUP_TYPE1_BUTTON_X
                    Text {
                        topPadding: 92
                        width: sizeInfo.w_ORVANDO_POPUP_TEXT_WIDTH
                        horizontalAlignment: Text.AlignHCenter
                        color: fontInfo.settingTextColorTypeA
                        font.family: qebFont.name
                        font.pixelSize: fontInfo.fontsizeRegular30
                        text: idString.LID_PC_20700_01
                    }
                    Text {
                        topPadding: 83
                        width: sizeInfo.w_ORVANDO_POPUP_TEXT_WIDTH
                        horizontalAlignment: Text.AlignHCenter
                        color: fontInfo.settingTextColorTypeA
                        font.family: qebFont.name
                        font.pixelSize: fontInfo.fontsizeRegular20
                        text: idString.LID_PC_20700_02
                    }
                    Text {
                        topPadding: 30
                        width: sizeInfo.w_ORVANDO_POPUP_TEXT_WIDTH
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                        wrapMode: Text.WordWrap
                        color: fontInfo.settingTextColorTypeA
                        font.family: qebFont.name
                        font.pixelSize: fontInfo.fontsizeRegular16
                        text: idString.LID_PC_20700_03
                    }
                    Text {
                        objectName: "causeList"
                        topPadding: 16
                        width: sizeInfo.w_ORVANDO_POPUP_TEXT_WIDTH
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                        lineHeight: 1.3
                        color: fontInfo.settingTextColorTypeA
                        font.family: qebFont.name
                        font.pixelSize: fontInfo.fontsizeRegular16
                        text: idString.LID_PC_20700_05 + "\n" + idString.LID_PC_20700_06 + "\n"
                              + idString.LID_PC_20700_07 + "\n" + idString.LID_PC_20700_11
                    }
                }
            }
            Row {
                id: bottom_row
                topPadding: body_column.height
                spacing: 10
                anchors.horizontalCenter: parent.horizontalCenter
                LayoutMirroring.enabled: SceneController.nLayoutMirroringEnabled
                CommonButtonType1 {
                    id: button_confirm
                    objectName: "button_confirm"
                    text: idString.LID_PC_20700_04
                    onClicked: SceneController.sendCurrentViewMode(systemInfo.scene_VEHICLE_SELECT_INFO)
                }
            }
        }
    }
    Component.onCompleted: {
    }
}
