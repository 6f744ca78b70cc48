import QtQuick 2.9
import QtQuick.Window 2.0
import QtQuick.Layouts 1.3
import QtQuick.Controls 2.2
import TopIconStateModel 1.0
import QmlSceneController 1.0
import "../system"
import "../common"

// Asks whether the running update is to be stopped. Yes aborts download,
// unpacking and copy and tells the user it has stopped; No (as back)
// returns to the download page, which stays on the stack beneath.
Page {
    id: updateDownloadCancelView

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

    function backToDownload() {
        SceneController.sendCurrentViewMode(systemInfo.scene_UPDATE_DOWNLOAD)
    }

    onStart: {
        TopIconStateModel.homeEnabled = false
        TopIconStateModel.backEnabled = false
        TopIconStateModel.settingsEnabled = false
        TopIconStateModel.bottomsEnabled = false
    }
    onBackClicked: backToDownload()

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

            NoticeMark {
                id: backgroundImage
                objectName: "backgroundImage"
                source: imageInfo.imgQuestion
                above: [update_step, textColumn]
                beside: bottom_row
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
                    LayoutMirroring.enabled: SceneController.nLayoutMirroringEnabled
                }
                Column {
                    id: textColumn
                    height: sizeInfo.h_ORVANDO_POPUP_TYPE1_BUTTON_X
                    Text {
                        topPadding: 167
                        width: sizeInfo.w_ORVANDO_WIDTH
                        horizontalAlignment: Text.AlignHCenter
                        color: fontInfo.settingTextColorTypeA
                        font.family: qebFont.name
                        font.pixelSize: fontInfo.fontsizeRegular26
                        text: idString.LID_PC_30100_01
                    }
                    Text {
                        topPadding: 40
                        width: sizeInfo.w_ORVANDO_WIDTH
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
                topPadding: body_column.height
                spacing: 10
                anchors.horizontalCenter: parent.horizontalCenter
                LayoutMirroring.enabled: SceneController.nLayoutMirroringEnabled
                CommonButtonType2 {
                    id: button_no
                    objectName: "button_no"
                    text: idString.LID_PC_30100_04
                    onClicked: updateDownloadCancelView.backToDownload()
                }
                CommonButtonType1 {
                    id: button_yes
                    objectName: "button_yes"
                    width: sizeInfo.w_BUTTON_WIDTH
                    height: sizeInfo.h_BUTTON_HEIGHT
                    btn_width: sizeInfo.w_BUTTON_WIDTH
                    btn_height: sizeInfo.h_BUTTON_HEIGHT
                    text: idString.LID_PC_30100_03
                    onClicked: {
                        UpdateSceneController.onUpdatePageSceneState(systemInfo.scene_UPDATE_DOWNLOAD,
                                                                     QmlSceneController.UMA_PortableFileCopyAbort)
                        UpdateSceneController.setCopyPauseState(false)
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
