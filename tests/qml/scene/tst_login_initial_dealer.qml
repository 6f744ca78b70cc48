import QtQuick 2.15
import QtTest 1.2
import TopIconStateModel 1.0
import "qrc:/qml/system"
import "qrc:/qml/popup"

// The dealer's password-change guide: "OK" opens the guide page of the
// login answer and closes; back only closes.
TestCase {
    id: testCase
    name: "LoginInitialDealer"
    width: 900
    height: 620
    visible: true
    when: windowShown

    SystemInfo { id: systemInfo }
    DLTLog { id: dltLog }

    SignalSpy { id: closeSpy; target: SceneController; signalName: "closingPopupRequested" }

    Component {
        id: popupComponent
        LoginInitialDealer {}
    }

    property var popup: null

    // The guide page the login answer named.
    readonly property string guide: "https://guide.example.invalid/dealer"

    function init() {
        testProbe.setLoginGuideUrl(guide)
        popup = createTemporaryObject(popupComponent, testCase)
        verify(popup !== null)
        closeSpy.clear()
        sceneEvents.clear()
        testProbe.clearOpened()
    }
    function cleanup() {
        testProbe.setLoginGuideUrl("")
    }

    function test_okOpensTheGuideAndCloses() {
        var yes = findChild(popup, "button_yes")
        compare(yes.width, 200)
        compare(yes.height, 50)
        mouseClick(yes)
        compare(closeSpy.count, 1)
        tryVerify(() => testProbe.openedUrls().length > 0, 10000, "the guide was opened")
        compare(testProbe.openedUrls(), [guide])
        compare(sceneEvents.events().length, 0)
    }

    function test_startAndBack() {
        TopIconStateModel.bottomsEnabled = true
        popup.start()
        compare(TopIconStateModel.homeEnabled, true)
        compare(TopIconStateModel.backEnabled, true)
        compare(TopIconStateModel.settingsEnabled, true)
        compare(TopIconStateModel.bottomsEnabled, false)
        popup.backClicked()
        compare(closeSpy.count, 1)
        compare(testProbe.openedUrls(), [])
        compare(typeof popup.returnKeyPressed, "undefined")
    }
}
