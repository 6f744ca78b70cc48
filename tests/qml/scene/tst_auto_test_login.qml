import QtQuick 2.15
import QtTest 1.2
import TopIconStateModel 1.0
import LoginConstants 1.0
import "qrc:/qml/system"
import "qrc:/qml/scene"

// The verifiers' login page: a dealer login with the two fields only, the
// dealer links by region and brand, and no way out but the login.
TestCase {
    id: testCase
    name: "AutoTestLogin"
    width: 900
    height: 620
    visible: true
    when: windowShown

    SystemInfo { id: systemInfo }
    DLTLog { id: dltLog }

    Component {
        id: pageComponent
        AutoTestLogin {}
    }

    property var page: null

    function find(name) {
        var item = findChild(page, name)
        verify(item !== null, name)
        return item
    }
    function typeInto(name, text) {
        find(name).forceActiveFocus()
        for (var i = 0; i < text.length; ++i)
            keyClick(text.charAt(i))
    }

    function init() {
        SceneController.nUserID = "stored"
        SceneController.nUserPW = "stored"
        SceneController.nUserType = systemInfo.user_member
        SceneController.nSaveUserInfo = true
        SceneController.nAutoLogin = true
        SceneController.nRegionType = systemInfo.region_UNITED_STATES
        page = createTemporaryObject(pageComponent, testCase)
        verify(page !== null)
        sceneEvents.clear()
        testProbe.clearLog()
    }

    function test_fieldsStartEmpty() {
        compare(find("idControl").text, "")
        compare(find("pwControl").text, "")
        compare(find("loginButton").enabled, false)
    }

    function test_dealerLogin_data() {
        return [
            { tag: "password missing", id: "dealer1", pw: "", sent: false },
            { tag: "id missing", id: "", pw: "pw", sent: false },
            { tag: "complete", id: "dealer1", pw: "s ecret!", sent: true },
        ]
    }
    function test_dealerLogin(data) {
        typeInto("idControl", data.id)
        typeInto("pwControl", data.pw)
        page.returnKeyPressed()
        compare(testProbe.logCount("AutoTestLogin ReturnKeyPressed"), 1)
        var events = sceneEvents.events()
        compare(events.length, data.sent ? 1 : 0)
        if (!data.sent)
            return
        compare(events[0].state, 4)
        compare(events[0].type, LoginConstants.DealerLogin)
        compare(events[0].userID, data.id)
        compare(events[0].userPW, data.pw)
        // The member form's values are left as they were.
        compare(events[0].userType, systemInfo.user_member)
        compare(events[0].saveUserInfo, true)
        compare(events[0].autoLogin, true)
        verify(!testProbe.logHas("s ecret!"))
        verify(!testProbe.logHas("dealer1"))
    }

    function test_dealerLinksOnlyInEuropeForTwoBrands_data() {
        return [
            { tag: "Europe Zol", region: systemInfo.region_EUROPE, brand: systemInfo.brand_ZOL, shown: true },
            { tag: "Europe Pravenu", region: systemInfo.region_EUROPE, brand: systemInfo.brand_PRAVENU, shown: true },
            { tag: "Europe Lustrem", region: systemInfo.region_EUROPE, brand: systemInfo.brand_LUSTREM, shown: false },
            { tag: "Russia Zol", region: systemInfo.region_RUSSIA, brand: systemInfo.brand_ZOL, shown: false },
        ]
    }
    function test_dealerLinksOnlyInEuropeForTwoBrands(data) {
        SceneController.nRegionType = data.region
        SceneController.nBrandType = data.brand
        TopIconStateModel.homeEnabled = true
        TopIconStateModel.backEnabled = true
        TopIconStateModel.settingsEnabled = true
        TopIconStateModel.bottomsEnabled = true
        page.start()
        compare(find("forgetEmailPassWordLink").visible, data.shown)
        compare(find("imgLooginBtnLineID").visible, data.shown)
        compare(find("signUpLink").visible, data.shown)
        compare(TopIconStateModel.homeEnabled || TopIconStateModel.backEnabled
                || TopIconStateModel.settingsEnabled || TopIconStateModel.bottomsEnabled, false)
        compare(typeof page.backClicked, "undefined")
    }

    function test_linksOpenTheDealerPages_data() {
        return [
            { tag: "forgot", link: "forgetEmailPassWordLink", opened: "https://dealers.example.invalid/DealerLoginForm" },
            { tag: "sign up", link: "signUpLink", opened: "https://dealers.example.invalid/user/DealerRegForm" },
        ]
    }
    function test_linksOpenTheDealerPages(data) {
        SceneController.nRegionType = systemInfo.region_EUROPE
        SceneController.nBrandType = systemInfo.brand_ZOL
        testProbe.setDeploymentValue("ZolDealerPortalHost", "dealers.example.invalid")
        testProbe.clearOpened()
        try {
            page.start()
            mouseClick(find(data.link))
            tryVerify(() => testProbe.openedUrls().length > 0, 10000, "a page was opened")
            compare(testProbe.openedUrls(), [data.opened])
        } finally {
            testProbe.setDeploymentValue("ZolDealerPortalHost", "")
        }
    }
}
