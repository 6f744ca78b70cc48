import QtQuick 2.15
import QtQuick.Controls 2.15
import QmlSceneController 1.0
import LoginConstants 1.0
import TopIconStateModel 1.0
import "../system"
import "../common"

// The sign-up guide offered before a guest login: "Register Later" and
// the 30-day box go on as a guest (the box also asks the login logic not to
// offer the guide again for 30 days); "Sign Up Now" opens the brand's
// sign-up page and goes back to the form.
Page {
    id: page
    width: 900
    height: sizeInfo.h_ORVANDO_POPUP_TYPE2_HEIGHT

    signal start()
    signal backClicked()

    FontInfo { id: fontInfo }
    ImageInfo { id: imageInfo }
    SizeInfo { id: sizeInfo }
    SystemInfo { id: systemInfo }
    FontLoader { id: qebFont; source: SceneController.nFontInfo }

    function guideToRegister() {
        if (SceneController.nBrandType === systemInfo.brand_LUSTREM)
            return idString.LID_PC_10300_03
        if (SceneController.nBrandType === systemInfo.brand_ZOL)
            return idString.LID_PC_10300_04
        return idString.LID_PC_10300_02
    }

    // The account e-mail is the login logic's to write; the scene bridge
    // keeps it read-only to the pages.
    onStart: {
        if (!SceneController.isAllowToGuide()) {
            SceneController.sendCurrentViewMode(systemInfo.scene_LOGIN)
            return
        }
        SceneController.nJoinInfo = false
        TopIconStateModel.homeEnabled = true
        TopIconStateModel.backEnabled = true
        TopIconStateModel.settingsEnabled = true
        TopIconStateModel.bottomsEnabled = false
    }
    onBackClicked: {
        SceneController.nJoinInfo = false
        SceneController.sendCurrentViewMode(systemInfo.scene_LOGIN)
    }

    Rectangle {
        id: popup2bg
        implicitWidth: 900
        implicitHeight: sizeInfo.h_ORVANDO_POPUP_TYPE2_HEIGHT
        color: fontInfo.blackColor
        opacity: 0.5
    }

    // Clicks beside the box reach nothing beneath the popup.
    MouseArea {
        id: ma
        anchors.fill: parent
        onPressed: dltLog.hlog(systemInfo.iLOG_INFO, "MouseArea onPressed")
    }

    Pane {
        id: pane
        width: 750
        height: 520
        padding: 0
        anchors.centerIn: popup2bg

        Column {
            id: body_column
            width: pane.width
            height: 520

            CommonTitle {
                id: common_title
                objectName: "common_title"
                width: pane.width
                height: sizeInfo.h_ORVANDO_POPUP_TYPE1_TOP_HEIGHT
                anchors.horizontalCenter: parent.horizontalCenter
                text: idString.LID_PC_10300_01
                bgcolor: "#DFDFDF"
                textcolor: fontInfo.homeTitleBGColor
                onClicked: buttonNextRegistration.clicked()
            }

            Column {
                id: registrationBody
                width: pane.width
                height: 374
                Text {
                    id: registration_text
                    objectName: "registration_text"
                    width: parent.width
                    height: parent.height
                    text: guideToRegister()
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    lineHeight: 1.5
                    color: fontInfo.settingTextColorTypeA
                    font.family: qebFont.name
                    font.pixelSize: fontInfo.fontsizeRegular20
                }
            }

            // Mirrored, the row (which inherits the window's mirroring) puts
            // the box at its right end, and the box draws its tick and label
            // at the far end of its button: the control is as wide as its
            // tick and label, 35 px from the pane's edge in either direction.
            Row {
                id: checkboxRegistration
                width: pane.width
                height: 30
                leftPadding: 35
                rightPadding: 35
                CustomCheckBoxText {
                    id: check30DaysNoShow
                    objectName: "check30DaysNoShow"
                    text: idString.LID_PC_10300_08
                    isCheck: SceneController.nJoinInfo
                    checkTextWidth: labelWidth
                    checkTextHeight: 20
                    onClicked: {
                        SceneController.sendJoinInfo(true)
                        SceneController.onSceneState(QmlSceneController.LOGINM, LoginConstants.NonMemberLogin)
                    }
                }
            }

            Row {
                id: bottom_row
                width: pane.width
                leftPadding: 170
                rightPadding: 170
                spacing: 10
                LayoutMirroring.enabled: SceneController.nLayoutMirroringEnabled
                CommonButtonType2 {
                    id: buttonNextRegistration
                    objectName: "buttonNextRegistration"
                    text: idString.LID_PC_10300_07
                    onClicked: SceneController.onSceneState(QmlSceneController.LOGINM, LoginConstants.NonMemberLogin)
                }
                CommonButtonType1 {
                    id: buttonRegistration
                    objectName: "buttonRegistration"
                    text: idString.LID_PC_10300_06
                    btn_width: 200
                    btn_height: 50
                    onClicked: {
                        SceneController.sendOpenUrlRequest(systemInfo.siteAccountsJoin)
                        SceneController.nJoinInfo = false
                        SceneController.closePopup()
                    }
                }
            }
        }
    }
}
