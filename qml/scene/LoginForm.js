// The rules of the login form, shared by the login page and the brand
// selection with login. Imported without a library pragma, so the code
// sees the ids of the page that imports it: idControl, pwControl,
// checkUserinfo, checkAutoLogin, button_login, page, systemInfo, imageInfo
// and dltLog. The field contents are never logged.

function isLoginButtonEnabled(loginLength, passwordLength) {
    dltLog.hlog(systemInfo.iLOG_INFO, "Login.qml isLoginButtonEnabled => loginLength [" + loginLength
                + "], passwordLength [" + passwordLength + "]")
    return loginLength > 0 && passwordLength > 0
}

function updateCheckState(saveUserInfo, autoLogin) {
    checkUserinfo.isCheck = saveUserInfo
    checkAutoLogin.isCheck = autoLogin
}

// The five values into the scene controller, then the member login event.
// `beforeCopy` runs once the form is known to be complete.
function requestLogin(beforeCopy) {
    dltLog.hlog(systemInfo.iLOG_INFO, "requestLogin")
    if (!button_login.enabled)
        return
    dltLog.hlog(systemInfo.iLOG_INFO, "_requestLogin")
    if (beforeCopy)
        beforeCopy()
    SceneController.nSaveUserInfo = checkUserinfo.isCheck
    SceneController.nAutoLogin = checkAutoLogin.isCheck
    SceneController.nUserID = idControl.text
    SceneController.nUserPW = pwControl.text
    SceneController.nUserType = systemInfo.user_member
    SceneController.onSceneState(QmlSceneController.LOGINM, LoginConstants.MemberLogin)
}

// The boxes and the user type only: id and password stay as they are.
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

// Check-box rule: auto login on goes with remember on. A click on
// remember while on clears both; on auto login while off sets both.
function rememberClicked() {
    dltLog.hlog(systemInfo.iLOG_INFO, "SceneController.nSaveUserInfo => " + SceneController.nSaveUserInfo)
    if (checkUserinfo.isCheck)
        updateCheckState(false, false)
    else
        checkUserinfo.isCheck = true
}

function autoLoginClicked() {
    dltLog.hlog(systemInfo.iLOG_INFO, "SceneController.nAutoLogin => " + SceneController.nAutoLogin)
    if (checkAutoLogin.isCheck)
        checkAutoLogin.isCheck = false
    else
        updateCheckState(true, true)
}
