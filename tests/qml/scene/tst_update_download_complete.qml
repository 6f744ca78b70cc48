import QtQuick 2.15
import QtTest 1.2
import TopIconStateModel 1.0
import QmlSceneController 1.0
import "qrc:/qml/system"

// The download-complete page in its two modes (package on the hard disk,
// or already on the chosen drive): which buttons it offers, what the first
// button does for each storage type, opening the package's folder (real
// folders, through the desktop's opener), the help links and back.
TestCase {
    id: testCase
    name: "UpdateDownloadComplete"
    when: windowShown
    visible: true
    width: 900
    height: 680

    Item { id: window; width: 900; height: 680 }

    SystemInfo { id: systemInfo }
    // The main window's log, which popups without their own write to.
    DLTLog { id: dltLog }

    // The timeline's entries (see sceneEvents.timeline) by name.
    function scene(id) { return "scene:" + id }
    function event(filter, type) { return "event:" + filter + ":" + type }

    property string saveFolder: sceneEvents.sandboxFolder("Downloads")

    // The update manager's part: the selected vehicle and drive, then the
    // completion data, then the page.
    function open(disk, type, nameEn) {
        sceneEvents.selectVehicle({ deviceName: "Device", deviceNameEn: "Device", type: type,
                                    commonInfoName: nameEn === undefined ? "Car.inf" : nameEn })
        SceneController.nSelectedDiskIndex = disk
        SceneController.sendSelectSavePathInfo(saveFolder)
        UpdateSceneController.setUpdateCompleteData()
        SceneController.sendCurrentViewMode(systemInfo.scene_UPDATE_DOWNLOAD_COMPLETE)
        compare(SceneController.nSceneQmlAddress, "qrc:/qml/scene/UpdateDownloadComplete.qml")
        var component = Qt.createComponent(SceneController.nSceneQmlAddress)
        compare(component.status, Component.Ready, component.errorString())
        var page = createTemporaryObject(component, testCase, { width: 900, height: 620 })
        verify(page)
        UpdateSceneController.nTempFileDeleteCheck = true
        page.start()
        waitForRendering(page)
        sceneEvents.clear()
        testProbe.clearOpened()
        return page
    }

    function cleanup() {
        SceneController.nSelectedDiskIndex = 0
        sceneEvents.selectDrive("", "", 16)
    }

    function test_firstButton_data() {
        return [
            { tag: "hard disk, DVD", disk: 0, type: "DVD", text: "LID_PC_40101_10", closes: true },
            { tag: "hard disk, SD card", disk: 0, type: "SD", text: "LID_PC_40102_01", closes: false },
            { tag: "hard disk, USB", disk: 0, type: "USB", text: "LID_PC_40102_05", closes: false },
            { tag: "hard disk, no type", disk: 0, type: "", text: "LID_PC_40102_05", closes: false },
            { tag: "drive, SD card", disk: 1, type: "SD", text: "LID_PC_40101_10", closes: true },
        ]
    }
    function test_firstButton(data) {
        var page = open(data.disk, data.type)
        compare(UpdateSceneController.nTempFileDeleteCheck, false, "reset when the page starts")
        var copy = findChild(page, "button_copy")
        compare(copy.text, idString[data.text])
        compare(findChild(page, "button_close").visible, data.disk !== 0)
        compare(findChild(page, "savePathColumn").visible, data.disk === 0)
        compare(findChild(page, "complete_body").text, data.disk === 0 ? idString.LID_PC_40100_09 : idString.LID_PC_40100_02)
        UpdateSceneController.nPortableDeviceCompleteMode = false
        UpdateSceneController.nOtherVehicleCompleteMode = true
        mouseClick(copy)
        if (data.closes) {
            compare(sceneEvents.timeline(), [scene(systemInfo.scene_CLOSE_PROGRAM)])
            compare(UpdateSceneController.nTempFileDeleteCheck, true)
        } else {
            compare(sceneEvents.timeline(), [event(QmlSceneController.UPDATEM, QmlSceneController.UMA_COPY)])
            compare(UpdateSceneController.nPortableDeviceCompleteMode, true)
            compare(UpdateSceneController.nOtherVehicleCompleteMode, false)
            compare(UpdateSceneController.nTempFileDeleteCheck, false)
        }
    }

    function test_closeWithoutDeletingAndAnotherVehicle() {
        var page = open(1, "USB")
        UpdateSceneController.nTempFileDeleteCheck = true
        mouseClick(findChild(page, "button_close"))
        compare(UpdateSceneController.nTempFileDeleteCheck, false)
        UpdateSceneController.nPortableDeviceCompleteMode = true
        mouseClick(findChild(page, "button_vehicle"))
        compare(sceneEvents.timeline(), [scene(systemInfo.scene_CLOSE_PROGRAM), scene(systemInfo.scene_VEHICLE_SELECT)])
        compare(UpdateSceneController.nPortableDeviceCompleteMode, false)
        compare(UpdateSceneController.nOtherVehicleCompleteMode, true)
    }

    // The picture of the completed download faces the other way in a
    // window laid out from right to left.
    function test_pictureMirrorsWithTheLayout() {
        var page = open(0, "SD")
        var picture = findChild(page, "update_complete")
        compare(picture.mirror, false)
        testProbe.setLanguage("ar_ME")
        try {
            tryCompare(SceneController, "nLayoutMirroringEnabled", true, 5000)
            compare(picture.mirror, true)
        } finally {
            testProbe.setLanguage("en_US")
        }
        tryCompare(picture, "mirror", false, 5000)
    }

    function test_openFolder_data() {
        return [
            { tag: "hard disk: the vehicle's folder", disk: 0, name: "Car.2024.1", make: "Downloads/Car",
              opened: "Downloads/Car" },
            { tag: "hard disk: a name without a dot", disk: 0, name: "Car", make: "", opened: "Downloads" },
            { tag: "hard disk: the folder is gone", disk: 0, name: "Gone.1", make: "", opened: "" },
            { tag: "drive: its root", disk: 1, name: "Car.1", drive: "Stick", make: "Stick", opened: "Stick" },
            { tag: "drive: not there", disk: 1, name: "Car.1", drive: "NoStick", make: "", opened: "" },
        ]
    }
    function test_openFolder(data) {
        var page = open(data.disk, "USB", data.name)
        if (data.make !== "")
            sceneEvents.sandboxFolder(data.make)
        if (data.drive !== undefined)
            sceneEvents.selectDrive(sceneEvents.sandboxFolder("") + "/" + data.drive, "", 16)
        var errorSignals = 0
        var onError = function() { ++errorSignals }
        UpdateSceneController.updateCompleteOpenFolder.connect(onError)
        testProbe.clearLog()
        mouseClick(findChild(page, "button_folderOpen"))
        UpdateSceneController.updateCompleteOpenFolder.disconnect(onError)
        if (data.opened === "") {
            compare(sceneEvents.timeline(), [scene(systemInfo.scene_UPDATE_COMPLETE_SAVE_PATH_ERROR)])
            compare(errorSignals, 1)
            compare(testProbe.openedUrls(), [])
        } else {
            compare(sceneEvents.timeline(), [])
            compare(errorSignals, 0)
            tryVerify(function() { return testProbe.openedUrls().length === 1 }, 10000)
            // The opener gets the folder's path as its one argument.
            compare(testProbe.openedUrls()[0], sceneEvents.sandboxFolder(data.opened))
        }
    }

    // Each link opens its page of the brand's update site (whose host the
    // deployment gives) in the browser and leaves the page as it is.
    function test_helpLinksOpenTheBrowserOnly() {
        for (var key of ["LustremUpdatePortalHost", "ZolUpdatePortalHost", "PravenuUpdatePortalHost"])
            testProbe.setDeploymentValue(key, "guide.example.invalid")
        const language = SceneController.nCurrentLanguage
        testProbe.setLanguage("ko_KR")
        try {
            var page = open(0, "SD")
            mouseClick(findChild(page, "sd_usb_Info"))
            tryVerify(function() { return testProbe.openedUrls().length === 1 }, 10000)
            mouseClick(findChild(page, "install_guide"))
            tryVerify(function() { return testProbe.openedUrls().length === 2 }, 10000)
            compare(testProbe.openedUrls(), [
                "https://guide.example.invalid/KR/KO/updateGuide/00#specificationTab",
                "https://guide.example.invalid/KR/KO/updateGuide/04?navi-id=",
            ])
            compare(sceneEvents.timeline(), [])
        } finally {
            testProbe.setLanguage(language)
            for (var name of ["LustremUpdatePortalHost", "ZolUpdatePortalHost", "PravenuUpdatePortalHost"])
                testProbe.setDeploymentValue(name, "")
        }
    }

    function test_back_data() {
        return [
            { tag: "hard disk", disk: 0, scene: systemInfo.scene_UPDATE_SAVE_PATH },
            { tag: "drive", disk: 1, scene: systemInfo.scene_UPDATE_SD_CARD_FORMAT_INFO },
        ]
    }
    function test_back(data) {
        var page = open(data.disk, "SD")
        compare([TopIconStateModel.homeEnabled, TopIconStateModel.backEnabled, TopIconStateModel.settingsEnabled,
                 TopIconStateModel.bottomsEnabled], [true, true, true, false])
        page.backClicked()
        const region = SceneController.nRegionType
        const idle = region === systemInfo.region_EUROPE || region === systemInfo.region_RUSSIA
                || region === systemInfo.region_TURKEY
        compare(sceneEvents.timeline(), [scene(idle ? systemInfo.scene_NO_IDLLING : data.scene)])
    }
}
