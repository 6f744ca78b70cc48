import QtQuick 2.15
import QtTest 1.2
import TopIconStateModel 1.0
import LoginConstants 1.0
import "qrc:/qml/system"

// The popups of a refused login, each against the real scene controller:
// the top bar by region, what "OK", "Cancel", Return and back do, and
// which web page a popup asks for.
TestCase {
    id: testCase
    name: "LoginErrorPopups"
    width: 900
    height: 660
    visible: true
    when: windowShown

    SystemInfo { id: systemInfo }
    DLTLog { id: dltLog }

    SignalSpy {
        id: closeSpy
        target: SceneController
        signalName: "closingPopupRequested"
    }

    property var popup: null

    // yes: what "OK" (or "Try Again") does: "close", "retry" or "guide"
    // (the server's guide page, then close). no: whether "Cancel" is there.
    // returnKey: whether Return does what "OK" does. always: home and back
    // stay on in a region without member login.
    readonly property var members: [
        { tag: "network error", doc: "LoginNetworkError", title: "LID_PC_10501_01", yes: "retry", no: true, returnKey: false, always: false },
        { tag: "information error", doc: "LoginInformationError", title: "LID_PC_10502_01", yes: "close", no: false, returnKey: true, always: false },
        { tag: "password error", doc: "LoginPasswordError", title: "LID_PC_10503_01", yes: "close", no: false, returnKey: true, always: true },
        { tag: "input information error", doc: "LoginInputInformationError", title: "LID_PC_10504_01", yes: "close", no: false, returnKey: true, always: false },
        { tag: "connection timeout", doc: "LoginConnectionTimeout", title: "LID_PC_10507_01", yes: "close", no: false, returnKey: true, always: false },
        { tag: "system error", doc: "LoginSystemError", title: "LID_PC_10505_01", yes: "close", no: false, returnKey: true, always: false, link: true },
        { tag: "system update", doc: "LoginSystemUpdate", title: "LID_PC_10506_01", yes: "close", no: false, returnKey: true, always: false, link: true },
        { tag: "inactive account", doc: "LoginInactiveAccountError", title: "LID_PC_10508_01", yes: "guide", no: true, returnKey: false, always: true },
        { tag: "integrated membership", doc: "LoginIntegratedMembership", title: "LID_PC_10509_01", yes: "guide", no: true, returnKey: false, always: true },
    ]

    // The guide page the login answer named, and the host of every
    // brand's update site (where customer service is).
    readonly property string guide: "https://guide.example.invalid/account"
    readonly property var siteKeys: ["LustremUpdatePortalHost", "ZolUpdatePortalHost", "PravenuUpdatePortalHost"]

    function open(doc) {
        var component = Qt.createComponent("qrc:/qml/popup/" + doc + ".qml")
        compare(component.status, Component.Ready, component.errorString())
        popup = createTemporaryObject(component, testCase)
        verify(popup !== null)
        closeSpy.clear()
        sceneEvents.clear()
        testProbe.clearOpened()
        return popup
    }

    function init() {
        testProbe.setLoginGuideUrl(guide)
        for (var key of siteKeys)
            testProbe.setDeploymentValue(key, "site.example.invalid")
    }
    function cleanup() {
        sceneEvents.setStoredRegion("US")
        testProbe.setLoginGuideUrl("")
        for (var key of siteKeys)
            testProbe.setDeploymentValue(key, "")
    }

    function test_buttons_data() { return members }
    function test_buttons(data) {
        open(data.doc)
        compare(findChild(popup, "title").text, idString[data.title])
        var yes = findChild(popup, "button_yes")
        var no = findChild(popup, "button_no")
        compare(no.visible, data.no)
        if (data.no) {
            mouseClick(no)
            compare(closeSpy.count, 1)
            compare(sceneEvents.events().length, 0)
            closeSpy.clear()
        }
        mouseClick(yes)
        var events = sceneEvents.events()
        if (data.yes === "retry") {
            compare(events.length, 1)
            compare(events[0].state, 4)
            compare(events[0].type, LoginConstants.RetryLogin)
            compare(closeSpy.count, 0, "the loading page takes its place")
        } else {
            compare(events.length, 0)
            compare(closeSpy.count, 1)
        }
        if (data.yes === "guide") {
            tryVerify(() => testProbe.openedUrls().length > 0, 10000, "the guide was opened")
            compare(testProbe.openedUrls(), [guide])
        } else {
            compare(testProbe.openedUrls(), [])
        }
    }

    function test_returnAndBack_data() { return members }
    function test_returnAndBack(data) {
        open(data.doc)
        compare(typeof popup.returnKeyPressed === "function", data.returnKey)
        if (data.returnKey) {
            popup.returnKeyPressed()
            compare(closeSpy.count, 1)
            closeSpy.clear()
        }
        popup.backClicked()
        compare(closeSpy.count, 1)
        compare(sceneEvents.events().length, 0)
    }

    function test_topBarByRegion_data() {
        var rows = []
        for (var i = 0; i < members.length; ++i) {
            for (var r = 0; r < 2; ++r) {
                var row = Object.assign({}, members[i])
                row.region = r === 0 ? "US" : "EU"
                row.tag = members[i].tag + " " + row.region
                rows.push(row)
            }
        }
        return rows
    }
    function test_topBarByRegion(data) {
        sceneEvents.setStoredRegion(data.region)
        open(data.doc)
        TopIconStateModel.settingsEnabled = false
        TopIconStateModel.bottomsEnabled = true
        popup.start()
        var on = data.always || data.region === "US"
        compare(TopIconStateModel.homeEnabled, on)
        compare(TopIconStateModel.backEnabled, on)
        compare(TopIconStateModel.settingsEnabled, true)
        compare(TopIconStateModel.bottomsEnabled, false)
    }

    // The link line, anywhere along it, asks for customer service and
    // leaves the popup open.
    function test_linkLineOpensCustomerService_data() {
        return [ { tag: "system error", doc: "LoginSystemError" }, { tag: "system update", doc: "LoginSystemUpdate" } ]
    }
    function test_linkLineOpensCustomerService(data) {
        open(data.doc)
        var link = findChild(popup, "link")
        compare(link.width, 900)
        mouseClick(link, 10, link.height / 2)
        mouseClick(link, link.width - 10, link.height / 2)
        // Each click opens the customer service page of the brand's site.
        tryVerify(() => testProbe.openedUrls().length === 2, 10000, JSON.stringify(testProbe.openedUrls()))
        for (var url of testProbe.openedUrls())
            verify(/^https:\/\/site\.example\.invalid\/.*\/csCenter$/.test(url), url)
        compare(closeSpy.count, 0)
    }

    function test_integratedMembershipShowsTheBrandsText_data() {
        return [
            { tag: "Lustrem", brand: 0, shown: "lustremText" },
            { tag: "Zol", brand: 1, shown: "zolText" },
            { tag: "Pravenu", brand: 2, shown: "pravenuText" },
            { tag: "none", brand: 3, shown: "" },
        ]
    }
    function test_integratedMembershipShowsTheBrandsText(data) {
        SceneController.nBrandType = data.brand
        open("LoginIntegratedMembership")
        var names = ["lustremText", "zolText", "pravenuText"]
        for (var i = 0; i < names.length; ++i)
            compare(findChild(popup, names[i]).visible, names[i] === data.shown, names[i])
    }

    // Zol's column asks the user to choose OK for the membership's login
    // page, and says where to switch.
    function test_integratedMembershipZolSendsTheUserToItsLoginPage() {
        SceneController.nBrandType = 1
        open("LoginIntegratedMembership")
        var column = findChild(popup, "zolText")
        var shown = []
        for (var i = 0; i < column.children.length; ++i) {
            if (column.children[i].text !== undefined)
                shown.push(column.children[i].text)
        }
        compare(shown, ["Zol provides an online integrated membership service.",
                        "Please select \"OK\" to go to the login page of the Zol membership service.",
                        "Please log in on the Homepage and switch to an integrated membership."])
    }

    function test_systemUpdateHeadlineHasNoEllipsisCharacter() {
        open("LoginSystemUpdate")
        var text = findChild(popup, "headline").text
        verify(text.length > 0)
        compare(text.indexOf("\u2026"), -1)
        compare(text, idString.LID_PC_10506_02.replace("\u2026", "..."))
    }

    // A failed transfer is told for what happened, on every popup that
    // reports one: no network, a refused certificate, a wrong answer.
    function test_transferFaultIsTold_data() {
        var rows = []
        var docs = [
            { doc: "LoginNetworkError", line: "faultLine", network: "LID_PC_10501_02" },
            { doc: "NetworkVehicleError", line: "faultLine", network: "LID_PC_10501_02" },
            { doc: "UpdateDownloadError", line: "adviceText", network: "LID_PC_30300_03" },
        ]
        var told = [ "network", "LID_PC_90002_01", "LID_PC_90002_02" ]
        for (var d = 0; d < docs.length; ++d)
            for (var fault = 0; fault < told.length; ++fault)
                rows.push({ tag: docs[d].doc + " " + fault, doc: docs[d].doc, line: docs[d].line, fault: fault,
                            expected: told[fault] === "network" ? docs[d].network : told[fault] })
        return rows
    }
    function test_transferFaultIsTold(data) {
        sceneEvents.setTransferFault(data.fault)
        open(data.doc)
        var line = findChild(popup, data.line)
        verify(line !== null)
        verify(String(line.text).indexOf(idString[data.expected]) === 0, line.text)
        // The other faults' texts are not shown beside it.
        for (var other of ["LID_PC_90002_01", "LID_PC_90002_02"])
            if (other !== data.expected)
                verify(String(line.text).indexOf(idString[other]) < 0, line.text)
        sceneEvents.setTransferFault(0)
    }

    // "Try Again" on the vehicle flow's network error: with the network
    // back it leaves the popup for the page the flow came from (closing it
    // over the vehicle pages, else the vehicle list); without, nothing
    // changes and nothing is asked for.
    function test_vehicleNetworkErrorTryAgain_data() {
        return [
            { tag: "network back, over the selected vehicle", network: true, before: systemInfo.scene_VEHICLE_SELECT_INFO, closes: true, scene: -1 },
            { tag: "network back, over the vehicle list", network: true, before: systemInfo.scene_VEHICLE_SELECT, closes: true, scene: -1 },
            { tag: "network back, from elsewhere", network: true, before: systemInfo.scene_HOME, closes: false, scene: systemInfo.scene_VEHICLE_SELECT },
            { tag: "still no network", network: false, before: systemInfo.scene_VEHICLE_SELECT_INFO, closes: false, scene: systemInfo.scene_NETWORK_VEHICLE_ERROR },
        ]
    }
    function test_vehicleNetworkErrorTryAgain(data) {
        SceneController.sendCurrentViewMode(data.before)
        SceneController.sendCurrentViewMode(systemInfo.scene_NETWORK_VEHICLE_ERROR)
        sceneEvents.setNetworkConnected(data.network)
        open("NetworkVehicleError")
        mouseClick(findChild(popup, "button_yes"))
        sceneEvents.forgetNetwork()
        compare(closeSpy.count, data.closes ? 1 : 0)
        if (data.scene >= 0)
            compare(SceneController.nSceneID, data.scene)
        compare(sceneEvents.events().length, 0)
    }
}
