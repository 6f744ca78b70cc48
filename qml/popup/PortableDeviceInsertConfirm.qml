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

// Asks for the SD card or USB stick before the package is copied onto it.
// An insert confirmation (`followsDrives`) offers OK only while a removable
// drive is attached and follows attaching and removal as they happen; its
// Cancel ends the way to the portable device. An after-insert confirmation
// always offers OK and leaves the check to the update manager. Cancel and
// back return to the download complete page.
Page {
    id: insertConfirm

    // The scene this popup is shown as, sent with OK.
    property int sceneId: 0
    property string titleText: ""
    property string bodyText: ""
    property string cancelText: ""
    property bool followsDrives: true
    // Whether the texts mirror with the layout (the button row always does).
    property bool mirrorTexts: true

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

    function backFunction() {
        if (followsDrives)
            UpdateSceneController.nPortableDeviceCompleteMode = false
        SceneController.sendCurrentViewMode(systemInfo.scene_UPDATE_DOWNLOAD_COMPLETE)
    }

    function buttonShowHide() {
        var count = UpdateSceneController.getRemovableExist()
        if (count > 0)
            button_yes.enabled = true
        else
            button_yes.enabled = false
    }

    onStart: {
        TopIconStateModel.homeEnabled = true
        TopIconStateModel.backEnabled = true
        TopIconStateModel.settingsEnabled = true
        TopIconStateModel.bottomsEnabled = false
        if (followsDrives)
            buttonShowHide()
    }
    onBackClicked: backFunction()

    Connections {
        target: UpdateSceneController
        enabled: insertConfirm.followsDrives
        function onRemovableDetectStateChanged() {
            insertConfirm.buttonShowHide()
        }
    }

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

            Rectangle {
                id: main_middle_top
                width: parent.width
                color: "#EFF0F2"
                Image {
                    id: update_step
                    width: 900
                    height: 56
                    source: imageInfo.imgUpdateComplateStep
                    horizontalAlignment: Image.AlignHCenter
                    verticalAlignment: Image.AlignVCenter
                }
            }
            Image {
                id: backgroundImage
                objectName: "backgroundImage"
                source: imageInfo.imgInfo
                fillMode: Image.PreserveAspectFit
                anchors.bottom: parent.bottom
                anchors.right: parent.right
            }
            Column {
                id: body_column
                width: parent.width
                anchors.horizontalCenter: parent.horizontalCenter
                LayoutMirroring.enabled: insertConfirm.mirrorTexts && SceneController.nLayoutMirroringEnabled
                Column {
                    height: sizeInfo.h_ORVANDO_POPUP_TYPE1_BUTTON_X
                    LayoutMirroring.enabled: insertConfirm.mirrorTexts && SceneController.nLayoutMirroringEnabled
                    Text {
                        objectName: "titleText"
                        width: sizeInfo.w_ORVANDO_WIDTH
                        topPadding: 212
                        horizontalAlignment: Text.AlignHCenter
                        color: fontInfo.settingTextColorTypeA
                        font.family: qebFont.name
                        font.pixelSize: fontInfo.fontsizeRegular30
                        LayoutMirroring.enabled: insertConfirm.mirrorTexts && SceneController.nLayoutMirroringEnabled
                        text: insertConfirm.titleText
                    }
                    Text {
                        objectName: "bodyText"
                        width: sizeInfo.w_ORVANDO_WIDTH
                        topPadding: 50
                        horizontalAlignment: Text.AlignHCenter
                        color: fontInfo.settingTextColorTypeA
                        font.family: qebFont.name
                        font.pixelSize: fontInfo.fontsizeRegular24
                        LayoutMirroring.enabled: insertConfirm.mirrorTexts && SceneController.nLayoutMirroringEnabled
                        text: insertConfirm.bodyText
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
                    btn_width: sizeInfo.w_BUTTON_WIDTH
                    btn_height: sizeInfo.h_BUTTON_HEIGHT
                    text: insertConfirm.cancelText
                    onClicked: insertConfirm.backFunction()
                }
                CommonButtonType1 {
                    id: button_yes
                    objectName: "button_yes"
                    text: idString.LID_PC_40103_03
                    onClicked: UpdateSceneController.onUpdatePageSceneState(insertConfirm.sceneId, QmlSceneController.UMA_OK)
                }
            }
        }
    }
}
