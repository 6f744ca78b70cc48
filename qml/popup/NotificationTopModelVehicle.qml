import QtQuick 2.9
import QtQuick.Controls 2.2
import QmlSceneController 1.0
import TopIconStateModel 1.0
import "../system"
import "../common"
import "PopupTexts.js" as PopupTexts

// Two or three vehicle models share one software update: the popup names
// them and the model whose update downloads page is used (the first of the
// group). OK tells the vehicle manager, which goes on with that model; back
// returns to the login page.
NoticeFrame {
    id: page
    titleText: idString.LID_PC_20308_01
    bodyLeftPadding: sizeInfo.w_ORVANDO_POPUP_TEXT_MARGIN

    signal backClicked()

    FontInfo { id: fontInfo }
    SizeInfo { id: sizeInfo }
    SystemInfo { id: systemInfo }

    // The sentence naming the group, the first model last; `breakSecond`
    // starts the second-placed name on a new line.
    function sentence(names, breakSecond) {
        var lead = breakSecond ? "\n" : ""
        if (names.length >= 3)
            return PopupTexts.fillAll(idString.LID_PC_20308_03, "%s", [names[2], lead + names[1], names[0]])
        return PopupTexts.fillAll(idString.LID_PC_20308_02, "%s", [names[1], lead + names[0]])
    }

    // Fills both texts once, while the first is hidden: a first line too
    // wide for the popup (a name that cannot be broken) moves the
    // second-placed name to a line of its own, so no name is left out.
    function initalize() {
        topModelText.visible = false
        var names = SceneController.nCurrentLanguage === systemInfo.lan_Korean
                ? SceneController.nSameSoftwareVehicles : SceneController.nSameSoftwareVehiclesEnglish
        var whole = sentence(names, false)
        var cut = whole.indexOf("\n")
        topModelText.text = cut < 0 ? whole : whole.slice(0, cut)
        var tooWide = topModelText.contentWidth > sizeInfo.w_ORVANDO_POPUP_TEXT_WIDTH
        topModelText.text = sentence(names, tooWide)
        topModelVehicleText.text = PopupTexts.fillAll(idString.LID_PC_20308_05, "%s", [names[0]])
        topModelText.visible = true
        dltLog.hlog(systemInfo.iLOG_INFO, "NotificationTopModelVehicle.qml initalize => topModelText.text.length ["
                    + topModelText.text.length + "]\n" + topModelText.text)
    }

    onStart: {
        initalize()
        TopIconStateModel.homeEnabled = !SceneController.isNonMemberRegion()
        TopIconStateModel.backEnabled = !SceneController.isNonMemberRegion()
        TopIconStateModel.settingsEnabled = true
        TopIconStateModel.bottomsEnabled = false
    }
    onBackClicked: SceneController.sendCurrentViewMode(systemInfo.scene_LOGIN)

    PopupText {
        id: topModelText
        objectName: "topModelText"
        width: sizeInfo.w_ORVANDO_POPUP_TEXT_WIDTH
        wrapMode: Text.WordWrap
        lineHeight: 1.8
        font.family: fontName
        font.pixelSize: fontInfo.fontsizeRegular20
    }
    PopupText {
        id: topModelVehicleText
        objectName: "topModelVehicleText"
        width: sizeInfo.w_ORVANDO_POPUP_TEXT_WIDTH
        wrapMode: Text.WrapAnywhere
        lineHeight: 1.8
        font.family: fontName
        font.pixelSize: fontInfo.fontsizeRegular20
    }

    buttons: [
        CommonButtonType1 {
            id: button_yes
            objectName: "button_yes"
            text: idString.LID_PC_20308_04
            btn_width: 200
            btn_height: 50
            onClicked: SceneController.onSceneState(QmlSceneController.VEHICLEM,
                                                    QmlSceneController.VMSS_NotificationTopModelVehicle + QmlSceneController.VMA_OK)
        }
    ]
}
