import QtQuick 2.15
import QtTest 1.2
import TopIconStateModel 1.0
import LoginConstants 1.0
import "qrc:/qml/system"
import "qrc:/qml/scene"
import "CheckBoxSpans.js" as CheckBoxSpans

// The first page in Korea: the brand tabs, the held-back clicks while a
// member login is on its way, the first start that leaves the brand choice
// to the page stack, and the login form with its differences.
TestCase {
    id: testCase
    name: "BrandSelection"
    width: 900
    height: 620
    visible: true
    when: windowShown

    // The shell's tables, which this page uses.
    SystemInfo { id: systemInfo }
    DLTLog { id: dltLog }

    Component {
        id: pageComponent
        BrandSelection {}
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
    function typeInto(name, text) {
        find(name).forceActiveFocus()
        for (var i = 0; i < text.length; ++i)
            keyClick(text.charAt(i))
    }
    function selectBrandEvents() {
        return sceneEvents.events().filter(e => e.state === 4 && e.type === LoginConstants.SelectBrand).length
    }

    // A page after its first start, as the page stack leaves it.
    function init() {
        sceneEvents.setStoredRegion("KR")
        SceneController.nRegionType = systemInfo.region_KOREA
        SceneController.nBrandType = systemInfo.brand_ZOL
        SceneController.nUserID = ""
        SceneController.nUserPW = ""
        SceneController.nSaveUserInfo = false
        SceneController.nAutoLogin = false
        page = createTemporaryObject(pageComponent, host)
        verify(page !== null)
        sceneEvents.clear()
        testProbe.clearLog()
    }
    function cleanup() {
        sceneEvents.setStoredRegion("US")
    }

    // The stored brand is chosen once at start-up, by the page stack; the
    // first start must not choose it again (that would lose the automatic
    // login), nor touch the top bar or the highlighted tab.
    function test_firstStartLeavesTheBrandChoiceToThePageStack() {
        TopIconStateModel.homeEnabled = true
        TopIconStateModel.backEnabled = true
        page.start()
        compare(testProbe.logCount("BrandSelection onCreate"), 1)
        compare(selectBrandEvents(), 0)
        compare(find("brandSelector").currentIndex, -1)
        compare(TopIconStateModel.homeEnabled, true)
        compare(TopIconStateModel.backEnabled, true)
        page.start()
        compare(testProbe.logCount("BrandSelection onCreate"), 1)
        compare(selectBrandEvents(), 0)
        compare(find("brandSelector").currentIndex, systemInfo.brand_ZOL)
        compare(find("btnZol").selected, true)
        compare(find("btnLustrem").selected, false)
        compare(TopIconStateModel.homeEnabled, false)
        compare(TopIconStateModel.backEnabled, false)
        compare(TopIconStateModel.settingsEnabled, true)
        compare(TopIconStateModel.bottomsEnabled, true)
        compare(SceneController.nSceneID, systemInfo.scene_HOME)
    }

    function test_tabChoosesItsBrand_data() {
        return [
            { tag: "Lustrem", tab: "btnLustrem", brand: 0, log: "lustrem_brand Open", chosen: true },
            { tag: "Pravenu", tab: "btnPravenu", brand: 2, log: "pravenu_brand Open", chosen: true },
            { tag: "the current brand", tab: "btnZol", brand: 1, log: "zol_brand Open", chosen: false },
        ]
    }
    function test_tabChoosesItsBrand(data) {
        page.start()
        page.start()
        sceneEvents.clear()
        mouseClick(find(data.tab))
        compare(selectBrandEvents(), data.chosen ? 1 : 0)
        compare(testProbe.logCount(data.log), data.chosen ? 1 : 0)
        compare(find(data.tab).selected, true)
        compare(SceneController.nBrandType, data.brand)
    }

    // After Log In the tabs and the guest button wait for the brand change
    // or the next start; Log In and Return still go out.
    function test_pendingMemberLoginHoldsTabsAndGuest() {
        page.start()
        page.start()
        typeInto("idControl", "a@b.c")
        typeInto("pwControl", "pw")
        page.returnKeyPressed()
        compare(testProbe.logLines().indexOf("brandselection onReturnKeyPressed") < testProbe.logLines().indexOf("requestLogin"), true)
        compare(sceneEvents.events().length, 1)
        compare(sceneEvents.events()[0].type, LoginConstants.MemberLogin)
        mouseClick(find("btnLustrem"))
        mouseClick(find("button_nomember"))
        compare(sceneEvents.events().length, 1, "tab and guest held back")
        compare(SceneController.nBrandType, systemInfo.brand_ZOL)
        mouseClick(find("button_login"))
        compare(sceneEvents.events().length, 2, "Log In is not held back")
        // A brand change (the login data of the brand arriving) frees them.
        SceneController.nBrandType = systemInfo.brand_ZOL
        mouseClick(find("button_nomember"))
        compare(sceneEvents.events().length, 3)
        compare(sceneEvents.events()[2].type, LoginConstants.PreNonMemberLogin)
    }

    function test_nextStartFreesTheTabs() {
        page.start()
        page.start()
        typeInto("idControl", "a@b.c")
        typeInto("pwControl", "pw")
        page.returnKeyPressed()
        page.start()
        sceneEvents.clear()
        mouseClick(find("btnPravenu"))
        compare(selectBrandEvents(), 1)
    }

    function test_boxesEnabledWithEitherField_data() {
        return [
            { tag: "empty", id: "", pw: "", boxes: false, login: false },
            { tag: "id", id: "a", pw: "", boxes: true, login: false },
            { tag: "password", id: "", pw: "b", boxes: true, login: false },
            { tag: "both", id: "a", pw: "b", boxes: true, login: true },
        ]
    }
    function test_boxesEnabledWithEitherField(data) {
        typeInto("idControl", data.id)
        typeInto("pwControl", data.pw)
        compare(find("checkUserinfo").enabled, data.boxes)
        compare(find("checkAutoLogin").enabled, data.boxes)
        compare(find("button_login").enabled, data.login)
    }

    function test_koreaHasTheEmailFormWithGuestLogin() {
        compare(find("idControl").placeholderText, idString.LID_PC_10000_05)
        compare(find("button_nomember").visible, true)
        typeInto("idControl", "x y")
        compare(find("idControl").text, "xy")
    }

    function test_noBrandNoTabNoLogo() {
        SceneController.nBrandType = systemInfo.brand_NA
        page.start()
        page.start()
        compare(find("btnLustrem").selected || find("btnZol").selected || find("btnPravenu").selected, false)
        compare(String(find("brandLogo").source), "")
        compare(typeof page.backClicked, "undefined")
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
