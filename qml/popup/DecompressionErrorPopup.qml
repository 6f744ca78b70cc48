import QtQuick 2.9
import QtQuick.Window 2.0
import QtQuick.Layouts 1.3
import QtQuick.Controls 2.2
import TopIconStateModel 1.0
import QmlSceneController 1.0
import "../system"
import "../common"

// The unpacking of the downloaded package failed (the update manager has
// stopped the download and paused the copy). Cancel and back give up
// (the copy is aborted) and return to the selected vehicle; Try Again
// returns to the download page, resumes the copy and starts the download
// again. Each of the two popups gives its scene id and code.
Page {
    id: decompressionError

    // The popup's own scene, under which it answers.
    property int pageScene: 0
    property string codeText: ""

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

    function giveUp() {
        UpdateSceneController.onUpdatePageSceneState(decompressionError.pageScene, QmlSceneController.UMA_CANCEL)
        SceneController.sendCurrentViewMode(systemInfo.scene_VEHICLE_SELECT_INFO)
    }

    onStart: {
        TopIconStateModel.homeEnabled = true
        TopIconStateModel.backEnabled = true
        TopIconStateModel.settingsEnabled = true
        TopIconStateModel.bottomsEnabled = false
    }
    onBackClicked: giveUp()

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
                height: 520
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
                        topPadding: 92
                        width: sizeInfo.w_ORVANDO_WIDTH
                        horizontalAlignment: Text.AlignHCenter
                        color: fontInfo.settingTextColorTypeA
                        font.family: qebFont.name
                        font.pixelSize: fontInfo.fontsizeRegular30
                        text: idString.LID_PC_30301_01
                    }
                    Text {
                        topPadding: 73
                        width: sizeInfo.w_ORVANDO_WIDTH
                        horizontalAlignment: Text.AlignHCenter
                        color: fontInfo.settingTextColorTypeA
                        font.family: qebFont.name
                        font.pixelSize: fontInfo.fontsizeRegular20
                        text: idString.LID_PC_30301_02
                    }
                    Text {
                        topPadding: 40
                        width: sizeInfo.w_ORVANDO_WIDTH
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                        color: fontInfo.settingTextColorTypeA
                        font.family: qebFont.name
                        font.pixelSize: fontInfo.fontsizeRegular16
                        text: idString.LID_PC_30301_03
                    }
                    Text {
                        topPadding: 8
                        width: sizeInfo.w_ORVANDO_WIDTH
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                        color: fontInfo.settingTextColorTypeA
                        font.family: qebFont.name
                        font.pixelSize: fontInfo.fontsizeRegular16
                        text: idString.LID_PC_30301_06
                    }
                    Text {
                        topPadding: 5
                        lineHeight: 1.4
                        width: sizeInfo.w_ORVANDO_WIDTH
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                        color: fontInfo.settingTextColorTypeA
                        font.family: qebFont.name
                        font.pixelSize: fontInfo.fontsizeRegular16
                        text: idString.LID_PC_30301_07
                    }
                    Text {
                        objectName: "codeLine"
                        topPadding: 5
                        width: sizeInfo.w_ORVANDO_WIDTH
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                        color: fontInfo.settingTextColorTypeA
                        font.family: qebFont.name
                        font.pixelSize: fontInfo.fontsizeRegular16
                        text: idString.LID_PC_30301_08 + decompressionError.codeText
                    }
                }
            }
            Row {
                id: bottom_row
                spacing: 10
                topPadding: body_column.height
                anchors.horizontalCenter: parent.horizontalCenter
                LayoutMirroring.enabled: SceneController.nLayoutMirroringEnabled
                CommonButtonType2 {
                    id: button_cancel
                    objectName: "button_cancel"
                    text: idString.LID_PC_30301_05
                    onClicked: decompressionError.giveUp()
                }
                CommonButtonType1 {
                    id: button_retry
                    objectName: "button_retry"
                    width: sizeInfo.w_BUTTON_WIDTH
                    height: sizeInfo.h_BUTTON_HEIGHT
                    btn_width: sizeInfo.w_BUTTON_WIDTH
                    btn_height: sizeInfo.h_BUTTON_HEIGHT
                    text: idString.LID_PC_30301_04
                    onClicked: {
                        SceneController.sendCurrentViewMode(systemInfo.scene_UPDATE_DOWNLOAD)
                        UpdateSceneController.onUpdatePageSceneState(decompressionError.pageScene, QmlSceneController.UMA_RETRY)
                        UpdateSceneController.onUpdateSceneState(QmlSceneController.US_StartDownload, QmlSceneController.UST_Page)
                    }
                }
            }
        }
    }
}
