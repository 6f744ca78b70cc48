import QtQuick 2.9
import QtQuick.Window 2.0
import QtQuick.Layouts 1.3
import QtQuick.Controls 2.2
import TopIconStateModel 1.0
import QmlSceneController 1.0
import "../system"
import "../common"
import "PopupTexts.js" as PopupTexts

// The end of the deletion of downloaded map data: what it did (folders
// deleted, nothing to delete, or the folder that could not be removed);
// OK or Return goes back to the settings page.
Page {
    id: tempFileDeleteInfoView

    signal start()
    signal returnKeyPressed()

    FontInfo { id: fontInfo }
    ImageInfo { id: imageInfo }
    SizeInfo { id: sizeInfo }
    SystemInfo { id: systemInfo }
    FontLoader {
        id: qebFont
        source: SceneController.nFontInfo
    }

    // The text for the deletion's outcome.
    function resultText() {
        if (SceneController.nTempFileDeleteResult === QmlSceneController.TFD_NothingToDelete)
            return idString.LID_PC_50250_04
        if (SceneController.nTempFileDeleteResult === QmlSceneController.TFD_Failed)
            return PopupTexts.fillFirst(idString.LID_PC_50250_05, "%s", SceneController.nTempFileDeleteFailedFolder)
        return idString.LID_PC_50250_02
    }

    onStart: {
        dltLog.hlog(systemInfo.iLOG_INFO, "TempFileDeleteInfo.qml onStart ")
        TopIconStateModel.homeEnabled = false
        TopIconStateModel.backEnabled = false
        TopIconStateModel.settingsEnabled = false
        TopIconStateModel.bottomsEnabled = false
    }
    onReturnKeyPressed: button_yes.clicked()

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
                height: sizeInfo.h_ORVANDO_POPUP_TYPE1_BUTTON_X
                anchors.horizontalCenter: parent.horizontalCenter
                CommonTitle {
                    id: common_title
                    text: idString.LID_PC_50250_01
                    bgcolor: fontInfo.popupTitleBGColor
                    textcolor: fontInfo.homeTitleBGColor
                    width: tempFileDeleteInfoView.width
                    height: tempFileDeleteInfoView.height / 10
                    anchors.horizontalCenter: parent.horizontalCenter
                }
                Column {
                    height: sizeInfo.h_ORVANDO_POPUP_TYPE1_BUTTON_X
                    Text {
                        objectName: "resultText"
                        width: sizeInfo.w_ORVANDO_WIDTH
                        height: body_column.height - common_title.height
                        leftPadding: 25
                        rightPadding: 25
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                        wrapMode: Text.Wrap
                        color: fontInfo.settingTextColorTypeA
                        font.family: qebFont.name
                        font.pixelSize: fontInfo.fontsizeRegular20
                        text: tempFileDeleteInfoView.resultText()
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
                    id: button_yes
                    objectName: "button_yes"
                    btn_width: sizeInfo.w_BUTTON_WIDTH
                    btn_height: sizeInfo.h_BUTTON_HEIGHT
                    text: idString.LID_PC_50250_03
                    onClicked: SceneController.sendCurrentViewMode(systemInfo.scene_SETTINGS)
                }
            }
        }
    }

    Component.onCompleted: {
    }
}
