import QtQuick 2.15
import QtTest 1.2
import TopIconStateModel 1.0
import QmlSceneController 1.0
import "qrc:/qml/system"

// The four copy error popups: each shows its code line (with the failed
// file's name where it names one), frees the top bar, and Cancel and back
// abort the copy for its own scene and return to the selected vehicle. Try
// Again with no removable drive attached leaves everything as it is.
TestCase {
    id: testCase
    name: "PortableDeviceCopyErrors"
    width: 900
    height: 620
    visible: true
    when: windowShown

    SystemInfo { id: systemInfo }
    DLTLog { id: dltLog }

    SignalSpy { id: closeSpy; target: SceneController; signalName: "closingPopupRequested" }
    SignalSpy { id: resumeSpy; target: UpdateSceneController; signalName: "resumeCopyServiceJoin" }

    function members() {
        return [
            { tag: "copy error", scene: systemInfo.scene_PORTABLE_DEVICE_COPY_ERROR, doc: "PortableDeviceCopyError.qml",
              code: " 201 : ERR_COPY( ", file: true, advice: "LID_PC_30200_03" },
            { tag: "file size error", scene: systemInfo.scene_PORTABLE_DEVICE_COPY_FILESIZE_ERROR,
              doc: "PortableDeviceCopyFileSizeError.qml", code: " 202 : ERR_FILE_SIZE( ", file: true, advice: "LID_PC_30200_03" },
            { tag: "CRC error", scene: systemInfo.scene_PORTABLE_DEVICE_COPY_CRC_ERROR, doc: "PortableDeviceCopyCrcError.qml",
              code: " 203 : ERR_FILE_CRC( ", file: true, advice: "LID_PC_30200_03" },
            { tag: "remove error", scene: systemInfo.scene_PORTABLE_DEVICE_COPY_REMOVE_ERROR,
              doc: "PortableDeviceCopyRemoveError.qml", code: " 204 : ERR_REMOVED_FLASH", file: false, advice: "LID_PC_30200_09" },
        ]
    }

    // Shown over the copy page, as the update manager shows it.
    function open(data, started) {
        SceneController.sendCurrentViewMode(systemInfo.scene_PORTABLE_DEVICE_COPY)
        SceneController.sendCurrentViewMode(data.scene)
        compare(SceneController.nSceneQmlAddress, "qrc:/qml/popup/" + data.doc)
        var component = Qt.createComponent(SceneController.nSceneQmlAddress)
        compare(component.status, Component.Ready, component.errorString())
        var popup = createTemporaryObject(component, testCase, { width: 900, height: 620 })
        verify(popup)
        if (started !== false)
            popup.start()
        sceneEvents.clear()
        sceneEvents.clearUpdateEvents()
        closeSpy.clear()
        resumeSpy.clear()
        return popup
    }

    function cleanup() {
        sceneEvents.setCopyErrorFileName("")
    }

    function test_codeLineAndTopBar_data() { return members() }
    function test_codeLineAndTopBar(data) {
        sceneEvents.setCopyErrorFileName("MAP_0001.bin")
        TopIconStateModel.homeEnabled = false
        TopIconStateModel.bottomsEnabled = true
        var popup = open(data)
        var wanted = idString.LID_PC_30301_08 + data.code + (data.file ? "MAP_0001.bin )" : "")
        compare(findChild(popup, "errorCode").text, wanted)
        compare(findChild(popup, "adviceText").text, idString[data.advice])
        compare(findChild(popup, "titleText").text, idString.LID_PC_30200_01)
        compare(TopIconStateModel.homeEnabled, true)
        compare(TopIconStateModel.backEnabled, true)
        compare(TopIconStateModel.settingsEnabled, true)
        compare(TopIconStateModel.bottomsEnabled, false)
        compare(typeof popup.returnKeyPressed, "undefined", "Return and Enter do nothing")
    }

    // Without a file name the code stands alone, without empty brackets.
    function test_noFileName_data() { return members().slice(0, 3) }
    function test_noFileName(data) {
        var popup = open(data)
        compare(findChild(popup, "errorCode").text, idString.LID_PC_30301_08 + data.code.replace(/\s*\(\s*$/, ""))
    }

    function test_copyErrorShowsAPlaceholderBeforeStart() {
        sceneEvents.setCopyErrorFileName("MAP_0001.bin")
        var popup = open(members()[0], false)
        compare(findChild(popup, "errorCode").text, idString.LID_PC_30301_08 + " 201 : ERR_COPY( File Name )")
        popup.start()
        compare(findChild(popup, "errorCode").text, idString.LID_PC_30301_08 + " 201 : ERR_COPY( MAP_0001.bin )")
    }

    function test_cancelAndBackAbortTheCopy_data() {
        var rows = []
        members().forEach(function(m) {
            rows.push({ tag: m.tag + ", Cancel", scene: m.scene, doc: m.doc, back: false })
            rows.push({ tag: m.tag + ", back", scene: m.scene, doc: m.doc, back: true })
        })
        return rows
    }
    function test_cancelAndBackAbortTheCopy(data) {
        var popup = open(data)
        if (data.back)
            popup.backClicked()
        else
            mouseClick(findChild(popup, "button_cancel"))
        compare(sceneEvents.updateEvents(), ["page:" + data.scene + ":" + QmlSceneController.UMA_PortableFileCopyAbort])
        compare(SceneController.nSceneID, systemInfo.scene_VEHICLE_SELECT_INFO)
        compare(resumeSpy.count, 0)
    }

    // No removable drive here: Try Again reaches nobody and the popup stays.
    function test_tryAgainWithoutADriveWaits_data() { return members() }
    function test_tryAgainWithoutADriveWaits(data) {
        var popup = open(data)
        compare(UpdateSceneController.getStorageDeviceInfoRemoveState(), QmlSceneController.RemovableStorageEmpty)
        mouseClick(findChild(popup, "button_retry"))
        mouseClick(findChild(popup, "button_retry"))
        compare(sceneEvents.updateEvents(), [])
        compare(SceneController.nSceneID, data.scene)
        compare(closeSpy.count, 0)
        compare(resumeSpy.count, 0)
    }

    function test_mirroredRowPutsTryAgainFirst() {
        var popup = open(members()[0])
        testProbe.setLanguage("ar_ME")
        try {
            tryCompare(SceneController, "nLayoutMirroringEnabled", true, 5000)
            waitForRendering(popup)
            var retry = findChild(popup, "button_retry")
            var cancel = findChild(popup, "button_cancel")
            verify(retry.mapToItem(popup, 0, 0).x < cancel.mapToItem(popup, 0, 0).x)
            var image = findChild(popup, "backgroundImage")
            // The picture moves to the other side but is never flipped: its
            // mark is a character.
            compare(image.mirror, false)
            verify(image.mapToItem(popup, 0, 0).x < 450, "the info image at the bottom left")
        } finally {
            testProbe.setLanguage("en_US")
        }
    }
}
