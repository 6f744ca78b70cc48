import QtQuick 2.9
import QtQuick.Window 2.0
import QtQuick.Layouts 1.3
import QtQuick.Controls 2.2
import TopIconStateModel 1.0
import QmlSceneController 1.0
import "../system"
import "../common"

// Asks whether to delete the map data that earlier downloads left in the
// download folder. Yes starts the deletion and shows the wait spinner until
// the deletion reports its end, then the result follows; No goes back.
Page {
    id: tempFileDeleteView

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
        dltLog.hlog(systemInfo.iLOG_INFO, "TempFileDelete.qml onStart ")
        TopIconStateModel.homeEnabled = false
        TopIconStateModel.backEnabled = false
        TopIconStateModel.settingsEnabled = false
        TopIconStateModel.bottomsEnabled = false
    }

    // A fall-back to the result should the deletion never report its end;
    // not started, as the deletion always reports.
    Timer {
        id: tempFileDeleteTimer
        interval: 1800000
        repeat: false
        running: false
        onTriggered: {
            dltLog.hlog(systemInfo.iLOG_INFO, "TempFileDelete.qml tempFileDeleteTimer onTriggered: "
                        + SceneController.nTempFileDeletingStatus)
            SceneController.sendCurrentViewMode(systemInfo.scene_TEMPFILE_DELETE_INFO)
        }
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

            Column {
                id: body_column
                width: parent.width
                height: sizeInfo.h_ORVANDO_POPUP_TYPE1_BUTTON_X
                anchors.horizontalCenter: parent.horizontalCenter
                CommonTitle {
                    id: common_title
                    objectName: "common_title"
                    text: idString.LID_PC_50200_01
                    bgcolor: fontInfo.popupTitleBGColor
                    textcolor: fontInfo.homeTitleBGColor
                    width: tempFileDeleteView.width
                    height: tempFileDeleteView.height / 10
                    anchors.horizontalCenter: parent.horizontalCenter
                }
                Column {
                    height: sizeInfo.h_ORVANDO_POPUP_TYPE1_BUTTON_X
                    Text {
                        id: bodyText
                        objectName: "bodyText"
                        width: sizeInfo.w_ORVANDO_WIDTH
                        height: body_column.height - common_title.height
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                        color: fontInfo.settingTextColorTypeA
                        font.family: qebFont.name
                        font.pixelSize: fontInfo.fontsizeRegular20
                        text: idString.LID_PC_50200_02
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
                    text: idString.LID_PC_50200_04
                    onClicked: stackView.pop()
                }
                CommonButtonType1 {
                    id: button_yes
                    objectName: "button_yes"
                    btn_width: sizeInfo.w_BUTTON_WIDTH
                    btn_height: sizeInfo.h_BUTTON_HEIGHT
                    text: idString.LID_PC_50200_03
                    onClicked: {
                        bodyText.visible = false
                        bottom_row.visible = false
                        image.visible = true
                        SceneController.nTempFileDeletingStatus = QmlSceneController.TFD_Deleting
                        SceneController.sendTempFileDelete()
                    }
                }
            }
        }
    }

    Image {
        id: image
        objectName: "spinner"
        x: 395
        y: 191
        visible: false
        property int currentImage: 1
        source: currentImage < 10 ? "qrc:/Resource/image/img_loading0" + currentImage + ".png"
                                  : "qrc:/Resource/image/img_loading" + currentImage + ".png"
        NumberAnimation on currentImage {
            // Only while it shows: a running animation keeps the window drawing.
            running: image.visible
            from: 1
            to: 12
            duration: 1000
            loops: Animation.Infinite
        }
    }

    Connections {
        target: SceneController
        function onTempFileDeletingStatusChanged() {
            dltLog.hlog(systemInfo.iLOG_INFO, "onTempFileDeletingStatusChanged: "
                        + SceneController.nTempFileDeletingStatus)
            if (SceneController.nTempFileDeletingStatus === QmlSceneController.TFD_Done) {
                tempFileDeleteTimer.running = false
                SceneController.sendCurrentViewMode(systemInfo.scene_TEMPFILE_DELETE_INFO)
            }
        }
    }

    Component.onCompleted: {
    }
}
