import QtQuick 2.9
import QtQuick.Window 2.0
import QtQuick.Layouts 1.3
import QtQuick.Controls 2.2
import QtQuick.Controls.Material 2.1
import QtQuick.Controls.Universal 2.1
import QtQuick.Dialogs 1.1
import TopIconStateModel 1.0
import QmlSceneController 1.0
import "../system"
import "../common"

// Before the update is written to the chosen removable drive it is
// formatted: this names the drive (its name and capacity, so that nobody
// formats the wrong one), warns that everything on it goes, and asks. Yes
// makes sure the drive is still there and hands the update manager its
// format step; No and back return to the selected vehicle, formatting
// nothing.
Page {
    id: formatInfoView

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

    onStart: {
        TopIconStateModel.homeEnabled = true
        TopIconStateModel.backEnabled = true
        TopIconStateModel.settingsEnabled = true
        TopIconStateModel.bottomsEnabled = false
    }
    onBackClicked: backToVehicle()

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

            Column {
                id: body_column
                width: parent.width
                anchors.horizontalCenter: parent.horizontalCenter

                CommonTitle {
                    id: common_title
                    objectName: "common_title"
                    width: formatInfoView.width
                    height: formatInfoView.height / 10
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: idString.LID_PC_20500_05
                    bgcolor: fontInfo.popupTitleBGColor
                    textcolor: fontInfo.homeTitleBGColor
                }
                Column {
                    id: text_column
                    height: sizeInfo.h_ORVANDO_POPUP_TYPE1_BUTTON_X
                    leftPadding: sizeInfo.w_ORVANDO_POPUP_TEXT_MARGIN
                    Text {
                        objectName: "driveText"
                        width: sizeInfo.w_ORVANDO_POPUP_TEXT_WIDTH
                        topPadding: text_column.height / 3
                        lineHeight: SceneController.nBrandType === systemInfo.brand_PRAVENU ? 1.6 : 1.8
                        wrapMode: Text.WordWrap
                        horizontalAlignment: Text.AlignHCenter
                        color: fontInfo.settingTextColorTypeA
                        font.family: qebFont.name
                        font.pixelSize: fontInfo.fontsizeRegular20
                        text: formatInfoView.stringDriveName()
                    }
                    Text {
                        objectName: "settingsText"
                        width: sizeInfo.w_ORVANDO_POPUP_TEXT_WIDTH
                        topPadding: 12
                        lineHeight: SceneController.nBrandType === systemInfo.brand_PRAVENU ? 1.8 : 2.0
                        horizontalAlignment: Text.AlignHCenter
                        color: fontInfo.settingTextColorTypeA
                        font.family: qebFont.name
                        font.pixelSize: fontInfo.fontsizeRegular16
                        text: idString.LID_PC_20500_02
                    }
                }
            }
            Row {
                id: bottom_row
                objectName: "bottom_row"
                width: formatInfoView.width
                spacing: 10
                leftPadding: (sizeInfo.w_ORVANDO_WIDTH - spacing) / 2 - sizeInfo.w_BUTTON_WIDTH
                anchors.bottom: body_column.bottom
                CommonButtonType2 {
                    id: button_no
                    objectName: "button_no"
                    text: idString.LID_PC_20500_04
                    onClicked: formatInfoView.backToVehicle()
                }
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
            }
        }
    }
    Component.onCompleted: {
    }
}
