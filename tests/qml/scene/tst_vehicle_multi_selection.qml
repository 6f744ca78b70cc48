import QtQuick 2.15
import QtTest 1.2
import QtQuick.Controls 2.15
import TopIconStateModel 1.0
import QmlSceneController 1.0
import "qrc:/qml/system"
import "qrc:/qml/scene"

// The dealer's page against the real scene controllers: the platform groups
// of a drive list, ticking platforms, models and everything with the
// totals, the model search, and a download run with its progress, the next
// model, the end, Exit and the return from the error notices.
TestCase {
    id: testCase
    name: "VehicleInfoListMultiSelection"
    width: 900
    height: 680
    visible: true
    when: windowShown

    SystemInfo { id: systemInfo }
    DLTLog { id: dltLog }

    Component {
        id: pageComponent
        VehicleInfoListMultiSelection {}
    }

    // Mirrored as the main window mirrors: the whole tree below it.
    Item {
        id: host
        width: 900
        height: 680
        LayoutMirroring.enabled: SceneController.nLayoutMirroringEnabled
        LayoutMirroring.childrenInherit: true
    }

    property var page: null
    readonly property real gb: 1000000000

    function find(name) {
        var item = findChild(page, name)
        verify(item !== null, name)
        return item
    }
    function drive(platform, name, size) {
        return { platform: platform, currentDeviceName: name, mapImageName: name + ".png", storageType: "SD",
                 totalSize: size === undefined ? gb : size }
    }
    // The dealer list of the tests: two platforms, three models.
    function sampleDrives() {
        return [drive("16", "Aster Navi"), drive("13", "Corvo Navi"), drive("8", "Mira Nav")]
    }
    function openPage(drives) {
        vehicleFixture.setDealerDrives(drives)
        page = createTemporaryObject(pageComponent, host, { width: 900, height: 680 })
        verify(page !== null)
        page.start()
        sceneEvents.clear()
    }
    function platforms() {
        var view = find("platformListView")
        var out = []
        for (var i = 0; i < view.model.count; ++i)
            out.push(view.model.get(i).platform)
        return out
    }
    function ticks(viewName) {
        var view = find(viewName)
        var out = []
        for (var i = 0; i < view.model.count; ++i)
            out.push(view.model.get(i).selected)
        return out
    }
    function rowOf(viewName, index) {
        var view = find(viewName)
        view.positionViewAtIndex(index, ListView.Contain)
        view.forceLayout()
        var item = view.itemAtIndex(index)
        verify(item !== null, viewName + " row " + index)
        return item
    }
    function tick(viewName, index) { mouseClick(rowOf(viewName, index), 10, 10) }
    function choose(viewName, index) { mouseClick(rowOf(viewName, index), 100, 16) }
    function totals(gigabytes, count) {
        return idString.LID_PC_81000_03 + ": " + idString.LID_PC_81000_04.replace("%d", gigabytes) + " / "
                + idString.LID_PC_81000_05 + ": " + count
    }
    function progress(state, received, speed, percent) {
        SceneController.dealerDownLoadProgressBar(state, received, 0, speed, percent)
    }
    function startRun() {
        tick("platformListView", 0)
        find("button_update").clicked()
        compare(page.downloadListAreaShowHide, true)
    }

    function init() {
        vehicleFixture.setStorageFolder(vehicleFixture.folder("dealer"))
        SceneController.sendCurrentViewMode(systemInfo.scene_VEHICLE_LIST_MULTI_SELECTION)
    }

    function test_platformGroupsOfTheDriveList_data() {
        return [
            { tag: "16 and 13 share a row", codes: ["16", "13"], rows: [1, 16] },
            { tag: "11 and 9 go under 12", codes: ["11", "9"], rows: [1, 12] },
            { tag: "19 goes under 14", codes: ["19"], rows: [1, 14] },
            { tag: "17 has no row", codes: ["17"], rows: [1] },
            { tag: "descending", codes: ["2", "16", "8"], rows: [1, 16, 8, 2] },
            { tag: "a number is not a platform text", codes: [16], rows: [1] },
            { tag: "no models", codes: [], rows: [1] },
        ]
    }
    function test_platformGroupsOfTheDriveList(data) {
        var drives = []
        for (var i = 0; i < data.codes.length; ++i)
            drives.push(drive(data.codes[i], "Model " + i))
        openPage(drives)
        compare(platforms(), data.rows)
        compare(UpdateSceneController.nDealerModeJoin, true)
    }

    // The first platform is current with its first model shown; the group's
    // list holds its "All" row, then both platforms' models in list order.
    function test_firstPlatformAndModelAreShown() {
        TopIconStateModel.bottomsEnabled = true
        openPage(sampleDrives())
        var models = find("modelListView")
        compare(find("platformListView").currentIndex, 1)
        compare(models.count, 3)
        compare(models.model.get(0).name, idString.LID_PC_81000_11)
        compare(models.model.get(0).mapImageName, "Aster Navi.png", "the All row carries the first model's picture")
        compare(models.model.get(1).name, "Aster Navi")
        compare(models.model.get(2).name, "Corvo Navi")
        compare(models.model.get(2).platform, 16)
        compare(models.currentIndex, 1)
        tryCompare(find("deviceText"), "text", "Aster Navi")
        compare(find("platformText").text, idString.LID_PC_30000_23)
        compare(find("storageTypeText").text, idString.LID_PC_20200_02 + ": SD")
        compare(find("selectedVehicleImage").source.toString(),
                "image://auto/" + SceneController.strVehicleImagesPath + "Aster Navi.png")
        compare(find("totalCapaictiy").text, totals(0, 0))
        compare(TopIconStateModel.homeEnabled, false)
        compare(TopIconStateModel.backEnabled, false)
        compare(TopIconStateModel.settingsEnabled, false)
        compare(TopIconStateModel.bottomsEnabled, true, "the footer is left as it was")
    }

    // Only the row's top-left 21 x 21 square is its tick box.
    // Only the row's top-left 21 x 21 square is its tick box; mirrored, the
    // top-right one. `x` counts from the row's start side.
    function test_platformRowClicks_data() {
        return [
            { tag: "on the box", x: 10, y: 10, ticked: true },
            { tag: "right of the box", x: 22, y: 10, ticked: false },
            { tag: "below the box", x: 10, y: 22, ticked: false },
            { tag: "mirrored, on the box", language: "ar_ME", x: 10, y: 10, ticked: true },
            { tag: "mirrored, left of the box", language: "ar_ME", x: 22, y: 10, ticked: false },
            { tag: "mirrored, at the row's left end", language: "ar_ME", x: 247, y: 10, ticked: false },
        ]
    }
    function test_platformRowClicks(data) {
        testProbe.setLanguage(data.language || "en_US")
        try {
            openPage(sampleDrives())
            var row = rowOf("platformListView", 2)
            mouseClick(row, data.language ? row.width - data.x : data.x, data.y)
            compare(ticks("platformListView")[2], data.ticked)
            compare(page.downloadModelCount, data.ticked ? 1 : 0)
            compare(find("platformListView").currentIndex, data.ticked ? 1 : 2)
            tryCompare(find("deviceText"), "text", data.ticked ? "Aster Navi" : "Mira Nav")
        } finally {
            testProbe.setLanguage("en_US")
        }
    }

    // Where the rows' parts of a list stand in its frame: per row the tick
    // box, the name's text item and the run of its letters, and the scroll
    // bar; each an {x, width} from the frame's left edge.
    function rowPlaces(viewName) {
        var view = find(viewName)
        var frame = view.parent
        function place(item, start, width) {
            return { x: item.mapToItem(frame, start, 0).x, width: width }
        }
        var bar = view.ScrollBar.vertical
        var places = { bar: place(bar, 0, bar.width), view: place(view, 0, view.width), rows: [] }
        for (var i = 0; i < view.count; ++i) {
            var row = rowOf(viewName, i)
            var box = findChild(row, "rowTickBox")
            var name = findChild(row, "rowName")
            var inner = name.width - name.leftPadding - name.rightPadding
            var runStart = name.leftPadding
                    + (name.effectiveHorizontalAlignment === Text.AlignRight ? inner - name.contentWidth : 0)
            places.rows.push({ text: name.text, row: place(row, 0, row.width), box: place(box, 0, box.width),
                               name: place(name, 0, name.width), run: place(name, runStart, name.contentWidth),
                               inner: inner, truncated: name.truncated })
        }
        return places
    }
    function within(part, whole) {
        return part.x >= whole.x - 0.5 && part.x + part.width <= whole.x + whole.width + 0.5
    }
    function apart(a, b) {
        return a.x + a.width <= b.x + 0.5 || b.x + b.width <= a.x + 0.5
    }
    function mirrorOf(part, frameWidth) {
        return { x: frameWidth - part.x - part.width, width: part.width }
    }
    function compareMirrored(now, before, frameWidth, what) {
        var expected = mirrorOf(before, frameWidth)
        verify(Math.abs(now.x - expected.x) <= 0.5 && now.width === expected.width,
               what + " at " + now.x + " (" + now.width + " wide), its mirror image at " + expected.x + " ("
               + expected.width + " wide)")
    }

    // In both directions every name stands within its row, clear of the
    // scroll bar and inside the list's visible part; mirrored, the tick
    // boxes, the names and the scroll bar stand where the left-to-right
    // ones would in a mirror. The tour's dealer platforms hold the longest
    // name ("Standard-class Gen4 Navigation").
    function test_mirroredRowsStandWhereTheirMirrorImageWould_data() {
        return [ { tag: "platforms", view: "platformListView" }, { tag: "models", view: "modelListView" } ]
    }
    function test_mirroredRowsStandWhereTheirMirrorImageWould(data) {
        var drives = [drive("7", "Navi 8"), drive("15", "Navi 12")]
        var placesOf = {}
        try {
            for (var language of ["en_US", "ar_ME"]) {
                testProbe.setLanguage(language)
                openPage(drives)
                var places = rowPlaces(data.view)
                verify(places.rows.length >= 2, "rows shown")
                for (var r of places.rows) {
                    var where = language + " \"" + r.text + "\" "
                    verify(within(r.run, r.row), where + "letters from " + r.run.x + " to " + (r.run.x + r.run.width)
                           + " outside its row from " + r.row.x + " to " + (r.row.x + r.row.width))
                    verify(within(r.run, places.view), where + "letters outside the list's visible part")
                    verify(apart(r.run, places.bar), where + "letters under the scroll bar at " + places.bar.x)
                    verify(apart(r.run, r.box), where + "letters under the tick box")
                    verify(r.run.width <= r.inner + 0.5 || r.truncated, where + "wider than its room, not elided")
                }
                placesOf[language] = places
            }
        } finally {
            testProbe.setLanguage("en_US")
        }
        var frameWidth = find(data.view).parent.width
        var before = placesOf["en_US"]
        var now = placesOf["ar_ME"]
        compareMirrored(now.bar, before.bar, frameWidth, "the scroll bar")
        compareMirrored(now.view, before.view, frameWidth, "the list")
        compare(now.rows.length, before.rows.length)
        for (var i = 0; i < now.rows.length; ++i) {
            var text = "\"" + now.rows[i].text + "\""
            compareMirrored(now.rows[i].row, before.rows[i].row, frameWidth, "row " + text)
            compareMirrored(now.rows[i].box, before.rows[i].box, frameWidth, "the tick box of " + text)
            compareMirrored(now.rows[i].run, before.rows[i].run, frameWidth, "the letters of " + text)
        }
    }

    function test_tickingModelsKeepsTheTotalsAndTheAllRows() {
        openPage(sampleDrives())
        tick("modelListView", 1)
        compare(page.downloadModelCount, 1)
        compare(page.downloadNeedSize, gb)
        compare(ticks("modelListView"), [false, true, false])
        compare(ticks("platformListView"), [false, true, false], "a platform with a ticked model is ticked")
        tick("platformListView", 1)
        compare(ticks("modelListView"), [false, false, false], "a ticked platform row unticks its models")
        compare(page.downloadModelCount, 0, "only the ticked model is taken off")
        tick("platformListView", 1)
        compare(ticks("modelListView"), [true, true, true])
        compare(page.downloadModelCount, 2)
        tick("platformListView", 2)
        compare(ticks("platformListView"), [true, true, true], "every platform ticked ticks All")
        compare(page.downloadModelCount, 3)
        compare(find("totalCapaictiy").text, totals(3, 3))
        tick("modelListView", 2)
        compare(ticks("modelListView"), [false, true, false])
        compare(ticks("platformListView"), [true, true, true], "a platform with one ticked model stays ticked")
        compare(page.downloadModelCount, 2)
        tick("modelListView", 0)
        compare(ticks("modelListView"), [true, true, true], "the list's All row ticks the rest of its models")
        compare(page.downloadModelCount, 3)
        tick("modelListView", 0)
        compare(ticks("modelListView"), [false, false, false])
        compare(ticks("platformListView"), [false, false, true])
        compare(page.downloadModelCount, 1)
        compare(page.downloadNeedSize, gb)
    }

    function test_allRowTicksEverything() {
        openPage(sampleDrives())
        page.downloadModelCount = 7 // drifted: All counts afresh
        tick("platformListView", 0)
        compare(page.downloadModelCount, 3)
        compare(page.downloadNeedSize, 3 * gb)
        compare(find("totalCapaictiy").text, totals(3, 3))
        tick("platformListView", 0)
        compare(page.downloadModelCount, 0)
        compare(page.downloadNeedSize, 0)
        compare(ticks("platformListView"), [false, false, false])
    }

    // From one GB on whole GB, rounded half up; a smaller selection in MB,
    // or KB below one MB, never "0 GB".
    function test_totalsRoundToTheirUnit_data() {
        return [
            { tag: "one", size: 1024000000, shown: idString.LID_PC_81000_04.replace("%d", 1) },
            { tag: "one and a half", size: 1536000000, shown: idString.LID_PC_81000_04.replace("%d", 2) },
            { tag: "below one", size: 511999999, shown: Number(488).toLocaleString() + " MB" },
            { tag: "below one MB", size: 300 * 1024, shown: "300 KB" },
        ]
    }
    function test_totalsRoundToTheirUnit(data) {
        openPage([drive("8", "Only", data.size)])
        tick("modelListView", 1)
        compare(find("totalCapaictiy").text, idString.LID_PC_81000_03 + ": " + data.shown + " / "
                + idString.LID_PC_81000_05 + ": 1")
    }

    // The run's sizes come in bytes: a small package's capacity reads in KB.
    function test_aSmallPackagesCapacityReadsInKilobytes() {
        openPage(sampleDrives())
        startRun()
        sceneEvents.publish("total", 300 * 1024)
        progress(0, 120 * 1024, 0.5, 40)
        compare(find("capacity_text").text, idString.LID_PC_82000_03 + ": 120/300KB")
    }

    function test_searchByModelName_data() {
        return [
            { tag: "prefix", text: "A", hits: ["Aster Navi", "Aster Navi"] },
            { tag: "case matters", text: "a", hits: [idString.LID_PC_81000_08] },
            { tag: "not inside", text: "Navi", hits: [idString.LID_PC_81000_08] },
            { tag: "other platform", text: "M", hits: ["Mira Nav"] },
        ]
    }
    function test_searchByModelName(data) {
        openPage([drive("16", "Aster Navi"), drive("13", "Corvo Navi"), drive("8", "Mira Nav"), drive("8", "Aster Navi")])
        var field = find("idControl")
        field.forceActiveFocus()
        for (var i = 0; i < data.text.length; ++i)
            keyClick(data.text.charAt(i))
        var results = find("findListView")
        compare(results.visible, true)
        var names = []
        for (var j = 0; j < results.model.count; ++j)
            names.push(results.model.get(j).name)
        compare(names, data.hits)
        field.text = ""
        compare(results.visible, false)
        compare(results.count, 0)
    }

    function test_matchOfAnotherPlatformBecomesCurrent() {
        openPage(sampleDrives())
        find("idControl").text = "M"
        mouseClick(rowOf("findListView", 0), 100, 18)
        compare(find("platformListView").currentIndex, 2)
        compare(find("modelListView").model.get(find("modelListView").currentIndex).name, "Mira Nav")
        tryCompare(find("deviceText"), "text", "Mira Nav")
        find("idControl").text = "Zzz"
        mouseClick(rowOf("findListView", 0), 100, 18)
        compare(find("platformListView").currentIndex, 2, "the message row leads nowhere")
    }

    function test_koreanTextOnlyInTheKoreanInterface_data() {
        return [
            { tag: "ko_KR", language: "ko_KR", taken: true },
            { tag: "en_US", language: "en_US", taken: false },
        ]
    }
    function test_koreanTextOnlyInTheKoreanInterface(data) {
        testProbe.setLanguage(data.language)
        openPage(sampleDrives())
        var field = find("idControl")
        field.text = "가 A"
        compare(field.acceptableInput, data.taken)
        field.text = "A-1 (b)/c,d.e_f'g"
        compare(field.acceptableInput, true, "the marks of model names are taken in every language")
        testProbe.setLanguage("en_US")
    }

    // Mirrored, Update stands at the left end of its row and the captions'
    // arrows point left; left to right, the other way round.
    function test_mirroredUpdateAndCaptions_data() {
        return [ { tag: "left to right", language: "en_US", arrow: "▶ " },
                 { tag: "mirrored", language: "ar_ME", arrow: "◀ " } ]
    }
    function test_mirroredUpdateAndCaptions(data) {
        testProbe.setLanguage(data.language)
        try {
            openPage(sampleDrives())
            // 650 from the left, or as far from the right.
            var x = find("button_update").mapToItem(page, 0, 0).x
            compare(x, data.language === "ar_ME" ? page.width - 650 - find("button_update").width : 650)
            verify(find("modelSearchText").text.indexOf(data.arrow) === 0)
        } finally {
            testProbe.setLanguage("en_US")
        }
    }

    // Mirrored, the page is the mirror image of its left-to-right form:
    // every part stands where its mirror image in the page would, and a
    // text starts at the other end of its line.
    function test_mirroredPageIsTheMirrorImageOfItsLeftToRightForm_data() {
        return ["modelSearchText", "idControl", "findListView", "totalCapaictiy",
                "vehicleInfoArea", "selectedVehicleImage", "deviceText", "platformText", "storageTypeText",
                "button_update"].map(function(name) { return { tag: name, name: name } })
    }
    function test_mirroredPageIsTheMirrorImageOfItsLeftToRightForm(data) {
        var placeOf = {}
        try {
            for (var language of ["en_US", "ar_ME"]) {
                testProbe.setLanguage(language)
                openPage(sampleDrives())
                var item = find(data.name)
                placeOf[language] = { x: item.mapToItem(page, 0, 0).x, width: item.width,
                                      align: item.effectiveHorizontalAlignment }
            }
        } finally {
            testProbe.setLanguage("en_US")
        }
        var before = placeOf["en_US"]
        var now = placeOf["ar_ME"]
        compareMirrored(now, before, page.width, data.name)
        if (before.align === undefined)
            return
        var turned = before.align === Text.AlignLeft ? Text.AlignRight
                   : before.align === Text.AlignRight ? Text.AlignLeft : before.align
        compare(now.align, turned, data.name + " starts at the other end of its line")
    }

    function test_updateWithNothingTickedDoesNothing() {
        openPage(sampleDrives())
        find("button_update").clicked()
        compare(page.downloadListAreaShowHide, false)
        compare(SceneController.nSceneID, systemInfo.scene_VEHICLE_LIST_MULTI_SELECTION)
    }

    function test_updateWithoutTheSpaceOpensTheNotice() {
        openPage([drive("8", "Huge", 1e15)])
        tick("platformListView", 0)
        find("button_update").clicked()
        compare(SceneController.nSceneID, systemInfo.scene_DEALER_INSUFFICIENT_HARDDISK_STORAGE_SPACE)
        compare(page.downloadListAreaShowHide, false)
        compare(page.downloadModelCount, 1, "the selection stays")
        verify(UpdateSceneController.strDealerFreeSize !== "")
    }

    // A run goes model by model, in list order, and ends with the notice.
    function test_runFollowsTheProgressToTheEnd() {
        openPage(sampleDrives())
        find("idControl").text = "A"
        startRun()
        compare(page.downloadModelCount, 3)
        compare(page.downloadCurrentModelCount, 1)
        compare(find("button_exit").visible, true)
        compare(find("button_update").visible, false)
        compare(find("vehicleInfoArea").visible, false)
        compare(find("idControl").text, "")
        compare(find("idControl").enabled, false)
        compare(find("platformListView").enabled, false)
        compare(find("findListView").visible, false)

        progress(0, 1200, 0.5, 45)
        compare(find("donwloading_text").text, idString.LID_PC_82000_01 + "(45%)")
        compare(find("downloadSpeed_text").text, idString.LID_PC_30000_06 + ": 500 KB/s")
        compare(find("downloadModelCountText").text, "1/3")
        compare(find("showProgress").value, 45)
        compare(find("model_text").text, idString.LID_PC_82000_02 + ": Aster Navi")
        progress(1, 0, 0, 80)
        compare(find("donwloading_text").text, idString.LID_PC_30000_31)
        compare(find("downloadSpeed_text").text, idString.LID_PC_30001_03)
        progress(2, 0, 0, 100)
        compare(page.downloadCurrentModelCount, 2)
        compare(find("model_text").text, idString.LID_PC_82000_02 + ": Corvo Navi")
        progress(2, 0, 0, 100)
        compare(find("model_text").text, idString.LID_PC_82000_02 + ": Mira Nav")
        compare(SceneController.nSceneID, systemInfo.scene_VEHICLE_LIST_MULTI_SELECTION)
        progress(2, 0, 0, 100)
        compare(SceneController.nSceneID, systemInfo.scene_DEALER_DOWNLOAD_COMPLETED_INFO)
        compare(find("model_text").text, idString.LID_PC_82000_02 + ": Mira Nav")
    }

    function test_speedText_data() {
        return [
            { tag: "0.5", speed: 0.5, text: "500 KB/s" },
            { tag: "0.9375", speed: 0.9375, text: "938 KB/s" },
            { tag: "0.96875", speed: 0.96875, text: "1 MB/s" },
            { tag: "2.25", speed: 2.25, text: "2.3 MB/s" },
            { tag: "0", speed: 0, text: "0 KB/s" },
        ]
    }
    function test_speedText(data) {
        openPage(sampleDrives())
        startRun()
        progress(0, 10, data.speed, 0)
        compare(find("downloadSpeed_text").text, idString.LID_PC_30000_06 + ": " + data.text)
        compare(find("donwloading_text").text, idString.LID_PC_82000_01 + " (0%)", "no progress yet")
    }

    function test_progressOutsideARunStartsNothing() {
        openPage(sampleDrives())
        progress(2, 0, 0, 100)
        compare(SceneController.nSceneID, systemInfo.scene_VEHICLE_LIST_MULTI_SELECTION)
        compare(page.downloadCurrentModelCount, 0)
    }

    function test_exitAsksToClose() {
        openPage(sampleDrives())
        startRun()
        find("button_exit").clicked()
        compare(SceneController.nSceneID, systemInfo.scene_CLOSE_PROGRAM)
    }

    // Back from a notice: a failed description or network ends the run view
    // (the ticks stay and are counted again); the update error keeps it
    // when the dealer chose to retry.
    function test_returnFromANotice_data() {
        return [
            { tag: "description failed", before: 75, cancelled: true },
            { tag: "network failed", before: 83, cancelled: true },
            { tag: "update error, retry", before: 26, action: QmlSceneController.UMA_RETRY, cancelled: false },
            { tag: "update error, cancel", before: 26, action: QmlSceneController.UMA_CANCEL, cancelled: true },
            { tag: "close program declined", before: 99, cancelled: false },
        ]
    }
    function test_returnFromANotice(data) {
        openPage(sampleDrives())
        tick("platformListView", 2)
        find("button_update").clicked()
        progress(0, 10, 1, 30)
        if (data.action !== undefined)
            vehicleFixture.setDealerPlayState(systemInfo.scene_UPDATE_ERROR, data.action)
        SceneController.sendCurrentViewMode(data.before)
        SceneController.sendCurrentViewMode(systemInfo.scene_VEHICLE_LIST_MULTI_SELECTION)
        page.start()
        compare(page.downloadListAreaShowHide, !data.cancelled)
        compare(find("button_update").visible, data.cancelled)
        compare(find("idControl").enabled, data.cancelled)
        compare(find("platformListView").enabled, data.cancelled)
        compare(find("showProgress").visible, !data.cancelled)
        if (data.cancelled) {
            compare(page.downloadCurrentModelCount, 0)
            compare(page.downloadModelCount, 1, "the count is that of the ticked models")
            compare(ticks("platformListView"), [false, false, true])
            tick("modelListView", 1)
            compare(page.downloadModelCount, 2)
        } else {
            compare(find("downloadModelCountText").text, "1/1")
        }
    }

    // A report that comes while a notice covers the page waits for the page
    // to be on top again; the last one counts.
    function test_reportsUnderANoticeWaitForThePage() {
        openPage(sampleDrives())
        startRun()
        page.pause()
        progress(0, 10, 1, 30)
        progress(2, 0, 0, 100)
        compare(page.downloadCurrentModelCount, 1)
        compare(find("downloadModelCountText").text, "0/0")
        SceneController.sendCurrentViewMode(systemInfo.scene_CLOSE_PROGRAM)
        SceneController.sendCurrentViewMode(systemInfo.scene_VEHICLE_LIST_MULTI_SELECTION)
        page.start()
        compare(page.downloadCurrentModelCount, 2, "the model that ended while covered starts the next")
        compare(find("model_text").text, idString.LID_PC_82000_02 + ": Corvo Navi")
    }
}
