import QtQuick 2.15
import QtTest 1.2
import TopIconStateModel 1.0
import QmlSceneController 1.0
import "qrc:/qml/system"

// The four drive insert confirmations: their texts, OK's answer to the
// update manager, OK offered only while a drive is attached on the insert
// confirmations (and counted again on every drive change), and Cancel and
// back to the download complete page, ending the way to the portable device
// only from an insert confirmation.
TestCase {
    id: testCase
    name: "DriveInsertConfirms"
    width: 900
    height: 620
    visible: true
    when: windowShown

    SystemInfo { id: systemInfo }
    DLTLog { id: dltLog }

    function members() {
        return [
            { tag: "SD card", scene: systemInfo.scene_SDCARD_INSERT_CONFIRM, doc: "SDCardInsertConfirm.qml",
              title: "LID_PC_40103_01", body: "LID_PC_40103_02", cancel: "LID_PC_40103_04", follows: true },
            { tag: "USB", scene: systemInfo.scene_USB_INSERT_CONFIRM, doc: "USBInsertConfirm.qml",
              title: "LID_PC_40103_05", body: "LID_PC_40103_06", cancel: "LID_PC_40103_04", follows: true },
            { tag: "SD card, after insert", scene: systemInfo.scene_SDCARD_AFTER_INSERT_CONFIRM,
              doc: "SDCardAfterInsertConfirm.qml", title: "LID_PC_40102_01", body: "LID_PC_40102_02",
              cancel: "LID_PC_40102_04", follows: false },
            { tag: "USB, after insert", scene: systemInfo.scene_USB_AFTER_INSERT_CONFIRM,
              doc: "USBAfterInsertConfirm.qml", title: "LID_PC_40102_05", body: "LID_PC_40102_06",
              cancel: "LID_PC_40103_04", follows: false },
        ]
    }

    function open(data) {
        SceneController.sendCurrentViewMode(data.scene)
        compare(SceneController.nSceneQmlAddress, "qrc:/qml/popup/" + data.doc)
        var component = Qt.createComponent(SceneController.nSceneQmlAddress)
        compare(component.status, Component.Ready, component.errorString())
        var popup = createTemporaryObject(component, testCase, { width: 900, height: 620 })
        verify(popup)
        TopIconStateModel.homeEnabled = false
        TopIconStateModel.bottomsEnabled = true
        popup.start()
        sceneEvents.clearUpdateEvents()
        return popup
    }

    function test_textsAndTopBar_data() { return members() }
    function test_textsAndTopBar(data) {
        var popup = open(data)
        compare(findChild(popup, "titleText").text, idString[data.title])
        compare(findChild(popup, "bodyText").text, idString[data.body])
        compare(findChild(popup, "button_no").text, idString[data.cancel])
        compare(findChild(popup, "button_yes").text, idString.LID_PC_40103_03)
        compare(TopIconStateModel.homeEnabled, true)
        compare(TopIconStateModel.backEnabled, true)
        compare(TopIconStateModel.settingsEnabled, true)
        compare(TopIconStateModel.bottomsEnabled, false)
    }

    // No removable drive is attached in this sandbox.
    function test_okOfferedOnlyWithADrive_data() { return members() }
    function test_okOfferedOnlyWithADrive(data) {
        compare(UpdateSceneController.getRemovableExist(), 0)
        var popup = open(data)
        var ok = findChild(popup, "button_yes")
        compare(ok.enabled, !data.follows)
        // A drive change counts the drives again.
        ok.enabled = true
        UpdateSceneController.removableDetectStateChanged()
        compare(ok.enabled, !data.follows)
        compare(findChild(popup, "button_no").enabled, true)
    }

    function test_okAsksTheUpdateManager_data() { return members() }
    function test_okAsksTheUpdateManager(data) {
        var popup = open(data)
        var ok = findChild(popup, "button_yes")
        ok.enabled = true
        mouseClick(ok)
        compare(sceneEvents.updateEvents(), ["page:" + data.scene + ":" + QmlSceneController.UMA_OK])
        compare(SceneController.nSceneID, data.scene, "the update manager decides what follows")
    }

    function test_cancelAndBackReturnToTheDownloadComplete_data() {
        var rows = []
        members().forEach(function(m) {
            rows.push({ tag: m.tag + ", Cancel", scene: m.scene, doc: m.doc, follows: m.follows, back: false })
            rows.push({ tag: m.tag + ", back", scene: m.scene, doc: m.doc, follows: m.follows, back: true })
        })
        return rows
    }
    function test_cancelAndBackReturnToTheDownloadComplete(data) {
        var popup = open(data)
        UpdateSceneController.nPortableDeviceCompleteMode = true
        if (data.back)
            popup.backClicked()
        else
            mouseClick(findChild(popup, "button_no"))
        compare(SceneController.nSceneID, systemInfo.scene_UPDATE_DOWNLOAD_COMPLETE)
        compare(UpdateSceneController.nPortableDeviceCompleteMode, !data.follows)
        compare(sceneEvents.updateEvents(), [])
    }
}
