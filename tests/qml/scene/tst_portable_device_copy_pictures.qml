import QtQuick 2.15
import QtQuick.Controls 2.15
import QtTest 1.2
import "qrc:/qml/system"

// Pictures of the copy page midway through a copy, running and paused, and
// mirrored, and of the format confirmation naming its drive, for the
// screenshots (scripts/screens sets the folder; the screen tour passes these
// two scenes by). Without a folder only the looks are checked.
TestCase {
    id: testCase
    name: "PortableDeviceCopyPictures"
    width: 900
    height: 680
    visible: true
    when: windowShown

    SystemInfo { id: systemInfo }
    DLTLog { id: dltLog }

    // Mirrored as the main window mirrors: the whole tree below it.
    StackView {
        id: stack
        width: 900
        height: 680
        LayoutMirroring.enabled: SceneController.nLayoutMirroringEnabled
        LayoutMirroring.childrenInherit: true
    }

    function snap(item, name) {
        waitForRendering(item)
        var folder = testProbe.galleryFolder()
        if (folder.length === 0)
            return
        var saved = null
        verify(item.grabToImage(function(result) { saved = result.saveToFile(folder + "/" + name + ".png") }))
        tryVerify(function() { return saved !== null }, 10000, "picture taken")
        verify(saved, name)
    }

    function cleanup() {
        stack.clear(StackView.Immediate)
        testProbe.setLanguage("en_US")
        UpdateSceneController.setCopyPauseState(false)
    }

    function midway(mirrored) {
        if (mirrored) {
            testProbe.setLanguage("ar_ME")
            tryCompare(SceneController, "nLayoutMirroringEnabled", true, 5000)
        }
        var page = stack.push("qrc:/qml/scene/PortableDeviceCopy.qml", {}, StackView.Immediate)
        page.start()
        UpdateSceneController.nCopyRemainTime = 95
        SceneController.portableFileCopyProgressBar(3281 * 1048576, 7812 * 1048576, 18.5, 42, 95)
        return page
    }

    function test_midway_data() {
        return [ { tag: "running", mirrored: false, paused: false, name: "copy_midway" },
                 { tag: "paused", mirrored: false, paused: true, name: "copy_paused" },
                 { tag: "mirrored", mirrored: true, paused: false, name: "copy_midway_mirrored" } ]
    }
    function test_midway(data) {
        var page = midway(data.mirrored)
        if (data.paused)
            mouseClick(findChild(page, "update_stop_btn"))
        compare(findChild(page, "showProgress").value, 42)
        compare(findChild(page, "showProgressText").text, data.mirrored ? "%42" : "42%")
        compare(findChild(page, "showReceiveTime").visible, !data.paused)
        // Mirrored, the lines start at the right and Pause stands left of
        // its note (the numbers of the steps above stay upright: the picture
        // is the mirrored drawing, never flipped).
        var align = data.mirrored ? Text.AlignRight : Text.AlignLeft
        for (var name of ["showReceiveText", "showReceiveTime", "showReceiveSpeed", "update_label", "pause_label"])
            compare(findChild(page, name).effectiveHorizontalAlignment, align, name)
        if (!data.paused) {
            var pause = findChild(page, "update_stop_btn").mapToItem(page, 0, 0).x
            var note = findChild(page, "update_label").mapToItem(page, 0, 0).x
            compare(pause < note, data.mirrored, "Pause before its note in reading order")
        }
        snap(page, data.name)
    }

    function test_formatConfirmation() {
        sceneEvents.selectDrive(sceneEvents.sandboxFolder("TESTSD"), "TESTSD", 14.84)
        SceneController.sendCurrentViewMode(systemInfo.scene_UPDATE_SD_CARD_FORMAT_INFO)
        var component = Qt.createComponent(SceneController.nSceneQmlAddress)
        var popup = createTemporaryObject(component, testCase, { width: 900, height: 620 })
        popup.start()
        verify(findChild(popup, "driveText").text.indexOf("TESTSD (14.84 GB)") >= 0)
        snap(popup, "format_confirmation")
        sceneEvents.selectDrive("", "", 0)
    }
}
