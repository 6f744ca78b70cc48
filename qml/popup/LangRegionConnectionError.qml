import QtQuick 2.9
import QtQuick.Window 2.0
import QtQuick.Dialogs 1.1
import QtQuick.Layouts 1.3
import QtQuick.Controls 2.2
import TopIconStateModel 1.0
import "../system"
import "../common"

// The region and language list did not arrive: only the region set is
// available. A link opens the customer-centre page; OK returns home.
Page {
    id: langRegionConnectionErrorView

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
        TopIconStateModel.homeEnabled = false
        TopIconStateModel.backEnabled = false
        TopIconStateModel.settingsEnabled = false
        TopIconStateModel.bottomsEnabled = false
    }

    SettingsNoticeFrame {
        id: frame
        backgroundSource: "../.././Resource/image/img_alert.png"
        titleText: idString.LID_PC_50500_01
        buttonText: idString.LID_PC_50700_03
        textTopPadding: 160
        textSpacing: 20
        onOkClicked: {
            SceneController.sendBeforeSceneViewMode(systemInfo.scene_SETTINGS)
            stackView.clear()
        }
        Text {
            width: sizeInfo.w_ORVANDO_WIDTH
            horizontalAlignment: Text.AlignHCenter
            color: fontInfo.settingTextColorTypeA
            font.family: qebFont.name
            font.pixelSize: fontInfo.fontsizeRegular20
            text: idString.LID_PC_50500_02
        }
        Text {
            topPadding: 45
            width: sizeInfo.w_ORVANDO_WIDTH
            horizontalAlignment: Text.AlignHCenter
            color: fontInfo.settingTextColorTypeA
            font.family: qebFont.name
            font.pixelSize: fontInfo.fontsizeRegular16
            text: idString.LID_PC_50500_03
        }
        Text {
            topPadding: 10
            width: sizeInfo.w_ORVANDO_WIDTH
            horizontalAlignment: Text.AlignHCenter
            color: fontInfo.settingTextColorTypeA
            font.family: qebFont.name
            font.pixelSize: fontInfo.fontsizeRegular16
            text: idString.LID_PC_50500_05
        }
        CustomWeblinkText {
            id: forgotUserInfoLink
            objectName: "forgotUserInfoLink"
            width: contentWidth
            anchors.horizontalCenter: parent.horizontalCenter
            text: idString.LID_PC_60100_08
            onClicked: SceneController.sendOpenUrlRequest(systemInfo.siteCustomerCenter)
        }
    }
}
