import QtQuick 2.15
import QtTest 1.2
import TopIconStateModel 1.0
import "qrc:/qml/system"

// The two pages that choose the hard-disk folder of the update files, with
// real folders of the test's home: the save path page before the download
// and the storage path notice of the vehicle flow. What the folder check
// says decides the error page; an accepted folder becomes current (and,
// on the notice, is stored at once); the save path page's OK starts the
// download.
TestCase {
    id: testCase
    name: "StorageFolderPages"
    when: windowShown
    visible: true
    width: 900
    height: 680

    Item { id: window; width: 900; height: 680 }

    SystemInfo { id: systemInfo }
    // The main window's log, which popups without their own write to.
    DLTLog { id: dltLog }

    property string home: sceneEvents.sandboxFolder("")
    property string goodFolder: sceneEvents.sandboxFolder("Update Files #1")
    property string otherFolder: sceneEvents.sandboxFolder("Other 100%")
    property string longFolder: sceneEvents.sandboxFolder("long/" + "d".repeat(60) + "/" + "e".repeat(60) + "/" + "f".repeat(30))
    property string missingFolder: home + "/not here"

    function fileUrl(path) {
        return "file://" + path.split("/").map(encodeURIComponent).join("/")
    }

    function open(scene, document) {
        SceneController.sendSelectSavePathInfo(goodFolder)
        SceneController.sendSaveFolderINI()
        SceneController.sendCurrentViewMode(scene)
        compare(SceneController.nSceneQmlAddress, document)
        var component = Qt.createComponent(SceneController.nSceneQmlAddress)
        compare(component.status, Component.Ready, component.errorString())
        var page = createTemporaryObject(component, testCase, { width: 900, height: 620 })
        verify(page)
        page.start()
        waitForRendering(page)
        sceneEvents.clear()
        return page
    }

    function choose(page, folder) {
        var dialog = findChild(page, "folderDialog")
        verify(dialog)
        dialog.folder = fileUrl(folder)
        dialog.accepted()
    }

    function test_savePathOk_data() {
        return [
            { tag: "accepted", folder: "good", timeline: ["scene:7", "update:5:20"] },
            { tag: "missing", folder: "missing", timeline: ["scene:54"] },
            { tag: "too long", folder: "long", timeline: ["scene:201"] },
        ]
    }
    function test_savePathOk(data) {
        var page = open(systemInfo.scene_UPDATE_SAVE_PATH, "qrc:/qml/scene/UpdateSavePath.qml")
        const folder = { good: otherFolder, missing: missingFolder, long: longFolder }[data.folder]
        verify(folder.length < 150 || data.folder === "long")
        verify(data.folder !== "long" || folder.length > 149, "a path over 149 bytes")
        // The folder shown, not yet stored.
        SceneController.sendSaveFolder(fileUrl(folder))
        compare(SceneController.nStorageFolder, folder)
        UpdateSceneController.setMapFolderError(3, 9)
        sceneEvents.clear()
        mouseClick(findChild(page, "updatesavepathConfirmbtn"))
        compare(sceneEvents.timeline(), data.timeline)
        compare(UpdateSceneController.getMapFolderError()[0], { page: 0, action: 0 }, "errors return to this page")
        compare(SceneController.getSaveFolderINI(), data.folder === "good" ? folder : goodFolder,
                "stored only when accepted, before the download starts")
    }

    function test_savePathDialog_data() {
        return [
            { tag: "accepted", folder: "good", timeline: [], current: "chosen" },
            { tag: "missing", folder: "missing", timeline: ["scene:54"], current: "before" },
            { tag: "too long", folder: "long", timeline: ["scene:201"], current: "before" },
        ]
    }
    function test_savePathDialog(data) {
        var page = open(systemInfo.scene_UPDATE_SAVE_PATH, "qrc:/qml/scene/UpdateSavePath.qml")
        const folder = { good: otherFolder, missing: missingFolder, long: longFolder }[data.folder]
        UpdateSceneController.setMapFolderError(3, 9)
        choose(page, folder)
        compare(sceneEvents.timeline(), data.timeline)
        compare(SceneController.nTempStorageFolder, String(findChild(page, "folderDialog").folder))
        compare(SceneController.nStorageFolder, data.current === "chosen" ? folder : goodFolder)
        compare(findChild(page, "storageFolderText").text, SceneController.nStorageFolder)
        compare(SceneController.getSaveFolderINI(), goodFolder, "the dialog stores nothing")
        compare(UpdateSceneController.getMapFolderError()[0], { page: 3, action: 9 }, "the dialog keeps the origin")
    }

    function test_savePathLeavesForTheSelectedVehicle() {
        var page = open(systemInfo.scene_UPDATE_SAVE_PATH, "qrc:/qml/scene/UpdateSavePath.qml")
        compare([TopIconStateModel.homeEnabled, TopIconStateModel.backEnabled, TopIconStateModel.settingsEnabled,
                 TopIconStateModel.bottomsEnabled], [true, true, true, false])
        mouseClick(findChild(page, "updatesavepathcancelbtn"))
        page.backClicked()
        compare(sceneEvents.timeline(), ["scene:3", "scene:3"])
        // The dialog starts in the current folder, its name kept whole
        // ("#" is no fragment mark there).
        const start = String(findChild(page, "folderDialog").folder)
        compare(decodeURIComponent(start.substring("file://".length)), goodFolder)
    }

    function test_noticeDialog_data() {
        return [
            { tag: "accepted", folder: "good", timeline: [], stored: true },
            { tag: "missing", folder: "missing", timeline: ["scene:72"], stored: false },
            { tag: "too long", folder: "long", timeline: ["scene:501"], stored: false },
        ]
    }
    function test_noticeDialog(data) {
        var page = open(systemInfo.scene_STORAGE_PATH, "qrc:/qml/scene/NotificationStoragePath.qml")
        const folder = { good: otherFolder, missing: missingFolder, long: longFolder }[data.folder]
        choose(page, folder)
        compare(sceneEvents.timeline(), data.timeline)
        compare(SceneController.nStorageFolder, data.stored ? folder : goodFolder)
        compare(SceneController.getSaveFolderINI(), data.stored ? folder : goodFolder, "stored at once when accepted")
        compare(findChild(page, "showsavepathlist").text, SceneController.nStorageFolder)
    }

    function test_noticeOkAndBack() {
        var page = open(systemInfo.scene_STORAGE_PATH, "qrc:/qml/scene/NotificationStoragePath.qml")
        const member = !SceneController.isNonMemberRegion()
        compare([TopIconStateModel.homeEnabled, TopIconStateModel.backEnabled, TopIconStateModel.settingsEnabled,
                 TopIconStateModel.bottomsEnabled], [member, member, true, false])
        mouseClick(findChild(page, "updatesavepathConfirmbtn"))
        page.backClicked()
        compare(sceneEvents.timeline(), ["event:32:1900", "scene:1"])
    }
}
