import QtQuick 2.15
import QtQuick.Controls 2.15
import QtTest 1.2
import TopIconStateModel 1.0
import "qrc:/qml/system"

// The download page against the real update scene controller: what each
// published status and progress value shows, what Pause, Continue, Cancel,
// back and leaving the page hand to the update manager, and the one-second
// lock between Pause and Continue.
TestCase {
    id: testCase
    name: "UpdateDownload"
    when: windowShown
    visible: true
    width: 900
    height: 680

    // The main window the page measures itself by.
    Item { id: window; width: 900; height: 680 }

    SystemInfo { id: systemInfo }

    // Mirrored as the main window mirrors: the whole tree below it.
    StackView {
        id: stack
        width: 900
        height: 624
        LayoutMirroring.enabled: SceneController.nLayoutMirroringEnabled
        LayoutMirroring.childrenInherit: true
    }

    property var shown: null

    function open() {
        SceneController.nSelectedDiskIndex = 0
        sceneEvents.selectDrive("", "", 16)
        UpdateSceneController.setCopyPauseState(false)
        SceneController.sendCurrentViewMode(systemInfo.scene_UPDATE_DOWNLOAD)
        compare(SceneController.nSceneQmlAddress, "qrc:/qml/scene/UpdateDownload.qml")
        var component = Qt.createComponent(SceneController.nSceneQmlAddress)
        compare(component.status, Component.Ready, component.errorString())
        shown = stack.push(component, {}, StackView.Immediate)
        verify(shown)
        shown.start()
        waitForRendering(shown)
        sceneEvents.clear()
        testProbe.clearLog()
        return shown
    }

    function cleanup() {
        sceneEvents.publish("reconnecting", 0)
        stack.clear(StackView.Immediate)
        shown = null
        sceneEvents.clear()
    }

    function child(name) {
        var found = findChild(shown, name)
        verify(found, name)
        return found
    }

    function line(caption, value) {
        return "▶ " + caption + ": " + value
    }

    function test_aNewPageIsReadyAndLocksPause() {
        open()
        compare(UpdateSceneController.nUpdateStatus, systemInfo.status_UP_READY)
        compare(UpdateSceneController.nDownloadPrograss, 0)
        compare(child("download_label").text, idString.LID_PC_10400_02)
        compare(child("showReceiveText").text, line(idString.LID_PC_30000_05, idString.LID_PC_30000_09))
        compare(child("showReceiveTime").text, line(idString.LID_PC_30000_03, idString.LID_PC_30000_09))
        compare(child("showReceiveSpeed").text, line(idString.LID_PC_30000_06, idString.LID_PC_30000_09))
        compare(child("update_stop_btn").clickable, false)
        verify(!child("update_resume_btn").visible)
        verify(!child("update_cancel_btn").visible)
        // Not paused: no top-bar icon, no footer.
        compare(TopIconStateModel.homeEnabled, false)
        compare(TopIconStateModel.backEnabled, false)
        compare(TopIconStateModel.settingsEnabled, false)
        compare(TopIconStateModel.bottomsEnabled, false)
        // No system-guide page answers here: the vehicle panel covers the web area.
        verify(child("main_download_fail").visible)
    }

    // The spinner turns only where it can be seen: not behind the vehicle
    // panel, which stands in front of it while no guide page answers.
    function test_theSpinnerStandsStillBehindTheVehiclePanel() {
        open()
        verify(child("main_download_fail").visible)
        verify(child("webviewLoading").visible)
        compare(child("webviewLoading").turning, false)
        child("main_download_fail").visible = false
        tryCompare(child("webviewLoading"), "turning", true)
        child("webviewLoading").visible = false
        tryCompare(child("webviewLoading"), "turning", false)
    }

    // Under another page the lines wait; shown again, the page shows the
    // figures reported meanwhile.
    function test_aPageShownAgainShowsTheFiguresReportedMeanwhile() {
        open()
        sceneEvents.publish("status", systemInfo.status_UP_DOWNLOADING)
        sceneEvents.publish("total", 900 * 1048576)
        sceneEvents.publish("progress", 10)
        var cover = stack.push(coverPage, {}, StackView.Immediate)
        verify(cover)
        tryCompare(shown, "visible", false)
        sceneEvents.publish("progress", 40)
        sceneEvents.publish("received", 360 * 1048576)
        sceneEvents.publish("speed", 4)
        sceneEvents.publish("remain", 90)
        stack.pop(StackView.Immediate)
        tryCompare(shown, "visible", true)
        compare(child("showProgressText").text, "40 %")
        compare(child("showProgress").value, 40)
        compare(child("download_label").text, idString.LID_PC_30000_02)
        compare(child("showReceiveText").text, line(idString.LID_PC_30000_05, Number(360).toLocaleString() + " / "
                                                     + Number(900).toLocaleString() + " (MB)"))
        compare(child("showReceiveSpeed").text, line(idString.LID_PC_30000_06, "4 MB/s"))
        compare(child("showReceiveTime").text, line(idString.LID_PC_30000_03, "2 " + idString.LID_PC_30000_07))
    }

    Component {
        id: coverPage
        Item {}
    }

    function test_remainingTime_data() {
        return [
            { tag: "unknown early", t: 0, progress: 50, value: idString.LID_PC_30000_09 },
            { tag: "unknown late", t: 0, progress: 95, value: "0 " + idString.LID_PC_30000_08 },
            { tag: "59 s", t: 59, progress: 10, value: "59 " + idString.LID_PC_30000_08 },
            { tag: "60 s", t: 60, progress: 10, value: "1 " + idString.LID_PC_30000_07 },
            { tag: "90 s", t: 90, progress: 10, value: "2 " + idString.LID_PC_30000_07 },
            { tag: "1769 s", t: 1769, progress: 10, value: "29 " + idString.LID_PC_30000_07 },
            { tag: "1770 s", t: 1770, progress: 10, value: "30 " + idString.LID_PC_30000_07 },
            { tag: "1800 s", t: 1800, progress: 10, value: idString.LID_PC_30000_32 },
        ]
    }
    function test_remainingTime(data) {
        open()
        sceneEvents.publish("status", systemInfo.status_UP_DOWNLOADING)
        sceneEvents.publish("progress", data.progress)
        sceneEvents.publish("remain", data.t)
        compare(child("showReceiveTime").text, line(idString.LID_PC_30000_03, data.value))
    }

    function test_speed_data() {
        return [
            { tag: "0", speed: 0, value: "0 KB/s" },
            { tag: "0.5", speed: 0.5, value: "500 KB/s" },
            { tag: "0.94", speed: 0.94, value: "940 KB/s" },
            { tag: "0.95 as float", speed: 0.95, value: "950 KB/s" },
            { tag: "0.96", speed: 0.96, value: "1 MB/s" },
            { tag: "2.25", speed: 2.25, value: "2.3 MB/s" },
            { tag: "12", speed: 12, value: "12 MB/s" },
            { tag: "not a number", speed: NaN, value: "0 KB/s" },
            { tag: "infinite", speed: Infinity, value: "0 KB/s" },
            { tag: "negative", speed: -3, value: "0 KB/s" },
        ]
    }
    function test_speed(data) {
        open()
        sceneEvents.publish("status", systemInfo.status_UP_DOWNLOADING)
        sceneEvents.publish("speed", data.speed)
        compare(child("showReceiveSpeed").text, line(idString.LID_PC_30000_06, data.value))
    }

    // While the download retries a host that sends nothing the page says it
    // is reconnecting: the capacity stays, no speed or time is shown (not
    // even one reported meanwhile), and the first bytes again bring the
    // figures they came with.
    function test_reconnectingShowsNoSpeedOrTimeUntilBytesComeAgain() {
        open()
        sceneEvents.publish("status", systemInfo.status_UP_DOWNLOADING)
        sceneEvents.publish("total", 900 * 1048576)
        sceneEvents.publish("received", 360 * 1048576)
        sceneEvents.publish("speed", 4)
        sceneEvents.publish("remain", 90)
        compare(child("showReceiveSpeed").text, line(idString.LID_PC_30000_06, "4 MB/s"))

        sceneEvents.publish("reconnecting", 1)
        sceneEvents.publish("status", systemInfo.status_UP_DOWNLOADING)
        sceneEvents.publish("speed", 0)
        sceneEvents.publish("speed", 3)
        sceneEvents.publish("remain", 80)
        compare(child("download_label").text, idString.LID_PC_90012_01)
        compare(child("download_label").text, "Reconnecting...")
        compare(child("showReceiveSpeed").text, line(idString.LID_PC_30000_06, idString.LID_PC_30000_09))
        compare(child("showReceiveTime").text, line(idString.LID_PC_30000_03, idString.LID_PC_30000_09))
        compare(child("showReceiveText").text, line(idString.LID_PC_30000_05, Number(360).toLocaleString() + " / "
                                                     + Number(900).toLocaleString() + " (MB)"))
        verify(child("showReceiveSpeed").visible)
        verify(child("update_stop_btn").visible)

        sceneEvents.publish("speed", 1.5)
        sceneEvents.publish("remain", 150)
        sceneEvents.publish("reconnecting", 0)
        compare(child("download_label").text, idString.LID_PC_30000_02)
        compare(child("showReceiveSpeed").text, line(idString.LID_PC_30000_06, "1.5 MB/s"))
        compare(child("showReceiveTime").text, line(idString.LID_PC_30000_03, "3 " + idString.LID_PC_30000_07))
    }

    function test_speedOnceEverythingIsDownloadedReadsComplete() {
        open()
        sceneEvents.publish("status", systemInfo.status_UP_DOWNLOAD_DONE)
        sceneEvents.publish("speed", 7)
        compare(child("showReceiveSpeed").text, line(idString.LID_PC_30000_06, idString.LID_PC_30001_03))
    }

    function test_capacityAndPhaseLabel_data() {
        return [
            { tag: "download", status: systemInfo.status_UP_DOWNLOADING, label: idString.LID_PC_30000_02 },
            { tag: "unpacking", status: systemInfo.status_UP_UNZIP, label: idString.LID_PC_30001_06 },
            { tag: "copy", status: systemInfo.status_UP_COPY, label: idString.LID_PC_30001_04 },
        ]
    }
    function test_capacityAndPhaseLabel(data) {
        open()
        sceneEvents.publish("status", data.status)
        sceneEvents.publish("total", 23456 * 1048576)
        sceneEvents.publish("received", 1234 * 1048576)
        compare(child("download_label").text, data.label)
        compare(child("showReceiveText").text, line(idString.LID_PC_30000_05, Number(1234).toLocaleString() + " / "
                                                     + Number(23456).toLocaleString() + " (MB)"))
    }

    // The sizes come in bytes: a package below one MB reads in KB, a figure
    // below one unit with one decimal; never "0 / 0" for a package that has
    // bytes.
    function test_capacityFigures_data() {
        var mb = 1048576
        return [
            { tag: "large", received: 1234 * mb, total: 23456 * mb, done: 1234, all: 23456, unit: "MB" },
            { tag: "below one MB", received: 120 * 1024, total: 300 * 1024, done: 120, all: 300, unit: "KB" },
            { tag: "the first half MB", received: mb / 2, total: 700 * mb, done: 0.5, all: 700, unit: "MB" },
            { tag: "a few bytes", received: 0, total: 100, done: 0, all: 0.1, unit: "KB" },
            { tag: "nothing known yet", received: 0, total: 0, done: 0, all: 0, unit: "MB" },
        ]
    }
    function test_capacityFigures(data) {
        open()
        sceneEvents.publish("status", systemInfo.status_UP_DOWNLOADING)
        sceneEvents.publish("total", data.total)
        sceneEvents.publish("received", data.received)
        compare(child("showReceiveText").text, line(idString.LID_PC_30000_05, Number(data.done).toLocaleString() + " / "
                                                     + Number(data.all).toLocaleString() + " (" + data.unit + ")"))
    }

    function test_progressPercentage_data() {
        return [
            { tag: "45", progress: 45, text: "45 %" },
            { tag: "nothing yet", progress: 0, text: "0 %" },
            { tag: "over the top", progress: 250, text: "100 %" },
            { tag: "below zero", progress: -4, text: "0 %" },
        ]
    }
    function test_progressPercentage(data) {
        open()
        sceneEvents.publish("status", systemInfo.status_UP_DOWNLOADING)
        sceneEvents.publish("progress", data.progress)
        compare(child("showProgressText").text, data.text)
        compare(child("showProgress").value, Number(data.text.split(" ")[0]))
    }

    // Mirrored, the status lines and the note beside Pause start at the
    // right, and Pause stands left of its note; the text itself stays as
    // written.
    function test_mirroredLinesStartAtTheRight_data() {
        return [ { tag: "left to right", language: "en_US", align: Text.AlignLeft },
                 { tag: "mirrored", language: "ar_ME", align: Text.AlignRight } ]
    }
    function test_mirroredLinesStartAtTheRight(data) {
        testProbe.setLanguage(data.language)
        try {
            tryCompare(SceneController, "nLayoutMirroringEnabled", data.language === "ar_ME", 5000)
            open()
            for (var name of ["showReceiveText", "showReceiveTime", "showReceiveSpeed", "update_label", "pause_label"])
                compare(child(name).effectiveHorizontalAlignment, data.align, name)
            var pause = child("update_stop_btn").mapToItem(shown, 0, 0).x
            var note = child("update_label").mapToItem(shown, 0, 0).x
            compare(pause < note, data.language === "ar_ME", "Pause before its note in reading order")
        } finally {
            testProbe.setLanguage("en_US")
        }
    }

    function test_pausedView() {
        open()
        sceneEvents.publish("status", systemInfo.status_UP_PAUSE)
        compare(child("download_label").text, idString.LID_PC_30000_27)
        for (var hidden of ["update_stop_btn", "showProgressText", "update_label", "showReceiveSpeed",
                            "showReceiveTime", "showReceiveText"])
            verify(!child(hidden).visible, hidden + " hidden")
        for (var shownName of ["pause_label", "update_resume_btn", "update_cancel_btn", "showProgress"])
            verify(child(shownName).visible, shownName + " shown")
        // Reports that still arrive while paused leave the paused view alone.
        sceneEvents.publish("received", 10)
        sceneEvents.publish("progress", 30)
        compare(child("download_label").text, idString.LID_PC_30000_27)
        compare(child("showProgress").value, 0)
        // The unpacking and copy reports still move the bar and the label.
        sceneEvents.publish("unzip", 40)
        compare(child("showProgress").value, 40)
        sceneEvents.publish("copy", 5)
        compare(child("download_label").text, idString.LID_PC_30001_04)
    }

    function test_statusesWithoutARowChangeNothing_data() {
        return [
            { tag: "init", status: systemInfo.status_UP_INIT },
            { tag: "cancel", status: systemInfo.status_UP_CANCEL },
            { tag: "unzip done", status: systemInfo.status_UP_UNZIP_DONE },
            { tag: "complete", status: systemInfo.status_UP_COMPLETE },
        ]
    }
    function test_statusesWithoutARowChangeNothing(data) {
        open()
        sceneEvents.publish("status", systemInfo.status_UP_DOWNLOADING)
        sceneEvents.publish("received", 3)
        const label = child("download_label").text
        sceneEvents.publish("status", data.status)
        compare(child("download_label").text, label)
        verify(child("update_stop_btn").visible)
        compare(child("update_stop_btn").clickable, true)
    }

    function test_copyDoneEndsTheUpdate() {
        open()
        sceneEvents.publish("status", systemInfo.status_UP_COPY_DONE)
        compare(UpdateSceneController.nUpdateStatus, systemInfo.status_UP_COMPLETE)
    }

    // Pause reaches the manager once, shows the paused view, frees home and
    // back, and locks Continue (drawn disabled) for one second; Continue
    // then resumes and locks Pause in turn.
    function test_pauseThenContinue() {
        open()
        sceneEvents.publish("status", systemInfo.status_UP_DOWNLOADING)
        waitForRendering(shown)
        var pause = child("update_stop_btn")
        var resume = child("update_resume_btn")
        verify(pause.enabled)
        mouseClick(pause)
        compare(sceneEvents.timeline(), ["page:7:41", "update:6:10"])
        compare(UpdateSceneController.nUpdateStatus, systemInfo.status_UP_PAUSE)
        compare(UpdateSceneController.nCopyPauseState, true)
        compare(TopIconStateModel.homeEnabled, true)
        compare(TopIconStateModel.backEnabled, true)
        compare(TopIconStateModel.settingsEnabled, false)
        verify(resume.visible)
        verify(!resume.enabled, "Continue is locked right after Pause")
        compare(shown.prepareJoin, true)
        // A progress report from before the pause changes nothing.
        sceneEvents.publish("unzip", 77)
        compare(child("showProgress").value, 0)
        waitForRendering(shown)
        mouseClick(resume)
        compare(sceneEvents.timeline(), ["page:7:41", "update:6:10"], "a locked Continue sends nothing")
        tryVerify(function() { return resume.enabled }, 5000)
        compare(shown.prepareJoin, false)

        sceneEvents.clear()
        mouseClick(resume)
        compare(sceneEvents.timeline(), ["page:7:42", "update:5:10"])
        waitForRendering(shown)
        compare(UpdateSceneController.nUpdateStatus, systemInfo.status_UP_RESUEM)
        compare(UpdateSceneController.nCopyPauseState, false)
        compare(child("download_label").text, idString.LID_PC_10400_02)
        compare(TopIconStateModel.homeEnabled, false)
        compare(TopIconStateModel.backEnabled, false)
        verify(pause.visible)
        verify(!pause.enabled, "Pause is locked right after Continue")
        tryVerify(function() { return pause.enabled }, 5000)
    }

    // After Continue, Pause stays locked if the manager reports the
    // download as just starting again.
    function test_pauseStaysLockedWhileTheDownloadIsGettingReady() {
        open()
        sceneEvents.publish("status", systemInfo.status_UP_DOWNLOADING)
        mouseClick(child("update_stop_btn"))
        var resume = child("update_resume_btn")
        tryVerify(function() { return resume.enabled }, 5000)
        waitForRendering(shown)
        mouseClick(resume)
        sceneEvents.publish("status", systemInfo.status_UP_READY)
        tryVerify(function() { return shown.prepareJoin === false }, 5000)
        compare(child("update_stop_btn").clickable, false)
    }

    function test_resumeOfTheCopyEndsTheLockAtOnce() {
        open()
        sceneEvents.publish("status", systemInfo.status_UP_DOWNLOADING)
        mouseClick(child("update_stop_btn"))
        compare(shown.prepareJoin, true)
        UpdateSceneController.resumeCopyServiceJoin()
        compare(shown.prepareJoin, false)
        verify(child("update_stop_btn").visible)
        verify(!child("update_resume_btn").visible)
    }

    function test_continueWithTheDriveGone_data() {
        return [
            { tag: "hard disk", disk: 0, drive: "", timeline: ["page:7:42", "update:5:10"] },
            { tag: "drive present", disk: 1, drive: "/", timeline: ["page:7:42", "update:5:10"] },
            { tag: "drive gone", disk: 1, drive: "/no/such/drive", timeline: ["scene:86"] },
        ]
    }
    function test_continueWithTheDriveGone(data) {
        open()
        sceneEvents.publish("status", systemInfo.status_UP_DOWNLOADING)
        mouseClick(child("update_stop_btn"))
        var resume = child("update_resume_btn")
        tryVerify(function() { return resume.enabled }, 5000)
        waitForRendering(shown)
        SceneController.nSelectedDiskIndex = data.disk
        sceneEvents.selectDrive(data.drive, "", 16)
        sceneEvents.clear()
        mouseClick(resume)
        compare(sceneEvents.timeline(), data.timeline)
        if (data.tag === "drive gone") {
            compare(UpdateSceneController.nUpdateStatus, systemInfo.status_UP_PAUSE)
            verify(resume.visible)
        }
        SceneController.nSelectedDiskIndex = 0
        sceneEvents.selectDrive("", "", 16)
    }

    function test_cancelAndBackAskForTheStopConfirmation() {
        open()
        sceneEvents.publish("status", systemInfo.status_UP_DOWNLOADING)
        mouseClick(child("update_stop_btn"))
        waitForRendering(shown)
        sceneEvents.clear()
        mouseClick(child("update_cancel_btn"))
        shown.backClicked()
        compare(sceneEvents.timeline(), ["scene:25", "scene:25"])
    }

    function test_leavingThePageAbortsTheUpdate() {
        open()
        sceneEvents.publish("status", systemInfo.status_UP_COPY)
        stack.clear(StackView.Immediate)
        tryVerify(function() { return sceneEvents.timeline().length > 0 }, 5000)
        compare(sceneEvents.timeline(), ["page:7:43"])
        compare(UpdateSceneController.nUpdateStatus, systemInfo.status_UP_INIT)
    }

    function test_restartResetsTheLinesOnlyForAnotherAddress() {
        open()
        sceneEvents.publish("status", systemInfo.status_UP_DOWNLOADING)
        sceneEvents.publish("speed", 3)
        const speedLine = child("showReceiveSpeed").text
        // The same address in another scheme and case: nothing is reloaded.
        shown.webUrl = "HTTPS://" + SceneController.getSystemInfoUrl()
        shown.restart()
        compare(child("showReceiveSpeed").text, speedLine)
        // Another address: the lines start again from "Calculating".
        shown.webUrl = "https://elsewhere.example/guide"
        shown.restart()
        compare(child("showReceiveSpeed").text, line(idString.LID_PC_30000_06, idString.LID_PC_30000_09))
        verify(child("webviewLoading").visible)
        verify(child("main_download_fail").visible, "the vehicle panel stays in front")
    }

    function test_deviceNameSize_data() {
        return [
            { tag: "26", length: 26, size: "fontsizeRegular24" },
            { tag: "27", length: 27, size: "fontsizeRegular20" },
            { tag: "36", length: 36, size: "fontsizeRegular20" },
            { tag: "37", length: 37, size: "fontsizeRegular18" },
        ]
    }
    function test_deviceNameSize(data) {
        open()
        var name = child("showVehicleInfomation")
        name.text = "x".repeat(data.length)
        var table = Qt.createQmlObject('import "qrc:/qml/system"; FontInfo {}', testCase)
        compare(name.font.pixelSize, table[data.size])
        table.destroy()
    }

    function test_vehiclePanelShowsTheSelectedDevice() {
        sceneEvents.selectVehicle({ deviceName: "Navi Device", deviceNameEn: "Navi Device", type: "USB",
                                    mapImageName: "map.png", platformImageName: "device.png" })
        open()
        compare(child("showVehicleInfomation").text, SceneController.getSelectedDeviceName())
        verify(child("showVehicleInfomation").text.length > 0)
        const picture = SceneController.nRegionType === systemInfo.region_KOREA ? "device.png" : "map.png"
        compare(child("vehicle_image").source.toString(),
                "image://auto/" + SceneController.strVehicleImagesPath + picture)
    }
}
