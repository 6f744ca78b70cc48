import QtQuick 2.15
import QtTest 1.2
import TopIconStateModel 1.0
import "qrc:/qml/system"

// The open-source licence page and the hidden menu in the real main window.
TestCase {
    id: testCase
    name: "LicenceAndHiddenMenu"
    when: windowShown

    SystemInfo { id: systemInfo }
    MainWindow { id: shell }

    function initTestCase() {
        shell.open()
    }
    function init() {
        shell.storeSettings(systemInfo.region_EUROPE, systemInfo.brand_ZOL, systemInfo.lang_english_uk)
        testProbe.clearLog()
    }
    function item(name) {
        var found = shell.find(shell.top(), name)
        verify(found !== null, name)
        return found
    }

    function test_licencePageShowsTheLicenceListAndCloses_data() {
        return [ { tag: "OK", ok: true }, { tag: "Back", ok: false } ]
    }
    function test_licencePageShowsTheLicenceListAndCloses(data) {
        var settings = shell.openSettings()
        mouseClick(shell.find(settings, "licenseButton"))
        verify(shell.topIs("SettingsLicense.qml"), "licence page over the settings")
        compare(item("licenseText").htmlUrl, "qrc:/Resource/doc/License.html")
        shell.snap(testCase, "licence_page")
        compare(TopIconStateModel.homeEnabled, true)
        compare(TopIconStateModel.backEnabled, true)
        compare(TopIconStateModel.settingsEnabled, false)
        compare(TopIconStateModel.bottomsEnabled, false)
        compare(typeof shell.top().returnKeyPressed, "undefined")
        if (data.ok)
            mouseClick(item("button_yes"))
        else
            shell.top().backClicked()
        verify(shell.topIs("Settings.qml"), "back on the settings page")
    }

    function menuButton(k) {
        return item("buttonHiddenMenu" + k)
    }
    function test_hiddenMenuPlaceholdersOnlyChangeColour() {
        SceneController.sendCurrentViewMode(systemInfo.scene_HIDDEN_MENU)
        verify(shell.topIs("HiddenMenu.qml"), "hidden menu")
        compare(testProbe.logCount("Hidden Menu onStart: 0"), 1)
        shell.snap(testCase, "hidden_menu")
        for (var k = 1; k <= 9; ++k) {
            var button = menuButton(k)
            compare(shell.texts(button), ["Hidden Menu " + k])
            mouseMove(button, button.width / 2, button.height / 2)
            compare(String(button.background.color), "#696969") // dimgray
            testProbe.clearLog()
            mouseClick(button)
            compare(testProbe.logLines(), [])
            compare(SceneController.nSceneID, systemInfo.scene_HIDDEN_MENU)
            mouseMove(button, -5, -5)
            compare(String(button.background.color), "#808080") // gray
        }
        // Pressed and left with the button still down: grey, and grey after.
        var first = menuButton(1)
        mousePress(first, 5, 5)
        mouseMove(first, -5, -5)
        compare(String(first.background.color), "#808080")
        mouseRelease(first, -5, -5)
        compare(String(first.background.color), "#808080")
    }
    function test_hiddenMenuLayoutIsProportionalAndNeverMirrored_data() {
        return [ { tag: "English", code: "en_UK" }, { tag: "Arabic", code: "ar_ME" } ]
    }
    function test_hiddenMenuLayoutIsProportionalAndNeverMirrored(data) {
        SceneController.sendCurrentLanguage(data.code)
        SceneController.sendCurrentViewMode(systemInfo.scene_HIDDEN_MENU)
        var page = shell.top()
        var first = menuButton(1)
        var last = menuButton(10)
        var column = first.parent.parent
        waitForRendering(page)
        compare(first.width, column.width * 0.2)
        compare(Math.round(first.mapToItem(column, 0, 0).x), Math.round(column.width * 0.8 * 0.2))
        compare(Math.round(last.mapToItem(column, 0, 0).x), Math.round(column.width * 0.8 * 0.5))
        compare(shell.texts(last), ["확인"])
        SceneController.sendCurrentLanguage(systemInfo.lang_english_uk)
    }
    function test_hiddenMenuConfirmReturnsHome() {
        SceneController.sendCurrentViewMode(systemInfo.scene_HIDDEN_MENU)
        mouseClick(menuButton(10))
        compare(SceneController.nSceneID, systemInfo.scene_HOME)
        compare(shell.stack.depth, 1)
    }
}
