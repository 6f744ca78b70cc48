import QtQuick 2.15
import QtTest 1.2
import TopIconStateModel 1.0
import "qrc:/qml/system"

// The popups of a removable drive the update cannot use: each is reached
// through its scene, shows its own texts, frees home, back and settings and
// hides the footer, and both its OK and the back icon return to the
// selected-vehicle page with one scene request and nothing else.
TestCase {
    id: testCase
    name: "RemovableStoragePopups"
    when: windowShown
    visible: true
    width: 900
    height: 620

    SystemInfo { id: systemInfo }

    SignalSpy { id: addressSpy; target: SceneController; signalName: "sceneQmlAddressChanged" }

    // What the main window gives a page when mirrored: a mirroring its
    // children inherit.
    Component {
        id: mirroredHost
        Item {
            width: 900
            height: 620
            LayoutMirroring.enabled: true
            LayoutMirroring.childrenInherit: true
        }
    }

    function popups() {
        return [
            { tag: "format failed", scene: systemInfo.scene_PORTABLE_DEVICE_FORMAT_ERROR,
              document: "PortableDeviceFormatError.qml", button: "button_confirm",
              texts: ["LID_PC_20700_01", "LID_PC_20700_02", "LID_PC_20700_03", "LID_PC_20700_04"] },
            { tag: "card too small for the region", scene: systemInfo.scene_PORTABLE_DEVICE_NOT_SUPPORT_RU,
              document: "PortableDeviceNotSupportRU.qml", button: "button_Confirm",
              texts: ["LID_PC_20707_01", "LID_PC_20707_02", "LID_PC_20707_03"] },
            { tag: "drive larger than 32 GB: No", scene: systemInfo.scene_VEHICLE_REMOVABLE_STORAGE_MEDIUM_SELECTION,
              document: "VehicleRemovableStorageMediaSelection.qml", button: "button_no",
              texts: ["LID_PC_20705_01", "LID_PC_20705_02", "LID_PC_20705_07", "LID_PC_20705_03",
                      "LID_PC_20705_04", "LID_PC_20705_05"] },
            { tag: "16 GB", scene: systemInfo.scene_VEHICLE_REMOVABLE_STORAGE_NOT_SUPPORT_16GB,
              document: "VehicleRemovableStorageNotSupport16GB.qml", button: "button_yes",
              texts: ["LID_PC_20702_01", "LID_PC_20702_02", "LID_PC_20702_03", "LID_PC_20702_04"] },
            { tag: "32 GB", scene: systemInfo.scene_VEHICLE_REMOVABLE_STORAGE_NOT_SUPPORT_32GB,
              document: "VehicleRemovableStorageNotSupport32GB.qml", button: "button_yes",
              texts: ["LID_PC_20706_01", "LID_PC_20706_02", "LID_PC_20706_03", "LID_PC_20706_04"] },
            { tag: "write-protected", scene: systemInfo.scene_VEHICLE_REMOVABLE_STORAGE_DRIVER_LOCK,
              document: "VehicleRemovableStorageDriverLock.qml", button: "button_yes",
              texts: ["LID_PC_20701_01", "LID_PC_20701_02", "LID_PC_20701_03", "LID_PC_20701_04"] },
            { tag: "NTFS", scene: systemInfo.scene_VEHICLE_REMOVABLE_STORAGE_NOT_SUPPORT_NTFS,
              document: "VehicleRemovableStorageNotSupportNtfs.qml", button: "button_yes",
              texts: ["LID_PC_20702_01", "LID_PC_20702_02", "LID_PC_20702_03", "LID_PC_20702_04"] },
            { tag: "Mac OS Extended", scene: systemInfo.scene_VEHICLE_REMOVABLE_STORAGE_NOT_SUPPORT_OS_EXTENTED,
              document: "VehicleRemovableStorageNotSupportOsExtented.qml", button: "button_yes",
              texts: ["LID_PC_20703_01", "LID_PC_20703_02", "LID_PC_20703_03", "LID_PC_20703_04"] },
        ]
    }

    // Opens the popup as the shell does: the scene is asked for, its
    // document is loaded from the address the controller names, and start()
    // follows.
    function open(data) {
        SceneController.sendCurrentViewMode(data.scene)
        var address = SceneController.nSceneQmlAddress
        compare(address, "qrc:/qml/popup/" + data.document)
        var component = Qt.createComponent(address)
        compare(component.status, Component.Ready, component.errorString())
        var popup = createTemporaryObject(component, testCase, { width: 900, height: 620 })
        verify(popup)
        popup.title = String(data.scene)
        TopIconStateModel.homeEnabled = false
        TopIconStateModel.backEnabled = false
        TopIconStateModel.settingsEnabled = false
        TopIconStateModel.bottomsEnabled = true
        popup.start()
        waitForRendering(popup)
        addressSpy.clear()
        sceneEvents.clear()
        return popup
    }

    function shownTexts(item, out) {
        if (item.text !== undefined && typeof item.text === "string")
            out.push(item.text)
        var kids = item.children
        for (var i = 0; kids && i < kids.length; ++i)
            shownTexts(kids[i], out)
        return out
    }

    function expectBackToTheVehicle(data) {
        tryCompare(addressSpy, "count", 1, 5000)
        compare(sceneEvents.events, [], "no scene event to a manager")
        compare(SceneController.nSceneID, systemInfo.scene_VEHICLE_SELECT_INFO)
        compare(SceneController.nBeforeSceneID, data.scene)
    }

    function test_showsItsTextsAndSetsTheTopBar_data() { return popups() }
    function test_showsItsTextsAndSetsTheTopBar(data) {
        var popup = open(data)
        var texts = shownTexts(popup, []).join("\n")
        for (var i = 0; i < data.texts.length; ++i) {
            var wanted = idString[data.texts[i]]
            verify(wanted.length > 0, data.texts[i])
            verify(texts.indexOf(wanted) >= 0, data.texts[i] + " shown")
        }
        compare(TopIconStateModel.homeEnabled, true)
        compare(TopIconStateModel.backEnabled, true)
        compare(TopIconStateModel.settingsEnabled, true)
        compare(TopIconStateModel.bottomsEnabled, false)
        // Return and Enter reach only a popup that declares them.
        compare(typeof popup.returnKeyPressed, "undefined")
    }

    function test_okReturnsToTheSelectedVehicle_data() { return popups() }
    function test_okReturnsToTheSelectedVehicle(data) {
        var popup = open(data)
        var button = findChild(popup, data.button)
        verify(button, data.button)
        verify(button.visible && button.width > 0)
        mouseClick(button)
        expectBackToTheVehicle(data)
    }

    function test_backReturnsToTheSelectedVehicle_data() { return popups() }
    function test_backReturnsToTheSelectedVehicle(data) {
        var popup = open(data)
        popup.backClicked()
        expectBackToTheVehicle(data)
    }

    function test_formatFailureListsTheFourCausesInOrder() {
        var popup = open(popups()[0])
        var list = findChild(popup, "causeList")
        compare(list.text.split("\n"), [idString.LID_PC_20700_05, idString.LID_PC_20700_06,
                                        idString.LID_PC_20700_07, idString.LID_PC_20700_11])
    }

    // The 32 GB reason is narrower than the popup and keeps a margin on its
    // start side: mirrored, it stands against the other edge with the
    // margin on that side, so its lines are drawn at their mirror place.
    function test_theNarrowReasonStandsAtItsMirrorPlace() {
        var popup = open(popups()[4])
        var reason = findChild(popup, "reasonText")
        verify(reason.width < popup.width)
        var left = reason.mapToItem(popup, 0, 0).x
        var paddings = [reason.leftPadding, reason.rightPadding]
        verify(paddings[0] > 0)
        popup.parent = createTemporaryObject(mirroredHost, testCase)
        waitForRendering(popup)
        compare(reason.mapToItem(popup, 0, 0).x, popup.width - left - reason.width)
        compare([reason.leftPadding, reason.rightPadding], [paddings[1], paddings[0]])
    }

    // "Yes" hands the drive to the vehicle manager with one event and asks
    // for no scene itself: the manager's answer replaces the popup.
    function test_mediaSelectionYesGoesToTheVehicleManager() {
        var popup = open(popups()[2])
        mouseClick(findChild(popup, "button_yes"))
        tryVerify(function() { return sceneEvents.events.length === 1 }, 5000)
        compare(sceneEvents.events[0], "32:911")
        compare(addressSpy.count, 0)
        compare(SceneController.nSceneID, systemInfo.scene_VEHICLE_REMOVABLE_STORAGE_MEDIUM_SELECTION)
    }
}
