import QtQuick 2.15
import QtTest 1.2
import TopIconStateModel 1.0
import "qrc:/qml/system"
import "qrc:/qml/scene"
import "CheckBoxSpans.js" as CheckBoxSpans

// The member login page against the real scene controller: what the form
// writes and sends, the check-box rule, the three variants of the form,
// its links and the icons of its start.
TestCase {
    id: testCase
    name: "Login"
    width: 900
    height: 620
    visible: true
    when: windowShown

    SystemInfo { id: systemInfo }
    DLTLog { id: dltLog }
    // What the page reads of the page stack.
    Item {
        id: stackView
        property var isFirstLoginScene: true
    }

    Component {
        id: loginComponent
        Login {}
    }

    // Mirrored as the main window mirrors: the whole tree below it.
    Item {
        id: host
        width: testCase.width
        height: testCase.height
        LayoutMirroring.enabled: SceneController.nLayoutMirroringEnabled
        LayoutMirroring.childrenInherit: true
    }

    property var page: null

    function find(name) {
        var item = findChild(page, name)
        verify(item !== null, name)
        return item
    }

    // A form as the user fills it: focus in the field, then key by key.
    function typeInto(name, text) {
        var field = find(name)
        field.forceActiveFocus()
        for (var i = 0; i < text.length; ++i)
            keyClick(text.charAt(i))
    }
    function erase(name, count) {
        var field = find(name)
        field.forceActiveFocus()
        field.cursorPosition = field.text.length
        for (var i = 0; i < count; ++i)
            keyClick(Qt.Key_Backspace)
    }

    function init() {
        SceneController.nRegionType = systemInfo.region_UNITED_STATES
        SceneController.nBrandType = systemInfo.brand_LUSTREM
        SceneController.nUserID = ""
        SceneController.nUserPW = ""
        SceneController.nSaveUserInfo = false
        SceneController.nAutoLogin = false
        SceneController.nUserType = systemInfo.user_member
        stackView.isFirstLoginScene = true
        page = createTemporaryObject(loginComponent, host)
        verify(page !== null)
        page.start()
        sceneEvents.clear()
        testProbe.clearLog()
        testProbe.clearOpened()
    }

    function test_backGoesHome() {
        page.backClicked()
        verify(sceneEvents.timeline().indexOf("scene:" + systemInfo.scene_HOME) >= 0, sceneEvents.timeline())
        compare(sceneEvents.events().length, 0)
    }

    function test_loginButtonNeedsBothFields_data() {
        return [
            { tag: "empty", id: "", pw: "", enabled: false },
            { tag: "id only", id: "a@b.c", pw: "", enabled: false },
            { tag: "password only", id: "", pw: "x", enabled: false },
            { tag: "both", id: "a", pw: "x", enabled: true },
        ]
    }
    function test_loginButtonNeedsBothFields(data) {
        typeInto("idControl", data.id)
        typeInto("pwControl", data.pw)
        compare(find("button_login").enabled, data.enabled)
        page.returnKeyPressed()
        compare(testProbe.logCount("requestLogin"), 1)
        compare(testProbe.logCount("_requestLogin"), data.enabled ? 1 : 0)
        compare(sceneEvents.events().length, data.enabled ? 1 : 0)
    }

    // Return and the button: the five values are in the scene controller
    // before the one event goes out.
    function test_memberLoginWritesTheFormThenSends_data() {
        return [ { tag: "return key", click: false }, { tag: "button", click: true } ]
    }
    function test_memberLoginWritesTheFormThenSends(data) {
        SceneController.nUserType = systemInfo.user_nonmember
        typeInto("idControl", "owner@example.org")
        typeInto("pwControl", "pa$$ w0rd")
        mouseClick(find("checkUserinfo"))
        compare(find("checkAutoLogin").isCheck, false)
        if (data.click)
            mouseClick(find("button_login"))
        else
            page.returnKeyPressed()
        var events = sceneEvents.events()
        compare(events.length, 1)
        compare(events[0].state, 4)
        compare(events[0].type, 1)
        compare(events[0].userID, "owner@example.org")
        compare(events[0].userPW, "pa$$ w0rd")
        compare(events[0].userType, systemInfo.user_member)
        compare(events[0].saveUserInfo, true)
        compare(events[0].autoLogin, false)
    }

    function test_guestLoginLeavesIdAndPasswordAlone() {
        SceneController.nUserID = "stored@example.org"
        SceneController.nUserPW = "stored"
        erase("idControl", 30)
        typeInto("idControl", "typed@example.org")
        find("checkUserinfo").isCheck = true
        find("checkAutoLogin").isCheck = false
        mouseClick(find("button_nomember"))
        var events = sceneEvents.events()
        compare(events.length, 1)
        compare(events[0].state, 4)
        compare(events[0].type, 2)
        compare(events[0].userType, systemInfo.user_nonmember)
        compare(events[0].userID, "stored@example.org")
        compare(events[0].userPW, "stored")
        compare(events[0].saveUserInfo, true)
        compare(events[0].autoLogin, false)
    }

    // Auto login on needs remember on; remember off takes auto login off.
    function test_checkBoxClicks_data() {
        return [
            { tag: "remember on -> both off", box: "checkUserinfo", save: true, auto: true, save2: false, auto2: false },
            { tag: "remember off -> remember on", box: "checkUserinfo", save: false, auto: false, save2: true, auto2: false },
            { tag: "auto off -> both on", box: "checkAutoLogin", save: false, auto: false, save2: true, auto2: true },
            { tag: "auto on -> auto off", box: "checkAutoLogin", save: true, auto: true, save2: true, auto2: false },
        ]
    }
    function test_checkBoxClicks(data) {
        page.updateCheckState(data.save, data.auto)
        mouseClick(find(data.box))
        compare(find("checkUserinfo").isCheck, data.save2)
        compare(find("checkAutoLogin").isCheck, data.auto2)
        // Only a login writes the boxes into the scene controller.
        compare(SceneController.nSaveUserInfo, false)
        compare(SceneController.nAutoLogin, false)
    }

    // A box changes only when the user changes it: typing into an empty
    // form, editing and emptying it leave both boxes as they were.
    function test_typingLeavesTheBoxes_data() {
        return [
            { tag: "both off", save: false, auto: false },
            { tag: "remember on", save: true, auto: false },
            { tag: "both on", save: true, auto: true },
        ]
    }
    function test_typingLeavesTheBoxes(data) {
        erase("idControl", 30)
        erase("pwControl", 30)
        page.updateCheckState(data.save, data.auto)
        typeInto("idControl", "a")
        compare(find("checkUserinfo").isCheck, data.save, "typing into an empty form")
        compare(find("checkAutoLogin").isCheck, data.auto)
        typeInto("pwControl", "b")
        erase("pwControl", 1)
        erase("idControl", 1)
        compare(find("checkUserinfo").isCheck, data.save, "editing and emptying the form")
        compare(find("checkAutoLogin").isCheck, data.auto)
    }

    function test_boxesFollowTheSceneController() {
        mouseClick(find("checkUserinfo"))
        SceneController.nSaveUserInfo = false
        compare(find("checkUserinfo").isCheck, false)
        SceneController.nAutoLogin = true
        compare(find("checkAutoLogin").isCheck, true)
    }

    function test_variants_data() {
        return [
            { tag: "Russia Zol", region: systemInfo.region_RUSSIA, brand: systemInfo.brand_ZOL, phone: true, guest: false },
            { tag: "Russia Lustrem", region: systemInfo.region_RUSSIA, brand: systemInfo.brand_LUSTREM, phone: false, guest: true },
            { tag: "Europe Zol", region: systemInfo.region_EUROPE, brand: systemInfo.brand_ZOL, phone: false, guest: false },
            { tag: "United States Pravenu", region: systemInfo.region_UNITED_STATES, brand: systemInfo.brand_PRAVENU, phone: false, guest: true },
        ]
    }
    function test_variants(data) {
        SceneController.nRegionType = data.region
        SceneController.nBrandType = data.brand
        compare(find("idControl").placeholderText, data.phone ? idString.LID_PC_10000_14 : idString.LID_PC_10000_05)
        compare(find("checkUserinfo").text, data.phone ? idString.LID_PC_10000_15 : idString.LID_PC_10200_01)
        compare(find("forgotUserInfoLink").text, data.phone ? idString.LID_PC_10000_16 : idString.LID_PC_10000_09)
        compare(find("button_nomember").visible, data.guest)
        typeInto("idControl", "7a 9@")
        compare(find("idControl").text, data.phone ? "79" : "7a9@")
    }

    function test_idAndPasswordTakeAtMost255Characters() {
        var text = ""
        for (var i = 0; i < 256; ++i)
            text += "x"
        SceneController.nUserID = text
        SceneController.nUserPW = text
        compare(find("idControl").text.length, 255)
        compare(find("pwControl").text.length, 255)
    }

    // Neither the password nor the login id reaches the log.
    function test_formContentsAreNotLogged() {
        typeInto("idControl", "owner@example.org")
        typeInto("pwControl", "Secret77")
        page.returnKeyPressed()
        compare(sceneEvents.events().length, 1)
        var lines = testProbe.logLines()
        for (var i = 0; i < lines.length; ++i) {
            verify(lines[i].indexOf("Secret77") < 0, lines[i])
            verify(lines[i].indexOf("owner@example.org") < 0, lines[i])
        }
        verify(!testProbe.logHas("Secret77"))
        verify(!testProbe.logHas("owner@example.org"))
    }

    // Zol in Russia, where the two pages have addresses of their own.
    function test_linksOpenTheirPagesThroughTheSceneController_data() {
        return [
            { tag: "forgot", link: "forgotUserInfoLink", opened: "https://web.example.invalid/personal/recovery" },
            { tag: "sign up", link: "registerLink", opened: "https://web.example.invalid/personal" },
        ]
    }
    function test_linksOpenTheirPagesThroughTheSceneController(data) {
        sceneEvents.setStoredRegion("RU")
        SceneController.nBrandType = systemInfo.brand_ZOL
        testProbe.setDeploymentValue("ZolRussiaWebHost", "web.example.invalid")
        try {
            mouseClick(find(data.link))
            tryVerify(() => testProbe.openedUrls().length > 0, 10000, "a page was opened")
            compare(testProbe.openedUrls(), [data.opened])
        } finally {
            testProbe.setDeploymentValue("ZolRussiaWebHost", "")
            sceneEvents.setStoredRegion("US")
        }
        compare(sceneEvents.events().length, 0)
    }

    function test_logoFollowsTheBrand_data() {
        return [
            { tag: "Lustrem", brand: systemInfo.brand_LUSTREM, source: "login_logo_x.png" },
            { tag: "Zol", brand: systemInfo.brand_ZOL, source: "login_logo_z.png" },
            { tag: "Pravenu", brand: systemInfo.brand_PRAVENU, source: "login_logo_v.png" },
            { tag: "none", brand: systemInfo.brand_NA, source: "" },
        ]
    }
    function test_logoFollowsTheBrand(data) {
        SceneController.nBrandType = data.brand
        var source = String(find("brandLogo").source)
        compare(source.substring(source.length - data.source.length), data.source)
        if (data.source === "")
            compare(source, "")
    }

    // The icons of a start, by brand selection (region Korea), first entry
    // and a known previous login brand.
    function test_startSetsTheTopIcons_data() {
        return [
            { tag: "Korea first with brand", korea: true, first: true, previous: systemInfo.brand_ZOL, home: true, back: false },
            { tag: "Korea first without brand", korea: true, first: true, previous: systemInfo.brand_NA, home: true, back: true },
            { tag: "Korea later", korea: true, first: false, previous: systemInfo.brand_ZOL, home: true, back: true },
            { tag: "elsewhere", korea: false, first: true, previous: systemInfo.brand_ZOL, home: false, back: false },
        ]
    }
    function test_startSetsTheTopIcons(data) {
        sceneEvents.setStoredRegion(data.korea ? "KR" : "US")
        SceneController.nRegionType = data.korea ? systemInfo.region_KOREA : systemInfo.region_UNITED_STATES
        SceneController.nPreviousLoginBrand = data.previous
        TopIconStateModel.settingsEnabled = false
        TopIconStateModel.bottomsEnabled = false
        stackView.isFirstLoginScene = data.first
        page.start()
        compare(TopIconStateModel.homeEnabled, data.home)
        compare(TopIconStateModel.backEnabled, data.back)
        compare(TopIconStateModel.settingsEnabled, true)
        compare(TopIconStateModel.bottomsEnabled, true)
        compare(stackView.isFirstLoginScene, false)
    }

    // Mirrored, each box stands where its mirror image would, and a click
    // on its tick or on its label changes it.
    function test_boxesMirrored_data() {
        return [
            { tag: "remember, tick", box: "checkUserinfo", part: "tick" },
            { tag: "remember, label", box: "checkUserinfo", part: "label" },
            { tag: "auto login, tick", box: "checkAutoLogin", part: "tick" },
            { tag: "auto login, label", box: "checkAutoLogin", part: "label" },
        ]
    }
    function test_boxesMirrored(data) {
        typeInto("idControl", "a")
        var box = find(data.box)
        verify(box.enabled)
        var before = box.isCheck
        CheckBoxSpans.checkMirrored(testCase, { probe: testProbe, frame: page, box: box, part: data.part,
                                                mirrored: systemInfo.lang_arabic, back: SceneController.nCurrentLanguage,
                                                changed: () => box.isCheck !== before })
    }
}
