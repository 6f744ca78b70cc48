import QtQuick 2.15
import QtQuick.Controls 2.15
import QmlSceneController 1.0
import LoginConstants 1.0
import TopIconStateModel 1.0
import "../system"
import "../common"
import "LoginForm.js" as LoginForm

// The first page in Korea: the three brands as tabs on the left, the logo
// and the login form of the current brand on the right. A tab hands its
// brand to the scene controller, which loads that brand's login data.
Page {
    id: page
    width: sizeInfo.w_ORVANDO_WIDTH
    height: sizeInfo.h_ORVANDO_POPUP_TYPE1_HEIGHT

    // Not started yet: the first start only passes the stored brand on.
    property bool _isNew: true
    // A member login is on its way: tabs and the guest login wait for the
    // brand change or the next start.
    property bool _skip: false

    signal start()
    signal returnKeyPressed()

    FontInfo { id: fontInfo }
    ImageInfo { id: imageInfo }
    SizeInfo { id: sizeInfo }
    FontLoader { id: qebFont; source: SceneController.nFontInfo }

    function isLoginButtonEnabled(loginLength, passwordLength) {
        return LoginForm.isLoginButtonEnabled(loginLength, passwordLength)
    }
    function updateCheckState(saveUserInfo, autoLogin) { LoginForm.updateCheckState(saveUserInfo, autoLogin) }
    function requestLogin() { LoginForm.requestLogin(function () { page._skip = true }) }
    function getBrandImgSource() { return LoginForm.getBrandImgSource() }
    function isQDR() { return LoginForm.isQDR() }
    function isEurope() { return LoginForm.isEurope() }

    function __tabClicked(brand, logText) {
        if (page._skip || SceneController.nBrandType === brand)
            return
        dltLog.hlog(systemInfo.iLOG_INFO, logText)
        brandSelector.currentIndex = brand
        SceneController.selectBrand(brand)
    }

    onStart: {
        if (page._isNew) {
            dltLog.hlog(systemInfo.iLOG_INFO, "BrandSelection onCreate")
            page._isNew = false
            // The page stack chooses the stored brand itself once this page
            // stands first; choosing it again here would start a second
            // round of the login logic and lose the automatic login.
            return
        }
        brandSelector.currentIndex = SceneController.nBrandType
        page._skip = false
        TopIconStateModel.homeEnabled = false
        TopIconStateModel.backEnabled = false
        TopIconStateModel.settingsEnabled = true
        TopIconStateModel.bottomsEnabled = true
        SceneController.nSceneID = systemInfo.scene_HOME
    }
    onReturnKeyPressed: {
        dltLog.hlog(systemInfo.iLOG_INFO, "brandselection onReturnKeyPressed")
        requestLogin()
    }

    Connections {
        target: SceneController
        function onSaveUserInfoChanged() { checkUserinfo.isCheck = SceneController.nSaveUserInfo }
        function onAutoLoginChanged() { checkAutoLogin.isCheck = SceneController.nAutoLogin }
        function onBrandChanged() {
            dltLog.hlog(systemInfo.iLOG_INFO, "brandSelection brandchanged")
            page._skip = false
            idControl.focus = false
            pwControl.focus = false
        }
    }

    Row {
        anchors.fill: parent
        spacing: 0

        Item {
            id: brandSelector
            objectName: "brandSelector"
            property int currentIndex: -1
            width: 240
            height: 590

            Rectangle {
                anchors.fill: parent
                color: "#edeef0"
            }

            Column {
                spacing: 0

                Rectangle {
                    width: 240
                    height: 156
                    color: "transparent"
                    Text {
                        x: 20
                        y: 40
                        width: 200
                        height: 44
                        text: idString.LID_PC_10202_01
                        color: fontInfo.homeTitleFontColor
                        lineHeight: 28
                        lineHeightMode: Text.FixedHeight
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                        font.family: qebFont.name
                        font.pixelSize: fontInfo.brandSelectionFontSizeRegular16
                    }
                    Image {
                        y: 114
                        width: 20
                        height: 11
                        anchors.horizontalCenter: parent.horizontalCenter
                        horizontalAlignment: Image.AlignHCenter
                        source: "/Resource/image/login_arrow.png"
                    }
                }
                Image { x: 15; width: 210; height: 1; source: imageInfo.imgLoginBrandLine }
                LoginBrandTab {
                    id: btnLustrem
                    objectName: "btnLustrem"
                    text: idString.LID_PC_10000_01
                    selected: brandSelector.currentIndex == 0
                    focusImage: imageInfo.imgBtnLoginLustremFocus
                    pressImage: imageInfo.imgBtnLoginLustremPress
                    brandColor: fontInfo.lustremTextColor
                    onClicked: __tabClicked(systemInfo.brand_LUSTREM, "lustrem_brand Open")
                }
                Image { x: 15; width: 210; height: 1; source: imageInfo.imgLoginBrandLine }
                LoginBrandTab {
                    id: btnZol
                    objectName: "btnZol"
                    text: idString.LID_PC_10000_02
                    selected: brandSelector.currentIndex == 1
                    focusImage: imageInfo.imgBtnLoginZolFocus
                    pressImage: imageInfo.imgBtnLoginZolPress
                    brandColor: fontInfo.zolTextColor
                    onClicked: __tabClicked(systemInfo.brand_ZOL, "zol_brand Open")
                }
                Image { x: 15; width: 210; height: 1; source: imageInfo.imgLoginBrandLine }
                LoginBrandTab {
                    id: btnPravenu
                    objectName: "btnPravenu"
                    text: idString.LID_PC_10000_03
                    selected: brandSelector.currentIndex == 2
                    focusImage: imageInfo.imgBtnLoginPravenuFocus
                    pressImage: imageInfo.imgBtnLoginPravenuPress
                    brandColor: fontInfo.pravenuTextColor
                    onClicked: __tabClicked(systemInfo.brand_PRAVENU, "pravenu_brand Open")
                }
            }
        }

        Item {
            id: login
            width: parent.width - brandSelector.width
            height: parent.height

            Rectangle {
                width: 400
                height: parent.height
                anchors.horizontalCenter: parent.horizontalCenter
                anchors.top: parent.top

                Image {
                    objectName: "brandLogo"
                    y: 96
                    width: 400
                    height: 52
                    source: getBrandImgSource()
                }

                Rectangle {
                    y: 193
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
                        font.family: qebFont.name
                        font.pixelSize: fontInfo.brandSelectionFontSizeRegular18
                    }
                }

                Rectangle {
                    y: 253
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
                        font.family: qebFont.name
                        font.pixelSize: fontInfo.brandSelectionFontSizeRegular18
                    }
                }

                Rectangle {
                    x: SceneController.nLayoutMirroringEnabled ? parent.width - 10 - boxRow.width : 10
                    y: 323
                    height: 20
                    Row {
                        id: boxRow
                        spacing: 0
                        CustomCheckBoxText {
                            id: checkUserinfo
                            objectName: "checkUserinfo"
                            width: 262
                            checkTextWidth: width
                            checkTextHeight: 20
                            enabled: idControl.length > 0 || pwControl.length > 0
                            isCheck: SceneController.nSaveUserInfo
                            text: isQDR() ? idString.LID_PC_10000_15 : idString.LID_PC_10200_01
                            onClicked: LoginForm.rememberClicked()
                        }
                        CustomCheckBoxText {
                            id: checkAutoLogin
                            objectName: "checkAutoLogin"
                            width: sizeInfo.w_LOGIN_BUTTON_WIDTH - checkUserinfo.width
                            checkTextWidth: width + 20
                            checkTextHeight: 20
                            enabled: idControl.length > 0 || pwControl.length > 0
                            isCheck: SceneController.nAutoLogin
                            text: idString.LID_PC_10000_11
                            onClicked: LoginForm.autoLoginClicked()
                        }
                    }
                }

                Rectangle {
                    y: 382
                    width: 400
                    height: 118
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
                            onClicked: {
                                if (!page._skip)
                                    LoginForm.requestGuestLogin()
                            }
                        }
                    }
                }

                Rectangle {
                    y: 513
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
                            width: 200
                            height: 50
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
                            width: 200
                            height: 50
                            text: idString.LID_PC_10000_10
                            onClicked: SceneController.sendOpenUrlRequest(systemInfo.siteAccountsJoin)
                        }
                    }
                }
            }
        }
    }
}
