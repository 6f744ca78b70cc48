import QtQuick 2.15
import QtQuick.Controls 2.15
import QmlSceneController 1.0
import LoginConstants 1.0
import TopIconStateModel 1.0
import "../system"
import "../common"

// The member login page: the brand's logo and the login form. The page logs
// no one in itself: it copies the form into the scene controller and sends
// one login event; the login logic answers with the next scene.
Page {
    id: page
    width: sizeInfo.w_ORVANDO_WIDTH
    height: sizeInfo.h_ORVANDO_POPUP_TYPE1_HEIGHT

    // Set by each key press in a field: whether the form was empty then.
    property bool _isAllowToUpdateCheckBoxByKeyPress: false

    signal start()
    signal backClicked()
    signal returnKeyPressed()

    SystemInfo { id: systemInfo }
    FontInfo { id: fontInfo }
    ImageInfo { id: imageInfo }
    SizeInfo { id: sizeInfo }
    FontLoader { id: qebFont; source: SceneController.nFontInfo }

    // The lengths only: the field contents are never logged.
    function isLoginButtonEnabled(loginLength, passwordLength) {
        dltLog.hlog(systemInfo.iLOG_INFO, "Login.qml isLoginButtonEnabled => loginLength [" + loginLength
                    + "], passwordLength [" + passwordLength + "]")
        return loginLength > 0 && passwordLength > 0
    }

    function updateCheckState(saveUserInfo, autoLogin) {
        checkUserinfo.isCheck = saveUserInfo
        checkAutoLogin.isCheck = autoLogin
    }

    function requestLogin() {
        dltLog.hlog(systemInfo.iLOG_INFO, "requestLogin")
        if (!button_login.enabled)
            return
        dltLog.hlog(systemInfo.iLOG_INFO, "_requestLogin")
        SceneController.nSaveUserInfo = checkUserinfo.isCheck
        SceneController.nAutoLogin = checkAutoLogin.isCheck
        SceneController.nUserID = idControl.text
        SceneController.nUserPW = pwControl.text
        SceneController.nUserType = systemInfo.user_member
        SceneController.onSceneState(QmlSceneController.LOGINM, LoginConstants.MemberLogin)
    }

    function requestGuestLogin() {
        SceneController.nSaveUserInfo = checkUserinfo.isCheck
        SceneController.nAutoLogin = checkAutoLogin.isCheck
        SceneController.nUserType = systemInfo.user_nonmember
        SceneController.onSceneState(QmlSceneController.LOGINM, LoginConstants.PreNonMemberLogin)
    }

    function getBrandImgSource() {
        dltLog.hlog(systemInfo.iLOG_INFO, "getBrandImgSource => " + SceneController.nBrandType)
        var source = ""
        if (SceneController.nBrandType === systemInfo.brand_LUSTREM)
            source = imageInfo.imgLoginLogoLustrem
        else if (SceneController.nBrandType === systemInfo.brand_ZOL)
            source = imageInfo.imgLoginLogoZol
        else if (SceneController.nBrandType === systemInfo.brand_PRAVENU)
            source = imageInfo.imgLoginLogoPravenu
        dltLog.hlog(systemInfo.iLOG_INFO, "getBrandImgSource => " + source)
        return source
    }

    // The phone-number form: region Russia with brand Zol.
    function isQDR() {
        return SceneController.nRegionType == systemInfo.region_RUSSIA
                && SceneController.nBrandType == systemInfo.brand_ZOL
    }

    function isEurope() {
        return SceneController.nRegionType === systemInfo.region_EUROPE
    }

    // The check-box rule, on a key press and on a text change of a field.
    function __keyPressed() {
        page._isAllowToUpdateCheckBoxByKeyPress = idControl.text.length === 0 && pwControl.text.length === 0
    }
    function __textChanged() {
        var bothEmpty = idControl.text.length === 0 && pwControl.text.length === 0
        if (page._isAllowToUpdateCheckBoxByKeyPress || bothEmpty)
            updateCheckState(!bothEmpty, !bothEmpty)
    }

    onStart: {
        dltLog.hlog(systemInfo.iLOG_INFO, "loginOnstart")
        dltLog.hlog(systemInfo.iLOG_INFO, "firstEntry: ", stackView.isFirstLoginScene)
        page._isAllowToUpdateCheckBoxByKeyPress = false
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
                    TextField {
                        id: idControl
                        objectName: "idControl"
                        property var digitValidator: RegExpValidator { regExp: /[0-9]+/ }
                        property var noValidator: RegExpValidator {
                            regExp: /[a-zA-Z0-9\_\{\}\[\]\/?.,;:|\)*~`!^\-+<>@\#$%&\\\=\(\'\"]+/
                        }
                        text: SceneController.nUserID
                        placeholderText: isQDR() ? idString.LID_PC_10000_14 : idString.LID_PC_10000_05
                        validator: isQDR() ? digitValidator : noValidator
                        maximumLength: 255
                        inputMethodHints: Qt.ImhHiddenText | Qt.ImhSensitiveData | Qt.ImhNoPredictiveText | Qt.ImhLatinOnly
                        selectByMouse: true
                        font.pixelSize: fontInfo.fontsizeRegular18
                        font.capitalization: Font.MixedCase
                        background: Rectangle {
                            implicitWidth: 400
                            implicitHeight: 52
                            color: idControl.enabled ? "transparent" : "#353637"
                        }
                        Keys.onPressed: __keyPressed()
                        onTextChanged: __textChanged()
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
                    TextField {
                        id: pwControl
                        objectName: "pwControl"
                        text: SceneController.nUserPW
                        placeholderText: idString.LID_PC_10000_06
                        maximumLength: 255
                        echoMode: TextInput.Password
                        passwordCharacter: "*"
                        selectByMouse: true
                        font.pixelSize: fontInfo.fontsizeRegular18
                        font.capitalization: Font.MixedCase
                        background: Rectangle {
                            implicitWidth: 400
                            implicitHeight: 52
                            color: pwControl.enabled ? "transparent" : "#353637"
                        }
                        Keys.onPressed: __keyPressed()
                        onTextChanged: __textChanged()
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
                            onClicked: {
                                dltLog.hlog(systemInfo.iLOG_INFO, "SceneController.nSaveUserInfo => " + SceneController.nSaveUserInfo)
                                if (checkUserinfo.isCheck)
                                    updateCheckState(false, false)
                                else
                                    checkUserinfo.isCheck = true
                            }
                        }
                        CustomCheckBoxText {
                            id: checkAutoLogin
                            objectName: "checkAutoLogin"
                            width: sizeInfo.w_LOGIN_BUTTON_WIDTH - checkUserinfo.width
                            checkTextWidth: width + 20
                            checkTextHeight: 50
                            isCheck: SceneController.nAutoLogin
                            text: idString.LID_PC_10000_11
                            onClicked: {
                                dltLog.hlog(systemInfo.iLOG_INFO, "SceneController.nAutoLogin => " + SceneController.nAutoLogin)
                                if (checkAutoLogin.isCheck)
                                    checkAutoLogin.isCheck = false
                                else
                                    updateCheckState(true, true)
                            }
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
                            onClicked: requestGuestLogin()
                        }
                    }
                }

                Rectangle {
                    width: 400
                    height: 50
                    anchors.horizontalCenter: parent.horizontalCenter
                    Row {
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
