import QtQuick 2.15
import QtQuick.Controls 2.15
import QtTest 1.2
import TopIconStateModel 1.0
import QmlSceneController 1.0
import "qrc:/qml/system"

// The copy page against the real scene controllers: the state it shows for
// each status and progress report, what Pause, Continue and Cancel send to
// the update manager, where it goes at 100 percent, and that leaving the
// page stack aborts the copy.
TestCase {
    id: testCase
    name: "PortableDeviceCopy"
    width: 900
    height: 680
    visible: true
    when: windowShown

    SystemInfo { id: systemInfo }

    StackView {
        id: stack
        width: 900
        height: 680
    }

    property var page: null
    readonly property string arrow: "▶ "

    function line(label, value) { return arrow + label + ": " + value }
    function item(name) { var found = findChild(page, name); verify(found, name); return found }
    function text(name) { return item(name).text }

    function init() {
        SceneController.nRegionType = systemInfo.region_KOREA
        UpdateSceneController.setCopyPauseState(false)
        UpdateSceneController.nCopyRemainTime = 0
        SceneController.sendCurrentViewMode(systemInfo.scene_PORTABLE_DEVICE_COPY)
        stack.clear(StackView.Immediate)
        page = stack.push("qrc:/qml/scene/PortableDeviceCopy.qml", {}, StackView.Immediate)
        verify(page !== null)
        page.start()
        sceneEvents.clearUpdateEvents()
        sceneEvents.clear()
        testProbe.clearLog()
    }

    function cleanup() {
        stack.clear(StackView.Immediate)
        page = null
    }

    function report(received, total, progress) {
        SceneController.portableFileCopyProgressBar(received, total, 0, progress, 0)
    }

    function test_readyOnCreation() {
        compare(text("download_label"), idString.LID_PC_30001_04)
        compare(text("showReceiveText"), line(idString.LID_PC_30000_05, "0 / 0 (MB)"))
        compare(text("showReceiveTime"), line(idString.LID_PC_30000_03, idString.LID_PC_30000_09))
        compare(text("showReceiveSpeed"), line(idString.LID_PC_30000_06, idString.LID_PC_30000_09))
        compare(item("showProgress").value, 0)
        compare(item("update_stop_btn").clickable, false)
        compare(item("update_stop_btn").visible, true)
        compare(item("update_resume_btn").visible, false)
        compare(UpdateSceneController.nUpdateStatus, systemInfo.status_UP_READY)
        compare(TopIconStateModel.homeEnabled, false)
        compare(TopIconStateModel.backEnabled, false)
        compare(TopIconStateModel.settingsEnabled, false)
        compare(TopIconStateModel.bottomsEnabled, false)
    }

    // No guide page to show here: the vehicle's panel stands in its place.
    function test_fallbackPanelWhenTheGuideCannotBeShown() {
        compare(item("main_download_fail").visible, true)
        compare(item("webviewLoading").visible, true)
        compare(item("webView").visible, false)
        // Behind the panel the spinner stands still; without it, it turns.
        compare(item("webviewLoading").turning, false)
        item("main_download_fail").visible = false
        tryCompare(item("webviewLoading"), "turning", true)
    }

    // The guide page is loaded only from an https address.
    function test_guideOnlyOverHttps_data() {
        return [
            { tag: "https", address: "https://guide.example.invalid/systemGuide", loads: true },
            { tag: "http", address: "http://guide.example.invalid/systemGuide", loads: false },
            { tag: "file", address: "file:///etc/passwd", loads: false },
            { tag: "empty", address: "", loads: false },
        ]
    }
    function test_guideOnlyOverHttps(data) {
        page.guideUrl = data.address
        compare(item("webView").active, data.loads)
        compare(item("webView").visible, false, "shown only once loaded")
    }

    function test_firstDataMakesPauseAvailable() {
        report(1024 * 1048576, 7812 * 1048576, 13)
        compare(UpdateSceneController.nUpdateStatus, systemInfo.status_UP_COPY)
        compare(item("update_stop_btn").clickable, true)
        compare(text("showReceiveText"), line(idString.LID_PC_30000_05, Number(1024).toLocaleString() + " / "
                                              + Number(7812).toLocaleString() + " (MB)"))
        compare(text("showReceiveSpeed"), line(idString.LID_PC_30000_06, idString.LID_PC_30001_03))
        compare(item("showProgress").value, 13)
        compare(text("showProgressText"), "13%")
        compare(sceneEvents.updateEvents(), [])
    }

    // The sizes come in bytes: a package below one MB is counted in KB.
    function test_aSmallPackageReadsInKilobytes() {
        report(200 * 1024, 512 * 1024, 39)
        compare(text("showReceiveText"), line(idString.LID_PC_30000_05, "200 / 512 (KB)"))
    }

    function test_remainingTime_data() {
        return [
            { tag: "nothing yet, 40 %", seconds: 0, progress: 40, value: idString.LID_PC_30000_09 },
            { tag: "nothing yet, 95 %", seconds: 0, progress: 95, value: "0 " + idString.LID_PC_30000_08 },
            { tag: "45 s", seconds: 45, progress: 50, value: "45 " + idString.LID_PC_30000_08 },
            { tag: "59 s", seconds: 59, progress: 50, value: "59 " + idString.LID_PC_30000_08 },
            { tag: "60 s", seconds: 60, progress: 50, value: "1 " + idString.LID_PC_30000_07 },
            { tag: "90 s", seconds: 90, progress: 50, value: "2 " + idString.LID_PC_30000_07 },
            { tag: "1799 s", seconds: 1799, progress: 50, value: "30 " + idString.LID_PC_30000_07 },
            { tag: "1800 s", seconds: 1800, progress: 50, value: idString.LID_PC_30000_32 },
        ]
    }
    function test_remainingTime(data) {
        UpdateSceneController.nCopyRemainTime = data.seconds
        report(10, 100, data.progress)
        compare(text("showReceiveTime"), line(idString.LID_PC_30000_03, data.value))
    }

    // A malformed report shows zeros, never NaN, Infinity or a negative
    // number, and never counts as the end of the copy.
    function test_malformedReportsShowNoNonsense_data() {
        return [
            { tag: "NaN", received: NaN, total: NaN, progress: NaN, bar: 0 },
            { tag: "Infinity", received: Infinity, total: -Infinity, progress: Infinity, bar: 0 },
            { tag: "negative", received: -5, total: -1, progress: -20, bar: 0 },
            { tag: "above 100", received: 5, total: 4, progress: 250, bar: 100 },
        ]
    }
    function test_malformedReportsShowNoNonsense(data) {
        report(data.received, data.total, data.progress)
        var shown = [text("showReceiveText"), text("showReceiveTime"), text("showProgressText")].join("|")
        verify(!/NaN|Infinity|-\d/.test(shown), shown)
        compare(item("showProgress").value, data.bar)
        compare(sceneEvents.updateEvents(), [], "no finish")
        compare(SceneController.nSceneID, systemInfo.scene_PORTABLE_DEVICE_COPY)
    }

    function test_pauseThenContinue() {
        report(10, 100, 10)
        SceneController.sendCurrentViewMode(systemInfo.scene_PORTABLE_DEVICE_COPY)
        mouseClick(item("update_stop_btn"))
        compare(sceneEvents.updateEvents(), ["page:65:41"])
        compare(UpdateSceneController.nCopyPauseState, true)
        compare(UpdateSceneController.nUpdateStatus, systemInfo.status_UP_PAUSE)
        compare(text("download_label"), idString.LID_PC_30000_27)
        compare(item("update_stop_btn").visible, false)
        compare(item("pause_label").visible, true)
        compare(item("update_cancel_btn").visible, true)
        compare(item("showReceiveText").visible, false)
        compare(item("showProgress").visible, true)
        compare(TopIconStateModel.homeEnabled, true)
        compare(TopIconStateModel.backEnabled, true)
        compare(TopIconStateModel.settingsEnabled, false)

        // Continue waits a second after the pause.
        var resume = item("update_resume_btn")
        compare(resume.clickable, false)
        mouseClick(resume)
        compare(sceneEvents.updateEvents(), ["page:65:41"])
        tryCompare(resume, "clickable", true, 5000)

        sceneEvents.clearUpdateEvents()
        mouseClick(resume)
        compare(sceneEvents.updateEvents(), ["page:65:42", "update:5:10"])
        compare(UpdateSceneController.nCopyPauseState, false)
        compare(UpdateSceneController.nUpdateStatus, systemInfo.status_UP_RESUEM)
        compare(text("download_label"), idString.LID_PC_10400_02)
        compare(item("update_stop_btn").visible, true)
        compare(item("update_stop_btn").clickable, false)
        compare(item("pause_label").visible, false)
        compare(TopIconStateModel.homeEnabled, false)
        tryCompare(item("update_stop_btn"), "clickable", true, 5000)
        report(20, 100, 20)
        compare(text("download_label"), idString.LID_PC_30001_04)
    }

    // A report while paused updates the hidden lines; the paused look stays.
    function test_reportWhilePausedKeepsThePausedLook() {
        report(10, 100, 10)
        mouseClick(item("update_stop_btn"))
        report(30, 100, 30)
        compare(text("download_label"), idString.LID_PC_30001_04)
        compare(item("pause_label").visible, true)
        compare(item("update_stop_btn").visible, false)
        compare(item("showProgress").value, 30)
        // The update manager prepares the copy anew: still paused, Pause off.
        UpdateSceneController.initPortableUpdateStatus()
        compare(item("pause_label").visible, true)
        compare(item("update_stop_btn").clickable, false)
        compare(text("download_label"), idString.LID_PC_30001_04)
    }

    function test_cancelAndBackAskFirst_data() {
        return [ { tag: "cancel button", button: true }, { tag: "back icon", button: false } ]
    }
    function test_cancelAndBackAskFirst(data) {
        report(10, 100, 10)
        mouseClick(item("update_stop_btn"))
        sceneEvents.clearUpdateEvents()
        if (data.button)
            mouseClick(item("update_cancel_btn"))
        else
            page.backClicked()
        compare(SceneController.nSceneID, systemInfo.scene_PORTABLE_DEVICE_COPY_CANCEL)
        compare(sceneEvents.updateEvents(), [], "nothing aborted yet")
    }

    function test_finishGoesOnByRegion_data() {
        return [
            { tag: "Korea", region: systemInfo.region_KOREA, scene: systemInfo.scene_UPDATE_DOWNLOAD_COMPLETE },
            { tag: "United States", region: systemInfo.region_UNITED_STATES, scene: systemInfo.scene_UPDATE_DOWNLOAD_COMPLETE },
            { tag: "Europe", region: systemInfo.region_EUROPE, scene: systemInfo.scene_NO_IDLLING },
            { tag: "Russia", region: systemInfo.region_RUSSIA, scene: systemInfo.scene_NO_IDLLING },
            { tag: "Turkey", region: systemInfo.region_TURKEY, scene: systemInfo.scene_NO_IDLLING },
        ]
    }
    function test_finishGoesOnByRegion(data) {
        SceneController.nRegionType = data.region
        report(100, 100, 100)
        compare(sceneEvents.updateEvents(), ["page:65:44"])
        compare(SceneController.nSceneID, data.scene)
    }

    function test_restartShowsTheControllersStatus_data() {
        return [
            { tag: "paused", status: systemInfo.status_UP_PAUSE, paused: true, after: systemInfo.status_UP_PAUSE },
            { tag: "copying", status: systemInfo.status_UP_COPY, paused: false, after: systemInfo.status_UP_COPY },
            { tag: "copy done", status: systemInfo.status_UP_COPY_DONE, paused: false, after: systemInfo.status_UP_COMPLETE },
        ]
    }
    function test_restartShowsTheControllersStatus(data) {
        report(10, 100, 10)
        UpdateSceneController.nUpdateStatus = data.status
        page.restart()
        compare(item("pause_label").visible, data.paused)
        compare(UpdateSceneController.nUpdateStatus, data.after)
        if (data.status === systemInfo.status_UP_COPY)
            compare(text("showReceiveTime"), line(idString.LID_PC_30000_03, idString.LID_PC_30001_03))
        verify(testProbe.logHas("PortableDeviceCopy.qml onRestart()"))
    }

    // Try Again of a copy error popup brings the running look back.
    function test_resumeFromAPopup() {
        report(10, 100, 10)
        mouseClick(item("update_stop_btn"))
        UpdateSceneController.resumeCopyServiceJoin()
        compare(item("pause_label").visible, false)
        compare(item("update_stop_btn").visible, true)
        compare(UpdateSceneController.nUpdateStatus, systemInfo.status_UP_RESUEM)
    }

    // Going home or popping below the page ends the copy.
    function test_leavingTheStackAbortsTheCopy() {
        report(10, 100, 10)
        stack.pop(null, StackView.Immediate)
        stack.clear(StackView.Immediate)
        tryVerify(function() { return sceneEvents.updateEvents().indexOf("page:65:43") >= 0 }, 5000)
        compare(UpdateSceneController.nUpdateStatus, systemInfo.status_UP_INIT)
        page = null
    }
}
