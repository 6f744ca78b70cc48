import QtQuick 2.9
import QtQuick.Window 2.0
import QtQuick.Dialogs 1.1
import QtQuick.Layouts 1.3
import QtQuick.Controls 2.2
import QmlSceneController 1.0
import TopIconStateModel 1.0
import "../system"
import "../common"

// The region was changed by a saved setting: OK returns to the home page
// when the new region's licence is agreed, else the terms page follows.
Page {
    id: regionChangeinfoView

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

    // The body text; once the licence is agreed, showing it already ends
    // the consent mode.
    function stringRegion() {
        var id
        if (SceneController.nRegionType === systemInfo.region_KOREA)
            id = SceneController.nNaviSoftwareLicenseCheck ? "LID_PC_50600_02" : "LID_PC_50610_02"
        else if (!SceneController.nNaviSoftwareLicenseCheck)
            id = "LID_PC_50610_03"
        else
            id = SceneController.isNonMemberRegion() ? "LID_PC_50600_05" : "LID_PC_50600_02"
        var text = SceneController.sendInsertStringRequest(systemInfo.strRegion, idString[id])
        if (SceneController.nNaviSoftwareLicenseCheck)
            SceneController.nRegionInfoShow = false
        dltLog.hlog(systemInfo.iLOG_INFO, "regionName => " + text)
        return text
    }

    onStart: {
        dltLog.hlog(systemInfo.iLOG_INFO, "RegionChangeInfo.qml onStart ")
        TopIconStateModel.homeEnabled = false
        TopIconStateModel.backEnabled = false
        TopIconStateModel.settingsEnabled = false
        TopIconStateModel.bottomsEnabled = false
    }
    onBackClicked: {
    }
    onReturnKeyPressed: frame.button_yes.clicked()

    SettingsNoticeFrame {
        id: frame
        titleText: idString.LID_PC_50600_01
        buttonText: idString.LID_PC_50600_03
        textTopPadding: 190
        textSpacing: 20
        onOkClicked: {
            if (SceneController.nNaviSoftwareLicenseCheck) {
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
            text: regionChangeinfoView.stringRegion()
        }
    }

    Component.onCompleted: {
    }
}
