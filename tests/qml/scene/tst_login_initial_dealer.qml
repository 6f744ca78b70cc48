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

    function init() {
        popup = createTemporaryObject(popupComponent, testCase)
        verify(popup !== null)
        closeSpy.clear()
        sceneEvents.clear()
        testProbe.clearLog()
    }

    function test_okOpensTheGuideAndCloses() {
        var yes = findChild(popup, "button_yes")
        compare(yes.width, 200)
        compare(yes.height, 50)
        mouseClick(yes)
        compare(closeSpy.count, 1)
        tryVerify(() => testProbe.logHas("SceneController::sendOpenUrlRequestInternal type: " + systemInfo.siteGuideFromServer), 10000)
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
        verify(!testProbe.logHas("SceneController::sendOpenUrlRequestInternal"))
        compare(typeof popup.returnKeyPressed, "undefined")
    }
}
