import QtQuick 2.15
import QtTest 1.2
import TopIconStateModel 1.0
import LoginConstants 1.0
import QmlSceneController 1.0
import "qrc:/qml/system"
import "CheckBoxSpans.js" as CheckBoxSpans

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
            { tag: "new map: OK ends through the vehicle manager", popup: systemInfo.scene_NEW_MAP, action: "button_yes", event: QmlSceneController.VMSS_NotificationNewMap },
            { tag: "update preparation: OK back", popup: systemInfo.scene_UPDATE_PREPARATION, before: systemInfo.scene_VEHICLE_SELECT_INFO, action: "button_yes", scene: systemInfo.scene_VEHICLE_SELECT_INFO },
            { tag: "update preparation: back", popup: systemInfo.scene_UPDATE_PREPARATION, before: systemInfo.scene_VEHICLE_SELECT_INFO, action: "back", scene: systemInfo.scene_VEHICLE_SELECT_INFO },
            { tag: "description error: OK", popup: systemInfo.scene_INF_DOWNLOAD_ERROR, before: systemInfo.scene_VEHICLE_SELECT, action: "button_yes", scene: systemInfo.scene_VEHICLE_SELECT },
            { tag: "description error: OK, dealer", popup: systemInfo.scene_INF_DOWNLOAD_ERROR, before: systemInfo.scene_VEHICLE_SELECT, dealer: true, action: "button_yes", scene: systemInfo.scene_VEHICLE_LIST_MULTI_SELECTION },
            { tag: "description error: back, dealer", popup: systemInfo.scene_INF_DOWNLOAD_ERROR, before: systemInfo.scene_VEHICLE_SELECT, dealer: true, action: "back", scene: systemInfo.scene_VEHICLE_SELECT },
            { tag: "network: cancel over the list", popup: systemInfo.scene_NETWORK_VEHICLE_ERROR, before: systemInfo.scene_VEHICLE_SELECT, action: "button_no", close: true },
            { tag: "network: back over the vehicle", popup: systemInfo.scene_NETWORK_VEHICLE_ERROR, before: systemInfo.scene_VEHICLE_SELECT_INFO, action: "back", close: true },
            { tag: "network: cancel, dealer", popup: systemInfo.scene_NETWORK_VEHICLE_ERROR, before: systemInfo.scene_VEHICLE_SELECT_INFO, dealer: true, action: "button_no", scene: systemInfo.scene_VEHICLE_LIST_MULTI_SELECTION },
            { tag: "network: cancel from elsewhere", popup: systemInfo.scene_NETWORK_VEHICLE_ERROR, before: systemInfo.scene_LOGIN, action: "button_no", scene: systemInfo.scene_VEHICLE_SELECT },
            { tag: "network: cancel from elsewhere after the vehicle's step", popup: systemInfo.scene_NETWORK_VEHICLE_ERROR, before: systemInfo.scene_LOGIN, netJoin: true, action: "button_no", scene: systemInfo.scene_VEHICLE_SELECT_INFO },
            { tag: "dealer shortage: OK", popup: systemInfo.scene_DEALER_INSUFFICIENT_HARDDISK_STORAGE_SPACE, before: systemInfo.scene_VEHICLE_LIST_MULTI_SELECTION, action: "button_yes", close: true },
            { tag: "top model: OK", popup: systemInfo.scene_TOP_MODEL_VEHICLE, before: systemInfo.scene_LOGIN, action: "button_yes", event: QmlSceneController.VMSS_NotificationTopModelVehicle },
            { tag: "top model: back", popup: systemInfo.scene_TOP_MODEL_VEHICLE, before: systemInfo.scene_LOGIN, action: "back", scene: systemInfo.scene_LOGIN },
            { tag: "other brand: yes", popup: systemInfo.scene_OTHER_BRAND_VEHICLE_INFO, before: systemInfo.scene_VEHICLE_SELECT_INFO, action: "updatesavepathConfirmbtn", event: QmlSceneController.VMSS_NotificationOtherBrandVehicleInfo },
            { tag: "other brand: yes, from the selection", popup: systemInfo.scene_OTHER_BRAND_VEHICLE_INFO, before: systemInfo.scene_VEHICLE_SELECT_INFO, join: true, action: "updatesavepathConfirmbtn", event: QmlSceneController.VMSS_NotificationOtherBrandVehicleInfo },
            { tag: "other brand: no", popup: systemInfo.scene_OTHER_BRAND_VEHICLE_INFO, before: systemInfo.scene_LOGIN, action: "updatesavepathcancelbtn", event: QmlSceneController.VMSS_NotificationOtherBrandVehicleInfo + QmlSceneController.VMA_Cancel },
            { tag: "other brand: no, from the selection", popup: systemInfo.scene_OTHER_BRAND_VEHICLE_INFO, before: systemInfo.scene_VEHICLE_SELECT_INFO, join: true, action: "updatesavepathcancelbtn", scene: systemInfo.scene_VEHICLE_SELECT_INFO, joinAfter: false },
            { tag: "other brand: back, from the selection", popup: systemInfo.scene_OTHER_BRAND_VEHICLE_INFO, before: systemInfo.scene_VEHICLE_SELECT, join: true, action: "back", scene: systemInfo.scene_VEHICLE_SELECT, joinAfter: false },
            { tag: "other brand: back, from the search notice", popup: systemInfo.scene_OTHER_BRAND_VEHICLE_INFO, before: systemInfo.scene_SERCH_VERSION, join: true, action: "back", scene: systemInfo.scene_LOGIN },
            { tag: "other brand: back", popup: systemInfo.scene_OTHER_BRAND_VEHICLE_INFO, before: systemInfo.scene_VEHICLE_SELECT_INFO, action: "back", scene: systemInfo.scene_LOGIN },
            { tag: "registered vehicles: OK", popup: systemInfo.scene_AUTHENTICATED_VEHICLE, before: systemInfo.scene_LOGIN, action: "buttonOK", event: QmlSceneController.VMSS_AuthenticatedVehicle },
            { tag: "registered vehicles: Return", popup: systemInfo.scene_AUTHENTICATED_VEHICLE, before: systemInfo.scene_LOGIN, action: "return", event: QmlSceneController.VMSS_AuthenticatedVehicle },
            { tag: "registered vehicles: title", popup: systemInfo.scene_AUTHENTICATED_VEHICLE, before: systemInfo.scene_LOGIN, action: "title", event: QmlSceneController.VMSS_AuthenticatedVehicle },
            { tag: "registered vehicles: Zol later", popup: systemInfo.scene_AUTHENTICATED_VEHICLE, before: systemInfo.scene_LOGIN, brand: 1, action: "buttonHold", event: QmlSceneController.VMSS_AuthenticatedVehicle },
            { tag: "registered vehicles: Zol title", popup: systemInfo.scene_AUTHENTICATED_VEHICLE, before: systemInfo.scene_LOGIN, brand: 1, action: "title", event: QmlSceneController.VMSS_AuthenticatedVehicle },
            { tag: "registered vehicles: Zol Return", popup: systemInfo.scene_AUTHENTICATED_VEHICLE, before: systemInfo.scene_LOGIN, brand: 1, action: "return" },
            { tag: "registered vehicles: Zol register", popup: systemInfo.scene_AUTHENTICATED_VEHICLE, before: systemInfo.scene_LOGIN, brand: 1, action: "buttonRegister", scene: systemInfo.scene_LOGIN },
            { tag: "registered vehicles: back, member", popup: systemInfo.scene_AUTHENTICATED_VEHICLE, before: systemInfo.scene_LOGIN, action: "back", scene: systemInfo.scene_LOGIN },
            { tag: "registered vehicles: back, member, other brand", popup: systemInfo.scene_AUTHENTICATED_VEHICLE, before: systemInfo.scene_LOGIN, otherBrand: 6, action: "back", scene: systemInfo.scene_OTHER_BRAND_VEHICLE_INFO },
            { tag: "registered vehicles: back, guest", popup: systemInfo.scene_AUTHENTICATED_VEHICLE, before: systemInfo.scene_LOGIN, login: LoginConstants.InNonMember, otherBrand: 6, action: "back", scene: systemInfo.scene_LOGIN },
            { tag: "registered vehicles: back, dealer", popup: systemInfo.scene_AUTHENTICATED_VEHICLE, before: systemInfo.scene_LOGIN, login: LoginConstants.InDealer, action: "back" },
            { tag: "search version: OK", popup: systemInfo.scene_SERCH_VERSION, before: systemInfo.scene_LOGIN, action: "buttonOK", event: QmlSceneController.VMSS_NotificationSearchVersion },
            { tag: "search version: Return", popup: systemInfo.scene_SERCH_VERSION, before: systemInfo.scene_LOGIN, action: "return", event: QmlSceneController.VMSS_NotificationSearchVersion },
            { tag: "search version: title", popup: systemInfo.scene_SERCH_VERSION, before: systemInfo.scene_LOGIN, action: "title", event: QmlSceneController.VMSS_NotificationSearchVersion },
            { tag: "search version: OK after a vehicle change", popup: systemInfo.scene_SERCH_VERSION, before: systemInfo.scene_VEHICLE_SELECT_INFO, change: true, action: "buttonOK", scene: systemInfo.scene_VEHICLE_SELECT, changed: true },
            { tag: "search version: OK after a change from the list", popup: systemInfo.scene_SERCH_VERSION, before: systemInfo.scene_VEHICLE_SELECT, change: true, action: "buttonOK", close: true },
            { tag: "search version: OK after a change from elsewhere", popup: systemInfo.scene_SERCH_VERSION, before: systemInfo.scene_LOGIN, change: true, action: "buttonOK", event: QmlSceneController.VMSS_NotificationSearchVersion, changeAfter: false },
            { tag: "search version: back after a vehicle change", popup: systemInfo.scene_SERCH_VERSION, before: systemInfo.scene_VEHICLE_SELECT_INFO, change: true, action: "back", scene: systemInfo.scene_VEHICLE_SELECT_INFO, changeAfter: false },
            { tag: "search version: back after a change elsewhere", popup: systemInfo.scene_SERCH_VERSION, before: systemInfo.scene_LOGIN, change: true, action: "back", scene: systemInfo.scene_LOGIN },
            { tag: "search version: back at the first start", popup: systemInfo.scene_SERCH_VERSION, before: systemInfo.scene_LOGIN, storagePath: 8, action: "back", scene: systemInfo.scene_STORAGE_PATH },
            { tag: "search version: back", popup: systemInfo.scene_SERCH_VERSION, before: systemInfo.scene_LOGIN, action: "back", scene: systemInfo.scene_LOGIN },
            { tag: "search version: guide mode OK", popup: systemInfo.scene_SERCH_VERSION, before: systemInfo.scene_VEHICLE_SELECT, guide: true, action: "buttonOK", close: true },
            { tag: "search version: guide mode back", popup: systemInfo.scene_SERCH_VERSION, before: systemInfo.scene_VEHICLE_SELECT, guide: true, action: "back", close: true },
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
        open(data.popup, data.before === undefined ? systemInfo.scene_VEHICLE_SELECT_INFO : data.before)
        UpdateSceneController.nOtherBrandPortableJoin = data.join === true
        if (data.netJoin)
            UpdateSceneController.selectVehicleNetWorkJoin()
        if (data.guide)
            UpdateSceneController.setGuideModeJoin()
        press(data.action)

        var events = sceneEvents.events()
        if (data.event !== undefined) {
            compare(events.length, 1)
            compare(events[0].state, QmlSceneController.VEHICLEM)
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
        SceneController.sendCurrentViewMode(systemInfo.scene_VEHICLE_SELECT_INFO)
        sceneEvents.clear()
        var component = Qt.createComponent("qrc:/qml/popup/NotificationOtherBrandVehicleInfo.qml")
        var notice = createTemporaryObject(component, testCase)
        notice.start()
        var events = sceneEvents.events()
        compare(events.length, 1)
        compare(events[0].type, QmlSceneController.VMSS_NotificationOtherBrandVehicleInfo + QmlSceneController.VMA_OnCompleted)
    }

    // Ticking "Do Not Show Again" keeps it for the brand and confirms;
    // unticking clears it and the popup stays; back always clears it.
    function test_doNotShowAgain() {
        open(systemInfo.scene_SERCH_VERSION, systemInfo.scene_LOGIN)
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
        open(systemInfo.scene_SERCH_VERSION, systemInfo.scene_LOGIN)
        box = findChild(popup, "checkbox")
        compare(box.isCheck, true, "the stored state is shown")
        mouseClick(box)
        verify(!UpdateSceneController.getSearchVersionCheckBoxState())
        compare(sceneEvents.events().length, 0)
        compare(SceneController.nSceneID, systemInfo.scene_SERCH_VERSION)
        mouseClick(box)
        verify(UpdateSceneController.getSearchVersionCheckBoxState())
        open(systemInfo.scene_SERCH_VERSION, systemInfo.scene_LOGIN)
        popup.backClicked()
        verify(!UpdateSceneController.getSearchVersionCheckBoxState())
    }

    function tickAndLabel(box, frame) {
        var spans = CheckBoxSpans.tickAndLabel(box, frame)
        verify(spans, "tick and label")
        return spans
    }

    // Mirrored, "Do Not Show Again" stands where its mirror image would, on
    // one line as left to right, and a click on its label still ticks it.
    function test_doNotShowAgainMirrored() {
        open(systemInfo.scene_SERCH_VERSION, systemInfo.scene_LOGIN)
        var box = findChild(popup, "checkbox")
        var frame = box.parent
        var ltr = tickAndLabel(box, frame)
        compare(ltr.lines, 1)
        var language = SceneController.nCurrentLanguage
        testProbe.setLanguage(systemInfo.lang_arabic)
        try {
            waitForRendering(popup)
            var rtl = tickAndLabel(box, frame)
            compare(rtl.lines, 1, "the label on one line")
            fuzzyCompare(rtl.tick[0], frame.width - ltr.tick[1], 1, "the tick mirrored")
            fuzzyCompare(rtl.label[1], frame.width - ltr.label[0], 1, "the label mirrored")
            fuzzyCompare(rtl.label[0], frame.width - ltr.label[1], 1, "the label mirrored")
            var labelMiddle = frame.mapToItem(popup, (rtl.label[0] + rtl.label[1]) / 2, rtl.middle)
            mouseClick(popup, labelMiddle.x, labelMiddle.y)
            verify(UpdateSceneController.getSearchVersionCheckBoxState(), "a click on the label ticks it")
        } finally {
            testProbe.setLanguage(language)
        }
    }

    function test_guideModeHidesTheCheckBox() {
        open(systemInfo.scene_SERCH_VERSION, systemInfo.scene_VEHICLE_SELECT)
        verify(findChild(popup, "checkbox").visible)
        UpdateSceneController.setGuideModeJoin()
        verify(!findChild(popup, "checkbox").visible)
        compare(popup.guideMode, 1)
    }

    // Registration: Zol's owner portal, then the login page.
    function test_registerNowOpensTheOwnerPortal() {
        SceneController.nBrandType = 1
        open(systemInfo.scene_AUTHENTICATED_VEHICLE, systemInfo.scene_LOGIN)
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
        open(systemInfo.scene_AUTHENTICATED_VEHICLE, systemInfo.scene_LOGIN)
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
        open(systemInfo.scene_OTHER_BRAND_VEHICLE_INFO, systemInfo.scene_VEHICLE_SELECT_INFO)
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
    // Mirrored, the other-brand question and the dealer's download complete
    // swap their buttons as every mirrored pair does: Yes on the left.
    function test_mirroredPairsSwap_data() {
        return [
            { tag: "other brand", scene: systemInfo.scene_OTHER_BRAND_VEHICLE_INFO, before: systemInfo.scene_VEHICLE_SELECT_INFO },
            { tag: "dealer download complete", scene: systemInfo.scene_DEALER_DOWNLOAD_COMPLETED_INFO,
              before: systemInfo.scene_VEHICLE_LIST_MULTI_SELECTION },
        ]
    }
    function test_mirroredPairsSwap(data) {
        var language = SceneController.nCurrentLanguage
        testProbe.setLanguage(systemInfo.lang_arabic)
        try {
            open(data.scene, data.before)
            var no = findChild(popup, "updatesavepathcancelbtn")
            var yes = findChild(popup, "updatesavepathConfirmbtn")
            verify(yes.mapToItem(null, 0, 0).x + yes.width <= no.mapToItem(null, 0, 0).x, "Yes left of No")
        } finally {
            testProbe.setLanguage(language)
        }
    }

    function test_otherBrandWithoutModel() {
        sceneEvents.setMatchedVehicle("PV", "")
        open(systemInfo.scene_OTHER_BRAND_VEHICLE_INFO, systemInfo.scene_VEHICLE_SELECT_INFO)
        var first = findChild(popup, "text_02").text
        compare(first, idString.LID_PC_20003_02.replace(/\s*'%s'/, "").replace("%s", SceneController.nMatchedBrand))
    }

    // Two names: the first of the group takes the last place of the sentence
    // and names the downloads page; three: all three, the first last. A
    // long name puts the first on a line of its own; the names' signs are
    // taken as they are.
    function test_topModelSentences_data() {
        const longName = "B".repeat(200)
        return [
            { tag: "two", names: ["Alpha", "Beta"],
              sentence: "The Beta and the Alpha\nwill use the same software update.",
              page: "Go to the Alpha Update Downloads page." },
            { tag: "three", names: ["Alpha", "Beta", "Gamma"],
              sentence: "The Gamma the Beta, and \nthe Alpha will use the same software update.",
              page: "Go to the Alpha Update Downloads page." },
            { tag: "a long name", names: ["Alpha", longName],
              sentence: "The " + longName + " and the \nAlpha\nwill use the same software update.",
              page: "Go to the Alpha Update Downloads page." },
            { tag: "signs in the names", names: ["Al$&pha", "Be$1ta %s"],
              sentence: "The Be$1ta %s and the Al$&pha\nwill use the same software update.",
              page: "Go to the Al$&pha Update Downloads page." },
        ]
    }
    function test_topModelSentences(data) {
        SceneController.nSameSoftwareVehiclesEnglish = data.names
        SceneController.nSameSoftwareVehicles = data.names.map(n => n + "-ko")
        open(systemInfo.scene_TOP_MODEL_VEHICLE, systemInfo.scene_LOGIN)
        compare(findChild(popup, "topModelText").text, data.sentence)
        verify(findChild(popup, "topModelText").visible)
        compare(findChild(popup, "topModelVehicleText").text, data.page)
    }

    // The shortfall fills the sentence; without one the sentence stays
    // empty rather than naming " GB" without its figure.
    function test_dealerShortfall_data() {
        return [
            { tag: "shortfall", shortfall: "12.50",
              text: "Insufficient hard disk space. Please secure an additional 12.50 GB or more." },
            { tag: "none", shortfall: "", text: "" },
        ]
    }
    function test_dealerShortfall(data) {
        sceneEvents.setDealerFreeSize(data.shortfall)
        open(systemInfo.scene_DEALER_INSUFFICIENT_HARDDISK_STORAGE_SPACE, systemInfo.scene_VEHICLE_LIST_MULTI_SELECTION)
        compare(findChild(popup, "shortfallText").text, data.text)
    }

    // Every line of the notice, whole: a text with quotation marks in it
    // keeps all of its words.
    function test_newMapSaysWhatOkDoes() {
        open(systemInfo.scene_NEW_MAP, 3)
        var lines = []
        var walk = function(item) {
            for (var i = 0; i < item.children.length; ++i) {
                var kid = item.children[i]
                if (kid.text !== undefined && kid.font !== undefined && kid.visible && String(kid.text) !== ""
                        && kid.objectName !== "button_yes" && kid.contentItem === undefined)
                    lines.push(String(kid.text))
                walk(kid)
            }
        }
        walk(popup)
        verify(lines.indexOf("Latest Version Installed") >= 0, lines.join(" | "))
        verify(lines.indexOf("Select \"OK\" to close the program.") >= 0, lines.join(" | "))
    }

    // The top bar: (home, back, settings) each popup sets; the footer is
    // always hidden.
    function test_topBar_data() {
        return [
            { tag: "new map", popup: systemInfo.scene_NEW_MAP, bar: [true, true, true] },
            { tag: "update preparation", popup: systemInfo.scene_UPDATE_PREPARATION, bar: [true, true, true] },
            { tag: "description error", popup: systemInfo.scene_INF_DOWNLOAD_ERROR, bar: [true, true, true] },
            { tag: "description error, dealer", popup: systemInfo.scene_INF_DOWNLOAD_ERROR, dealer: true, bar: [false, false, false] },
            { tag: "network", popup: systemInfo.scene_NETWORK_VEHICLE_ERROR, bar: [true, true, true] },
            { tag: "network, dealer", popup: systemInfo.scene_NETWORK_VEHICLE_ERROR, dealer: true, bar: [false, false, false] },
            { tag: "dealer shortage", popup: systemInfo.scene_DEALER_INSUFFICIENT_HARDDISK_STORAGE_SPACE, bar: [false, false, false] },
            { tag: "dealer complete", popup: systemInfo.scene_DEALER_DOWNLOAD_COMPLETED_INFO, bar: [false, false, false] },
            { tag: "registered vehicles", popup: systemInfo.scene_AUTHENTICATED_VEHICLE, bar: [true, true, true] },
            { tag: "search version, Korea", popup: systemInfo.scene_SERCH_VERSION, region: 0, bar: [true, true, true] },
            { tag: "search version, elsewhere", popup: systemInfo.scene_SERCH_VERSION, region: 1, bar: [false, false, true] },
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
            { tag: "new map", popup: systemInfo.scene_NEW_MAP, back: false, ret: false },
            { tag: "update preparation", popup: systemInfo.scene_UPDATE_PREPARATION, back: true, ret: false },
            { tag: "description error", popup: systemInfo.scene_INF_DOWNLOAD_ERROR, back: true, ret: false },
            { tag: "network", popup: systemInfo.scene_NETWORK_VEHICLE_ERROR, back: true, ret: false },
            { tag: "dealer shortage", popup: systemInfo.scene_DEALER_INSUFFICIENT_HARDDISK_STORAGE_SPACE, back: false, ret: false },
            { tag: "dealer complete", popup: systemInfo.scene_DEALER_DOWNLOAD_COMPLETED_INFO, back: false, ret: false },
            { tag: "registered vehicles", popup: systemInfo.scene_AUTHENTICATED_VEHICLE, back: true, ret: true },
            { tag: "search version", popup: systemInfo.scene_SERCH_VERSION, back: true, ret: true },
            { tag: "top model", popup: systemInfo.scene_TOP_MODEL_VEHICLE, back: true, ret: false },
            { tag: "other brand", popup: systemInfo.scene_OTHER_BRAND_VEHICLE_INFO, back: true, ret: false },
        ]
    }
    function test_declaredKeys(data) {
        open(data.popup, 3)
        compare(typeof popup.backClicked === "function", data.back)
        compare(typeof popup.returnKeyPressed === "function", data.ret)
    }

    function test_customerServiceLinkKeepsThePopup() {
        open(systemInfo.scene_INF_DOWNLOAD_ERROR, systemInfo.scene_VEHICLE_SELECT)
        const keys = ["LustremUpdatePortalHost", "ZolUpdatePortalHost", "PravenuUpdatePortalHost"]
        for (var key of keys)
            testProbe.setDeploymentValue(key, "site.example.invalid")
        testProbe.clearOpened()
        try {
            mouseClick(findChild(popup, "link"))
            // The customer service page of the brand's site is opened.
            tryVerify(() => testProbe.openedUrls().length > 0, 10000)
            compare(testProbe.openedUrls().length, 1)
            verify(/^https:\/\/site\.example\.invalid\/.*\/csCenter$/.test(testProbe.openedUrls()[0]),
                   testProbe.openedUrls()[0])
        } finally {
            for (var name of keys)
                testProbe.setDeploymentValue(name, "")
        }
        compare(SceneController.nSceneID, systemInfo.scene_INF_DOWNLOAD_ERROR)
    }

    function test_clicksBesideTheCardOnlyLog() {
        open(systemInfo.scene_SERCH_VERSION, systemInfo.scene_LOGIN)
        mouseClick(popup, 10, 10)
        verify(testProbe.logHas("MouseArea onPressed"))
        compare(sceneEvents.events().length, 0)
        compare(SceneController.nSceneID, systemInfo.scene_SERCH_VERSION)
    }
}
