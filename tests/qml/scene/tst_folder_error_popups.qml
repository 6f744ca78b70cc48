import QtQuick 2.15
import QtTest 1.2
import TopIconStateModel 1.0
import "qrc:/qml/system"

// The download-folder popups against the real scene controllers: where OK
// and back lead (by the page that recorded the folder error, or closing
// over the settings, or back to the download-complete page), which popups
// hand the chosen folder's parent on, the top bar each sets, and how a
// folder path too long for its place is shortened.
TestCase {
    id: testCase
    name: "FolderErrorPopups"
    width: 900
    height: 620
    visible: true
    when: windowShown

    SystemInfo { id: systemInfo }
    DLTLog { id: dltLog }

    SignalSpy { id: closeSpy; target: SceneController; signalName: "closingPopupRequested" }

    // way: "preview" (back to the page that recorded the error), "close"
    // (closes over the settings), "complete" (the download-complete page).
    // parent: OK and back make the chosen folder's parent the download folder.
    readonly property var popups: [
        { tag: "missing folder", scene: 54, button: "button_retry", way: "preview", settings: true, title: "LID_PC_20601_01" },
        { tag: "folder on a removable drive", scene: 55, button: "button_Confirm", way: "preview", settings: true, title: "LID_PC_20600_01" },
        { tag: "too little space", scene: 56, button: "button_Confirm", way: "preview", settings: true, title: "LID_PC_20602_01" },
        { tag: "renamed folder", scene: 200, button: "button_Confirm", way: "preview", settings: false, title: "LID_PC_40106_01", parent: true },
        { tag: "path too long", scene: 201, button: "button_Confirm", way: "preview", settings: true, title: "LID_PC_40107_01" },
        { tag: "settings: missing folder", scene: 72, button: "button_retry", way: "close", settings: false, title: "LID_PC_20601_01" },
        { tag: "settings: removable drive", scene: 73, button: "button_Confirm", way: "close", settings: false, title: "LID_PC_20600_01" },
        { tag: "settings: too little space", scene: 74, button: "button_Confirm", way: "close", settings: false, title: "LID_PC_20602_01" },
        { tag: "settings: renamed folder", scene: 500, button: "button_Confirm", way: "close", settings: false, title: "LID_PC_40106_01", parent: true },
        { tag: "settings: path too long", scene: 501, button: "button_Confirm", way: "close", settings: true, title: "LID_PC_40107_01" },
        { tag: "download folder renamed", scene: 40106, button: "button_Confirm", way: "complete", settings: true, title: "LID_PC_40106_01" },
        { tag: "download folder name", scene: 40107, button: "button_Confirm", way: "complete", settings: true, title: "LID_PC_40106_01" },
    ]
    readonly property string storage: "/tmp/orvando-folder-popups-storage"

    function open(data, before) {
        SceneController.sendCurrentViewMode(before)
        SceneController.sendCurrentViewMode(data.scene)
        var component = Qt.createComponent(SceneController.nSceneQmlAddress)
        compare(component.status, Component.Ready, component.errorString())
        var popup = createTemporaryObject(component, testCase)
        verify(popup)
        popup.title = String(data.scene)
        TopIconStateModel.homeEnabled = false
        TopIconStateModel.backEnabled = false
        TopIconStateModel.settingsEnabled = !data.settings
        TopIconStateModel.bottomsEnabled = true
        popup.start()
        waitForRendering(popup)
        closeSpy.clear()
        sceneEvents.clear()
        return popup
    }

    function init() {
        SceneController.sendSelectSavePathInfo(storage)
        SceneController.nTempStorageFolder = "file:///tmp/orvando-chosen-folder"
    }

    function rowsWithRecords() {
        var rows = []
        for (var i = 0; i < popups.length; ++i) {
            for (var r = 0; r < 2; ++r) {
                var row = Object.assign({}, popups[i])
                row.recorded = r === 0 ? systemInfo.scene_VEHICLE_SELECT_INFO : 0
                row.by = r === 0 ? "ok" : "back"
                row.tag = popups[i].tag + (r === 0 ? ", OK, recorded 3" : ", back, recorded 0")
                rows.push(row)
            }
        }
        return rows
    }

    function test_okAndBackLeadTheSameWay_data() { return rowsWithRecords() }
    function test_okAndBackLeadTheSameWay(data) {
        UpdateSceneController.setMapFolderError(data.recorded, 0)
        var before = systemInfo.scene_UPDATE_DOWNLOAD_COMPLETE
        var popup = open(data, before)
        if (data.by === "ok")
            mouseClick(findChild(popup, data.button))
        else
            popup.backClicked()
        compare(sceneEvents.events().length, 0, "nothing for a manager")
        if (data.way === "close") {
            compare(closeSpy.count, 1)
            compare(SceneController.nSceneID, data.scene)
        } else {
            compare(closeSpy.count, 0)
            var wanted = data.way === "complete" ? systemInfo.scene_UPDATE_DOWNLOAD_COMPLETE
                       : data.recorded === systemInfo.scene_VEHICLE_SELECT_INFO ? systemInfo.scene_VEHICLE_SELECT_INFO
                       : systemInfo.scene_UPDATE_SAVE_PATH
            compare(SceneController.nSceneID, wanted)
        }
        compare(SceneController.nStorageFolder, data.parent ? "/tmp" : storage)
    }

    function test_topBarAndTitle_data() { return popups }
    function test_topBarAndTitle(data) {
        var popup = open(data, systemInfo.scene_VEHICLE_SELECT_INFO)
        compare(TopIconStateModel.homeEnabled, true)
        compare(TopIconStateModel.backEnabled, true)
        compare(TopIconStateModel.settingsEnabled, data.settings)
        compare(TopIconStateModel.bottomsEnabled, false)
        compare(typeof popup.returnKeyPressed, "undefined", "Return does nothing")
        var title = findChild(popup, "common_title")
        var shown = title.visible ? title.text : ""
        if (!title.visible) {
            // The heading is the first text under the step band.
            verify(findChild(popup, "update_step").visible)
        } else {
            compare(shown, idString[data.title])
        }
    }

    // A path longer than its place keeps its start and its end.
    function test_aLongFolderIsShortenedInTheMiddle_data() {
        return [ { tag: "vehicle flow", scene: 54, lines: 3 }, { tag: "settings", scene: 72, lines: 1 } ]
    }
    function test_aLongFolderIsShortenedInTheMiddle(data) {
        var longPath = "/tmp/start-of-the-path"
        while (longPath.length < 900)
            longPath += "/folder-" + longPath.length
        longPath += "/the-end-folder"
        SceneController.sendSelectSavePathInfo(longPath)
        var popup = open({ scene: data.scene, settings: true }, systemInfo.scene_VEHICLE_SELECT_INFO)
        var text = findChild(popup, "folderText")
        verify(text.text.length < longPath.length)
        verify(text.text.indexOf("/tmp/start-of-the-path") === 0, text.text)
        verify(text.text.indexOf("the-end-folder") > 0, text.text)
        verify(text.lineCount <= data.lines)
        // A short path is shown whole.
        SceneController.sendSelectSavePathInfo(storage)
        tryCompare(text, "text", storage)
    }

    function test_brandFontOfTheFolderPath_data() {
        var fonts = Qt.createQmlObject("import \"qrc:/qml/system\"; FontInfo {}", testCase)
        return [
            { tag: "Lustrem", brand: 0, font: fonts.fLustremFont },
            { tag: "Zol", brand: 1, font: fonts.fZolFontRegular },
            { tag: "Pravenu", brand: 2, font: fonts.fPravenuFontRegular },
            { tag: "none", brand: 3, font: fonts.fLustremFont },
            { tag: "unknown", brand: 7, font: fonts.fLustremFont },
        ]
    }
    function test_brandFontOfTheFolderPath(data) {
        var popup = open({ scene: 54, settings: true }, systemInfo.scene_VEHICLE_SELECT_INFO)
        SceneController.nBrandType = data.brand
        compare(popup.getBrandFont(), data.font)
        SceneController.nBrandType = 0
    }

    function test_pictureAndButtonsFollowTheArabicLayout() {
        testProbe.setLanguage("ar_ME")
        var popup = open({ scene: 56, settings: true }, systemInfo.scene_VEHICLE_SELECT_INFO)
        // The picture goes to the other corner, its mark upright.
        var picture = findChild(popup, "backgroundImage")
        verify(!picture.mirror)
        verify(picture.mapToItem(popup, 0, 0).x < popup.width / 2, "the picture at the bottom left")
        var row = findChild(popup, "bottom_row")
        verify(row.LayoutMirroring.enabled)
        // "Change Folder" stands left of "OK" in the mirrored row.
        verify(findChild(popup, "button_FolderChange").x < findChild(popup, "button_Confirm").x)
        testProbe.setLanguage("en_US")
        verify(!findChild(popup, "backgroundImage").mirror)
        verify(findChild(popup, "button_FolderChange").x > findChild(popup, "button_Confirm").x)
    }

    // The needed space: whole GB of the download, plus one.
    function test_theFreeSizePopupsNameTheNeededSpace_data() {
        return [ { tag: "vehicle flow", scene: 56 }, { tag: "settings", scene: 74 } ]
    }
    function test_theFreeSizePopupsNameTheNeededSpace(data) {
        var popup = open({ scene: data.scene, settings: true }, systemInfo.scene_VEHICLE_SELECT_INFO)
        var text = findChild(popup, "neededText").text
        compare(text, SceneController.sendInsertStringRequest(systemInfo.strDiskFreeSize, idString.LID_PC_20602_06))
        compare(text.indexOf("%d"), -1)
        verify(/ [0-9]+ GB/.test(text), text)
    }

    function test_theFolderDialogsCancelChangesNothing() {
        var popup = open({ scene: 56, settings: true }, systemInfo.scene_VEHICLE_SELECT_INFO)
        findChild(popup, "folderDialog").rejected()
        compare(SceneController.nSceneID, 56)
        compare(SceneController.nStorageFolder, storage)
    }
}
