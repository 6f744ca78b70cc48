import QtQuick 2.15
import QtTest 1.2
import TopIconStateModel 1.0
import LoginConstants 1.0
import "qrc:/qml/system"
import "qrc:/qml/popup"

// The loading page hands an accepted login over to the vehicle flow, once
// per report while it is shown, and locks the top bar and footer.
TestCase {
    id: testCase
    name: "Loading"
    width: 900
    height: 620
    visible: true
    when: windowShown

    SystemInfo { id: systemInfo }
    DLTLog { id: dltLog }

    Component {
        id: pageComponent
        Loading {
            width: 900
            height: 620
        }
    }

    property var page: null

    function init() {
        SceneController.nUserType = systemInfo.user_nonmember
        page = createTemporaryObject(pageComponent, testCase)
        verify(page !== null)
        sceneEvents.clear()
        testProbe.clearLog()
    }

    function test_acceptedLoginStartsTheVehicleFlow_data() {
        return [
            { tag: "idle", type: LoginConstants.Idle, sent: [] },
            { tag: "member", type: LoginConstants.InMember, sent: [100], logged: true },
            { tag: "guest", type: LoginConstants.InNonMember, sent: [100], logged: true },
            { tag: "dealer", type: LoginConstants.InDealer, sent: [112], logged: false },
        ]
    }
    function test_acceptedLoginStartsTheVehicleFlow(data) {
        sceneEvents.setLoginType(data.type)
        // The same report again is handled again.
        sceneEvents.setLoginType(data.type)
        var events = sceneEvents.events()
        compare(events.length, data.sent.length * 2)
        for (var i = 0; i < events.length; ++i) {
            compare(events[i].state, 32)
            compare(events[i].type, data.sent[0])
        }
        compare(testProbe.logCount("onLoginStateChanged: loginCompleted"), data.logged ? 2 : 0)
    }

    function test_noHandoverOnceThePageIsGone() {
        page.destroy()
        wait(0)
        sceneEvents.setLoginType(LoginConstants.InMember)
        compare(sceneEvents.events().length, 0)
        sceneEvents.setLoginType(LoginConstants.Idle)
    }

    function test_titleByUserType_data() {
        return [
            { tag: "member", user: 1, text: "LID_PC_10000_08" },
            { tag: "guest", user: 0, text: "LID_PC_10400_02" },
        ]
    }
    function test_titleByUserType(data) {
        SceneController.nUserType = data.user
        compare(findChild(page, "common_title").text, idString[data.text])
    }

    function test_spinnerFrames() {
        var spinner = findChild(page, "spinner")
        var names = {}
        tryVerify(function () {
            var s = String(spinner.source)
            names[s.substring(s.lastIndexOf("/") + 1)] = true
            return names["img_loading05.png"] && names["img_loading11.png"]
        }, 20000, "the spinner turns through its frames")
        verify(spinner.status !== Image.Error)
    }

    function test_startLocksTheTopBarAndFooter() {
        TopIconStateModel.homeEnabled = true
        TopIconStateModel.backEnabled = true
        TopIconStateModel.settingsEnabled = true
        TopIconStateModel.bottomsEnabled = true
        page.start()
        compare(TopIconStateModel.homeEnabled, false)
        compare(TopIconStateModel.backEnabled, false)
        compare(TopIconStateModel.settingsEnabled, false)
        compare(TopIconStateModel.bottomsEnabled, false)
        compare(typeof page.returnKeyPressed, "undefined")
    }
}
