import QtQuick 2.15
import QtTest 1.2
import TopIconStateModel 1.0
import LoginConstants 1.0
import "qrc:/qml/system"

// The notices of the vehicle flow and the dealer popups against the real
// scene controllers: what each button, back, Return and the title's close
// icon send to the vehicle manager or which scene they ask for, by brand,
// login, dealer and the flags the vehicle flow leaves, and the top bar.
TestCase {
    id: testCase
    name: "VehicleFlowNotices"
    width: 900
    height: 660
    visible: true
    when: windowShown

    SystemInfo { id: systemInfo }
    DLTLog { id: dltLog }

    SignalSpy { id: closeSpy; target: SceneController; signalName: "closingPopupRequested" }
    SignalSpy { id: changedSpy; target: SceneController; signalName: "vehicleInfoChanged" }

    property var popup: null
    property int region: 0

    function initTestCase() { region = SceneController.nRegionType }

    function open(scene, before) {
        SceneController.sendCurrentViewMode(before)
        SceneController.sendCurrentViewMode(scene)
        var component = Qt.createComponent(SceneController.nSceneQmlAddress)
        compare(component.status, Component.Ready, component.errorString())
        popup = createTemporaryObject(component, testCase)
        verify(popup)
        popup.title = String(scene)
        popup.start()
        waitForRendering(popup)
        closeSpy.clear()
        changedSpy.clear()
        sceneEvents.clear()
        testProbe.clearLog()
        return popup
    }

    function init() {
        SceneController.nBrandType = 0
        UpdateSceneController.nDealerModeJoin = false
        UpdateSceneController.nOtherBrandPortableJoin = false
        SceneController.nVehicleInfoChangeMode = false
        sceneEvents.setLoginType(LoginConstants.InMember)
        sceneEvents.resetMatchStates()
    }
    function cleanup() {
        SceneController.nRegionType = region
        UpdateSceneController.setSearchVersionCheckBoxState(false)
        SceneController.nBrandType = 0
        UpdateSceneController.nDealerModeJoin = false
    }

    function press(action) {
        if (action === "back")
            popup.backClicked()
        else if (action === "return")
            popup.returnKeyPressed()
        else if (action === "title")
            findChild(popup, "common_title").clicked()
        else
            mouseClick(findChild(popup, action))
    }

    // Each row: the popup, the scene before it, the state, what is pressed,
    // then the one event to the vehicle manager (`event`), or the scene asked
    // for (`scene`), or a close (`close`), or nothing at all.
    function test_answers_data() {
        return [
            { tag: "new map: OK ends through the vehicle manager", popup: 47, action: "button_yes", event: 1200 },
            { tag: "update preparation: OK back", popup: 82, before: 3, action: "button_yes", scene: 3 },
            { tag: "update preparation: back", popup: 82, before: 3, action: "back", scene: 3 },
            { tag: "description error: OK", popup: 75, before: 2, action: "button_yes", scene: 2 },
            { tag: "description error: OK, dealer", popup: 75, before: 2, dealer: true, action: "button_yes", scene: 64 },
            { tag: "description error: back, dealer", popup: 75, before: 2, dealer: true, action: "back", scene: 2 },
            { tag: "network: cancel over the list", popup: 83, before: 2, action: "button_no", close: true },
            { tag: "network: back over the vehicle", popup: 83, before: 3, action: "back", close: true },
            { tag: "network: cancel, dealer", popup: 83, before: 3, dealer: true, action: "button_no", scene: 64 },
            { tag: "network: cancel from elsewhere", popup: 83, before: 1, action: "button_no", scene: 2 },
            { tag: "network: cancel from elsewhere after the vehicle's step", popup: 83, before: 1, netJoin: true, action: "button_no", scene: 3 },
            { tag: "dealer shortage: OK", popup: 87, before: 64, action: "button_yes", close: true },
            { tag: "top model: OK", popup: 45, before: 1, action: "button_yes", event: 1400 },
            { tag: "top model: back", popup: 45, before: 1, action: "back", scene: 1 },
            { tag: "other brand: yes", popup: 46, before: 3, action: "updatesavepathConfirmbtn", event: 1100 },
            { tag: "other brand: yes, from the selection", popup: 46, before: 3, join: true, action: "updatesavepathConfirmbtn", event: 1100 },
            { tag: "other brand: no", popup: 46, before: 1, action: "updatesavepathcancelbtn", event: 1101 },
            { tag: "other brand: no, from the selection", popup: 46, before: 3, join: true, action: "updatesavepathcancelbtn", scene: 3, joinAfter: false },
            { tag: "other brand: back, from the selection", popup: 46, before: 2, join: true, action: "back", scene: 2, joinAfter: false },
            { tag: "other brand: back, from the search notice", popup: 46, before: 44, join: true, action: "back", scene: 1 },
            { tag: "other brand: back", popup: 46, before: 3, action: "back", scene: 1 },
            { tag: "registered vehicles: OK", popup: 41, before: 1, action: "buttonOK", event: 1000 },
            { tag: "registered vehicles: Return", popup: 41, before: 1, action: "return", event: 1000 },
            { tag: "registered vehicles: title", popup: 41, before: 1, action: "title", event: 1000 },
            { tag: "registered vehicles: Zol later", popup: 41, before: 1, brand: 1, action: "buttonHold", event: 1000 },
            { tag: "registered vehicles: Zol title", popup: 41, before: 1, brand: 1, action: "title", event: 1000 },
            { tag: "registered vehicles: Zol Return", popup: 41, before: 1, brand: 1, action: "return" },
            { tag: "registered vehicles: Zol register", popup: 41, before: 1, brand: 1, action: "buttonRegister", scene: 1 },
            { tag: "registered vehicles: back, member", popup: 41, before: 1, action: "back", scene: 1 },
            { tag: "registered vehicles: back, member, other brand", popup: 41, before: 1, otherBrand: 6, action: "back", scene: 46 },
            { tag: "registered vehicles: back, guest", popup: 41, before: 1, login: LoginConstants.InNonMember, otherBrand: 6, action: "back", scene: 1 },
            { tag: "registered vehicles: back, dealer", popup: 41, before: 1, login: LoginConstants.InDealer, action: "back" },
            { tag: "search version: OK", popup: 44, before: 1, action: "buttonOK", event: 1300 },
            { tag: "search version: Return", popup: 44, before: 1, action: "return", event: 1300 },
            { tag: "search version: title", popup: 44, before: 1, action: "title", event: 1300 },
            { tag: "search version: OK after a vehicle change", popup: 44, before: 3, change: true, action: "buttonOK", scene: 2, changed: true },
            { tag: "search version: OK after a change from the list", popup: 44, before: 2, change: true, action: "buttonOK", close: true },
            { tag: "search version: OK after a change from elsewhere", popup: 44, before: 1, change: true, action: "buttonOK", event: 1300, changeAfter: false },
            { tag: "search version: back after a vehicle change", popup: 44, before: 3, change: true, action: "back", scene: 3, changeAfter: false },
            { tag: "search version: back after a change elsewhere", popup: 44, before: 1, change: true, action: "back", scene: 1 },
            { tag: "search version: back at the first start", popup: 44, before: 1, storagePath: 8, action: "back", scene: 42 },
            { tag: "search version: back", popup: 44, before: 1, action: "back", scene: 1 },
            { tag: "search version: guide mode OK", popup: 44, before: 2, guide: true, action: "buttonOK", close: true },
            { tag: "search version: guide mode back", popup: 44, before: 2, guide: true, action: "back", close: true },
        ]
    }
    function test_answers(data) {
        SceneController.nBrandType = data.brand === undefined ? 0 : data.brand
        UpdateSceneController.nDealerModeJoin = data.dealer === true
        sceneEvents.setLoginType(data.login === undefined ? LoginConstants.InMember : data.login)
        if (data.otherBrand !== undefined)
            sceneEvents.setMatchState("OtherBrandState", data.otherBrand)
        if (data.storagePath !== undefined)
            sceneEvents.setMatchState("StoragePathState", data.storagePath)
        SceneController.nVehicleInfoChangeMode = data.change === true
        open(data.popup, data.before === undefined ? 3 : data.before)
        UpdateSceneController.nOtherBrandPortableJoin = data.join === true
        if (data.netJoin)
            UpdateSceneController.selectVehicleNetWorkJoin()
        if (data.guide)
            UpdateSceneController.setGuideModeJoin()
        press(data.action)

        var events = sceneEvents.events()
        if (data.event !== undefined) {
            compare(events.length, 1)
            compare(events[0].state, 32)
            compare(events[0].type, data.event)
        } else {
            compare(events.length, 0, "nothing for the vehicle manager")
        }
        compare(closeSpy.count, data.close ? 1 : 0)
        compare(SceneController.nSceneID, data.scene !== undefined ? data.scene : data.popup)
        compare(changedSpy.count, data.changed ? 1 : 0)
        if (data.joinAfter !== undefined)
            compare(UpdateSceneController.nOtherBrandPortableJoin, data.joinAfter)
        if (data.changeAfter !== undefined)
            compare(SceneController.nVehicleInfoChangeMode, data.changeAfter)
    }

    function test_theOtherBrandNoticeAnnouncesItselfOnce() {
        SceneController.sendCurrentViewMode(3)
        sceneEvents.clear()
        var component = Qt.createComponent("qrc:/qml/popup/NotificationOtherBrandVehicleInfo.qml")
        var notice = createTemporaryObject(component, testCase)
        notice.start()
        var events = sceneEvents.events()
        compare(events.length, 1)
        compare(events[0].type, 1110)
    }

    // Ticking "Do Not Show Again" keeps it for the brand and confirms;
    // unticking clears it and the popup stays; back always clears it.
    function test_doNotShowAgain() {
        open(44, 1)
        var box = findChild(popup, "checkbox")
        compare(box.isCheck, false)
        mouseClick(box)
        verify(UpdateSceneController.getSearchVersionCheckBoxState())
        compare(sceneEvents.events().length, 1)
        compare(sceneEvents.events()[0].type, 1300)
        // The other brands keep their own setting.
        SceneController.nBrandType = 1
        verify(!UpdateSceneController.getSearchVersionCheckBoxState())
        SceneController.nBrandType = 0
        open(44, 1)
        box = findChild(popup, "checkbox")
        compare(box.isCheck, true, "the stored state is shown")
        mouseClick(box)
        verify(!UpdateSceneController.getSearchVersionCheckBoxState())
        compare(sceneEvents.events().length, 0)
        compare(SceneController.nSceneID, 44)
        mouseClick(box)
        verify(UpdateSceneController.getSearchVersionCheckBoxState())
        open(44, 1)
        popup.backClicked()
        verify(!UpdateSceneController.getSearchVersionCheckBoxState())
    }

    function test_guideModeHidesTheCheckBox() {
        open(44, 2)
        verify(findChild(popup, "checkbox").visible)
        UpdateSceneController.setGuideModeJoin()
        verify(!findChild(popup, "checkbox").visible)
        compare(popup.guideMode, 1)
    }

    // Registration: Zol's owner portal, then the login page.
    function test_registerNowOpensTheOwnerPortal() {
        SceneController.nBrandType = 1
        open(41, 1)
        mouseClick(findChild(popup, "buttonRegister"))
        tryVerify(() => testProbe.openedUrls().some(u => u.indexOf("vehicle-registration") > 0), 10000)
        verify(testProbe.openedUrls().every(u => u.indexOf("https://") === 0))
        compare(SceneController.nSceneID, 1)
    }

    function test_registeredVehiclesTextAndButtonsByBrand_data() {
        return [
            { tag: "Lustrem", brand: 0, first: "LID_PC_10600_03", ok: true },
            { tag: "Zol", brand: 1, first: "LID_PC_10600_04", ok: false },
            { tag: "Pravenu", brand: 2, first: "LID_PC_10600_02", ok: true },
            { tag: "no brand", brand: 3, first: "LID_PC_10600_03", ok: true },
        ]
    }
    function test_registeredVehiclesTextAndButtonsByBrand(data) {
        SceneController.nBrandType = data.brand
        open(41, 1)
        var text = findChild(popup, "registration_text").text
        compare(text.split("\n")[0], idString[data.first])
        compare(findChild(popup, "buttonOK").visible, data.ok)
        compare(findChild(popup, "bottom_row").visible, !data.ok)
        // A brand change while shown rewrites the text.
        SceneController.nBrandType = data.brand === 1 ? 2 : 1
        compare(findChild(popup, "registration_text").text.split("\n")[0],
                idString[data.brand === 1 ? "LID_PC_10600_02" : "LID_PC_10600_04"])
    }

    // The other brand's name and model fill the sentences; the quoted
    // model starts a new line; signs in names are shown as they are.
    function test_otherBrandTexts() {
        sceneEvents.setMatchedVehicle("PV", "Tarn 7")
        open(46, 3)
        var brand = SceneController.nMatchedBrand
        var model = SceneController.nMatchedModel
        compare(model, "Tarn 7")
        var first = findChild(popup, "text_02").text
        compare(first.indexOf("%s"), -1)
        verify(first.indexOf("\n'") > 0, first)
        verify(first.indexOf(brand) >= 0)
        verify(first.indexOf(model) >= 0)
        compare(findChild(popup, "text_05").text.indexOf("%s"), -1)
    }

    // Without a model the sentence names the brand alone, with no empty quotes.
    function test_otherBrandWithoutModel() {
        sceneEvents.setMatchedVehicle("PV", "")
        open(46, 3)
        var first = findChild(popup, "text_02").text
        compare(first, idString.LID_PC_20003_02.replace(/\s*'%s'/, "").replace("%s", SceneController.nMatchedBrand))
    }

    // Two names: the first of the group takes the last place of the sentence
    // and names the downloads page; three: all three, the first last.
    function test_topModelSentences_data() {
        return [
            { tag: "two", names: ["Alpha", "Beta"], sentence: "LID_PC_20308_02", order: ["Beta", "Alpha"] },
            { tag: "three", names: ["Alpha", "Beta", "Gamma"], sentence: "LID_PC_20308_03", order: ["Gamma", "Beta", "Alpha"] },
            { tag: "a long name", names: ["Alpha", "B".repeat(200)], sentence: "LID_PC_20308_02", order: ["B".repeat(200), "\nAlpha"] },
            { tag: "signs in the names", names: ["Al$&pha", "Be$1ta %s"], sentence: "LID_PC_20308_02", order: ["Be$1ta %s", "Al$&pha"] },
        ]
    }
    function test_topModelSentences(data) {
        SceneController.nSameSoftwareVehiclesEnglish = data.names
        SceneController.nSameSoftwareVehicles = data.names.map(n => n + "-ko")
        open(45, 1)
        // Each name takes the next "%s" of the sentence as it is written.
        var parts = idString[data.sentence].split("%s")
        var expected = parts[0]
        for (var i = 0; i < data.order.length; ++i)
            expected += data.order[i] + parts[i + 1]
        compare(findChild(popup, "topModelText").text, expected)
        verify(findChild(popup, "topModelText").visible)
        var page = idString.LID_PC_20308_05.split("%s")
        compare(findChild(popup, "topModelVehicleText").text, page[0] + data.names[0] + page[1])
    }

    // The shortfall fills the sentence; without one the sentence stays
    // empty rather than naming " GB" without its figure.
    function test_dealerShortfall_data() {
        return [ { tag: "shortfall", shortfall: "12", shown: true }, { tag: "none", shortfall: "", shown: false } ]
    }
    function test_dealerShortfall(data) {
        sceneEvents.setDealerFreeSize(data.shortfall)
        open(87, 64)
        var text = findChild(popup, "shortfallText").text
        compare(text, data.shown ? idString.LID_PC_84000_01.replace("%d", data.shortfall) : "")
    }

    // The top bar: (home, back, settings) each popup sets; the footer is
    // always hidden.
    function test_topBar_data() {
        return [
            { tag: "new map", popup: 47, bar: [true, true, true] },
            { tag: "update preparation", popup: 82, bar: [true, true, true] },
            { tag: "description error", popup: 75, bar: [true, true, true] },
            { tag: "description error, dealer", popup: 75, dealer: true, bar: [false, false, false] },
            { tag: "network", popup: 83, bar: [true, true, true] },
            { tag: "network, dealer", popup: 83, dealer: true, bar: [false, false, false] },
            { tag: "dealer shortage", popup: 87, bar: [false, false, false] },
            { tag: "dealer complete", popup: 81, bar: [false, false, false] },
            { tag: "registered vehicles", popup: 41, bar: [true, true, true] },
            { tag: "search version, Korea", popup: 44, region: 0, bar: [true, true, true] },
            { tag: "search version, elsewhere", popup: 44, region: 1, bar: [false, false, true] },
        ]
    }
    function test_topBar(data) {
        UpdateSceneController.nDealerModeJoin = data.dealer === true
        if (data.region !== undefined)
            SceneController.nRegionType = data.region
        TopIconStateModel.homeEnabled = !data.bar[0]
        TopIconStateModel.backEnabled = !data.bar[1]
        TopIconStateModel.settingsEnabled = !data.bar[2]
        TopIconStateModel.bottomsEnabled = true
        open(data.popup, 3)
        compare([TopIconStateModel.homeEnabled, TopIconStateModel.backEnabled, TopIconStateModel.settingsEnabled], data.bar)
        compare(TopIconStateModel.bottomsEnabled, false)
    }

    // Only the two card notices take Return; the dealer popups and the new
    // map notice have no back of their own.
    function test_declaredKeys_data() {
        return [
            { tag: "new map", popup: 47, back: false, ret: false },
            { tag: "update preparation", popup: 82, back: true, ret: false },
            { tag: "description error", popup: 75, back: true, ret: false },
            { tag: "network", popup: 83, back: true, ret: false },
            { tag: "dealer shortage", popup: 87, back: false, ret: false },
            { tag: "dealer complete", popup: 81, back: false, ret: false },
            { tag: "registered vehicles", popup: 41, back: true, ret: true },
            { tag: "search version", popup: 44, back: true, ret: true },
            { tag: "top model", popup: 45, back: true, ret: false },
            { tag: "other brand", popup: 46, back: true, ret: false },
        ]
    }
    function test_declaredKeys(data) {
        open(data.popup, 3)
        compare(typeof popup.backClicked === "function", data.back)
        compare(typeof popup.returnKeyPressed === "function", data.ret)
    }

    function test_customerServiceLinkKeepsThePopup() {
        open(75, 2)
        mouseClick(findChild(popup, "link"))
        tryVerify(() => testProbe.logHas("SceneController::sendOpenUrlRequestInternal type: " + systemInfo.siteCustomerCenter), 10000)
        compare(SceneController.nSceneID, 75)
    }

    function test_clicksBesideTheCardOnlyLog() {
        open(44, 1)
        mouseClick(popup, 10, 10)
        verify(testProbe.logHas("MouseArea onPressed"))
        compare(sceneEvents.events().length, 0)
        compare(SceneController.nSceneID, 44)
    }
}
