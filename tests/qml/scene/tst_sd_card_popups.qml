import QtQuick 2.15
import QtTest 1.2
import TopIconStateModel 1.0
import QmlSceneController 1.0
import "qrc:/qml/system"
import "CheckBoxSpans.js" as CheckBoxSpans

// The SD card guide and the format confirmation: the guide's text and its
// red capacity phrase by region, the "Do Not Show Again" box and where OK
// leads; the confirmation names the chosen drive and hands the format step
// over only while that drive is still there.
TestCase {
    id: testCase
    name: "SdCardPopups"
    width: 900
    height: 620
    visible: true
    when: windowShown

    SystemInfo { id: systemInfo }
    DLTLog { id: dltLog }

    // Mirrored as the main window mirrors: the whole tree below it.
    Item {
        id: host
        width: testCase.width
        height: testCase.height
        LayoutMirroring.enabled: SceneController.nLayoutMirroringEnabled
        LayoutMirroring.childrenInherit: true
    }

    property string mountPoint: ""

    function open(scene) {
        SceneController.sendCurrentViewMode(systemInfo.scene_VEHICLE_SELECT_INFO)
        SceneController.sendCurrentViewMode(scene)
        var component = Qt.createComponent(SceneController.nSceneQmlAddress)
        compare(component.status, Component.Ready, component.errorString())
        var popup = createTemporaryObject(component, host, { width: 900, height: 620 })
        verify(popup)
        popup.start()
        sceneEvents.clear()
        sceneEvents.clearUpdateEvents()
        return popup
    }

    function initTestCase() {
        mountPoint = sceneEvents.sandboxFolder("TESTSD")
        verify(mountPoint.length > 0)
    }

    function cleanup() {
        chooseVehicle("7", "SD")
        SceneController.nRegionType = systemInfo.region_KOREA
        sceneEvents.selectDrive("", "", 0)
        testProbe.setLanguage("en_US")
    }

    function test_guideTextByRegion_data() {
        return [
            { tag: "United States", region: systemInfo.region_UNITED_STATES, text: "LID_PC_20800_06", red: "LID_PC_20800_14" },
            { tag: "Korea", region: systemInfo.region_KOREA, text: "LID_PC_20800_03", red: "LID_PC_20800_15" },
            { tag: "Europe", region: systemInfo.region_EUROPE, text: "LID_PC_20800_03", red: "LID_PC_20800_15" },
        ]
    }
    function test_guideTextByRegion(data) {
        SceneController.nRegionType = data.region
        var popup = open(systemInfo.scene_UPDATE_SD_CARD_INFO)
        var shown = findChild(popup, "sdcardInfotext").text
        verify(shown.indexOf("<font color=\"red\">" + idString[data.red] + "</font>") >= 0, shown)
        var lines = idString[data.text].split("\n")
        compare(lines.length, 3)
        verify(shown.indexOf("<br>" + lines[1] + "<br>" + lines[2]) >= 0, "line breaks kept")
        verify(shown.indexOf("\n") < 0)
    }

    function test_guideLineHeightByLanguage_data() {
        return [
            { tag: "en_US", language: "en_US", lineHeight: 1.1, topPadding: 0 },
            { tag: "fr_EU", language: "fr_EU", lineHeight: 1, topPadding: 15 },
            { tag: "de_DE", language: "de_DE", lineHeight: 1.1, topPadding: 10 },
            { tag: "pl_PL", language: "pl_PL", lineHeight: 1, topPadding: 5 },
        ]
    }
    function test_guideLineHeightByLanguage(data) {
        testProbe.setLanguage(data.language)
        var popup = open(systemInfo.scene_UPDATE_SD_CARD_INFO)
        var text = findChild(popup, "sdcardInfotext")
        compare(text.lineHeight, data.lineHeight)
        compare(text.topPadding, data.topPadding)
    }

    function test_guideStartsUnticked() {
        SceneController.sendAllowSDCardInfo(true)
        var popup = open(systemInfo.scene_UPDATE_SD_CARD_INFO)
        compare(SceneController.nAllowSDCardInfo, false)
        compare(findChild(popup, "check30DaysNoShow").isCheck, false)
        compare(TopIconStateModel.homeEnabled, true)
        compare(TopIconStateModel.settingsEnabled, true)
        compare(TopIconStateModel.bottomsEnabled, false)
        compare(typeof popup.backClicked, "undefined", "the shell's own back rule")
    }

    // OK, Return and the title's close all go on by the chosen storage;
    // only a ticked box is saved.
    function test_guideOkGoesOnByStorage_data() {
        return [
            { tag: "hard disk, OK", drive: false, how: "ok", scene: systemInfo.scene_UPDATE_SAVE_PATH },
            { tag: "removable, OK", drive: true, how: "ok", scene: systemInfo.scene_UPDATE_SD_CARD_FORMAT_INFO },
            { tag: "removable, Return", drive: true, how: "return", scene: systemInfo.scene_UPDATE_SD_CARD_FORMAT_INFO },
            { tag: "hard disk, title", drive: false, how: "title", scene: systemInfo.scene_UPDATE_SAVE_PATH },
        ]
    }
    function test_guideOkGoesOnByStorage(data) {
        SceneController.sendAllowSDCardInfo(false)
        SceneController.sendSaveAllowSDCardInfo()
        if (data.drive)
            sceneEvents.selectDrive(mountPoint, "TESTSD", 14.84)
        var popup = open(systemInfo.scene_UPDATE_SD_CARD_INFO)
        if (data.how === "ok")
            mouseClick(findChild(popup, "buttonSDCardInfoConfirm"))
        else if (data.how === "return")
            popup.returnKeyPressed()
        else
            findChild(popup, "common_title").clicked()
        compare(SceneController.nSceneID, data.scene)
        compare(SceneController.isAllowSDCardInfoUserGuideShowHide(), false, "nothing saved")
    }

    function test_tickingTheBoxSavesAndGoesOn() {
        SceneController.sendAllowSDCardInfo(false)
        SceneController.sendSaveAllowSDCardInfo()
        var popup = open(systemInfo.scene_UPDATE_SD_CARD_INFO)
        var box = findChild(popup, "check30DaysNoShow")
        box.clicked()
        compare(SceneController.isAllowSDCardInfoUserGuideShowHide(), true)
        compare(SceneController.nSceneID, systemInfo.scene_UPDATE_SAVE_PATH)
        // A ticked box clicked again only unticks it.
        SceneController.sendCurrentViewMode(systemInfo.scene_UPDATE_SD_CARD_INFO)
        compare(box.isCheck, true)
        box.clicked()
        compare(box.isCheck, false)
        compare(SceneController.nSceneID, systemInfo.scene_UPDATE_SD_CARD_INFO)
        SceneController.sendAllowSDCardInfo(false)
        SceneController.sendSaveAllowSDCardInfo()
    }

    // The "do not show again" box stands left of OK, and in the mirrored
    // layout right of it, inside the popup either way.
    function test_theBoxFollowsTheLayoutDirection_data() {
        return [ { tag: "left to right", language: "en_US" }, { tag: "mirrored", language: "ar_ME" } ]
    }
    function test_theBoxFollowsTheLayoutDirection(data) {
        testProbe.setLanguage(data.language)
        var popup = open(systemInfo.scene_UPDATE_SD_CARD_INFO)
        waitForRendering(popup)
        var box = findChild(popup, "check30DaysNoShow").mapToItem(popup, 0, 0).x
        var ok = findChild(popup, "buttonSDCardInfoConfirm").mapToItem(popup, 0, 0).x
        compare(box > ok, data.language === "ar_ME", "box at " + box + ", OK at " + ok)
        verify(box > 0 && box < popup.width, "box at " + box)
    }

    // Mirrored, the box stands where its mirror image would, and a click on
    // its tick or on its label ticks it, as left to right.
    function test_theBoxMirroredTakesClicks_data() {
        return [ { tag: "tick", part: "tick" }, { tag: "label", part: "label" } ]
    }
    function test_theBoxMirroredTakesClicks(data) {
        SceneController.sendAllowSDCardInfo(false)
        SceneController.sendSaveAllowSDCardInfo()
        testProbe.setLanguage("en_US")
        var popup = open(systemInfo.scene_UPDATE_SD_CARD_INFO)
        try {
            CheckBoxSpans.checkMirrored(testCase, { probe: testProbe, frame: popup,
                                                    box: findChild(popup, "check30DaysNoShow"), part: data.part,
                                                    mirrored: "ar_ME", back: "en_US",
                                                    changed: () => SceneController.isAllowSDCardInfoUserGuideShowHide() })
        } finally {
            SceneController.sendAllowSDCardInfo(false)
            SceneController.sendSaveAllowSDCardInfo()
        }
    }

    function test_specWidthsFollowTheLongerLabel() {
        var popup = open(systemInfo.scene_UPDATE_SD_CARD_INFO)
        compare(findChild(popup, "fileSystemID").width, 140)
        compare(findChild(popup, "speedID").width, 140)
        findChild(popup, "speedClassID").text = "Geschwindigkeitsklasse"
        popup.setTextWidth()
        compare(findChild(popup, "speedClassID").width, 150)
        compare(findChild(popup, "fileSystemID").width, 150)
        compare(findChild(popup, "formatID").width, 130)
        compare(findChild(popup, "speedID").width, 130)
    }

    // Every text that names a file system or a drive kind names the chosen
    // vehicle's: the guide's table and text, the save path's explanation.
    function chooseVehicle(platform, type) {
        vehicleFixture.setVehicles([{ vehicleName: "Vela", deviceName: "Navi X", platform: platform, type: type,
                                      mapImage: "map_a.png", vehicleImage: "car_a.png", deviceImage: "dev_a.png",
                                      inf: "LM_VELA_NAV.inf", brand: "LUSTREM", modelCode: "LV10",
                                      swVersion: "LV10.KOR.S5W_M.V001.001.240101" }])
        vehicleFixture.settleOn("Navi X")
    }

    function test_theGuideNamesTheVehiclesFileSystem_data() {
        return [
            { tag: "FAT32 head unit", platform: "7", fileSystem: "FAT32", other: "exFAT" },
            { tag: "exFAT head unit", platform: "10", fileSystem: "exFAT", other: "FAT32" },
            { tag: "exFAT head unit in the United States", platform: "15", fileSystem: "exFAT", other: "FAT32",
              region: systemInfo.region_UNITED_STATES },
        ]
    }
    function test_theGuideNamesTheVehiclesFileSystem(data) {
        chooseVehicle(data.platform, "SD")
        if (data.region !== undefined)
            SceneController.nRegionType = data.region
        var popup = open(systemInfo.scene_UPDATE_SD_CARD_INFO)
        compare(findChild(popup, "formatID").text, data.fileSystem)
        var text = findChild(popup, "sdcardInfotext").text
        verify(text.indexOf(data.fileSystem) >= 0, text)
        verify(text.indexOf(data.other) < 0, text)
    }

    function test_theSavePathNamesTheVehiclesDriveKind_data() {
        return [
            { tag: "SD card", type: "SD", text: "LID_PC_20400_01" },
            { tag: "USB", type: "USB", text: "LID_PC_20400_11" },
            { tag: "DVD", type: "DVD", text: "LID_PC_20400_12" },
        ]
    }
    function test_theSavePathNamesTheVehiclesDriveKind(data) {
        chooseVehicle("15", data.type)
        var page = open(systemInfo.scene_UPDATE_SAVE_PATH)
        compare(findChild(page, "savePathExplanation").text, idString[data.text])
    }

    // The confirmation names the drive that is about to be wiped.
    function test_formatNamesTheChosenDrive() {
        sceneEvents.selectDrive(mountPoint, "TESTSD", 14.84)
        var popup = open(systemInfo.scene_UPDATE_SD_CARD_FORMAT_INFO)
        var shown = findChild(popup, "driveText").text
        compare(shown, idString.LID_PC_20500_01.replace("%s", "TESTSD (14.84 GB)"))
        compare(findChild(popup, "common_title").text, idString.LID_PC_20500_05)
    }

    function test_formatYesHandsTheStepOverWhileTheDriveIsThere() {
        sceneEvents.selectDrive(mountPoint, "TESTSD", 14.84)
        var popup = open(systemInfo.scene_UPDATE_SD_CARD_FORMAT_INFO)
        mouseClick(findChild(popup, "button_yes"))
        var events = sceneEvents.events()
        compare(events.length, 1)
        compare(events[0].state, QmlSceneController.UPDATEM)
        compare(events[0].type, 13)
        compare(SceneController.nSceneID, systemInfo.scene_UPDATE_SD_CARD_FORMAT_INFO, "the manager's scene follows")
    }

    function test_formatYesWithTheDriveGoneFormatsNothing() {
        sceneEvents.selectDrive(mountPoint + "/gone", "TESTSD", 14.84)
        var popup = open(systemInfo.scene_UPDATE_SD_CARD_FORMAT_INFO)
        mouseClick(findChild(popup, "button_yes"))
        compare(sceneEvents.events().length, 0)
        compare(SceneController.nSceneID, systemInfo.scene_PORTABLE_DEVICE_FORMAT_ERROR)
    }

    function test_formatNoAndBackFormatNothing_data() {
        return [ { tag: "No", back: false }, { tag: "back", back: true } ]
    }
    function test_formatNoAndBackFormatNothing(data) {
        sceneEvents.selectDrive(mountPoint, "TESTSD", 14.84)
        var popup = open(systemInfo.scene_UPDATE_SD_CARD_FORMAT_INFO)
        if (data.back)
            popup.backClicked()
        else
            mouseClick(findChild(popup, "button_no"))
        compare(sceneEvents.events().length, 0)
        compare(SceneController.nSceneID, systemInfo.scene_VEHICLE_SELECT_INFO)
        compare(SceneController.getSelectDrivePathInfo(), mountPoint, "the drive stays chosen")
    }
}
