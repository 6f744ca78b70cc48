import QtQuick 2.9
import QtQuick.Window 2.0
import QtQuick.Layouts 1.3
import QtQuick.Controls 2.2
import TopIconStateModel 1.0
import QmlSceneController 1.0
import "../system"
import "../common"

// The update has been stopped (the confirmation that led here handed the
// abort to the update manager). OK returns to the selected vehicle; back
// returns to the confirmation the user came from.
Page {
    id: updateDownloadAbortInfoView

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
    onBackClicked: {
        if (SceneController.nBeforeSceneID === systemInfo.scene_PORTABLE_DEVICE_COPY_CANCEL)
            SceneController.sendCurrentViewMode(systemInfo.scene_PORTABLE_DEVICE_COPY_CANCEL)
        else
            SceneController.sendCurrentViewMode(systemInfo.scene_UPDATE_STOP_CHECK)
    }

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

            Image {
                id: backgroundImage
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
                CommonTitle {
                    id: common_title
                    width: updateDownloadAbortInfoView.width
                    height: updateDownloadAbortInfoView.height / 10
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: idString.LID_PC_70200_01
                    bgcolor: fontInfo.popupTitleBGColor
                    textcolor: fontInfo.homeTitleBGColor
                }
                Column {
                    height: sizeInfo.h_ORVANDO_POPUP_TYPE1_BUTTON_X
                    Text {
                        width: sizeInfo.w_ORVANDO_WIDTH
                        height: sizeInfo.h_ORVANDO_POPUP_TYPE1_BUTTON_X / 2
                        lineHeight: 1.4
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignBottom
                        color: fontInfo.settingTextColorTypeA
                        font.family: qebFont.name
                        font.pixelSize: fontInfo.fontsizeRegular20
                        text: idString.LID_PC_70200_02
                    }
                }
            }
            Row {
                id: bottom_row
                width: updateDownloadAbortInfoView.width
                topPadding: body_column.height
                leftPadding: (sizeInfo.w_ORVANDO_WIDTH - sizeInfo.w_BUTTON_WIDTH) / 2
                spacing: 10
                CommonButtonType1 {
                    id: button_yes
                    objectName: "button_yes"
                    width: sizeInfo.w_BUTTON_WIDTH
                    height: sizeInfo.h_BUTTON_HEIGHT
                    btn_width: sizeInfo.w_BUTTON_WIDTH
                    btn_height: sizeInfo.h_BUTTON_HEIGHT
                    text: idString.LID_PC_70200_03
                    onClicked: SceneController.sendCurrentViewMode(systemInfo.scene_VEHICLE_SELECT_INFO)
                }
            }
        }
    }
    Component.onCompleted: {
    }
}
