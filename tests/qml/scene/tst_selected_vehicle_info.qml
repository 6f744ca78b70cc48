import QtQuick 2.15
import QtTest 1.2
import TopIconStateModel 1.0
import LoginConstants 1.0
import QmlSceneController 1.0
import "qrc:/qml/system"
import "qrc:/qml/scene"

// The selected vehicle page against the real scene controllers: what it
// shows of the vehicle, the question text, Next on the hard disk and on a
// removable drive with each folder test result, Change Vehicle and the
// back paths by login type and match state. The storage list with real
// drives coming and going is tested on loop devices (test_storage_location_list).
TestCase {
    id: testCase
    name: "SelectedVehicleinfo"
    width: 900
    height: 620
    visible: true
    when: windowShown

    SystemInfo { id: systemInfo }
    FontInfo { id: fontInfo }
    DLTLog { id: dltLog }

    Component {
        id: pageComponent
        SelectedVehicleinfo {}
    }

    SignalSpy { id: fieldOff; target: SceneController; signalName: "vehicleTextFieldOff" }

    property var page: null

    function find(name) {
        var item = findChild(page, name)
        verify(item !== null, name)
        return item
    }
    function vehicleEvents() {
        return sceneEvents.events().filter(e => e.state === QmlSceneController.VEHICLEM).map(e => e.type)
    }
    function vehicle(device, extra) {
        var row = { vehicleName: "Aster", deviceName: device, platform: "14", type: "SD", mapImage: "map_a.png",
                    vehicleImage: "car_a.png", deviceImage: "dev_a.png", inf: "LM_ASTER_NAV.inf", brand: "LUSTREM",
                    modelCode: "LA8", swVersion: "LA8.KOR.S5W_M.V001.001.240101" }
        for (var k in extra)
            row[k] = extra[k]
        return row
    }
    // The page as the shell leaves it once the vehicle logic settled on `device`.
    function showPage(device, extra) {
        vehicleFixture.setVehicles([vehicle(device, extra)])
        page = createTemporaryObject(pageComponent, testCase, { width: 900, height: 620 })
        verify(page !== null)
        vehicleFixture.settleOn(device)
        page.start()
        sceneEvents.clear()
        testProbe.clearLog()
    }

    function init() {
        SceneController.nRegionType = systemInfo.region_KOREA
        SceneController.nDiskIndex = 0
        SceneController.nVehicleInfoChangeMode = false
        UpdateSceneController.nPortableDeviceCompleteMode = false
        vehicleFixture.setStorageFolder(vehicleFixture.folder("maps"))
        vehicleFixture.setMatchState({ SameSoftWareState: 0, OtherBrandState: 0, RegisterState: 0, MatchState: 0 })
        sceneEvents.setLoginType(LoginConstants.InMember)
        fieldOff.clear()
    }

    function test_startShowsTheVehicleAndTheHardDisk() {
        TopIconStateModel.bottomsEnabled = true
        showPage("Navi 8", {})
        compare(find("pc20000_A").text, "Navi 8")
        compare(find("pc20000_C").text, idString.LID_PC_20200_02 + ": " + idString.LID_PC_30000_10)
        compare(find("platformFormat").text, idString.LID_PC_20000_05 + " exFAT")
        var combo = find("disk_combobox")
        compare(combo.count, 1, "no removable drive: the hard disk only")
        compare(combo.currentIndex, 0)
        compare(combo.enabled, true)
        verify(combo.model.get(0).name.indexOf(idString.LID_PC_20200_05 + " [ ") === 0)
        compare(SceneController.nSceneID, systemInfo.scene_VEHICLE_SELECT_INFO)
        compare(SceneController.nVehicleInfoChangeMode, false)
        compare(TopIconStateModel.homeEnabled, true)
        compare(TopIconStateModel.backEnabled, true)
        compare(TopIconStateModel.settingsEnabled, true)
        compare(TopIconStateModel.bottomsEnabled, false)
        verify(fieldOff.count >= 1, "the vehicle list's search field lets go of the keyboard")
    }

    function test_pictureByRegion_data() {
        return [
            { tag: "Korea: the vehicle", region: 0, picture: "car_a.png" },
            { tag: "Europe: the map", region: 3, picture: "map_a.png" },
            { tag: "US: the map", region: 1, picture: "map_a.png" },
        ]
    }
    function test_pictureByRegion(data) {
        SceneController.nRegionType = data.region
        showPage("Navi 8", {})
        var base = "image://auto/" + SceneController.strVehicleImagesPath
        compare(find("pc20000_3").source.toString(), base + data.picture)
        compare(find("pc20000_4").source.toString(), base + "dev_a.png")
    }

    // Where a picture is missing (outside Korea device pictures are not
    // fetched) a neutral one of the picture's size stands in for it.
    function test_missingPictureStandsIn_data() {
        return [
            { tag: "Europe, no pictures", region: 3, map: false, device: false },
            { tag: "Europe, the map only", region: 3, map: true, device: false },
            { tag: "Korea, both", region: 0, map: true, device: true },
        ]
    }
    function test_missingPictureStandsIn(data) {
        // Names of this row only: a picture shown before stays cached.
        const stem = "stand_" + data.tag.replace(/[^a-z]/gi, "_")
        const names = { mapImage: stem + "_map.png", vehicleImage: stem + "_car.png", deviceImage: stem + "_dev.png" }
        try {
            SceneController.nRegionType = data.region
            // The vehicle as a login left it, then its pictures as this row
            // has them (a login outside Korea fetches no device picture).
            vehicleFixture.setVehicles([vehicle("Navi 8", names)])
            vehicleFixture.setPicture(names.mapImage, false)
            vehicleFixture.setPicture(data.region === 0 ? names.vehicleImage : names.mapImage, data.map)
            vehicleFixture.setPicture(names.deviceImage, data.device)
            page = createTemporaryObject(pageComponent, testCase, { width: 900, height: 620 })
            verify(page !== null)
            vehicleFixture.settleOn("Navi 8")
            page.start()
            const pictures = [["pc20000_3", data.map], ["pc20000_4", data.device]]
            for (var i = 0; i < pictures.length; ++i) {
                var picture = find(pictures[i][0])
                verify(picture.source.toString() !== "", pictures[i][0] + " names its picture")
                tryVerify(function() { return picture.status !== Image.Loading }, 5000)
                var stand = findChild(picture, "missingPicture")
                verify(stand !== null)
                compare(picture.status === Image.Ready && picture.implicitWidth > 0, pictures[i][1], pictures[i][0] + " loaded")
                compare(stand.visible, !pictures[i][1], pictures[i][0])
                compare([stand.width, stand.height], [picture.width, picture.height])
            }
        } finally {
            vehicleFixture.setPicture(names.vehicleImage, false)
            vehicleFixture.setPicture(names.mapImage, false)
            vehicleFixture.setPicture(names.deviceImage, false)
        }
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
        var name = "N"
        while (name.length < data.length)
            name += "x"
        showPage(name, {})
        compare(find("pc20000_A").font.pixelSize, fontInfo[data.size])
        compare(find("pc20000_A").width, 555, "the short Change Vehicle button leaves 555")
    }

    // A download of this vehicle already in the folder turns the question
    // into two lines; without it the question asks to download.
    function test_questionFollowsTheDownloadedFiles() {
        var root = vehicleFixture.folder("downloaded-" + Date.now())
        vehicleFixture.setStorageFolder(root)
        showPage("Navi 8", {})
        compare(find("pc20000_F").text, idString.LID_PC_20201_01)
        compare(page.str_pc20000_G, "")
        vehicleFixture.writeJournal(root + "/LM_ASTER_NAV", "+|2024.01|LA8.KOR.S5W_M.V001.001.240101|LUSTREM|LM_ASTER_NAV|LA8|0")
        page.start()
        compare(find("pc20000_F").text, idString.LID_PC_20201_02 + "<br>" + idString.LID_PC_20201_03)
    }

    function test_dvdDeviceKeepsTheHardDisk() {
        showPage("Navi DVD", { type: "DVD" })
        var combo = find("disk_combobox")
        compare(combo.count, 1)
        compare(combo.currentIndex, 0)
        compare(combo.enabled, false)
    }

    function test_nextOnTheHardDiskAsksForTheUpdate() {
        showPage("Navi 8", {})
        UpdateSceneController.setMapFolderError(3, 2)
        find("button_no").clicked()
        compare(vehicleEvents(), [QmlSceneController.VMSS_SelectedVehicleInfo + QmlSceneController.VMA_StartRequestUpdateLimited])
        compare(SceneController.nSelectedDiskIndex, 0)
        compare(UpdateSceneController.getMapFolderError()[0].page, 0, "an earlier folder error is cleared")
        compare(testProbe.logCount("CommonButtonType3Update Next "), 1)
    }

    // A removable drive first has the storage folder tested; a failed test
    // opens its popup (which comes back here) and asks for nothing.
    function test_nextOnARemovableDriveTestsTheFolder_data() {
        var longFolder = vehicleFixture.folder("long") + "/"
        while (longFolder.length < 160)
            longFolder += "x"
        return [
            { tag: "folder fine", folder: vehicleFixture.folder("fine"), make: true, result: 0, scene: -1 },
            { tag: "folder missing", folder: vehicleFixture.folder("fine") + "/missing", make: false, result: 2,
              scene: 54 },
            { tag: "path too long", folder: longFolder, make: true, result: 5, scene: 201 },
        ]
    }
    function test_nextOnARemovableDriveTestsTheFolder(data) {
        showPage("Navi 8", {})
        vehicleFixture.setStorageFolder(data.folder, data.make)
        compare(SceneController.nStorageFolder, data.folder)
        SceneController.nDiskIndex = 1
        find("button_no").clicked()
        compare(SceneController.nSelectedDiskIndex, 1)
        compare(UpdateSceneController.getMapFolderError()[0].page, systemInfo.scene_VEHICLE_SELECT_INFO)
        compare(UpdateSceneController.getMapFolderError()[0].action, data.result)
        if (data.scene < 0) {
            compare(vehicleEvents(), [907])
            compare(SceneController.nSceneID, systemInfo.scene_VEHICLE_SELECT_INFO)
        } else {
            compare(vehicleEvents(), [])
            compare(SceneController.nSceneID, data.scene)
        }
    }

    function test_changeVehicle() {
        showPage("Navi 8", {})
        find("button_yes").clicked()
        compare(SceneController.nVehicleInfoChangeMode, true)
        compare(vehicleEvents(), [QmlSceneController.VMSS_SelectedVehicleInfo + QmlSceneController.VMA_VehicleChange])
        page.start()
        compare(SceneController.nVehicleInfoChangeMode, false, "a new visit starts outside the change mode")
    }

    function test_back_data() {
        var member = LoginConstants.InMember
        var guest = LoginConstants.InNonMember
        return [
            { tag: "from the copy choice", login: member, portable: true, scene: 8 },
            { tag: "member, top model", login: member, match: { SameSoftWareState: 7 }, scene: 1 },
            { tag: "member, other brand", login: member, match: { OtherBrandState: 6 }, scene: 2 },
            { tag: "member, none registered, from the list", login: member, before: 2,
              match: { MatchState: 2 }, scene: 2 },
            { tag: "member, none registered, matched on a drive", login: member, before: 44,
              match: { MatchState: 2 }, scene: 1 },
            { tag: "member, none registered", login: member, before: 44, scene: 2 },
            { tag: "member, registered", login: member, match: { RegisterState: 3 }, scene: 2 },
            { tag: "member, other register state", login: member, match: { RegisterState: 1 }, scene: -1 },
            { tag: "guest, top model", login: guest, match: { SameSoftWareState: 7 }, scene: 1 },
            { tag: "guest in Europe", login: guest, region: 3, before: 1, scene: 2 },
            { tag: "guest from the login", login: guest, before: 1, scene: 1 },
            { tag: "guest from the notice", login: guest, before: 44, scene: 1 },
            { tag: "guest from elsewhere", login: guest, before: 2, scene: 2 },
            { tag: "dealer", login: LoginConstants.InDealer, scene: 1 },
            { tag: "nobody", login: LoginConstants.Idle, scene: 1 },
        ]
    }
    function test_back(data) {
        showPage("Navi 8", {})
        sceneEvents.setLoginType(data.login)
        if (data.region !== undefined)
            SceneController.nRegionType = data.region
        vehicleFixture.setMatchState(data.match || {})
        if (data.before !== undefined) {
            SceneController.sendCurrentViewMode(data.before)
            SceneController.sendCurrentViewMode(systemInfo.scene_VEHICLE_SELECT_INFO)
            compare(SceneController.nBeforeSceneID, data.before)
        }
        UpdateSceneController.nPortableDeviceCompleteMode = data.portable === true
        SceneController.nVehicleInfoChangeMode = true
        page.backClicked()
        compare(SceneController.nSceneID, data.scene < 0 ? systemInfo.scene_VEHICLE_SELECT_INFO : data.scene)
        if (data.portable === true) {
            compare(UpdateSceneController.nPortableDeviceCompleteMode, false)
            compare(SceneController.nVehicleInfoChangeMode, false)
        }
    }
}
