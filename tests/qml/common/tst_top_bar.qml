import QtQuick 2.15
import QtTest 1.15
import "qrc:/qml/system"
import "qrc:/qml/common"
import "TestTools.js" as Tools

// The six top-bar icons and the two bars that hold them: pictures per
// state, what a click logs and does in each scene, mirroring.
TestCase {
    id: testCase
    name: "TopBar"
    when: windowShown
    visible: true
    width: 900
    height: 680

    SystemInfo { id: systemInfo }
    DLTLog { id: dltLog }
    SizeInfo { id: sizeInfo }
    ImageInfo { id: imageInfo }
    FontInfo { id: fontInfo }
    FontLoader { id: qebFont; source: SceneController.nFontInfo }

    // What the main window offers the bars.
    Item { id: header; height: 60 }
    QtObject {
        id: window
        property int minimized: 0
        function showMinimized() { ++minimized }
    }
    QtObject {
        id: stackView
        property int depth: 1
        property int cleared: 0
        function get(index) { return null }
        function clear() { ++cleared }
    }

    Component { id: home; CustomTopHomeButton { imgWidth: 26; imgHeight: 60 } }
    Component { id: back; CustomTopBackButton { imgWidth: 26; imgHeight: 60 } }
    Component { id: setting; CustomTopSettingButton { imgWidth: 26; imgHeight: 60 } }
    Component { id: help; CustomTopHelpButton { imgWidth: 26; imgHeight: 60; source: imageInfo.imgIconHelpNormal } }
    Component { id: hide; CustomTopHideButton { imgWidth: 20; imgHeight: 60; source: imageInfo.imgIconMiniNormal } }
    Component { id: close; CustomTopCloseButton { imgWidth: 20; imgHeight: 60; source: imageInfo.imgIconCloseNormal } }
    Component { id: bar; CustomTopType { y: 100 } }
    Component { id: loginBar; CustomTopTypeLogin { y: 200 } }

    SignalSpy { id: clickSpy; signalName: "clicked" }
    SignalSpy { id: backSpy; target: SceneController; signalName: "backClicked" }
    SignalSpy { id: networkSpy; target: SceneController; signalName: "networkStateChanged" }

    function make(component, props) {
        const item = createTemporaryObject(component, testCase, props || {})
        verify(item, "created")
        clickSpy.clear()
        clickSpy.target = item.clicked !== undefined ? item : null
        return item
    }
    function picture(button) { return Tools.fileOf(button.source) }
    function outside() { mouseMove(testCase, testCase.width - 1, testCase.height - 1) }
    function named(item, name) { return Tools.findChild(item, c => c.objectName === name) }

    function init() {
        outside()
        testProbe.setLanguage("en_UK")
        testProbe.clearLog()
        testProbe.clearOpened()
        stackView.cleared = 0
        window.minimized = 0
        backSpy.clear()
        networkSpy.clear()
        SceneController.nBrandType = 0
        UpdateSceneController.nPortableDeviceCompleteMode = true
        UpdateSceneController.nOtherVehicleCompleteMode = true
        testProbe.recordUpdateEvents()
    }
    function cleanup() {
        testProbe.stopUpdateEvents()
    }
    function cleanupTestCase() {
        compare(testProbe.warnings(), [], "no QML warning")
    }

    function test_icon_pictures_data() {
        return [
            { tag: "Home", c: home, n: "icon_user-change2_n.png", f: "icon_user-change2_f.png", p: "icon_user-change2_p.png", w: 26 },
            { tag: "Back", c: back, n: "icon_back_n.png", f: "icon_back_f.png", p: "icon_back_p.png", w: 26 },
            { tag: "Settings", c: setting, n: "ico_setting_n.png", f: "ico_setting_f.png", p: "ico_setting_p.png", w: 26 },
            { tag: "Help", c: help, n: "icon_help_n.png", f: "icon_help_f.png", p: "icon_help_p.png", w: 26 },
            { tag: "Minimise", c: hide, n: "icon_mini_n.png", f: "icon_mini_f.png", p: "icon_mini_p.png", w: 20 },
            { tag: "Close", c: close, n: "icon_close_n.png", f: "icon_close_f.png", p: "icon_close_p.png", w: 20 },
        ]
    }
    function test_icon_pictures(data) {
        const button = make(data.c)
        compare(button.width, data.w)
        compare(button.height, 60)
        compare(picture(button), data.n)
        mouseMove(button, 5, 30)
        compare(picture(button), data.f)
        mouseClick(button, 5, 30)
        compare(picture(button), data.p)
        compare(clickSpy.count, 1)
        outside()
        compare(picture(button), data.n)
        compare(Tools.findChild(button, Tools.isMouseArea).cursorShape, Qt.PointingHandCursor)
    }

    function test_switchable_icon_while_off_data() {
        return [
            { tag: "Home", c: home, d: "icon_user-change2_d.png", log: "CustomTopHomeButton onClicked false" },
            { tag: "Back", c: back, d: "icon_back_d.png", log: "CustomTopBackButton onClicked false" },
            { tag: "Settings", c: setting, d: "ico_setting_d.png", log: "CustomTopSettingButton onClicked" },
        ]
    }
    function test_switchable_icon_while_off(data) {
        const button = make(data.c, { isEnabled: false })
        compare(picture(button), data.d)
        mouseMove(button, 5, 30)
        compare(picture(button), data.d, "hover keeps the grey picture")
        compare(Tools.findChild(button, Tools.isMouseArea).cursorShape, Qt.ArrowCursor)
        mouseClick(button, 5, 30)
        compare(picture(button), data.d, "a click changes no picture")
        compare(clickSpy.count, 1, "the click is still reported")
        compare(testProbe.logCount(data.log), 1)
    }

    function test_switching_off_under_the_pointer() {
        const button = make(back)
        mouseMove(button, 5, 30)
        compare(picture(button), "icon_back_f.png")
        button.isEnabled = false
        compare(picture(button), "icon_back_d.png", "at once")
        outside()
        compare(picture(button), "icon_back_d.png", "leaving changes nothing")
        button.isEnabled = true
        compare(picture(button), "icon_back_n.png")
    }

    function test_double_click_data() {
        return [
            { tag: "Home", c: home, log: "CustomTopHomeButton.qml onDoubleClicked true" },
            { tag: "Settings", c: setting, log: "CustomTopSettingButton.qml onDoubleClicked true" },
            { tag: "Help", c: help, log: "CustomTopHelpButton.qml onDoubleClicked " },
            { tag: "Close", c: close, log: "CustomTopCloseButton.qml onDoubleClicked " },
        ]
    }
    function test_double_click(data) {
        const button = make(data.c)
        mouseDoubleClickSequence(button, 5, 30)
        compare(clickSpy.count, 1, "only the first click")
        compare(testProbe.logCount(data.log), 1)
    }

    function test_press_and_drag_off_data() {
        return [
            { tag: "Help shows Press at the press", c: help, pressed: "icon_help_p.png", after: "icon_help_n.png" },
            { tag: "Minimise shows Press at the press", c: hide, pressed: "icon_mini_p.png", after: "icon_mini_n.png" },
            { tag: "Close keeps Focus", c: close, pressed: "icon_close_f.png", after: "icon_close_n.png" },
        ]
    }
    function test_press_and_drag_off(data) {
        const button = make(data.c)
        mouseMove(button, 5, 30)
        mousePress(button, 5, 30)
        compare(picture(button), data.pressed)
        mouseMove(testCase, 600, 600)
        mouseRelease(testCase, 600, 600)
        compare(picture(button), data.after)
        compare(clickSpy.count, 0)
    }

    // The bar: what each icon does in each scene.
    function test_home_data() {
        return [
            { tag: "on the start page", scene: 0, cleared: 0, next: 0, lines: ["CustomTopHomeButton Click: 0", "Current Scene is Home"] },
            { tag: "on the download page", scene: 7, cleared: 0, next: 25, lines: ["CustomTopHomeButton Click: 7"] },
            { tag: "on the copy page", scene: 65, cleared: 0, next: 70, lines: ["CustomTopHomeButton Click: 65"] },
            { tag: "on the settings page", scene: 10, cleared: 1, next: 10, lines: ["CustomTopHomeButton Click: 10"] },
        ]
    }
    function test_home(data) {
        const topBar = make(bar)
        SceneController.nSceneID = data.scene
        mouseClick(named(topBar, "homeImg"), 5, 30)
        compare(stackView.cleared, data.cleared)
        compare(SceneController.nSceneID, data.next)
        for (const line of data.lines)
            compare(testProbe.logCount(line), 1, line)
        verify(!UpdateSceneController.nPortableDeviceCompleteMode)
        verify(!UpdateSceneController.nOtherVehicleCompleteMode)
    }

    function test_home_back_settings_while_grey() {
        const topBar = make(bar, { homeEnabled: false, backEnabled: false, settingsEnabled: false })
        SceneController.nSceneID = 10
        mouseClick(named(topBar, "homeImg"), 5, 30)
        mouseClick(named(topBar, "backImg"), 5, 30)
        mouseClick(named(topBar, "settingImg"), 5, 30)
        compare(testProbe.logCount("CustomTopHomeButton Disable"), 1)
        compare(testProbe.logCount("CustomTopBackButton Disable"), 1)
        compare(testProbe.logCount("CustomTopSettingButton Disable"), 1)
        compare(testProbe.logCount("CustomTopType backImg Click SceneController.nSceneID => 10"), 1)
        compare(testProbe.logCount("CustomTopType backImg stackView.get => null1"), 1)
        compare(stackView.cleared, 0)
        compare(backSpy.count, 0)
        compare(networkSpy.count, 0)
        verify(UpdateSceneController.nPortableDeviceCompleteMode, "Home while grey resets nothing")
    }

    function test_back_goes_back() {
        const topBar = make(bar)
        mouseClick(named(topBar, "backImg"), 5, 30)
        compare(backSpy.count, 1)
        compare(testProbe.logCount("CustomTopBackButton Click"), 1)
    }

    function test_settings_checks_the_network_first() {
        const topBar = make(bar)
        SceneController.nSceneID = 2
        SceneController.nBrandType = 2
        SceneController.nSettingBrandType = 0
        mouseClick(named(topBar, "settingImg"), 5, 30)
        compare(SceneController.nSettingBrandType, 2)
        compare(networkSpy.count, 1)
        compare(testProbe.logCount("CustomTopSettingButton Click2"), 1)
    }

    function test_help_opens_the_update_guide_data() {
        return [ { tag: "main bar", c: bar, log: "CustomTopType helpImg Click" },
                 { tag: "login bar", c: loginBar, log: "CustomTopTypeLogin helpImg Click" } ]
    }
    function test_help_opens_the_update_guide(data) {
        const topBar = make(data.c)
        // The guide is a page of the brand's update site, whose host the
        // deployment gives.
        const keys = ["LustremUpdatePortalHost", "ZolUpdatePortalHost", "PravenuUpdatePortalHost"]
        for (var key of keys)
            testProbe.setDeploymentValue(key, "site.example.invalid")
        try {
            mouseClick(named(topBar, "helpImg"), 5, 30)
            compare(testProbe.logCount(data.log), 1)
            tryVerify(() => testProbe.openedUrls().length > 0, 10000, "the guide was opened")
            compare(testProbe.openedUrls().length, 1)
            verify(/^https:\/\/site\.example\.invalid\/.*\/updateGuide\/01$/.test(testProbe.openedUrls()[0]),
                   testProbe.openedUrls()[0])
        } finally {
            for (var name of keys)
                testProbe.setDeploymentValue(name, "")
        }
    }

    function test_minimise_data() {
        return [ { tag: "main bar", c: bar }, { tag: "login bar", c: loginBar } ]
    }
    function test_minimise(data) {
        const topBar = make(data.c)
        mouseClick(named(topBar, "hideImg"), 5, 30)
        compare(window.minimized, 1)
        compare(testProbe.logCount("hideImg Click"), 1)
    }

    function test_close_asks_first_data() {
        return [
            { tag: "any other page", scene: 2, pause: false, paused: false },
            { tag: "download page", scene: 7, pause: true, paused: false },
            { tag: "copy page", scene: 65, pause: true, paused: false },
            { tag: "download page after a network stop", scene: 7, pause: false, paused: true },
        ]
    }
    function test_close_asks_first(data) {
        const topBar = make(bar)
        testProbe.setCopyPauseState(data.paused)
        SceneController.nSceneID = data.scene
        mouseClick(named(topBar, "exitImg"), 5, 30)
        compare(SceneController.nSceneID, 99, "the close confirmation opens")
        compare(testProbe.logCount("Qeb Update Finish Start" + data.scene), 1)
        compare(testProbe.updateEvents(), data.pause ? ["65:41"] : [], "pause request")
        testProbe.setCopyPauseState(false)
    }

    function test_login_bar_close_always_asks() {
        const topBar = make(loginBar)
        SceneController.nSceneID = 99
        mouseClick(named(topBar, "exitImg"), 5, 30)
        compare(SceneController.nSceneID, 99)
        compare(testProbe.logCount("Qeb Update Finish Start"), 1)
        compare(testProbe.updateEvents(), [], "no quit from the bar itself")
    }

    function test_mirrored_row_runs_right_to_left_data() {
        return [ { tag: "main bar", c: bar, first: "homeImg" }, { tag: "login bar", c: loginBar, first: "helpImg" } ]
    }
    function test_mirrored_row_runs_right_to_left(data) {
        const topBar = make(data.c)
        const first = named(topBar, data.first)
        const last = named(topBar, "exitImg")
        verify(first.x < last.x)
        testProbe.setLanguage("ar_ME")
        verify(first.x > last.x, "mirrored")
    }

    function test_login_bar_shows_the_location() {
        const topBar = make(loginBar)
        const label = Tools.findChild(topBar, c => Tools.isText(c) && c.font.capitalization === Font.Capitalize)
        verify(label, "the location label")
        compare(label.text, SceneController.nLocation)
        if (label.text.length === 0)
            compare(label.width, 0, "an empty location takes no width")
        compare(label.height, 60)
    }
}
