import QtQuick 2.9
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
StepBandNoticeFrame {
    id: insertConfirm
    stepSource: imageInfo.imgUpdateComplateStep
    bodyMirroring: mirrorTexts && SceneController.nLayoutMirroringEnabled
    buttonsMirroring: SceneController.nLayoutMirroringEnabled

    // The scene this popup is shown as, sent with OK.
    property int sceneId: 0
    property string titleText: ""
    property string bodyText: ""
    property string cancelText: ""
    property bool followsDrives: true
    // Whether the texts mirror with the layout (the button row always does).
    property bool mirrorTexts: true

    FontInfo { id: fontInfo }
    ImageInfo { id: imageInfo }
    SizeInfo { id: sizeInfo }
    SystemInfo { id: systemInfo }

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

    Text {
        objectName: "titleText"
        width: sizeInfo.w_ORVANDO_WIDTH
        topPadding: 212
        horizontalAlignment: Text.AlignHCenter
        color: fontInfo.settingTextColorTypeA
        font.family: fontName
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
        font.family: fontName
        font.pixelSize: fontInfo.fontsizeRegular24
        LayoutMirroring.enabled: insertConfirm.mirrorTexts && SceneController.nLayoutMirroringEnabled
        text: insertConfirm.bodyText
    }

    buttons: [
        CommonButtonType2 {
            id: button_no
            objectName: "button_no"
            btn_width: sizeInfo.w_BUTTON_WIDTH
            btn_height: sizeInfo.h_BUTTON_HEIGHT
            text: insertConfirm.cancelText
            onClicked: insertConfirm.backFunction()
        },
        CommonButtonType1 {
            id: button_yes
            objectName: "button_yes"
            text: idString.LID_PC_40103_03
            onClicked: UpdateSceneController.onUpdatePageSceneState(insertConfirm.sceneId, QmlSceneController.UMA_OK)
        }
    ]
}
