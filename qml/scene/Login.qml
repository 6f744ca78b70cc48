import QtQuick 2.15
import QtQuick.Controls 2.15
import QmlSceneController 1.0
import LoginConstants 1.0
import TopIconStateModel 1.0
import "../system"
import "../common"
import "LoginForm.js" as LoginForm

// The member login page: the brand's logo and the login form. The page logs
// no one in itself: it copies the form into the scene controller and sends
// one login event; the login logic answers with the next scene.
Page {
    id: page
    width: sizeInfo.w_ORVANDO_WIDTH
    height: sizeInfo.h_ORVANDO_POPUP_TYPE1_HEIGHT

    // Set by each key press in a field: whether the form was empty then.

    signal start()
    signal backClicked()
    signal returnKeyPressed()

    SystemInfo { id: systemInfo }
    FontInfo { id: fontInfo }
    ImageInfo { id: imageInfo }
    SizeInfo { id: sizeInfo }
    FontLoader { id: qebFont; source: SceneController.nFontInfo }

    function isLoginButtonEnabled(loginLength, passwordLength) {
        return LoginForm.isLoginButtonEnabled(loginLength, passwordLength)
    }
    function updateCheckState(saveUserInfo, autoLogin) { LoginForm.updateCheckState(saveUserInfo, autoLogin) }
    function requestLogin() { LoginForm.requestLogin() }
    function getBrandImgSource() { return LoginForm.getBrandImgSource() }
    function isQDR() { return LoginForm.isQDR() }
    function isEurope() { return LoginForm.isEurope() }

    onStart: {
        dltLog.hlog(systemInfo.iLOG_INFO, "loginOnstart")
        dltLog.hlog(systemInfo.iLOG_INFO, "firstEntry: ", stackView.isFirstLoginScene)
        var firstWithPreviousBrand = stackView.isFirstLoginScene === true
                && SceneController.nPreviousLoginBrand !== systemInfo.brand_NA
        TopIconStateModel.homeEnabled = SceneController.hasBrandSelection()
        TopIconStateModel.backEnabled = SceneController.hasBrandSelection() && !firstWithPreviousBrand
        TopIconStateModel.settingsEnabled = true
        TopIconStateModel.bottomsEnabled = true
        stackView.isFirstLoginScene = false
    }
    onBackClicked: SceneController.sendCurrentViewMode(systemInfo.scene_HOME)
    onReturnKeyPressed: requestLogin()

    Connections {
        target: SceneController
        function onSaveUserInfoChanged() { checkUserinfo.isCheck = SceneController.nSaveUserInfo }
        function onAutoLoginChanged() { checkAutoLogin.isCheck = SceneController.nAutoLogin }
    }

    Pane {
        id: pane
        width: parent ? parent.width : 0
        topPadding: 0
        leftPadding: 0
        bottomPadding: 0

        Item {
            width: sizeInfo.w_ORVANDO_WIDTH
            height: sizeInfo.h_ORVANDO_POPUP_TYPE1_HEIGHT

            Column {
                spacing: 5
                anchors.centerIn: parent

                Rectangle {
                    width: sizeInfo.w_ORVANDO_WIDTH
                    height: 97
                    anchors.horizontalCenter: parent.horizontalCenter
                    Image {
                        id: brandLogo
                        objectName: "brandLogo"
                        anchors.horizontalCenter: parent.horizontalCenter
                        anchors.top: parent.top
                        source: getBrandImgSource()
                    }
                }

                Rectangle {
                    width: 400
                    height: 52
                    anchors.horizontalCenter: parent.horizontalCenter
                    Image {
                        anchors.horizontalCenter: parent.horizontalCenter
                        source: imageInfo.imgbxLogin
                    }
                    LoginIdField {
                        id: idControl
                        objectName: "idControl"
                        phoneNumber: isQDR()
                        font.pixelSize: fontInfo.fontsizeRegular18
                    }
                }

                Rectangle {
                    width: 400
                    height: 52
                    anchors.horizontalCenter: parent.horizontalCenter
                    Image {
                        anchors.horizontalCenter: parent.horizontalCenter
                        source: imageInfo.imgbxLogin
                    }
                    LoginPasswordField {
                        id: pwControl
                        objectName: "pwControl"
                        font.pixelSize: fontInfo.fontsizeRegular18
                    }
                }

                Rectangle {
                    width: 400
                    height: 54
                    anchors.horizontalCenter: parent.horizontalCenter
                    Row {
                        CustomCheckBoxText {
                            id: checkUserinfo
                            objectName: "checkUserinfo"
                            width: 262
                            checkTextWidth: width
                            checkTextHeight: 50
                            isCheck: SceneController.nSaveUserInfo
                            text: isQDR() ? idString.LID_PC_10000_15 : idString.LID_PC_10200_01
                            onClicked: LoginForm.rememberClicked()
                        }
                        CustomCheckBoxText {
                            id: checkAutoLogin
                            objectName: "checkAutoLogin"
                            width: sizeInfo.w_LOGIN_BUTTON_WIDTH - checkUserinfo.width
                            checkTextWidth: width + 20
                            checkTextHeight: 50
                            isCheck: SceneController.nAutoLogin
                            text: idString.LID_PC_10000_11
                            onClicked: LoginForm.autoLoginClicked()
                        }
                    }
                }

                Rectangle {
                    width: 400
                    height: 134
                    anchors.horizontalCenter: parent.horizontalCenter
                    Column {
                        spacing: 10
                        CustomLoginButton {
                            id: button_login
                            objectName: "button_login"
                            btn_width: sizeInfo.w_LOGIN_BUTTON_WIDTH
                            btn_height: sizeInfo.h_LOGIN_BUTTON_HEIGHT
                            enabled: isLoginButtonEnabled(idControl.length, pwControl.length)
                            idLength: idControl.length
                            pwLength: pwControl.length
                            text: idString.LID_PC_10000_08
                            onClicked: requestLogin()
                        }
                        CommonGuestLoginButton {
                            id: button_nomember
                            objectName: "button_nomember"
                            btn_width: sizeInfo.w_LOGIN_BUTTON_WIDTH
                            btn_height: sizeInfo.h_LOGIN_BUTTON_HEIGHT
                            visible: !isQDR() && !isEurope()
                            text: idString.LID_PC_10000_12
                            onClicked: LoginForm.requestGuestLogin()
                        }
                    }
                }

                Rectangle {
                    width: 400
                    height: 50
                    anchors.horizontalCenter: parent.horizontalCenter
                    // Wider than the form: held at its start side, so that
                    // mirrored it overhangs the other way.
                    Row {
                        anchors.left: parent.left
                        spacing: 10
                        height: 50
                        CustomWeblinkText {
                            id: forgotUserInfoLink
                            objectName: "forgotUserInfoLink"
                            width: sizeInfo.w_LOGIN_BUTTON_WIDTH / 2
                            text: isQDR() ? idString.LID_PC_10000_16 : idString.LID_PC_10000_09
                            onClicked: SceneController.sendOpenUrlRequest(systemInfo.sitePasswordSearch)
                        }
                        Image {
                            id: line
                            anchors.verticalCenter: parent.verticalCenter
                            source: imageInfo.imgLoginBtnLine
                        }
                        CustomWeblinkText {
                            id: registerLink
                            objectName: "registerLink"
                            width: sizeInfo.w_LOGIN_BUTTON_WIDTH / 2
                            text: idString.LID_PC_10000_10
                            onClicked: SceneController.sendOpenUrlRequest(systemInfo.siteAccountsJoin)
                        }
                    }
                }
            }
        }
    }
}
