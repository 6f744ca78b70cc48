import QtQuick 2.15
import QtTest 1.2
import TopIconStateModel 1.0
import QmlSceneController 1.0
import "qrc:/qml/system"

// The notices of the settings flow in the real main window: which text
// each shows in which state, where OK, Back and Return lead, and the
// personal-information step of the vehicle flow.
TestCase {
    id: testCase
    name: "SettingsNotices"
    when: windowShown

    SystemInfo { id: systemInfo }
    MainWindow { id: shell }

    function initTestCase() {
        shell.open()
    }

    function init() {
        shell.storeSettings(systemInfo.region_EUROPE, systemInfo.brand_ZOL, systemInfo.lang_english_uk)
        sceneEvents.clear()
        testProbe.clearLog()
        testProbe.clearOpened()
    }

    function item(name) {
        var found = shell.find(shell.top(), name)
        verify(found !== null, name)
        return found
    }
    function show(scene, document) {
        SceneController.sendCurrentViewMode(scene)
        verify(shell.topIs(document), document)
    }
    function shows(text) {
        var shown = shell.texts(shell.top()).join("\n")
        verify(shown.indexOf(text) >= 0, "'" + text + "' in:\n" + shown)
    }
    function allIconsOff() {
        compare(TopIconStateModel.homeEnabled || TopIconStateModel.backEnabled || TopIconStateModel.settingsEnabled
                || TopIconStateModel.bottomsEnabled, false)
    }
    function expectHome() {
        compare(shell.stack.popupLayer.active, false)
        compare(shell.stack.settings.visible, false)
        compare(SceneController.nSceneID, systemInfo.scene_HOME)
    }

    // The region notice after a saved change: its text, whether showing it
    // ends the consent mode, and OK home or to the terms.
    function test_regionChangeNotice_data() {
        return [
            { tag: "Korea, licence agreed", region: 0, licence: true, text: "LID_PC_50600_02", terms: false },
            { tag: "Korea, licence missing", region: 0, licence: false, text: "LID_PC_50610_02", terms: true },
            { tag: "Europe, licence agreed", region: 3, licence: true, text: "LID_PC_50600_05", terms: false },
            { tag: "Europe, licence missing", region: 3, licence: false, text: "LID_PC_50610_03", terms: true },
            { tag: "United States, licence agreed", region: 1, licence: true, text: "LID_PC_50600_02", terms: false },
        ]
    }
    function test_regionChangeNotice(data) {
        shell.storeSettings(data.region, systemInfo.brand_ZOL, systemInfo.lang_english_uk)
        SceneController.nNaviSoftwareLicenseCheck = data.licence
        SceneController.nRegionInfoShow = true
        show(systemInfo.scene_SETTINGS_REGION_CHANGE_INFO, "RegionChangeInfo.qml")
        allIconsOff()
        shows(SceneController.sendInsertStringRequest(systemInfo.strRegion, idString[data.text]))
        compare(SceneController.nRegionInfoShow, data.terms)
        // Back does nothing; Return acts as OK.
        shell.snap(testCase, "region_notice_" + data.tag.replace(/[ ,]+/g, "_"))
        shell.top().backClicked()
        verify(shell.topIs("RegionChangeInfo.qml"), "Back leaves the notice")
        shell.top().returnKeyPressed()
        if (data.terms) {
            verify(shell.topIs(data.region === 0 ? "SettingsTermsAndConditionsKor.qml"
                                                 : "SettingsTermsAndConditions.qml"), "terms follow")
            compare(SceneController.nRegionInfoShow, true)
        } else {
            expectHome()
        }
    }

    function test_brandChangeNotice_data() {
        return [
            { tag: "region without login", region: 3, brand: 2, next: "LID_PC_50700_05" },
            { tag: "region with login", region: 1, brand: 0, next: "LID_PC_50700_04" },
        ]
    }
    function test_brandChangeNotice(data) {
        shell.storeSettings(data.region, data.brand, systemInfo.lang_english_uk)
        show(systemInfo.scene_SETTINGS_BRAND_CHANGE_INFO, "BrandChangeInfo.qml")
        allIconsOff()
        var brand = SceneController.sendInsertStringRequest(systemInfo.strBrand, idString.LID_PC_50700_02)
        verify(brand.indexOf(idString["LID_PC_10000_0" + (data.brand + 1)]) >= 0, brand)
        shows(brand)
        shows(idString[data.next])
        shell.snap(testCase, "brand_notice_" + data.tag.replace(/ /g, "_"))
        compare(typeof shell.top().backClicked, "undefined")
        mouseClick(item("button_yes"))
        expectHome()
    }

    function test_regionTermsNotice_data() {
        return [
            { tag: "Korea, all agreed", region: 0, agreed: [true, true, true], terms: false },
            { tag: "Korea, consignment missing", region: 0, agreed: [true, true, false], terms: true },
            { tag: "Europe, licence agreed", region: 3, agreed: [true, false, false], terms: false },
            { tag: "Europe, licence missing", region: 3, agreed: [false, true, true], terms: true },
        ]
    }
    function test_regionTermsNotice(data) {
        shell.storeSettings(data.region, systemInfo.brand_ZOL, systemInfo.lang_english_uk)
        SceneController.nNaviSoftwareLicenseCheck = data.agreed[0]
        SceneController.nTermsAgreeCheck = data.agreed[1]
        SceneController.nConsignmentAgreeCheck = data.agreed[2]
        SceneController.nRegionInfoShow = true
        show(systemInfo.scene_SETTINGS_REGION_TERMS_CHANGE_INFO, "RegionTermsChangeInfo.qml")
        shows(SceneController.sendInsertStringRequest(systemInfo.strRegion,
              idString[data.region === 0 ? "LID_PC_50610_03" : "LID_PC_50610_02"]))
        compare(TopIconStateModel.homeEnabled, true)
        compare(TopIconStateModel.backEnabled, true)
        mouseClick(item("button_yes"))
        if (data.terms)
            compare(SceneController.nSceneID, systemInfo.scene_SETTINGS_TERMS)
        else
            expectHome()
        compare(SceneController.nRegionInfoShow, data.terms)
    }

    function test_regionTermsNoticeBackShowsTheTerms() {
        SceneController.nRegionInfoShow = true
        show(systemInfo.scene_SETTINGS_REGION_TERMS_CHANGE_INFO, "RegionTermsChangeInfo.qml")
        shell.top().backClicked()
        verify(shell.topIs("SettingsTermsAndConditions.qml"), "terms follow")
        SceneController.nRegionInfoShow = false
    }

    // At start in a region not served: the notice stands in the popup layer
    // without a scene change and opens the settings page with the served
    // region (Korea here) chosen; leaving the page shows the notice again.
    function test_serviceNoticeAtStartOpensTheSettings() {
        shell.storeSettings(systemInfo.region_UNITED_STATES, systemInfo.brand_ZOL, systemInfo.lang_english_us)
        shell.stack.push(systemInfo.qSCENE_SETTINGS_REGION_SERVICE_DISABLE_INFO)
        verify(shell.topIs("RegionServiceDisableInfo.qml"), "notice in the popup layer")
        compare(shell.stack.currentPopupID, systemInfo.scene_SETTINGS_REGION_SERVICE_DISABLE_INFO)
        shell.snap(testCase, "service_notice")
        compare(SceneController.nSceneID, systemInfo.scene_SETTINGS_REGION_SERVICE_DISABLE_INFO)
        allIconsOff()
        compare(typeof shell.top().returnKeyPressed, "undefined")
        shell.top().backClicked()
        verify(shell.topIs("RegionServiceDisableInfo.qml"), "Back leaves the notice")
        mouseClick(item("button_yes"))
        verify(shell.topIs("Settings.qml"), "settings over the notice")
        compare(SceneController.nRegionType, systemInfo.region_KOREA)
        compare(SceneController.nCurrentLanguage, systemInfo.lang_korean)
        compare(shell.find(shell.top(), "country_combo").currentIndex, 0)
        compare(TopIconStateModel.homeEnabled, false)
        compare(TopIconStateModel.backEnabled, false)
        mouseClick(shell.find(shell.top(), "button_no"))
        verify(shell.topIs("RegionServiceDisableInfo.qml"), "the notice again")
        compare(SceneController.nRegionType, systemInfo.region_UNITED_STATES)
    }

    function test_programNotForThisRegion() {
        show(systemInfo.scene_SETTINGS_REGION_SERVICE_CHANGE_INFO, "RegionServiceChangeInfo.qml")
        compare(SceneController.nSceneID, systemInfo.scene_SETTINGS_REGION_SERVICE_CHANGE_INFO)
        allIconsOff()
        shows(idString.LID_PC_50620_04)
        shell.snap(testCase, "program_not_for_region")
        compare(typeof shell.top().returnKeyPressed, "undefined")
        shell.top().backClicked()
        compare(testProbe.logCount("RegionServiceChangeInfo.qml onBackClicked => "), 1)
        verify(shell.topIs("RegionServiceChangeInfo.qml"), "Back leaves the notice")
        shell.stack.clear()
    }

    function test_listConnectionError() {
        show(systemInfo.scene_SETTINGS_LANG_REGION_CONNECTION_ERROR, "LangRegionConnectionError.qml")
        shell.snap(testCase, "list_connection_error")
        allIconsOff()
        mouseClick(item("forgotUserInfoLink"))
        tryVerify(function() { return testProbe.openedUrls().length === 1 }, 10000)
        // Pressed again (after the double-click interval): opened once more.
        mouseClick(item("forgotUserInfoLink"), undefined, undefined, Qt.LeftButton, Qt.NoModifier,
                   Qt.styleHints.mouseDoubleClickInterval + 100)
        tryVerify(function() { return testProbe.openedUrls().length === 2 }, 10000)
        var opened = testProbe.openedUrls()[0]
        verify(opened.indexOf("https://www.zol.invalid/") === 0 && /csCenter$/.test(opened), opened)
        verify(shell.topIs("LangRegionConnectionError.qml"), "the link leaves the notice")
        mouseClick(item("button_yes"))
        expectHome()
    }

    // The personal-information step of the vehicle flow.
    function vehicleFlowGoesOn() {
        var events = sceneEvents.events()
        for (var i = 0; i < events.length; ++i) {
            if (events[i].state === QmlSceneController.VEHICLEM
                    && events[i].type === QmlSceneController.VMSS_NotificationLicense + QmlSceneController.VMA_OK)
                return true
        }
        return false
    }
    function test_consentStepPassesWhenNotNeeded_data() {
        return [
            { tag: "Europe", region: 3, terms: false, consignment: false, passes: true },
            { tag: "Korea, both agreed", region: 0, terms: true, consignment: true, passes: true },
            { tag: "Korea, one missing", region: 0, terms: true, consignment: false, passes: false },
        ]
    }
    function test_consentStepPassesWhenNotNeeded(data) {
        shell.storeSettings(data.region, systemInfo.brand_ZOL, systemInfo.lang_korean)
        SceneController.nTermsAgreeCheck = data.terms
        SceneController.nConsignmentAgreeCheck = data.consignment
        sceneEvents.clear()
        SceneController.sendCurrentViewMode(systemInfo.scene_LICENSE)
        compare(vehicleFlowGoesOn(), data.passes)
        shell.stack.clear()
    }
    function test_consentStepNeedsBothAnswers() {
        shell.storeSettings(systemInfo.region_KOREA, systemInfo.brand_ZOL, systemInfo.lang_korean)
        SceneController.nTermsAgreeCheck = false
        show(systemInfo.scene_LICENSE, "NotificationLicense.qml")
        compare(TopIconStateModel.settingsEnabled, true)
        compare(TopIconStateModel.bottomsEnabled, false)
        compare(item("collectionView").htmlUrl, "qrc:/Resource/doc/License_C/License_C_koKR.html")
        shell.snap(testCase, "consent_step")
        sceneEvents.clear()
        mouseClick(item("button_yes"))
        mouseClick(item("refusalCollect"))
        mouseClick(item("button_yes"))
        compare(vehicleFlowGoesOn(), false)
        mouseClick(item("refusalOutsource"))
        mouseClick(item("button_yes"))
        compare(vehicleFlowGoesOn(), true)
        // Nothing of the answers is kept.
        SceneController.sendSettingsCancel()
        compare(SceneController.nConsignmentAgreeCheck, false)
        shell.stack.clear()
    }
    function test_consentStepBackGoesToTheStoragePathStep() {
        shell.storeSettings(systemInfo.region_KOREA, systemInfo.brand_ZOL, systemInfo.lang_korean)
        SceneController.nTermsAgreeCheck = false
        show(systemInfo.scene_LICENSE, "NotificationLicense.qml")
        shell.top().backClicked()
        var address = SceneController.nSceneQmlAddress
        compare(address.substring(address.lastIndexOf("/") + 1), "NotificationStoragePath.qml")
        shell.stack.clear()
    }
}
