import QtQuick 2.15
import QtTest 1.2
import TopIconStateModel 1.0
import LoginConstants 1.0
import QmlSceneController 1.0
import "qrc:/qml/system"
import "qrc:/qml/scene"

// The vehicle list against the real scene controller and the local update
// server's sample vehicles (or rows written here): the two lists and the
// names they show, the preselected device, the model and software search
// with its keys, and the ways out (OK refused, Back by mode and login).
TestCase {
    id: testCase
    name: "VehicleInfoList"
    width: 900
    height: 680
    visible: true
    when: windowShown

    SystemInfo { id: systemInfo }
    DLTLog { id: dltLog }

    Component {
        id: pageComponent
        VehicleInfoList {}
    }

    SignalSpy { id: guideMode; target: UpdateSceneController; signalName: "guideModeJoin" }

    property var page: null

    function find(name) {
        var item = findChild(page, name)
        verify(item !== null, name)
        return item
    }
    function rows(listName, role) {
        var model = find(listName).model
        var out = []
        for (var i = 0; i < model.count; ++i)
            out.push(model.get(i)[role])
        return out
    }
    function current(listName) {
        var view = find(listName)
        return view.currentIndex < 0 ? undefined : view.model.get(view.currentIndex).name
    }
    function typeInto(text) {
        find("idControl").forceActiveFocus()
        for (var i = 0; i < text.length; ++i)
            keyClick(text.charAt(i))
    }
    function row(vehicle, device, registered) {
        return { vehicleName: vehicle, deviceName: device, registered: registered === true, platform: "14", type: "SD",
                 mapImage: device + ".png" }
    }
    function openPage() {
        page = createTemporaryObject(pageComponent, testCase, { width: 900, height: 680 })
        verify(page !== null)
        page.start()
        sceneEvents.clear()
    }

    function init() {
        SceneController.nRegionType = systemInfo.region_KOREA
        SceneController.nVehicleInfoChangeMode = false
        UpdateSceneController.nOtherVehicleCompleteMode = false
        sceneEvents.setLoginType(LoginConstants.InMember)
        guideMode.clear()
    }

    // The server's sample list: registered vehicles first, the first one
    // current with its first device, which becomes the selection.
    function test_freshPageSelectsTheFirstDevice() {
        vehicleFixture.useSampleVehicles()
        openPage()
        var names = rows("selectVehicleInfoListView", "name")
        compare(names[0], "Aster", "a registered vehicle leads")
        compare(current("selectVehicleInfoListView"), names[0])
        compare(rows("deviceInfoListView", "name"), ["Navi 8"])
        tryCompare(SceneController, "nSceneID", systemInfo.scene_VEHICLE_SELECT)
        compare(SceneController.getSelectedDeviceName(), "Navi 8")
        tryCompare(find("pc20300_H"), "text", "Navi 8")
        compare(find("pc20300_I2").text, idString.LID_PC_20200_02 + ": " + idString.LID_PC_30000_10)
        compare(find("platformFormat").text, idString.LID_PC_20303_15 + " FAT32")
    }

    function test_vehicleNamesDropTheirPrefix_data() {
        return [
            { tag: "one _", name: "KR_Aster", shown: "Aster" },
            { tag: "two _", name: "KR_Big_Car", shown: "Big_Car" },
            { tag: "no _", name: "Plain", shown: "Plain" },
            { tag: "leading _", name: "_Lead", shown: "Lead" },
        ]
    }
    function test_vehicleNamesDropTheirPrefix(data) {
        vehicleFixture.setVehicles([row(data.name, "Device 1")])
        openPage()
        compare(rows("selectVehicleInfoListView", "name"), [data.shown])
        compare(rows("selectVehicleInfoListView", "value"), [data.name], "the full name stays the key")
        compare(rows("deviceInfoListView", "name"), ["Device 1"])
    }

    function test_knownDeviceIsPreselected() {
        vehicleFixture.setVehicles([row("Alpha", "A1"), row("Alpha", "A2"), row("Beta", "B1"), row("Beta", "B2")])
        SceneController.setSelectedDeviceName("B2")
        openPage()
        compare(current("selectVehicleInfoListView"), "Beta")
        compare(rows("deviceInfoListView", "name"), ["B1", "B2"])
        compare(current("deviceInfoListView"), "B2")
        tryCompare(find("pc20300_H"), "text", "B2")
        compare(SceneController.getSelectedDeviceName(), "B2")
    }

    function test_clickingARowChoosesIt() {
        SceneController.nRegionType = systemInfo.region_EUROPE
        vehicleFixture.setVehicles([row("Alpha", "A1"), row("Alpha", "A2"), row("Beta", "B1")])
        openPage()
        var vehicles = find("selectVehicleInfoListView")
        vehicles.rowClicked(1)
        compare(current("selectVehicleInfoListView"), "Beta")
        compare(rows("deviceInfoListView", "name"), ["B1"])
        tryCompare(find("pc20300_H"), "text", "B1")
        compare(SceneController.getSelectedDeviceName(), "B1")
        vehicles.rowClicked(0)
        find("deviceInfoListView").rowClicked(1)
        tryCompare(find("pc20300_H"), "text", "A2")
        compare(SceneController.getSelectedDeviceName(), "A2")
        compare(find("vehicle_image").source.toString(), "image://auto/" + SceneController.strVehicleImagesPath + "A2.png",
                "outside Korea the map picture")
    }

    function test_topBarByRegion_data() {
        return [
            { tag: "Korea", region: 0, home: true },
            { tag: "Europe", region: 3, home: false },
            { tag: "US", region: 1, home: false },
        ]
    }
    function test_topBarByRegion(data) {
        vehicleFixture.useSampleVehicles()
        SceneController.nRegionType = data.region
        TopIconStateModel.bottomsEnabled = true
        openPage()
        compare(TopIconStateModel.homeEnabled, data.home)
        compare(TopIconStateModel.backEnabled, data.home)
        compare(TopIconStateModel.settingsEnabled, true)
        compare(TopIconStateModel.bottomsEnabled, false)
    }

    // Typing finds models and software versions: the field keeps what was
    // typed, the answer is sorted with the part that matched coloured (a
    // model found through its version pattern has none of its own letters
    // matched: none coloured), no row chosen until Down; choosing one lists
    // only that device.
    function test_searchFindsModelsAndSoftware() {
        vehicleFixture.useSampleVehicles()
        openPage()
        typeInto("la8")
        compare(find("idControl").text, "la8")
        var findList = find("findListView")
        verify(find("findmodelListview").visible)
        compare(findList.count, 2)
        compare(findList.currentIndex, -1)
        var first = findList.model.get(0)
        compare(first.value, "Navi 8")
        compare(first.name, "ASTER")
        compare(findList.model.get(1).name,
                "<font color=\"" + SceneController.nBrandColor + "\">LA8</font>.KOR.S5W_M.V001.001.240101")
        keyClick(Qt.Key_Down)
        compare(findList.currentIndex, 0)
        compare(rows("selectVehicleInfoListView", "name"), ["Aster"])
        compare(rows("deviceInfoListView", "name"), ["Navi 8"])
        compare(SceneController.getSelectedDeviceName(), "Navi 8")
        keyClick(Qt.Key_Up)
        compare(findList.currentIndex, -1, "Up on the first row chooses nothing")
    }

    // A vehicle is found by what the lists show: its device name or its
    // model name, in any case, with or without its blanks; the part that
    // matched is coloured.
    function test_searchFindsWhatTheListShows_data() {
        var c = function(text) { return "<font color=\"" + SceneController.nBrandColor + "\">" + text + "</font>" }
        return [
            { tag: "device as shown", typed: "Navi 8", row: c("Navi 8"), value: "Navi 8", vehicle: "Aster" },
            { tag: "device in small letters without its blank", typed: "navi8", row: c("Navi 8"), value: "Navi 8",
              vehicle: "Aster" },
            { tag: "front of a device", typed: "navi ", row: c("Navi") + " 8", value: "Navi 8", vehicle: "Aster" },
            { tag: "model name", typed: "aste", row: c("ASTE") + "R", value: "Navi 8", vehicle: "Aster" },
        ]
    }
    function test_searchFindsWhatTheListShows(data) {
        vehicleFixture.useSampleVehicles()
        openPage()
        typeInto(data.typed)
        compare(find("idControl").text, data.typed)
        var findList = find("findListView")
        compare(findList.enabled, true, "results found")
        var shown = []
        var at = -1
        for (var i = 0; i < findList.count; ++i) {
            shown.push(findList.model.get(i).name)
            if (findList.model.get(i).name === data.row && findList.model.get(i).value === data.value)
                at = i
        }
        verify(at >= 0, shown.join(" | "))
        compare(find("button_ok").enabled, true)
        verify(rows("selectVehicleInfoListView", "name").indexOf(data.vehicle) >= 0)
        verify(rows("deviceInfoListView", "name").indexOf(data.value) >= 0, "the device is listed")
    }

    // A click on a match of the device the panel already shows (the first
    // device is preselected) chooses it: the lists narrow to its vehicle and
    // itself, and the panel, its picture and OK stay with it; also after a
    // search without result had emptied the panel.
    function test_clickOnAMatchOfTheShownDevice_data() {
        return [ { tag: "straight away", miss: false }, { tag: "after no result", miss: true } ]
    }
    function test_clickOnAMatchOfTheShownDevice(data) {
        vehicleFixture.useSampleVehicles()
        openPage()
        var shownDevice = find("pc20300_H").text
        compare(shownDevice, "Navi 8")
        var platform = find("pc20300_I1").text
        verify(platform !== "")
        var picture = String(find("vehicle_image").source)
        if (data.miss) {
            typeInto("qq")
            compare(find("pc20300_H").text, "")
            keyClick(Qt.Key_Backspace)
            keyClick(Qt.Key_Backspace)
        }
        // "navi" finds the devices of several vehicles: the lists show them
        // all until a match is chosen.
        typeInto("navi")
        verify(rows("selectVehicleInfoListView", "name").length > 1)
        var findList = find("findListView")
        var at = -1
        for (var i = 0; i < findList.count; ++i) {
            if (findList.model.get(i).value === shownDevice)
                at = i
        }
        verify(at >= 0, "a match of the shown device")
        var rowItem = findList.itemAtIndex(at)
        verify(rowItem !== null)
        mouseClick(rowItem)
        compare(findList.currentIndex, at)
        compare(rows("selectVehicleInfoListView", "name"), ["Aster"])
        compare(rows("deviceInfoListView", "name"), [shownDevice])
        compare(current("deviceInfoListView"), shownDevice)
        compare(SceneController.getSelectedDeviceName(), shownDevice)
        compare(find("pc20300_H").text, shownDevice)
        compare(find("pc20300_I1").text, platform)
        compare(String(find("vehicle_image").source), picture)
        compare(find("button_ok").enabled, true)
    }

    // A software version from the vehicle data is shown as it is: markup in
    // it is never read as markup (no pictures fetched, no text hidden).
    function test_searchShowsDataTextsAsTheyAre() {
        vehicleFixture.setVehicles([{ vehicleName: "Alpha", deviceName: "A1", platform: "14", type: "SD",
                                      swVersion: "AB<img src=\"http://example.invalid/x.png\">1&amp;" }])
        openPage()
        typeInto("ab")
        var findList = find("findListView")
        compare(findList.count, 1)
        compare(findList.model.get(0).name, "<font color=\"" + SceneController.nBrandColor + "\">AB</font>"
                + "&lt;img src=&quot;http://example.invalid/x.png&quot;&gt;1&amp;amp;")
    }

    function test_searchWithoutResult() {
        vehicleFixture.useSampleVehicles()
        openPage()
        typeInto("qq")
        var findList = find("findListView")
        compare(findList.count, 2)
        compare(findList.model.get(0).name, idString.LID_PC_20303_07)
        compare(findList.model.get(1).name, idString.LID_PC_20303_08)
        compare(findList.enabled, false)
        compare(find("findmodelListviewImage").visible, true)
        compare(rows("selectVehicleInfoListView", "name"), [idString.LID_PC_20303_07])
        compare(rows("deviceInfoListView", "name"), [])
        compare(find("pc20300_H").text, "")
        compare(find("button_ok").enabled, false)
        keyClick(Qt.Key_Down)
        compare(rows("selectVehicleInfoListView", "name"), [idString.LID_PC_20303_07],
                "a message row chosen by key changes nothing")
        keyClick(Qt.Key_Backspace)
        keyClick(Qt.Key_Backspace)
        compare(find("idControl").text, "")
        compare(find("findmodelListview").visible, false)
        compare(find("button_ok").enabled, true)
        compare(rows("selectVehicleInfoListView", "name")[0], "Aster")
    }

    function test_searchRefusesOtherCharacters_data() {
        return [
            { tag: "hyphen", key: Qt.Key_Minus },
            { tag: "slash", key: Qt.Key_Slash },
        ]
    }
    function test_searchRefusesOtherCharacters(data) {
        vehicleFixture.useSampleVehicles()
        openPage()
        typeInto("a")
        keyClick(data.key)
        compare(find("idControl").text, "a")
        keyClick(Qt.Key_Period)
        compare(find("idControl").text, "a.", "a full stop is taken")
        keyClick(Qt.Key_Space)
        compare(find("idControl").text, "a. ", "a blank is taken")
    }

    function test_regionChangeEmptiesTheSearch() {
        vehicleFixture.useSampleVehicles()
        openPage()
        typeInto("la")
        SceneController.nRegionType = systemInfo.region_EUROPE
        compare(find("idControl").text, "")
        compare(find("findmodelListview").visible, false)
    }

    // A new list only refills the page in Russia; elsewhere the flow that
    // stored it rebuilds the page at its next start.
    function test_newVehicleListRefillsOnlyInRussia_data() {
        return [
            { tag: "Russia", region: 4, refilled: true },
            { tag: "US", region: 1, refilled: false },
        ]
    }
    function test_newVehicleListRefillsOnlyInRussia(data) {
        vehicleFixture.setVehicles([row("Alpha", "A1")])
        SceneController.nRegionType = data.region
        openPage()
        vehicleFixture.setVehicles([row("Gamma", "G1")])
        compare(rows("selectVehicleInfoListView", "name"), [data.refilled ? "Gamma" : "Alpha"])
    }

    function test_searchVersionLink() {
        vehicleFixture.useSampleVehicles()
        openPage()
        mouseClick(find("checktheModelArea"))
        compare(SceneController.nSceneID, systemInfo.scene_SERCH_VERSION)
        compare(guideMode.count, 1)
    }

    // Without a reachable service OK asks nothing of the vehicle logic and
    // leaves the search and the lists as they were; the network notice shows.
    function test_okRefusedLeavesThePage() {
        vehicleFixture.useSampleVehicles()
        openPage()
        typeInto("la8")
        keyClick(Qt.Key_Down)
        find("button_ok").clicked()
        compare(sceneEvents.events().filter(e => e.state === QmlSceneController.VEHICLEM).length, 0)
        compare(find("idControl").text, "la8")
        compare(rows("deviceInfoListView", "name"), ["Navi 8"])
        verify(SceneController.nSceneID === systemInfo.scene_NETWORK_VEHICLE_ERROR
               || SceneController.nSceneID === systemInfo.scene_INF_DOWNLOAD_ERROR)
    }

    function test_back_data() {
        return [
            { tag: "from the download-complete page", other: true, change: true, scene: 8 },
            { tag: "member", login: LoginConstants.InMember, scene: 1 },
            { tag: "guest", login: LoginConstants.InNonMember, scene: 1 },
            { tag: "dealer", login: LoginConstants.InDealer, scene: -1 },
        ]
    }
    function test_back(data) {
        vehicleFixture.useSampleVehicles()
        openPage()
        sceneEvents.setLoginType(data.login === undefined ? LoginConstants.InMember : data.login)
        UpdateSceneController.nOtherVehicleCompleteMode = data.other === true
        SceneController.nVehicleInfoChangeMode = data.change === true
        page.backClicked()
        compare(SceneController.nSceneID, data.scene < 0 ? systemInfo.scene_VEHICLE_SELECT : data.scene)
        compare(UpdateSceneController.nOtherVehicleCompleteMode, false)
    }

    // Back in the change mode gives the selected vehicle page the device the
    // list started from, also after browsing and a search, which the page
    // empties as it is left.
    function test_backInChangeModeRestoresTheDevice() {
        vehicleFixture.setVehicles([row("Alpha", "A1"), row("Alpha", "A2"), row("Beta", "B1")])
        SceneController.setSelectedDeviceName("A2")
        openPage()
        SceneController.nVehicleInfoChangeMode = true
        find("selectVehicleInfoListView").rowClicked(1)
        compare(SceneController.getSelectedDeviceName(), "B1")
        typeInto("b")
        page.backClicked()
        page.pause()
        compare(SceneController.nSceneID, systemInfo.scene_VEHICLE_SELECT_INFO)
        compare(SceneController.nVehicleInfoChangeMode, false)
        compare(find("idControl").text, "")
        compare(SceneController.getSelectedDeviceName(), "A2")
    }
}
