import QtQuick 2.15
import QtTest 1.2
import "qrc:/qml/common"
import "qrc:/qml/system"

// The page stack's layers and what it tells the pages: pause() to the page
// that leaves the top, start() to a new page, restart() to a page on top
// again (start() when it has none), and the top page's title as the scene.
TestCase {
    id: testCase
    name: "PageStack"
    width: 900
    height: 680
    visible: true

    SystemInfo {
        id: systemInfo
    }

    Component {
        id: stackComponent
        MainStackView {
            width: 900
            height: 620
        }
    }

    Component {
        id: spyComponent
        SignalSpy {}
    }

    property var stack: null
    readonly property string pageA: Qt.resolvedUrl("pages/scene/PageA.qml")
    readonly property string pageB: Qt.resolvedUrl("pages/scene/PageB.qml")
    readonly property string pageC: Qt.resolvedUrl("pages/scene/PageC.qml")
    readonly property string settingsPage: Qt.resolvedUrl("pages/scene/Settings.qml")
    readonly property string popupA: Qt.resolvedUrl("pages/popup/PopupA.qml")
    readonly property string popupB: Qt.resolvedUrl("pages/popup/PopupB.qml")
    readonly property string popupPlain: Qt.resolvedUrl("pages/popup/PopupPlain.qml")

    function init() {
        stack = createTemporaryObject(stackComponent, testCase)
        verify(stack !== null)
        // Without a reachable update server the start shows its network
        // popup; close it so each test starts on the first page alone.
        if (stack.popupLayer.active)
            stack.closePopup()
        pageRecorder.clear()
    }

    function calls() {
        return pageRecorder.calls.join(" ")
    }

    function test_firstPageFollowsTheRegion() {
        compare(stack.get(0) !== null, true)
        var korea = SceneController.nRegionType === systemInfo.region_KOREA
        var expected = korea ? "BrandSelection.qml" : "BrandSelectionWithoutLogin.qml"
        var name = stack.get(0).objectName
        compare(name.substring(name.length - expected.length), expected)
        compare(name.indexOf(korea ? "WithoutLogin" : "BrandSelection") >= 0, true)
        compare(stack.visible, true)
        compare(stack.depth, 1)
    }

    function test_getOutsideTheStackIsNull() {
        stack.extendedPush(pageA)
        compare(stack.get(1).objectName, pageA)
        compare(stack.get(2), null)
        compare(stack.get(-1), null)
    }

    function test_pushedPagesStartAndTheLeavingOnePauses() {
        stack.extendedPush(pageA)
        stack.extendedPush(pageB)
        // The first page declares no pause: nothing is called on it.
        compare(calls(), "A.start A.pause B.start")
        compare(stack.depth, 3)
        compare(stack.currentItem.pageName, "B")
    }

    // A page already on the stack comes back as the same object with its
    // values; the pages above it are gone.
    function test_pushOfAPageOnTheStackReturnsToIt() {
        var a = stack.extendedPush(pageA)
        a.initialRegion = 7
        stack.extendedPush(pageB)
        stack.extendedPush(pageC)
        pageRecorder.clear()
        var again = stack.extendedPush(pageA)
        compare(again, a)
        compare(a.initialRegion, 7)
        compare(a.visits, 2)
        compare(calls(), "C.pause A.restart")
        compare(stack.depth, 2)
    }

    function test_popupsOneAtATimeSizedByTheirLayer() {
        stack.extendedPush(pageA)
        pageRecorder.clear()
        var first = stack.push(popupA)
        first.title = "33"
        compare(stack.currentPopupID, 33)
        compare(stack.depth, 3)
        var second = stack.push(popupB)
        verify(second !== first)
        compare(stack.currentItem, second)
        compare(stack.depth, 3)
        compare(stack.currentPopupID, -1)
        second.title = "14"
        compare(stack.currentPopupID, 14)
        compare(calls(), "A.pause PopupA.start PopupA.pause PopupB.start")
        var plain = stack.push(popupPlain)
        compare(plain.width, stack.width)
        compare(plain.height, stack.height)
        pageRecorder.clear()
        stack.closePopup()
        compare(stack.currentPopupID, -1)
        compare(stack.depth, 2)
        compare(stack.currentItem.pageName, "A")
        compare(calls(), "A.restart")
    }

    // A page on top again that has no restart() is started again.
    function test_returnWithoutRestartStartsAgain() {
        stack.extendedPush(popupPlain)
        stack.extendedPush(pageB)
        pageRecorder.clear()
        stack.pop()
        compare(calls(), "B.pause PopupPlain.start")
    }

    function test_popClosesTheTopLayerFirst() {
        stack.extendedPush(pageA)
        stack.extendedPush(pageB)
        stack.push(popupA)
        pageRecorder.clear()
        stack.pop()
        compare(stack.popupLayer.active, false)
        compare(stack.depth, 3)
        stack.pop()
        compare(stack.depth, 2)
        compare(calls(), "PopupA.pause B.restart B.pause A.restart")
        stack.pop()
        stack.pop()
        compare(stack.depth, 1)
    }

    function test_settingsLayer() {
        stack.extendedPush(pageA)
        pageRecorder.clear()
        var settings = stack.pushToSettings(settingsPage)
        compare(stack.settings.visible, true)
        compare(stack.depth, 3)
        // A popup over the settings page is pushed; the next one replaces it.
        stack.pushToSettings(popupA)
        compare(stack.settings.depth, 2)
        stack.pushToSettings(popupB)
        compare(stack.settings.depth, 2)
        compare(stack.currentItem.pageName, "PopupB")
        // The settings page asked for again: back to it at once.
        compare(stack.pushToSettings(settingsPage), settings)
        compare(stack.settings.depth, 1)
        compare(calls(), "A.pause Settings.start Settings.pause PopupA.start PopupA.pause PopupB.start "
                + "PopupB.pause Settings.restart")
        // closePopup over the settings page pops the popup.
        stack.pushToSettings(popupA)
        pageRecorder.clear()
        stack.closePopup()
        compare(stack.settings.depth, 1)
        compare(calls(), "PopupA.pause Settings.restart")
        // pop with the settings page alone hides and empties the layer.
        pageRecorder.clear()
        stack.pop()
        compare(stack.settings.visible, false)
        compare(stack.settings.depth, 0)
        compare(stack.depth, 2)
        compare(calls(), "Settings.pause A.restart")
    }

    function test_aPopupLayerPushHidesTheSettingsLayer() {
        stack.pushToSettings(settingsPage)
        stack.push(popupA)
        compare(stack.settings.visible, false)
        compare(stack.currentItem.pageName, "PopupA")
        compare(stack.depth, 2)
        // A page of the main stack closes both layers.
        stack.pushToSettings(settingsPage)
        stack.extendedPush(pageB)
        compare(stack.settings.visible, false)
        compare(stack.popupLayer.active, false)
        compare(stack.depth, 2)
    }

    // The top page's title becomes the current scene after every change.
    function test_titleIsCopiedBackIntoTheScene() {
        var a = stack.extendedPush(pageA)
        a.title = "2"
        var popup = stack.push(popupA)
        popup.title = "33"
        stack.closePopup()
        compare(SceneController.nSceneID, 2)
        stack.pushToSettings(settingsPage).title = "10"
        stack.pushToSettings(popupB).title = "36"
        stack.closePopup()
        compare(SceneController.nSceneID, 10)
    }

    function test_clearReturnsToTheFirstPage() {
        var first = stack.get(0)
        stack.extendedPush(pageA)
        stack.extendedPush(pageB)
        stack.push(popupA)
        stack.pushToSettings(settingsPage)
        SceneController.nSceneID = 7
        pageRecorder.clear()
        // The first page declares no restart: it is started again.
        var started = createTemporaryObject(spyComponent, testCase, { target: first, signalName: "start" })
        stack.clear()
        compare(SceneController.nSceneID, systemInfo.scene_HOME)
        compare(stack.depth, 1)
        compare(stack.get(0), first)
        compare(stack.popupLayer.active, false)
        compare(stack.settings.visible, false)
        compare(stack.settings.depth, 0)
        compare(stack.currentItem, first)
        verify(calls().indexOf("Settings.pause") === 0)
        compare(started.count, 1)
    }
}
