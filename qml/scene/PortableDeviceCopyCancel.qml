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

// The question between the wish to stop the copy and the abort: Yes aborts
// it, shows the abort notice and records the stop; No (and back) returns to
// the copy page, where the copy waits as it was left.
Page {
    id: protableDeviceCopyCancel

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

    function backToTheCopy() {
        SceneController.sendCurrentViewMode(systemInfo.scene_PORTABLE_DEVICE_COPY)
    }

    onStart: {
        TopIconStateModel.homeEnabled = false
        TopIconStateModel.backEnabled = false
        TopIconStateModel.settingsEnabled = false
        TopIconStateModel.bottomsEnabled = false
    }
    onBackClicked: backToTheCopy()

    Pane {
        id: pane
        topPadding: 0
        leftPadding: 0
        rightPadding: 0
        bottomPadding: 0
        width: parent ? parent.width : 0

        Item {
            width: sizeInfo.w_ORVANDO_WIDTH
            height: sizeInfo.h_ORVANDO_POPUP_TYPE1_HEIGHT

            Image {
                id: backgroundImage
                objectName: "backgroundImage"
                source: imageInfo.imgQuestion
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
                    width: 900
                    height: 56
                    source: imageInfo.imgUpdateStep
                    horizontalAlignment: Image.AlignHCenter
                    verticalAlignment: Image.AlignVCenter
                }
                Column {
                    height: sizeInfo.h_ORVANDO_POPUP_TYPE1_BUTTON_X
                    Text {
                        objectName: "titleText"
                        width: sizeInfo.w_ORVANDO_WIDTH
                        topPadding: 167
                        horizontalAlignment: Text.AlignHCenter
                        color: fontInfo.settingTextColorTypeA
                        font.family: qebFont.name
                        font.pixelSize: fontInfo.fontsizeRegular26
                        text: idString.LID_PC_30100_01
                    }
                    Text {
                        width: sizeInfo.w_ORVANDO_WIDTH
                        topPadding: 40
                        horizontalAlignment: Text.AlignHCenter
                        color: fontInfo.settingTextColorTypeA
                        font.family: qebFont.name
                        font.pixelSize: fontInfo.fontsizeRegular20
                        text: idString.LID_PC_30100_02
                    }
                }
            }
            Row {
                id: bottom_row
                objectName: "bottom_row"
                topPadding: body_column.height
                spacing: 10
                anchors.horizontalCenter: parent.horizontalCenter
                LayoutMirroring.enabled: SceneController.nLayoutMirroringEnabled
                CommonButtonType2 {
                    id: button_no
                    objectName: "button_no"
                    text: idString.LID_PC_30100_04
                    onClicked: protableDeviceCopyCancel.backToTheCopy()
                }
                CommonButtonType1 {
                    id: button_yes
                    objectName: "button_yes"
                    btn_width: sizeInfo.w_BUTTON_WIDTH
                    btn_height: sizeInfo.h_BUTTON_HEIGHT
                    text: idString.LID_PC_30100_03
                    onClicked: {
                        UpdateSceneController.onUpdatePageSceneState(systemInfo.scene_PORTABLE_DEVICE_COPY,
                                                                     QmlSceneController.UMA_PortableFileCopyAbort)
                        SceneController.sendCurrentViewMode(systemInfo.scene_UPDATE_DOWNLOAD_ABORT_INFO)
                        SceneController.sendDebugLogD11()
                    }
                }
            }
        }
    }
    Component.onCompleted: {
    }
}
