import QtQuick 2.15
import QtTest 1.2
import TopIconStateModel 1.0
import LoginConstants 1.0
import "qrc:/qml/system"

// The settings page in the real main window: the three linked lists as a
// user changes them, Apply and Cancel with what they store, auto-login by
// login type, the folder and the documents buttons.
TestCase {
    id: testCase
    name: "Settings"
    when: windowShown

    SystemInfo { id: systemInfo }
    MainWindow { id: shell }

    property var page: null

    function find(name) {
        var item = shell.find(page, name)
        verify(item !== null, name)
        return item
    }

    function initTestCase() {
        shell.open()
    }

    function init() {
        sceneEvents.setLoginType(LoginConstants.InMember)
        shell.storeSettings(systemInfo.region_EUROPE, systemInfo.brand_ZOL, systemInfo.lang_english_uk)
        page = shell.openSettings()
        verify(shell.topIs("Settings.qml"), "settings page on top")
        compare(shell.stack.settings.visible, true)
        testProbe.clearLog()
    }

    function test_opensWithTheRegionInUse() {
        compare(find("country_combo").currentIndex, 2)
        compare(find("language_combobox").currentIndex, 0)
        compare(page._languageList.length, 25)
        compare(find("brand_combo").currentIndex, 1)
        compare(find("brand_combo").visible, true)
        compare(TopIconStateModel.homeEnabled, true)
        compare(TopIconStateModel.backEnabled, true)
        compare(TopIconStateModel.settingsEnabled, false)
        compare(TopIconStateModel.bottomsEnabled, true)
    }

    // Picking a region gives its languages (the first one switched on at
    // once), its brands and the layout with or without the brand column.
    function test_regionDecidesLanguagesAndBrands_data() {
        return [
            { tag: "Korea", index: 0, region: systemInfo.region_KOREA, languages: ["ko_KR", "en_US"],
              brands: [], autoLogin: true },
            { tag: "Russia", index: 1, region: systemInfo.region_RUSSIA, languages: ["ru_RU", "ko_KR", "en_UK"],
              brands: [0, 1, 2], autoLogin: false },
            { tag: "Turkey", index: 3, region: systemInfo.region_TURKEY, languages: ["tr_TR", "ko_KR", "en_UK"],
              brands: [1, 2], autoLogin: false },
        ]
    }
    function test_regionDecidesLanguagesAndBrands(data) {
        var regionSpy = signalSpy.createObject(testCase, { target: SceneController, signalName: "regionChanged" })
        shell.pick(find("country_combo"), data.index)
        compare(SceneController.nRegionType, data.region)
        compare(regionSpy.count, 1)
        compare(page._languageList, data.languages)
        compare(find("language_combobox").count, data.languages.length)
        compare(find("language_combobox").currentIndex, 0)
        compare(SceneController.nCurrentLanguage, data.languages[0])
        var choice = data.brands.length > 0
        compare(find("brand_combo").visible, choice)
        if (choice)
            compare(page._brandList, data.brands)
        compare(find("country_combo").width, choice ? 261 : 397)
        compare(find("language_combobox").width, choice ? 261 : 397)
        compare(find("regionCaption").width, choice ? 261 : 397)
        compare(find("autologinDescrtion").visible, data.autoLogin)
        compare(find("autologinCheck").visible, data.autoLogin)
        // Nothing is saved until Apply.
        SceneController.sendSettingsCancel()
        compare(SceneController.nRegionType, systemInfo.region_EUROPE)
        compare(SceneController.nCurrentLanguage, systemInfo.lang_english_uk)
    }

    Component {
        id: signalSpy
        SignalSpy {}
    }

    function test_aBrandTheRegionLacksShowsItsFirstWithoutChangingTheChoice() {
        SceneController.nSettingBrandType = systemInfo.brand_LUSTREM
        shell.pick(find("country_combo"), 3) // Turkey: Zol and Pravenu
        compare(find("brand_combo").currentIndex, 0)
        compare(page._brandList[0], systemInfo.brand_ZOL)
        compare(SceneController.nSettingBrandType, systemInfo.brand_LUSTREM)
    }

    function test_theRegionAlreadyChosenAgainChangesNothing() {
        var regionSpy = signalSpy.createObject(testCase, { target: SceneController, signalName: "regionChanged" })
        var languageSpy = signalSpy.createObject(testCase, { target: SceneController,
                                                             signalName: "currentLanguageChanged" })
        find("country_combo").activated(2)
        compare(regionSpy.count, 0)
        compare(languageSpy.count, 0)
        compare(SceneController.nCurrentLanguage, systemInfo.lang_english_uk)
    }

    function test_aLanguageKeepsRegionAndBrand() {
        shell.pick(find("brand_combo"), 2)
        shell.pick(find("language_combobox"), 5) // German
        compare(SceneController.nCurrentLanguage, systemInfo.lang_german)
        compare(find("country_combo").currentIndex, 2)
        compare(find("brand_combo").currentIndex, 2)
        compare(find("language_combobox").currentIndex, 5)
        compare(find("language_combobox").count, 25)
        compare(SceneController.nSettingBrandType, systemInfo.brand_PRAVENU)
    }

    // The languages the screen tour adds (none outside it) come after the
    // region's own, each once, with its name; a code no list holds is left
    // out.
    function test_addedLanguagesFollowTheRegionsOwn_data() {
        return [
            { tag: "none", region: systemInfo.region_KOREA, added: [], languages: ["ko_KR", "en_US"] },
            { tag: "Arabic in Korea", region: systemInfo.region_KOREA, added: ["ar_ME"],
              languages: ["ko_KR", "en_US", "ar_ME"] },
            { tag: "one the region lists", region: systemInfo.region_RUSSIA, added: ["ko_KR"],
              languages: ["ru_RU", "ko_KR", "en_UK"] },
            { tag: "a code no list holds", region: systemInfo.region_KOREA, added: ["xx_XX"],
              languages: ["ko_KR", "en_US"] },
        ]
    }
    function test_addedLanguagesFollowTheRegionsOwn(data) {
        compare(page.addedLanguages.length, 0, "nothing added outside the tour")
        page.addedLanguages = data.added
        var texts = page.getLanguageList(data.region)
        compare(page._languageList, data.languages)
        compare(texts.length, data.languages.length)
        if (data.languages.indexOf("ar_ME") >= 0)
            compare(texts[data.languages.indexOf("ar_ME")], idString.LID_PI_10102_13)
    }

    // Only the whole Arabic locale mirrors the page; a bare language code
    // or another locale does not.
    function test_mirroringFollowsTheWholeLocale_data() {
        return [
            { tag: "ar_ME", code: "ar_ME", mirrored: true },
            { tag: "ar", code: "ar", mirrored: false },
            { tag: "en_UK", code: "en_UK", mirrored: false },
        ]
    }
    function test_mirroringFollowsTheWholeLocale(data) {
        SceneController.sendCurrentLanguage(data.code)
        compare(SceneController.nLayoutMirroringEnabled, data.mirrored)
        var yes = find("button_yes")
        var no = find("button_no")
        waitForRendering(page)
        compare(yes.mapToItem(page, 0, 0).x < no.mapToItem(page, 0, 0).x, data.mirrored)
        var country = find("country_combo")
        var language = find("language_combobox")
        compare(country.mapToItem(page, 0, 0).x > language.mapToItem(page, 0, 0).x, data.mirrored)
        // A picture of the whole window where one is asked for.
        var folder = testProbe.galleryFolder()
        if (folder.length > 0) {
            var saved = null
            var file = folder + "/settings_" + data.code + ".png"
            verify(shell.stack.grabToImage(function(result) { saved = result.saveToFile(file) }))
            tryVerify(function() { return saved !== null }, 10000, "picture taken")
            verify(saved, file)
        }
        SceneController.sendCurrentLanguage(systemInfo.lang_english_uk)
    }

    // What Apply shows after it saved.
    function test_applySavesAndTellsWhatChanged_data() {
        return [
            { tag: "nothing changed", region: -1, brand: -1, notice: "" },
            { tag: "the brand", region: -1, brand: 2, notice: "BrandChangeInfo.qml" },
            { tag: "region and brand", region: 1, brand: 2, notice: "RegionChangeInfo.qml" },
            { tag: "the region", region: 3, brand: -1, notice: "RegionChangeInfo.qml" },
        ]
    }
    function test_applySavesAndTellsWhatChanged(data) {
        var regions = [systemInfo.region_KOREA, systemInfo.region_RUSSIA, systemInfo.region_EUROPE,
                       systemInfo.region_TURKEY]
        if (data.region >= 0)
            shell.pick(find("country_combo"), data.region)
        if (data.brand >= 0)
            shell.pick(find("brand_combo"), page._brandList.indexOf(data.brand))
        mouseClick(find("button_yes"))
        if (data.notice === "") {
            compare(shell.stack.settings.visible, false)
        } else {
            verify(shell.topIs(data.notice), data.notice)
            compare(shell.stack.settings.visible, true)
            // The brand notice is shown with its flag already cleared.
            if (data.notice === "BrandChangeInfo.qml")
                compare(SceneController.nBrandInfoShow, false)
        }
        // What the next cancel reads back is what was saved.
        SceneController.sendSettingsCancel()
        compare(SceneController.nRegionType, data.region >= 0 ? regions[data.region] : systemInfo.region_EUROPE)
        compare(SceneController.nBrandType, data.brand >= 0 ? data.brand : systemInfo.brand_ZOL)
    }

    // A region the service does not serve where the user is: nothing is
    // saved, and the notice's OK undoes the choice on the page.
    function test_anUnservedRegionIsUndone() {
        SceneController.nRegionType = systemInfo.region_UNITED_STATES
        mouseClick(find("button_yes"))
        verify(shell.topIs("RegionServiceDisableInfo.qml"), "service notice over the page")
        compare(SceneController.nSceneID, systemInfo.scene_SETTINGS_REGION_SERVICE_DISABLE_INFO)
        mouseClick(shell.find(shell.top(), "button_yes"))
        verify(shell.topIs("Settings.qml"), "back on the page")
        compare(SceneController.nRegionSearviceDisable, false)
        compare(SceneController.nRegionType, systemInfo.region_EUROPE)
        compare(find("country_combo").currentIndex, 2)
        compare(SceneController.nCurrentLanguage, systemInfo.lang_english_uk)
    }

    // With nothing chosen in the region list Apply saves nothing (the
    // entry at -1 would otherwise be stored as Korea).
    function test_noRegionChosenSavesNothing() {
        shell.pick(find("brand_combo"), 2)
        find("country_combo").currentIndex = -1
        mouseClick(find("button_yes"))
        verify(shell.topIs("Settings.qml"), "still on the page")
        compare(shell.stack.settings.visible, true)
        SceneController.sendSettingsCancel()
        compare(SceneController.nRegionType, systemInfo.region_EUROPE)
        compare(SceneController.nBrandType, systemInfo.brand_ZOL)
    }

    function test_cancelBringsTheStoredSetBack_data() {
        return [ { tag: "Cancel", back: false }, { tag: "Back", back: true } ]
    }
    function test_cancelBringsTheStoredSetBack(data) {
        shell.pick(find("country_combo"), 1)
        shell.pick(find("brand_combo"), 0)
        compare(SceneController.nCurrentLanguage, systemInfo.lang_russian)
        if (data.back)
            page.backClicked()
        else
            mouseClick(find("button_no"))
        compare(shell.stack.settings.visible, false)
        compare(SceneController.nRegionType, systemInfo.region_EUROPE)
        compare(SceneController.nCurrentLanguage, systemInfo.lang_english_uk)
        compare(SceneController.nSettingBrandType, systemInfo.brand_ZOL)
    }

    // Auto-login: only a member in Korea can switch it; Apply keeps it for
    // the brand, where the next cancel (and the login) read it.
    function test_autoLoginByLoginType_data() {
        return [
            { tag: "member", type: LoginConstants.InMember, switches: true },
            { tag: "guest", type: LoginConstants.InNonMember, switches: false },
            { tag: "dealer", type: LoginConstants.InDealer, switches: false },
        ]
    }
    function test_autoLoginByLoginType(data) {
        shell.storeSettings(systemInfo.region_KOREA, systemInfo.brand_LUSTREM, systemInfo.lang_korean)
        SceneController.sendAutoLogin(true, true)
        sceneEvents.setLoginType(data.type)
        page = shell.openSettings()
        compare(find("autologinCheck").visible, true)
        compare(find("radioUse").enabled, data.switches)
        compare(find("radioUse").isCheck, true)
        mouseClick(find("radioUnUse"))
        compare(SceneController.nAutoLogin, !data.switches)
        compare(find("radioUnUse").isCheck, data.switches)
        mouseClick(find("button_yes"))
        compare(shell.stack.settings.visible, false)
        SceneController.sendAutoLogin(true, false)
        SceneController.sendSettingsCancel()
        compare(SceneController.nAutoLogin, !data.switches)
    }

    // A folder from the dialog is checked first; only a usable one becomes
    // the download folder.
    function test_aChosenFolderIsCheckedFirst_data() {
        return [
            { tag: "usable", sub: "maps", make: true, popup: "" },
            { tag: "missing", sub: "gone", make: false, popup: "SettingHardDiskMapSaveFolderError.qml" },
            { tag: "too long", sub: new Array(20).join("long_folder_"), make: true,
              popup: "SettingFolderPathLengthError.qml" },
        ]
    }
    function test_aChosenFolderIsCheckedFirst(data) {
        var base = testFolders.freshFolder()
        var folder = base + "/" + data.sub
        if (data.make)
            verify(testFolders.make(folder, [""]))
        var before = SceneController.nStorageFolder
        var requests = signalSpy.createObject(testCase, { target: SceneController,
                                                          signalName: "sceneQmlAddressChanged" })
        page.folderChosen("file://" + folder)
        compare(SceneController.nTempStorageFolder, "file://" + folder)
        if (data.popup === "") {
            compare(requests.count, 0)
            compare(SceneController.nStorageFolder, folder)
        } else {
            compare(requests.count, 1)
            var address = SceneController.nSceneQmlAddress
            compare(address.substring(address.length - data.popup.length), data.popup)
            compare(SceneController.nStorageFolder, before)
        }
    }

    function test_documentButtonsOpenTheirPagesOverTheSettings_data() {
        return [
            { tag: "terms", button: "termsButton", document: "SettingsTermsAndConditions.qml" },
            { tag: "licence", button: "licenseButton", document: "SettingsLicense.qml" },
        ]
    }
    function test_documentButtonsOpenTheirPagesOverTheSettings(data) {
        var before = SceneController.nBeforeSceneID
        mouseClick(find(data.button))
        verify(shell.topIs(data.document), data.document)
        compare(shell.stack.settings.visible, true)
        compare(TopIconStateModel.bottomsEnabled, false)
        mouseClick(shell.find(shell.top(), "button_yes"))
        verify(shell.topIs("Settings.qml"), "back on the page")
        compare(TopIconStateModel.bottomsEnabled, true)
        compare(SceneController.nBeforeSceneID, before)
    }

    function test_identifierLineOnlyWithAnIdentifier() {
        compare(UpdateSceneController.nBTIDString, "")
        compare(find("vcrmText").visible, false)
    }
}
