import QtQuick 2.9
import QtQuick.Controls 2.2
import QtQuick.Layouts 1.3
import QmlSceneController 1.0
import TopIconStateModel 1.0
import "../system"
import "../common"

// A removable drive larger than 32 GB may be a hard disk chosen by
// mistake, and it will be formatted: "Yes" hands it back to the vehicle
// manager, which asks for the next scene; "No" (as back) returns to the
// selected-vehicle page to choose another.
Page {
    id: vehicleRemovableStorageMediaSelection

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
        width: parent ? parent.width : 0

        Item {
            width: sizeInfo.w_ORVANDO_WIDTH
            height: sizeInfo.h_ORVANDO_POPUP_TYPE1_HEIGHT

            // The band takes the step picture's height so the picture
            // sits on it at the top edge.
            Rectangle {
                id: main_middle_top
                color: "#EFF0F2"
                width: parent.width
                height: update_step.height
                Image {
                    id: update_step
                    width: 900
                    height: 56
                    source: imageInfo.imgUpdateStep
                    horizontalAlignment: Image.AlignHCenter
                    verticalAlignment: Image.AlignVCenter
                }
            }
            Image {
                id: backgroundImage
                source: imageInfo.imgInfo
                fillMode: Image.PreserveAspectFit
                anchors.bottom: parent.bottom
                anchors.right: parent.right
            }
            Column {
                id: body_column
                width: parent.width
                leftPadding: 25
                rightPadding: body_column.leftPadding
                bottomPadding: sizeInfo.h_ORVANDO_POPUP_BUTTON_BOTTOM_MARGINE
                Column {
                    height: sizeInfo.h_ORVANDO_POPUP_TYPE1_BUTTON_X
                    Text {
                        id: titleID
                        topPadding: 167
                        width: body_column.width - 2 * body_column.leftPadding
                        horizontalAlignment: Text.AlignHCenter
                        wrapMode: Text.WordWrap
                        fontSizeMode: Text.Fit
                        minimumPixelSize: fontInfo.fontsizeRegular26
                        color: fontInfo.settingTextColorTypeA
                        font.family: qebFont.name
                        font.pixelSize: fontInfo.fontsizeRegular30
                        text: idString.LID_PC_20705_01
                    }
                    Text {
                        topPadding: 45
                        width: body_column.width - 2 * body_column.leftPadding
                        horizontalAlignment: Text.AlignHCenter
                        lineHeight: 1.4
                        wrapMode: Text.WordWrap
                        color: fontInfo.settingTextColorTypeA
                        font.family: qebFont.name
                        font.pixelSize: fontInfo.fontsizeRegular20
                        text: idString.LID_PC_20705_02
                    }
                    Text {
                        topPadding: 30
                        width: body_column.width - 2 * body_column.leftPadding
                        horizontalAlignment: Text.AlignHCenter
                        color: fontInfo.settingTextColorTypeA
                        font.family: qebFont.name
                        font.pixelSize: fontInfo.fontsizeRegular20
                        text: idString.LID_PC_20705_07
                    }
                    Text {
                        topPadding: 20
                        width: body_column.width - 2 * body_column.leftPadding
                        horizontalAlignment: Text.AlignHCenter
                        wrapMode: Text.WordWrap
                        color: fontInfo.settingTextColorTypeA
                        font.family: qebFont.name
                        font.pixelSize: fontInfo.fontsizeRegular16
                        text: idString.LID_PC_20705_03
                    }
                }
            }
            // The brand-styled button is "No" and the grey one "Yes"; their
            // order stays the same in mirrored languages.
            Row {
                id: bottom_row
                width: parent.width
                spacing: 10
                leftPadding: (sizeInfo.w_ORVANDO_WIDTH - bottom_row.spacing) / 2 - sizeInfo.w_BUTTON_WIDTH
                anchors.bottom: body_column.bottom
                CommonButtonType1 {
                    id: button_no
                    objectName: "button_no"
                    text: idString.LID_PC_20705_05
                    onClicked: SceneController.sendCurrentViewMode(systemInfo.scene_VEHICLE_SELECT_INFO)
                }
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
            }
        }
    }
    Component.onCompleted: {
    }
}
