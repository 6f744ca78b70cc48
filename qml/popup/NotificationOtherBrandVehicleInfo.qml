import QtQuick 2.9
import QtQuick.Controls 2.2
import QmlSceneController 1.0
import TopIconStateModel 1.0
import "../system"
import "../common"
import "PopupTexts.js" as PopupTexts

// The removable drive holds a vehicle of another brand than the one logged
// in to: the brand and model are named, and the user is asked whether to
// log in to that brand. "Yes" tells the vehicle manager, which switches
// brand; "No" returns to the vehicle selection shown before, or tells the
// vehicle manager to go on with the current login.
NoticeFrame {
    id: page
    titleText: idString.LID_PC_20003_01
    backgroundSource: imageInfo.imgInfo
    bodyLeftPadding: sizeInfo.w_ORVANDO_POPUP_TEXT_MARGIN

    signal backClicked()

    readonly property bool pravenu: SceneController.nBrandType === systemInfo.brand_PRAVENU

    FontInfo { id: fontInfo }
    ImageInfo { id: imageInfo }
    SizeInfo { id: sizeInfo }
    SystemInfo { id: systemInfo }
    DLTLog { id: dltLog }

    // The matched brand and model are read when the popup is built and
    // again when the language changes (they announce no change of their own).
    readonly property var templates: [idString.LID_PC_20003_02, idString.LID_PC_20003_05, idString.LID_PC_20003_06]
    onTemplatesChanged: fillTexts()

    function fillTexts() {
        var brand = SceneController.nMatchedBrand
        var model = SceneController.nMatchedModel
        // The quoted model name starts the second line.
        // Without a model the sentence names the brand alone.
        text_02.text = PopupTexts.present(model)
                ? PopupTexts.fillFirst(PopupTexts.fillAll(templates[0], "%s", [brand, model]), "'", "\n'")
                : PopupTexts.fillAll(templates[0].replace(/\s*'%s'/, ""), "%s", [brand])
        text_05.text = PopupTexts.fillAll(templates[1], "%s", [brand])
        text_06.text = PopupTexts.fillAll(templates[2], "%s", [brand])
    }

    onStart: {
        dltLog.hlog(systemInfo.iLOG_INFO, "NotificationOtherBrandVehicleInfo.qml onStart ")
        TopIconStateModel.homeEnabled = !SceneController.isNonMemberRegion()
        TopIconStateModel.backEnabled = !SceneController.isNonMemberRegion()
        TopIconStateModel.settingsEnabled = true
        TopIconStateModel.bottomsEnabled = false
    }
    onBackClicked: {
        if (UpdateSceneController.nOtherBrandPortableJoin === true) {
            UpdateSceneController.nOtherBrandPortableJoin = false
            var before = SceneController.nBeforeSceneID
            if (before === systemInfo.scene_LOGIN || before === systemInfo.scene_HOME
                    || before === systemInfo.scene_REGISTRATION || before === systemInfo.scene_SERCH_VERSION)
                SceneController.sendCurrentViewMode(systemInfo.scene_LOGIN)
            else
                SceneController.sendCurrentViewMode(before)
        } else {
            SceneController.sendCurrentViewMode(systemInfo.scene_LOGIN)
        }
    }

    Column {
        topPadding: 178
        height: sizeInfo.h_ORVANDO_POPUP_TYPE1_BUTTON_X

        PopupText {
            id: text_02
            objectName: "text_02"
            width: sizeInfo.w_ORVANDO_POPUP_TEXT_WIDTH
            wrapMode: Text.Wrap
            lineHeight: page.pravenu ? 1.3 : 1.5
            font.family: fontName
            font.pixelSize: fontInfo.fontsizeRegular20
        }
        PopupText {
            id: text_05
            objectName: "text_05"
            topPadding: 20
            width: sizeInfo.w_ORVANDO_POPUP_TEXT_WIDTH
            wrapMode: Text.WrapAnywhere
            lineHeight: page.pravenu ? 1.4 : 1.6
            font.family: fontName
            font.pixelSize: fontInfo.fontsizeRegular16
        }
        PopupText {
            id: text_06
            objectName: "text_06"
            topPadding: page.pravenu ? 26 : 30
            width: sizeInfo.w_ORVANDO_POPUP_TEXT_WIDTH
            wrapMode: Text.WrapAnywhere
            font.family: fontName
            font.pixelSize: fontInfo.fontsizeRegular16
        }
    }

    buttons: [
        CommonButtonType2 {
            id: updatesavepathcancelbtn
            objectName: "updatesavepathcancelbtn"
            text: idString.LID_PC_20003_04
            onClicked: {
                if (UpdateSceneController.nOtherBrandPortableJoin === true) {
                    UpdateSceneController.nOtherBrandPortableJoin = false
                    SceneController.sendCurrentViewMode(SceneController.nBeforeSceneID)
                } else {
                    SceneController.onSceneState(QmlSceneController.VEHICLEM,
                                                 QmlSceneController.VMSS_NotificationOtherBrandVehicleInfo + QmlSceneController.VMA_Cancel)
                }
            }
        },
        CommonButtonType1 {
            id: updatesavepathConfirmbtn
            objectName: "updatesavepathConfirmbtn"
            text: idString.LID_PC_20003_03
            btn_width: 200
            btn_height: 50
            onClicked: SceneController.onSceneState(QmlSceneController.VEHICLEM,
                                                    QmlSceneController.VMSS_NotificationOtherBrandVehicleInfo + QmlSceneController.VMA_OK)
        }
    ]

    Component.onCompleted: {
        fillTexts()
        SceneController.onSceneState(QmlSceneController.VEHICLEM,
                                     QmlSceneController.VMSS_NotificationOtherBrandVehicleInfo + QmlSceneController.VMA_OnCompleted)
    }
}
