import QtQuick 2.9
import QtQuick.Window 2.0
import QtQuick.Dialogs 1.1
import QtQuick.Layouts 1.3
import QtQuick.Controls 2.2
import TopIconStateModel 1.0
import "../system"
import "../common"

// The brand was switched by a saved setting: where the user goes next (the
// vehicle selection in a region without login, the login elsewhere); OK
// returns to the home page.
Page {
    id: brandChangeinfoView

    signal returnKeyPressed()
    signal start()

    FontInfo { id: fontInfo }
    ImageInfo { id: imageInfo }
    SizeInfo { id: sizeInfo }
    SystemInfo { id: systemInfo }
    FontLoader {
        id: qebFont
        source: SceneController.nFontInfo
    }

    function stringBrand() {
        var text = SceneController.sendInsertStringRequest(systemInfo.strBrand, idString.LID_PC_50700_02)
        dltLog.hlog(systemInfo.iLOG_INFO, "brandName => " + text)
        return text
    }

    onStart: {
        TopIconStateModel.homeEnabled = false
        TopIconStateModel.backEnabled = false
        TopIconStateModel.settingsEnabled = false
        TopIconStateModel.bottomsEnabled = false
    }
    onReturnKeyPressed: frame.button_yes.clicked()

    SettingsNoticeFrame {
        id: frame
        titleText: idString.LID_PC_50700_01
        buttonText: idString.LID_PC_50700_03
        textTopPadding: 200
        textSpacing: 20
        onOkClicked: {
            SceneController.sendBeforeSceneViewMode(systemInfo.scene_HOME)
            stackView.clear()
        }
        Text {
            objectName: "brandText"
            width: sizeInfo.w_ORVANDO_WIDTH
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            color: fontInfo.settingTextColorTypeA
            font.family: qebFont.name
            font.pixelSize: fontInfo.fontsizeRegular20
            text: brandChangeinfoView.stringBrand()
        }
        Text {
            objectName: "nextText"
            width: sizeInfo.w_ORVANDO_WIDTH
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            color: fontInfo.settingTextColorTypeA
            font.family: qebFont.name
            font.pixelSize: fontInfo.fontsizeRegular20
            text: SceneController.isNonMemberRegion() ? idString.LID_PC_50700_05 : idString.LID_PC_50700_04
        }
    }
}
