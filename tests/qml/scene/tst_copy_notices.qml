import QtQuick 2.15
import QtTest 1.2
import TopIconStateModel 1.0
import QmlSceneController 1.0
import "qrc:/qml/system"

// The copy flow's questions and notices: the stop question, the drive too
// small, the idle warning and the system update instructions, each with
// what its answers and the back icon send.
TestCase {
    id: testCase
    name: "CopyNotices"
    width: 900
    height: 680
    visible: true
    when: windowShown

    SystemInfo { id: systemInfo }
    DLTLog { id: dltLog }

    function open(scene, before) {
        SceneController.sendCurrentViewMode(before === undefined ? systemInfo.scene_PORTABLE_DEVICE_COPY : before)
        SceneController.sendCurrentViewMode(scene)
        var component = Qt.createComponent(SceneController.nSceneQmlAddress)
        compare(component.status, Component.Ready, component.errorString())
        var popup = createTemporaryObject(component, testCase, { width: 900, height: 620 })
        verify(popup)
        TopIconStateModel.homeEnabled = false
        TopIconStateModel.backEnabled = false
        TopIconStateModel.settingsEnabled = false
        TopIconStateModel.bottomsEnabled = true
        popup.start()
        sceneEvents.clear()
        sceneEvents.clearUpdateEvents()
        return popup
    }

    function cleanup() {
        SceneController.nRegionType = systemInfo.region_KOREA
        sceneEvents.selectDrive("", "", 0)
    }

    function expectTopBar(home, back, settings) {
        compare(TopIconStateModel.homeEnabled, home)
        compare(TopIconStateModel.backEnabled, back)
        compare(TopIconStateModel.settingsEnabled, settings)
        compare(TopIconStateModel.bottomsEnabled, false)
    }

    // The page, its start flags (home, back, settings), and where its
    // answers go.
    function test_topBar_data() {
        return [
            { tag: "stop question", scene: systemInfo.scene_PORTABLE_DEVICE_COPY_CANCEL, on: false },
            { tag: "lack of space", scene: systemInfo.scene_PORTABLE_DEVICE_LACK_OF_SPACE_INFO, on: true },
            { tag: "idle warning", scene: systemInfo.scene_NO_IDLLING, on: true },
            { tag: "system update instructions", scene: systemInfo.scene_SYSTEM_UPDATE_INFO, on: true },
        ]
    }
    function test_topBar(data) {
        open(data.scene)
        expectTopBar(data.on, data.on, data.on)
    }

    function test_stopYesAbortsAndShowsTheNotice() {
        var page = open(systemInfo.scene_PORTABLE_DEVICE_COPY_CANCEL)
        UpdateSceneController.setCopyPauseState(true)
        mouseClick(findChild(page, "button_yes"))
        compare(sceneEvents.updateEvents(), ["page:65:" + QmlSceneController.UMA_PortableFileCopyAbort])
        compare(SceneController.nSceneID, systemInfo.scene_UPDATE_DOWNLOAD_ABORT_INFO)
        compare(UpdateSceneController.nCopyPauseState, true, "the pause stays as it was")
        // Yes again (after the notice's back) repeats the abort.
        mouseClick(findChild(page, "button_yes"))
        compare(sceneEvents.updateEvents().length, 2)
        UpdateSceneController.setCopyPauseState(false)
    }

    function test_stopNoAndBackReturnToTheCopy_data() {
        return [ { tag: "No", back: false }, { tag: "back", back: true } ]
    }
    function test_stopNoAndBackReturnToTheCopy(data) {
        var page = open(systemInfo.scene_PORTABLE_DEVICE_COPY_CANCEL)
        if (data.back)
            page.backClicked()
        else
            mouseClick(findChild(page, "button_no"))
        compare(SceneController.nSceneID, systemInfo.scene_PORTABLE_DEVICE_COPY)
        compare(sceneEvents.updateEvents(), [], "nothing resumed or aborted")
    }

    function test_lackOfSpaceShowsBothSizes() {
        sceneEvents.setRemovableSpace(8 * 1073741824, 12.5 * 1073741824)
        var popup = open(systemInfo.scene_PORTABLE_DEVICE_LACK_OF_SPACE_INFO)
        var lines = findChild(popup, "spaceText").text.split("\n")
        var template = idString.LID_PC_20704_02.split("\n")
        compare(lines[0], template[0].replace("%s", "8.00GB "))
        compare(lines[1], template[1].replace("%s", "12.50GB"))
    }

    function test_lackOfSpaceOkAndBackChooseAnotherDrive_data() {
        return [ { tag: "OK", back: false }, { tag: "back", back: true } ]
    }
    function test_lackOfSpaceOkAndBackChooseAnotherDrive(data) {
        var popup = open(systemInfo.scene_PORTABLE_DEVICE_LACK_OF_SPACE_INFO)
        if (data.back)
            popup.backClicked()
        else
            mouseClick(findChild(popup, "button_confirm"))
        compare(SceneController.nSceneID, systemInfo.scene_VEHICLE_SELECT_INFO)
        compare(sceneEvents.updateEvents(), [])
    }

    function test_idleWarningOk() {
        var popup = open(systemInfo.scene_NO_IDLLING)
        mouseClick(findChild(popup, "button_yes"))
        compare(SceneController.nSceneID, systemInfo.scene_UPDATE_DOWNLOAD_COMPLETE)
    }

    function test_idleWarningBackByStorage_data() {
        return [
            { tag: "removable drive", drive: true, scene: systemInfo.scene_UPDATE_SD_CARD_FORMAT_INFO },
            { tag: "hard disk", drive: false, scene: systemInfo.scene_UPDATE_SAVE_PATH },
        ]
    }
    function test_idleWarningBackByStorage(data) {
        if (data.drive)
            sceneEvents.selectDrive(sceneEvents.sandboxFolder("TESTSD"), "TESTSD", 14.84)
        var popup = open(systemInfo.scene_NO_IDLLING)
        popup.backClicked()
        compare(SceneController.nSceneID, data.scene)
    }

    function test_instructionsOkByRegion_data() {
        return [
            { tag: "Korea", region: systemInfo.region_KOREA, scene: systemInfo.scene_UPDATE_DOWNLOAD_COMPLETE },
            { tag: "United States", region: systemInfo.region_UNITED_STATES, scene: systemInfo.scene_UPDATE_DOWNLOAD_COMPLETE },
            { tag: "Europe", region: systemInfo.region_EUROPE, scene: systemInfo.scene_NO_IDLLING },
            { tag: "Russia", region: systemInfo.region_RUSSIA, scene: systemInfo.scene_NO_IDLLING },
            { tag: "Turkey", region: systemInfo.region_TURKEY, scene: systemInfo.scene_NO_IDLLING },
        ]
    }
    function test_instructionsOkByRegion(data) {
        SceneController.nRegionType = data.region
        var popup = open(systemInfo.scene_SYSTEM_UPDATE_INFO)
        mouseClick(findChild(popup, "buttoSystemUpdatenfoConfirm"))
        compare(SceneController.nSceneID, data.scene)
    }

    function test_instructionsBackAndClicksAround() {
        var popup = open(systemInfo.scene_SYSTEM_UPDATE_INFO)
        testProbe.clearLog()
        mouseClick(popup, 20, 20)
        compare(SceneController.nSceneID, systemInfo.scene_SYSTEM_UPDATE_INFO)
        verify(testProbe.logHas("MouseArea onPressed"))
        compare(findChild(popup, "webView").visible, false, "nothing loaded yet")
        popup.backClicked()
        compare(SceneController.nSceneID, systemInfo.scene_VEHICLE_SELECT_INFO)
    }
}
