import QtQuick 2.15
import QtTest 1.2
import TopIconStateModel 1.0
import LoginConstants 1.0
import "qrc:/qml/system"
import "qrc:/qml/popup"
import "CheckBoxSpans.js" as CheckBoxSpans

// The sign-up guide before a guest login: its three ways on, its way back,
// the fall-back where the guide is not allowed, and the text by brand.
TestCase {
    id: testCase
    name: "Registration"
    width: 900
    height: 620
    visible: true
    when: windowShown

    SystemInfo { id: systemInfo }
    DLTLog { id: dltLog }

    SignalSpy { id: closeSpy; target: SceneController; signalName: "closingPopupRequested" }

    Component {
        id: popupComponent
        Registration {}
    }

    // Mirrored as the main window mirrors: the whole tree below it.
    Item {
        id: host
        width: testCase.width
        height: testCase.height
        LayoutMirroring.enabled: SceneController.nLayoutMirroringEnabled
        LayoutMirroring.childrenInherit: true
    }

    property var popup: null

    function find(name) {
        var item = findChild(popup, name)
        verify(item !== null, name)
        return item
    }

    function open(region) {
        sceneEvents.setStoredRegion(region)
        SceneController.nJoinInfo = true
        popup = createTemporaryObject(popupComponent, host)
        verify(popup !== null)
        closeSpy.clear()
        sceneEvents.clear()
        testProbe.clearLog()
        TopIconStateModel.bottomsEnabled = true
        popup.start()
    }
    function cleanup() {
        sceneEvents.setStoredRegion("US")
    }

    function test_startResetsTheChoice() {
        open("US")
        compare(SceneController.nJoinInfo, false)
        compare(find("check30DaysNoShow").isCheck, false)
        compare(TopIconStateModel.homeEnabled, true)
        compare(TopIconStateModel.backEnabled, true)
        compare(TopIconStateModel.settingsEnabled, true)
        compare(TopIconStateModel.bottomsEnabled, false)
    }

    // Where the guide is not allowed (no member login here) the popup only
    // asks for the login scene and changes nothing else.
    function test_noGuideFallsBackToTheLoginScene() {
        open("EU")
        verify(sceneEvents.timeline().indexOf("scene:" + systemInfo.scene_LOGIN) >= 0, sceneEvents.timeline())
        compare(SceneController.nJoinInfo, true)
        compare(TopIconStateModel.bottomsEnabled, true)
        compare(sceneEvents.events().length, 0)
    }

    function test_waysOn_data() {
        return [
            { tag: "register later", control: "buttonNextRegistration", join: false, login: true, closes: false },
            { tag: "title", control: "common_title", join: false, login: true, closes: false },
            { tag: "30 days", control: "check30DaysNoShow", join: true, login: true, closes: false },
            { tag: "sign up now", control: "buttonRegistration", join: false, login: false, closes: true },
        ]
    }
    function test_waysOn(data) {
        // Zol's owner portal: the host the test run's deployment gives.
        SceneController.nBrandType = systemInfo.brand_ZOL
        open("US")
        testProbe.clearOpened()
        find(data.control).clicked()
        var events = sceneEvents.events()
        compare(events.length, data.login ? 1 : 0)
        if (data.login) {
            compare(events[0].state, 4)
            compare(events[0].type, LoginConstants.NonMemberLogin)
        }
        compare(SceneController.nJoinInfo, data.join)
        compare(closeSpy.count, data.closes ? 1 : 0)
        if (data.closes) {
            tryVerify(() => testProbe.openedUrls().length > 0, 10000, "the sign-up page was opened")
            compare(testProbe.openedUrls(), ["https://owners.zo.invalid/us/en/zol-owner-portal.html"])
        }
    }

    function test_backGoesToTheLoginScene() {
        open("US")
        SceneController.nJoinInfo = true
        popup.backClicked()
        compare(SceneController.nJoinInfo, false)
        verify(sceneEvents.timeline().indexOf("scene:" + systemInfo.scene_LOGIN) >= 0, sceneEvents.timeline())
        compare(sceneEvents.events().length, 0)
        compare(typeof popup.returnKeyPressed, "undefined")
    }

    function test_textByBrand_data() {
        return [
            { tag: "Lustrem", brand: 0, text: "LID_PC_10300_03" },
            { tag: "Zol", brand: 1, text: "LID_PC_10300_04" },
            { tag: "Pravenu", brand: 2, text: "LID_PC_10300_02" },
            { tag: "none", brand: 3, text: "LID_PC_10300_02" },
        ]
    }
    function test_textByBrand(data) {
        SceneController.nBrandType = data.brand
        open("US")
        compare(find("registration_text").text, idString[data.text])
    }

    function test_backdropTakesClicksBesideTheBox() {
        open("US")
        mouseClick(popup, 20, 20)
        compare(testProbe.logCount("MouseArea onPressed"), 1)
        compare(sceneEvents.events().length, 0)
        compare(closeSpy.count, 0)
    }

    // Mirrored, the 30-days box stands where its mirror image would, its
    // label on as many lines, and a click on its tick or on its label ticks it.
    function test_theBoxMirrored_data() {
        return [ { tag: "tick", part: "tick" }, { tag: "label", part: "label" } ]
    }
    function test_theBoxMirrored(data) {
        open("US")
        CheckBoxSpans.checkMirrored(testCase, { probe: testProbe, frame: popup, box: find("check30DaysNoShow"),
                                                part: data.part, mirrored: systemInfo.lang_arabic,
                                                back: SceneController.nCurrentLanguage,
                                                changed: () => SceneController.nJoinInfo })
    }
}
