import QtQuick 2.15
import QtQuick.Controls 2.15
import QmlSceneController 1.0
import LoginConstants 1.0
import TopIconStateModel 1.0
import "../system"
import "../common"

// The verifiers' login: id and password of a dealer, sent as a dealer
// login; the dealer links show only in Europe for the brands with dealer
// pages. The fields start empty and are never logged.
Page {
    id: page
    width: sizeInfo.w_ORVANDO_WIDTH
    height: sizeInfo.h_ORVANDO_POPUP_TYPE1_HEIGHT

    signal start()
    signal returnKeyPressed()

    SystemInfo { id: systemInfo }
    FontInfo { id: fontInfo }
    ImageInfo { id: imageInfo }
    SizeInfo { id: sizeInfo }
    FontLoader { id: qebFont; source: SceneController.nFontInfo }

    function isLoginButtonEnabled(loginLength, passwordLength) {
        return loginLength > 0 && passwordLength > 0
    }
    function requestLogin() {
        if (!loginButton.enabled)
            return
        SceneController.nUserID = idControl.text
        SceneController.nUserPW = pwControl.text
        SceneController.onSceneState(QmlSceneController.LOGINM, LoginConstants.DealerLogin)
    }
    // Where an item `w` wide whose left edge is at `x` left to right stands:
    // mirrored, at the mirror image of that place in the page.
    function placed(x, w) {
        return SceneController.nLayoutMirroringEnabled ? pane.availableWidth - x - w : x
    }
    function getIDPixelSize() {
        return idString.LID_PC_80000_03.length >= 9 ? fontInfo.fontsizeRegular12 : fontInfo.fontsizeRegular18
    }
    function getPWPixelSize() {
        return idString.LID_PC_80000_04.length >= 9 ? fontInfo.fontsizeRegular12 : fontInfo.fontsizeRegular18
    }

    onStart: {
        function isDealerBrandSiteShowHide() {
            return SceneController.nBrandType === systemInfo.brand_PRAVENU
                    || SceneController.nBrandType === systemInfo.brand_ZOL
        }
        function isLinkShowHide() {
            return SceneController.nRegionType === systemInfo.region_EUROPE && isDealerBrandSiteShowHide()
        }
        function linkShowHide(state) {
            forgetEmailPassWordLink.visible = state
            imgLooginBtnLineID.visible = state
            signUpLink.visible = state
        }
        TopIconStateModel.homeEnabled = false
        TopIconStateModel.backEnabled = false
        TopIconStateModel.settingsEnabled = false
        TopIconStateModel.bottomsEnabled = false
        linkShowHide(isLinkShowHide())
    }
    onReturnKeyPressed: {
        dltLog.hlog(systemInfo.iLOG_INFO, "AutoTestLogin ReturnKeyPressed")
        requestLogin()
    }

    Pane {
        id: pane
        width: parent ? parent.width : 0
        height: parent ? parent.height : 0
        padding: 0

        Label {
            id: subjectField
            y: 112
            width: 660
            height: 20
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.horizontalCenterOffset: 0
            horizontalAlignment: Text.AlignHCenter
            text: idString.LID_PC_80000_01
            font.pixelSize: fontInfo.fontsizeRegular20
            font.capitalization: Font.MixedCase
        }

        Rectangle {
            id: idField
            y: 218
            width: 610
            height: 52
            anchors.horizontalCenter: parent.horizontalCenter
            Label {
                width: 110
                x: SceneController.nLayoutMirroringEnabled ? parent.width - width : 0
                anchors.verticalCenter: parent.verticalCenter
                text: idString.LID_PC_80000_03
                horizontalAlignment: Text.AlignLeft
                LayoutMirroring.enabled: SceneController.nLayoutMirroringEnabled
                font.pixelSize: getIDPixelSize()
            }
            TextField {
                id: idControl
                // Mirrored, typing and the placeholder start at the right (the
                // placeholder follows only the alignment declared here).
                horizontalAlignment: SceneController.nLayoutMirroringEnabled ? TextInput.AlignRight : TextInput.AlignLeft
                LayoutMirroring.enabled: false
                LayoutMirroring.childrenInherit: true
                objectName: "idControl"
                x: SceneController.nLayoutMirroringEnabled ? parent.width - 130 - width : 130
                width: sizeInfo.w_AUTOTEST_LOGIN_BUTTON_WIDTH
                height: 52
                maximumLength: 255
                selectByMouse: true
                font.pixelSize: fontInfo.fontsizeRegular18
                font.capitalization: Font.MixedCase
                background: Image {
                    width: sizeInfo.w_AUTOTEST_LOGIN_BUTTON_WIDTH
                    height: 52
                    fillMode: Image.PreserveAspectFit
                    source: imageInfo.imgbxLogin2
                }
            }
        }

        Rectangle {
            id: pwField
            y: 290
            width: 610
            height: 52
            anchors.horizontalCenter: parent.horizontalCenter
            Label {
                width: 110
                x: SceneController.nLayoutMirroringEnabled ? parent.width - width : 0
                anchors.verticalCenter: parent.verticalCenter
                text: idString.LID_PC_80000_04
                horizontalAlignment: Text.AlignLeft
                LayoutMirroring.enabled: SceneController.nLayoutMirroringEnabled
                font.pixelSize: getPWPixelSize()
            }
            TextField {
                id: pwControl
                // Mirrored, typing and the placeholder start at the right (the
                // placeholder follows only the alignment declared here).
                horizontalAlignment: SceneController.nLayoutMirroringEnabled ? TextInput.AlignRight : TextInput.AlignLeft
                LayoutMirroring.enabled: false
                LayoutMirroring.childrenInherit: true
                objectName: "pwControl"
                x: SceneController.nLayoutMirroringEnabled ? parent.width - 130 - width : 130
                width: sizeInfo.w_AUTOTEST_LOGIN_BUTTON_WIDTH
                height: 52
                maximumLength: 255
                echoMode: TextInput.Password
                passwordCharacter: "*"
                selectByMouse: true
                font.pixelSize: fontInfo.fontsizeRegular18
                font.capitalization: Font.MixedCase
                background: Image {
                    width: sizeInfo.w_AUTOTEST_LOGIN_BUTTON_WIDTH
                    height: 52
                    fillMode: Image.PreserveAspectFit
                    source: imageInfo.imgbxLogin2
                }
            }
        }

        Column {
            x: page.placed(249, width)
            y: 424
            CustomLoginButton {
                id: loginButton
                objectName: "loginButton"
                text: idString.LID_PC_80000_02
                btn_width: sizeInfo.w_LOGIN_BUTTON_WIDTH
                btn_height: sizeInfo.h_LOGIN_BUTTON_HEIGHT
                enabled: isLoginButtonEnabled(idControl.length, pwControl.length)
                onClicked: requestLogin()
            }
        }

        CustomWeblinkText {
            id: forgetEmailPassWordLink
            objectName: "forgetEmailPassWordLink"
            x: page.placed(249, width)
            y: 506
            width: 247
            height: 20
            text: idString.LID_PC_80000_05
            onClicked: SceneController.sendOpenUrlRequest(systemInfo.siteDealerPasswordSearch)
        }
        Image {
            id: imgLooginBtnLineID
            objectName: "imgLooginBtnLineID"
            x: page.placed(506, width)
            y: 506
            width: 1
            height: 20
            source: imageInfo.imgLoginBtnLine
        }
        CustomWeblinkText {
            id: signUpLink
            objectName: "signUpLink"
            x: page.placed(517, width)
            y: 506
            width: 132
            height: 20
            text: idString.LID_PC_80000_06
            onClicked: SceneController.sendOpenUrlRequest(systemInfo.siteDealerAccountsJoin)
        }
    }
}
