import QtQuick 2.9
import QtQuick.Controls 2.2
import QtQuick.Layouts 1.3
import TopIconStateModel 1.0
import "../system"
import "../common"

// The removable drive stayed write-protected: OK (as back) returns to the
// selected-vehicle page, where it can be unlocked or another one chosen.
Page {
    id: vehicleRemovableStorageDrivrLock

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
            id: content
            width: sizeInfo.w_ORVANDO_WIDTH
            height: sizeInfo.h_ORVANDO_POPUP_TYPE1_HEIGHT

            Rectangle {
                id: main_middle_top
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
                width: sizeInfo.w_ORVANDO_POPUP_TEXT_WIDTH
                height: parent.height
                anchors.horizontalCenter: parent.horizontalCenter
                Column {
                    height: sizeInfo.h_ORVANDO_POPUP_TYPE1_BUTTON_X
                    anchors.horizontalCenter: parent.horizontalCenter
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
                        font.family: qebFont.name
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
                        font.family: qebFont.name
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
                        font.family: qebFont.name
                        font.pixelSize: fontInfo.fontsizeRegular16
                        text: idString.LID_PC_20701_03
                    }
                }
            }
        }
        Row {
            id: bottom_row
            spacing: 10
            bottomPadding: sizeInfo.h_ORVANDO_POPUP_BUTTON_BOTTOM_MARGINE
            anchors.bottom: content.bottom
            anchors.horizontalCenter: content.horizontalCenter
            CommonButtonType1 {
                id: button_yes
                objectName: "button_yes"
                width: sizeInfo.w_BUTTON_WIDTH
                height: sizeInfo.h_BUTTON_HEIGHT
                text: idString.LID_PC_20701_04
                onClicked: SceneController.sendCurrentViewMode(systemInfo.scene_VEHICLE_SELECT_INFO)
            }
        }
    }
    Component.onCompleted: {
    }
}
