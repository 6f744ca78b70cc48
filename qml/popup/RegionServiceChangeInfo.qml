import QtQuick 2.9
import QtQuick.Window 2.0
import QtQuick.Dialogs 1.1
import QtQuick.Layouts 1.3
import QtQuick.Controls 2.2
import QmlSceneController 1.0
import TopIconStateModel 1.0
import "../system"
import "../common"

// The installed program does not serve the current region: the user is
// asked to install the program for it, and OK ends the program.
Page {
    id: regionChangeServiceinfoView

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
        dltLog.hlog(systemInfo.iLOG_INFO, "RegionServiceChangeInfo.qml onStart ")
        SceneController.nSceneID = systemInfo.scene_SETTINGS_REGION_SERVICE_CHANGE_INFO
        TopIconStateModel.homeEnabled = false
        TopIconStateModel.backEnabled = false
        TopIconStateModel.settingsEnabled = false
        TopIconStateModel.bottomsEnabled = false
    }
    onBackClicked: dltLog.hlog(systemInfo.iLOG_INFO, "RegionServiceChangeInfo.qml onBackClicked => ")

    SettingsNoticeFrame {
        id: frame
        titleText: idString.LID_PC_50620_04
        buttonText: idString.LID_PC_50620_03
        textLeftPadding: sizeInfo.w_ORVANDO_POPUP_TEXT_MARGIN
        onOkClicked: SceneController.sendFinishComplete()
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
            text: idString.LID_PC_50620_05
        }
    }

    Component.onCompleted: {
    }
}
