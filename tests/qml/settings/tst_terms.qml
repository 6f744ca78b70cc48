import QtQuick 2.15
import QtTest 1.2
import TopIconStateModel 1.0
import "qrc:/qml/system"

// The terms pages in the real main window: in consent mode what each set
// of answers stores in the region's settings and where the program goes;
// read from the settings page, what OK and Back keep.
TestCase {
    id: testCase
    name: "Terms"
    when: windowShown

    SystemInfo { id: systemInfo }
    MainWindow { id: shell }

    function initTestCase() {
        shell.open()
    }

    function item(name) {
        var found = shell.find(shell.top(), name)
        verify(found !== null, name)
        return found
    }

    // Stores the three agreements of the current region.
    function storeAgreements(licence, terms, consignment) {
        SceneController.nRegionInfoShow = true
        SceneController.sendTermsAgree(licence, terms, consignment)
        SceneController.nRegionInfoShow = false
    }
    // What the settings hold for the current region, as a cancel reads it.
    function stored() {
        SceneController.sendSettingsCancel()
        return [SceneController.nNaviSoftwareLicenseCheck, SceneController.nTermsAgreeCheck,
                SceneController.nConsignmentAgreeCheck]
    }
    function openInConsentMode(document) {
        SceneController.nRegionInfoShow = true
        SceneController.sendCurrentViewMode(systemInfo.scene_SETTINGS_TERMS)
        verify(shell.topIs(document), document)
        compare(shell.stack.popupLayer.active, true)
        compare(TopIconStateModel.homeEnabled || TopIconStateModel.backEnabled || TopIconStateModel.settingsEnabled,
                false)
        compare(TopIconStateModel.bottomsEnabled, false)
    }
    function answer(name) {
        if (name)
            mouseClick(item(name))
    }
    function expectClosedToHome() {
        compare(SceneController.nRegionInfoShow, false)
        compare(shell.stack.popupLayer.active, false)
        compare(shell.stack.settings.visible, false)
        compare(SceneController.nSceneID, systemInfo.scene_HOME)
    }

    function test_generalConsent_data() {
        return [
            { tag: "accepted", click: "naviSystemSWLicenseRadioUse", goesOn: true, stored: [true, false, false] },
            { tag: "declined", click: "naviSystemSWLicenseRadioUnUse", goesOn: false, stored: [false, false, false] },
            { tag: "unanswered", click: "", goesOn: false, stored: [false, false, false] },
        ]
    }
    function test_generalConsent(data) {
        shell.storeSettings(systemInfo.region_EUROPE, systemInfo.brand_ZOL, systemInfo.lang_english_uk)
        storeAgreements(true, true, true)
        openInConsentMode("SettingsTermsAndConditions.qml")
        compare(item("naviSystemSWLicenseRadio").visible, true)
        compare(item("naviSystemSWLicenseText").height, 380)
        shell.snap(testCase, "terms_general_consent")
        answer(data.click)
        mouseClick(item("button_yes"))
        if (data.goesOn)
            expectClosedToHome()
        else
            verify(shell.topIs("CloseProgram.qml"), "close confirmation")
        compare(stored(), data.stored)
    }

    function test_generalReading_data() {
        return [ { tag: "OK", ok: true }, { tag: "Back", ok: false } ]
    }
    function test_generalReading(data) {
        shell.storeSettings(systemInfo.region_EUROPE, systemInfo.brand_ZOL, systemInfo.lang_english_uk)
        storeAgreements(false, false, false)
        var settings = shell.openSettings()
        mouseClick(shell.find(settings, "termsButton"))
        verify(shell.topIs("SettingsTermsAndConditions.qml"), "terms over the settings page")
        compare(item("naviSystemSWLicenseRadio").visible, false)
        compare(item("naviSystemSWLicenseText").height, 410)
        compare(TopIconStateModel.homeEnabled, true)
        compare(TopIconStateModel.backEnabled, true)
        if (data.ok)
            mouseClick(item("button_yes"))
        else
            shell.top().backClicked()
        verify(shell.topIs("Settings.qml"), "back on the settings page")
        compare(SceneController.nNaviSoftwareLicenseCheck, data.ok)
        compare(stored(), [false, false, false])
    }

    // Korea in consent mode: the licence must be accepted and both personal
    // rows answered; what is then stored is exactly the answers.
    function test_koreanConsent_data() {
        return [
            { tag: "all accepted", licence: "naviSystemSWLicenseRadioUse", terms: "termsofUseRadioUse",
              consignment: "consignmentAgreeRadioUse", goesOn: true, stored: [true, true, true] },
            { tag: "licence only", licence: "naviSystemSWLicenseRadioUse", terms: "termsofUseRadioUnUse",
              consignment: "consignmentAgreeUnUse", goesOn: true, stored: [true, false, false] },
            { tag: "a row unanswered", licence: "naviSystemSWLicenseRadioUse", terms: "termsofUseRadioUse",
              consignment: "", goesOn: false, stored: [false, false, false] },
            { tag: "licence declined", licence: "naviSystemSWLicenseRadioUnUse", terms: "termsofUseRadioUse",
              consignment: "consignmentAgreeRadioUse", goesOn: false, stored: [false, false, false] },
            { tag: "nothing answered", licence: "", terms: "", consignment: "", goesOn: false,
              stored: [false, false, false] },
        ]
    }
    function test_koreanConsent(data) {
        shell.storeSettings(systemInfo.region_KOREA, systemInfo.brand_LUSTREM, systemInfo.lang_korean)
        storeAgreements(false, false, false)
        openInConsentMode("SettingsTermsAndConditionsKor.qml")
        compare(item("termsofUseRadio").visible, true)
        compare(item("consignmentAgreeRadio").visible, true)
        compare(item("termsofUseRadioUse").isCheck || item("termsofUseRadioUnUse").isCheck, false)
        shell.snap(testCase, "terms_korean_consent")
        answer(data.licence)
        answer(data.terms)
        answer(data.consignment)
        // A second click keeps the choice: the buttons never toggle.
        answer(data.licence)
        mouseClick(item("button_yes"))
        if (data.goesOn)
            expectClosedToHome()
        else
            verify(shell.topIs("CloseProgram.qml"), "close confirmation")
        compare(stored(), data.stored)
    }

    // An item's box in the window.
    function boxOf(target) {
        var corner = target.mapToItem(null, 0, 0)
        return { left: corner.x, top: corner.y, right: corner.x + target.width, bottom: corner.y + target.height }
    }
    function overlap(a, b) {
        return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom
    }
    // A radio's picture and label, and its button, whose opaque background
    // is drawn under them.
    function descendant(root, test) {
        for (var i = 0; i < root.children.length; ++i) {
            var kid = root.children[i]
            var found = test(kid) ? kid : descendant(kid, test)
            if (found)
                return found
        }
        return null
    }
    function partsOf(answer) {
        var button = descendant(answer, function(kid) { return kid.contentItem !== undefined && kid.background !== undefined })
        verify(button !== null, "a button in " + answer.objectName)
        var picture = descendant(button, function(kid) { return kid.source !== undefined && kid.fillMode !== undefined })
        verify(picture !== null, "a picture in " + answer.objectName)
        return { button: boxOf(button), picture: boxOf(picture), label: boxOf(button.contentItem) }
    }

    // The Korean page is laid out alike in every language: mirrored, every
    // answer of its three rows still stands where it stood, and no answer
    // draws its button over the picture or the label of the one before it.
    function test_koreanConsentMirroredShowsEveryAnswer() {
        shell.storeSettings(systemInfo.region_KOREA, systemInfo.brand_LUSTREM, systemInfo.lang_korean)
        storeAgreements(false, false, false)
        openInConsentMode("SettingsTermsAndConditionsKor.qml")
        var rows = [["naviSystemSWLicenseRadioUse", "naviSystemSWLicenseRadioUnUse"],
                    ["termsofUseRadioUse", "termsofUseRadioUnUse"],
                    ["consignmentAgreeRadioUse", "consignmentAgreeUnUse"]]
        var before = rows.map(function(row) { return row.map(function(name) { return boxOf(item(name)) }) })
        var language = SceneController.nCurrentLanguage
        testProbe.setLanguage(systemInfo.lang_arabic)
        try {
            for (var r = 0; r < rows.length; ++r) {
                for (var i = 0; i < rows[r].length; ++i)
                    compare([boxOf(item(rows[r][i])).left, boxOf(item(rows[r][i])).top],
                            [before[r][i].left, before[r][i].top], rows[r][i] + " where it stood")
                var first = partsOf(item(rows[r][0]))
                var second = partsOf(item(rows[r][1]))
                verify(!overlap(second.button, first.picture), rows[r][1] + " drawn over the picture of " + rows[r][0])
                verify(!overlap(second.button, first.label), rows[r][1] + " drawn over the label of " + rows[r][0])
            }
        } finally {
            testProbe.setLanguage(language)
        }
    }

    // No on the close confirmation brings the terms back with every answer
    // the user gave still ticked and the unanswered row still unanswered;
    // a new consent starts empty.
    function test_closeConfirmationNoKeepsTheAnswers_data() {
        return [
            { tag: "korean", document: "SettingsTermsAndConditionsKor.qml", region: systemInfo.region_KOREA,
              language: systemInfo.lang_korean,
              answers: ["naviSystemSWLicenseRadioUnUse", "termsofUseRadioUse"],
              unanswered: ["consignmentAgreeRadioUse", "consignmentAgreeUnUse"] },
            { tag: "general", document: "SettingsTermsAndConditions.qml", region: systemInfo.region_EUROPE,
              language: systemInfo.lang_english_uk, answers: ["naviSystemSWLicenseRadioUnUse"], unanswered: [] },
        ]
    }
    function test_closeConfirmationNoKeepsTheAnswers(data) {
        shell.storeSettings(data.region, systemInfo.brand_LUSTREM, data.language)
        storeAgreements(false, false, false)
        openInConsentMode(data.document)
        for (var i = 0; i < data.answers.length; ++i)
            answer(data.answers[i])
        mouseClick(item("button_yes"))
        verify(shell.topIs("CloseProgram.qml"), "close confirmation")
        mouseClick(item("noButton"))
        verify(shell.topIs(data.document), "the terms again")
        for (var j = 0; j < data.answers.length; ++j)
            compare(item(data.answers[j]).isCheck, true, data.answers[j] + " still ticked")
        compare(item("naviSystemSWLicenseRadioUse").isCheck, false)
        for (var k = 0; k < data.unanswered.length; ++k)
            compare(item(data.unanswered[k]).isCheck, false, data.unanswered[k] + " still unanswered")
        if (data.unanswered.length > 0) {
            // The row answered before counts as answered: accepting the
            // licence and the last row goes on.
            answer("naviSystemSWLicenseRadioUse")
            answer("consignmentAgreeUnUse")
            mouseClick(item("button_yes"))
            expectClosedToHome()
            compare(stored(), [true, true, false])
            storeAgreements(false, false, false)
            openInConsentMode(data.document)
            compare(item("termsofUseRadioUse").isCheck || item("termsofUseRadioUnUse").isCheck, false,
                    "a new consent starts unanswered")
            compare(item("naviSystemSWLicenseRadioUse").isCheck || item("naviSystemSWLicenseRadioUnUse").isCheck,
                    false)
        }
        SceneController.nRegionInfoShow = false
    }

    // Back in consent mode judges the stored agreements, not the buttons.
    function test_koreanConsentBack_data() {
        return [
            { tag: "all stored", stored: [true, true, true], goesOn: true },
            { tag: "consignment missing", stored: [true, true, false], goesOn: false },
        ]
    }
    function test_koreanConsentBack(data) {
        shell.storeSettings(systemInfo.region_KOREA, systemInfo.brand_LUSTREM, systemInfo.lang_korean)
        storeAgreements(data.stored[0], data.stored[1], data.stored[2])
        SceneController.sendSettingsCancel()
        openInConsentMode("SettingsTermsAndConditionsKor.qml")
        mouseClick(item("naviSystemSWLicenseRadioUnUse"))
        shell.top().backClicked()
        if (data.goesOn)
            expectClosedToHome()
        else
            verify(shell.topIs("CloseProgram.qml"), "close confirmation")
    }

    // Read from the settings page: the personal rows show the stored
    // answers and a change is kept in memory only.
    function test_koreanReadingKeepsChangesUntilSaved() {
        shell.storeSettings(systemInfo.region_KOREA, systemInfo.brand_LUSTREM, systemInfo.lang_korean)
        storeAgreements(true, true, false)
        SceneController.sendSettingsCancel()
        var settings = shell.openSettings()
        mouseClick(shell.find(settings, "termsButton"))
        verify(shell.topIs("SettingsTermsAndConditionsKor.qml"), "Korean terms over the settings page")
        compare(item("naviSystemSWLicenseRadio").visible, false)
        compare(item("naviSystemSWLicenseText").height, 105)
        compare(item("termsofUseText").height, 80)
        compare(item("termsofUseRadioUse").isCheck, true)
        compare(item("consignmentAgreeUnUse").isCheck, true)
        shell.snap(testCase, "terms_korean_reading")
        mouseClick(item("consignmentAgreeRadioUse"))
        mouseClick(item("button_yes"))
        verify(shell.topIs("Settings.qml"), "back on the settings page")
        compare(SceneController.nConsignmentAgreeCheck, true)
        compare(stored(), [true, true, false])
    }

    // Korea chosen on a settings page opened in another region, not yet
    // saved: no row to answer, and OK hands the agreements back unchanged.
    function test_koreanReadingAfterKoreaWasChosenUnsaved() {
        shell.storeSettings(systemInfo.region_EUROPE, systemInfo.brand_ZOL, systemInfo.lang_english_uk)
        storeAgreements(false, true, false)
        SceneController.sendSettingsCancel()
        var settings = shell.openSettings()
        shell.pick(shell.find(settings, "country_combo"), 0)
        mouseClick(shell.find(settings, "termsButton"))
        verify(shell.topIs("SettingsTermsAndConditionsKor.qml"), "Korean terms over the settings page")
        compare(item("naviSystemSWLicenseRadio").visible, false)
        compare(item("termsofUseRadio").visible, false)
        compare(item("consignmentAgreeRadio").visible, false)
        compare(item("naviSystemSWLicenseText").height, 105)
        compare(item("termsofUseText").height, 105)
        compare(item("consignmentAgreeText").height, 105)
        var terms = SceneController.nTermsAgreeCheck
        var consignment = SceneController.nConsignmentAgreeCheck
        mouseClick(item("button_yes"))
        verify(shell.topIs("Settings.qml"), "back on the settings page")
        compare(SceneController.nNaviSoftwareLicenseCheck, true)
        compare(SceneController.nTermsAgreeCheck, terms)
        compare(SceneController.nConsignmentAgreeCheck, consignment)
    }
}
