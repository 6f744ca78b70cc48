import QtQuick 2.9
import QtQuick.Window 2.0
import QtQuick.Dialogs 1.1
import QtQuick.Layouts 1.3
import QtQuick.Controls 2.2
import QmlSceneController 1.0
import QmlNetworkResponse 1.0
import TopIconStateModel 1.0
import "../system"
import "../common"

// The region cannot be served from where the user is. Over the settings
// page (an unsupported choice saved) OK undoes the choice; at start-up (in
// the popup layer) OK opens the settings page with a served region chosen.
Page {
    id: regionServiceDisableInfoView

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

    onStart: {
        dltLog.hlog(systemInfo.iLOG_INFO, "RegionServiceDisableInfo.qml onStart ")
        SceneController.nSceneID = systemInfo.scene_SETTINGS_REGION_SERVICE_DISABLE_INFO
        TopIconStateModel.homeEnabled = false
        TopIconStateModel.backEnabled = false
        TopIconStateModel.settingsEnabled = false
        TopIconStateModel.bottomsEnabled = false
        regionServiceDisableInfoView.title = systemInfo.scene_SETTINGS_REGION_SERVICE_DISABLE_INFO
    }
    onBackClicked: dltLog.hlog(systemInfo.iLOG_INFO, "RegionServiceDisableInfo.qml onBackClicked => ")

    SettingsNoticeFrame {
        id: frame
        titleText: idString.LID_PC_50620_01
        buttonText: idString.LID_PC_50620_03
        textLeftPadding: sizeInfo.w_ORVANDO_POPUP_TEXT_MARGIN
        onOkClicked: {
            if (!stackView.settings.visible) {
                SceneController.sendCurrentViewMode(systemInfo.scene_SETTINGS)
                return
            }
            SceneController.nRegionSearviceDisable = true
            SceneController.sendSettingsCancel()
            stackView.pop()
        }
        Text {
            width: sizeInfo.w_ORVANDO_POPUP_TEXT_WIDTH
            height: sizeInfo.h_ORVANDO_POPUP_TYPE1_BUTTON_X - 50
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            wrapMode: Text.WordWrap
            lineHeight: 1.8
            color: fontInfo.settingTextColorTypeA
            font.family: qebFont.name
            font.pixelSize: fontInfo.fontsizeRegular20
            text: idString.LID_PC_50620_02
        }
    }

    Component.onCompleted: {
    }
}
