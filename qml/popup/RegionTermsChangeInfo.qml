import QtQuick 2.9
import QtQuick.Window 2.0
import QtQuick.Dialogs 1.1
import QtQuick.Layouts 1.3
import QtQuick.Controls 2.2
import QmlSceneController 1.0
import TopIconStateModel 1.0
import "../system"
import "../common"

// A region change that always announces the terms page; in Korea all three
// agreements are needed before OK returns home.
Page {
    id: regionTermsChangeInfoView

    signal start()
    signal backClicked()
    signal returnKeyPressed()

    FontInfo { id: fontInfo }
    ImageInfo { id: imageInfo }
    SizeInfo { id: sizeInfo }
    SystemInfo { id: systemInfo }
    FontLoader {
        id: qebFont
        source: SceneController.nFontInfo
    }

    function stringRegion() {
        return SceneController.sendInsertStringRequest(systemInfo.strRegion,
                SceneController.nRegionType === systemInfo.region_KOREA ? idString.LID_PC_50610_03
                                                                         : idString.LID_PC_50610_02)
    }

    onStart: {
        dltLog.hlog(systemInfo.iLOG_INFO, "RegionTermsChangeInfo.qml onStart ")
        TopIconStateModel.homeEnabled = true
        TopIconStateModel.backEnabled = true
        TopIconStateModel.settingsEnabled = false
        TopIconStateModel.bottomsEnabled = false
    }
    onBackClicked: {
        dltLog.hlog(systemInfo.iLOG_INFO, "RegionTermsChangeInfo.qml onBackClicked => " + SceneController.nRegionInfoShow)
        SceneController.sendBeforeSceneViewMode(systemInfo.scene_SETTINGS_REGION_CHANGE_INFO)
        SceneController.sendCurrentViewMode(systemInfo.scene_SETTINGS_TERMS)
    }
    onReturnKeyPressed: frame.button_yes.clicked()

    SettingsNoticeFrame {
        id: frame
        titleText: idString.LID_PC_50600_01
        buttonText: idString.LID_PC_50600_03
        textTopPadding: 190
        textSpacing: 20
        onOkClicked: {
            var agreed
            if (SceneController.nRegionType === systemInfo.region_KOREA)
                agreed = SceneController.nTermsAgreeCheck === true && SceneController.nConsignmentAgreeCheck === true
                        && SceneController.nNaviSoftwareLicenseCheck === true
            else
                agreed = SceneController.nNaviSoftwareLicenseCheck !== false
            if (agreed) {
                SceneController.nRegionInfoShow = false
                stackView.clear()
            } else {
                SceneController.sendCurrentViewMode(systemInfo.scene_SETTINGS_TERMS)
            }
        }
        Text {
            objectName: "regionText"
            width: sizeInfo.w_ORVANDO_WIDTH
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            lineHeight: 1.9
            color: fontInfo.settingTextColorTypeA
            font.family: qebFont.name
            font.pixelSize: fontInfo.fontsizeRegular20
            text: regionTermsChangeInfoView.stringRegion()
        }
    }

    Component.onCompleted: {
    }
}
