import QtQuick 2.9
import QtQuick.Controls 2.2
import QmlSceneController 1.0
import TopIconStateModel 1.0
import "../system"
import "../common"

// A member has just logged in and the account holds no registered
// vehicle: told in the brand's wording. OK (and for Zol "Sign Up Later")
// tells the vehicle manager, which goes on with the login's vehicle list;
// Zol's "Register Now" opens the owner portal's vehicle registration page
// and returns to the login page.
NoticeCard {
    id: page
    titleText: idString.LID_PC_10600_01

    FontInfo { id: fontInfo }
    SystemInfo { id: systemInfo }

    function getBrandText() {
        dltLog.hlog(systemInfo.iLOG_INFO, "getBrandText : SceneController.nBrandType : " + SceneController.nBrandType)
        if (SceneController.nBrandType === fontInfo.fType_ZOL)
            return idString.LID_PC_10600_04 + "\n" + idString.LID_PC_10600_10 + "\n" + idString.LID_PC_10600_11
        if (SceneController.nBrandType === fontInfo.fType_PRAVENU)
            return idString.LID_PC_10600_02 + "\n" + idString.LID_PC_10600_08
        return idString.LID_PC_10600_03 + "\n" + idString.LID_PC_10600_09
    }

    function goOn() {
        SceneController.onSceneState(QmlSceneController.VEHICLEM,
                                     QmlSceneController.VMSS_AuthenticatedVehicle + QmlSceneController.VMA_OK)
    }

    onStart: {
        TopIconStateModel.homeEnabled = true
        TopIconStateModel.backEnabled = true
        TopIconStateModel.settingsEnabled = true
        TopIconStateModel.bottomsEnabled = false
    }
    onTitleClicked: buttonOK.clicked()
    onReturnKeyPressed: {
        if (SceneController.nBrandType !== systemInfo.brand_ZOL)
            buttonOK.clicked()
    }
    onBackClicked: {
        var states = UpdateSceneController.getVehicleMatchInfoState()
        if (SceneController.nLoginType === nonMemberLogin) {
            SceneController.sendCurrentViewMode(systemInfo.scene_LOGIN)
        } else if (SceneController.nLoginType === memberLogin) {
            if (states["OtherBrandState"] !== 0)
                SceneController.sendCurrentViewMode(systemInfo.scene_OTHER_BRAND_VEHICLE_INFO)
            else
                SceneController.sendCurrentViewMode(systemInfo.scene_LOGIN)
        }
    }

    Column {
        id: not_ka_01
        width: 750
        height: 389
        PopupText {
            id: registration_text
            objectName: "registration_text"
            width: 680
            height: parent.height
            anchors.horizontalCenter: parent.horizontalCenter
            verticalAlignment: Text.AlignVCenter
            wrapMode: Text.WordWrap
            lineHeight: 1.5
            font.family: fontName
            font.pixelSize: fontInfo.fontsizeRegular20
            text: page.getBrandText()
            Connections {
                target: SceneController
                function onBrandChanged() { registration_text.text = page.getBrandText() }
            }
        }
    }
    CommonButtonType1 {
        id: buttonOK
        objectName: "buttonOK"
        text: idString.LID_PC_10600_05
        visible: SceneController.nBrandType !== systemInfo.brand_ZOL
        anchors.horizontalCenter: parent.horizontalCenter
        onClicked: page.goOn()
    }
    Row {
        id: bottom_row
        objectName: "bottom_row"
        spacing: 10
        visible: SceneController.nBrandType === systemInfo.brand_ZOL
        anchors.horizontalCenter: parent.horizontalCenter
        LayoutMirroring.enabled: false
        CommonButtonType2 {
            id: buttonHold
            objectName: "buttonHold"
            text: idString.LID_PC_10600_07
            onClicked: page.goOn()
        }
        CommonButtonType1 {
            id: buttonRegister
            objectName: "buttonRegister"
            text: idString.LID_PC_10600_06
            onClicked: {
                SceneController.sendOpenUrlRequest(SceneController.getVehicleRegistrationUrl())
                SceneController.sendCurrentViewMode(systemInfo.scene_LOGIN)
            }
        }
    }
}
