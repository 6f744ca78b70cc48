import QtQuick 2.15
import QtTest 1.15
import QtQuick.Controls 2.15
import "qrc:/qml/system"
import "qrc:/qml/common"
import "TestTools.js" as Tools

// Combo boxes, the list view and the scroll view: defaults, the open list
// and its height rule, keys, entry font sizes, mirroring, focus frame.
TestCase {
    id: testCase
    name: "ComboLists"
    when: windowShown
    visible: true
    width: 900
    height: 680

    SystemInfo { id: systemInfo }
    DLTLog { id: dltLog }
    SizeInfo { id: sizeInfo }
    ImageInfo { id: imageInfo }
    FontInfo { id: fontInfo }

    Component { id: combo; CustomComboBox { width: 300 } }
    Component { id: vehicleCombo; CustomVehicleComboBox { width: 400; height: 43 } }
    Component { id: list; CustomListView { width: 120; height: 200 } }
    // A list in a layout mirrored as the main window mirrors its pages.
    Component {
        id: listInLayout
        Item {
            property alias rows: rows
            property bool mirrored: false
            width: 120
            height: 200
            LayoutMirroring.enabled: mirrored
            LayoutMirroring.childrenInherit: true
            CustomListView { id: rows; anchors.fill: parent }
        }
    }
    Component { id: scroll; CustomScrollView { sWidth: 300; sHeight: 100 } }
    Component { id: other; Rectangle { width: 50; height: 50; focus: false } }

    SignalSpy { id: activatedSpy; signalName: "activated" }

    function make(component, props) {
        const item = createTemporaryObject(component, testCase, props || {})
        verify(item, "created")
        return item
    }
    function entries(n) {
        const list = []
        for (let i = 0; i < n; ++i)
            list.push("Entry " + i)
        return list
    }
    function popupList(box) { return box.popup.contentItem }

    function init() {
        SceneController.nBrandType = 0
        testProbe.setLanguage("en_UK")
        testProbe.clearLog()
    }
    function cleanupTestCase() {
        SceneController.nBrandType = 0
        testProbe.setLanguage("en_UK")
        compare(testProbe.warnings(), [], "no QML warning")
    }

    function test_defaults() {
        const box = make(combo)
        compare(box.count, 3)
        compare(box.displayText, "First")
        const vehicles = make(vehicleCombo)
        compare(vehicles.count, 0)
        compare(vehicles.displayText, "")
        const rows = make(list)
        compare(rows.count, 3)
        compare(rows.currentIndex, 0)
    }

    function test_pick_an_entry() {
        const box = make(combo, { model: ["Europe", "Middle East", "Korea"] })
        activatedSpy.target = box
        activatedSpy.clear()
        mouseClick(box)
        tryVerify(() => box.popup.opened, 5000)
        const view = popupList(box)
        tryVerify(() => view.itemAtIndex(2) !== null, 5000)
        const third = view.itemAtIndex(2)
        mouseClick(third)
        compare(activatedSpy.count, 1)
        compare(box.currentIndex, 2)
        tryVerify(() => !box.popup.visible, 5000)
    }

    function test_open_list_height_rule_data() {
        return [ { tag: "fits", scrolls: false }, { tag: "longer than 440", scrolls: true } ]
    }
    function test_open_list_height_rule(data) {
        const box = make(combo)
        box.model = entries(data.scrolls ? 40 : 3)
        box.popup.open()
        tryVerify(() => box.popup.opened, 5000)
        const view = popupList(box)
        tryVerify(() => view.contentHeight > 0, 5000)
        const bar = view.ScrollBar.vertical
        if (data.scrolls) {
            compare(view.implicitHeight, 440)
            verify(bar.visible)
            compare(bar.policy, ScrollBar.AlwaysOn)
            compare(bar.width, 15)
            testProbe.setBrandColor("#05141F")
            compare(String(bar.contentItem.color), "#05141f")
            testProbe.setBrandColor("#002C5F")
            compare(String(bar.contentItem.color), "#002c5f", "a brand change recolours the handle")
        } else {
            compare(view.implicitHeight, view.contentHeight + 2)
            verify(!bar.visible)
        }
        verify(box.popup.implicitHeight <= 440)
        box.popup.close()
    }

    function test_up_and_down_only_log() {
        const box = make(combo)
        box.currentIndex = 1
        box.forceActiveFocus()
        keyClick(Qt.Key_Down)
        keyClick(Qt.Key_Up)
        compare(box.currentIndex, 1)
        compare(testProbe.logCount("CustomComboBox.qml Keys.onDownPressed Key : " + Qt.Key_Down + " false"), 1)
        compare(testProbe.logCount("CustomComboBox.qml Keys.onUpPressed Key : " + Qt.Key_Up + " false"), 1)
    }

    function test_entry_font_size_data() {
        return [
            { tag: "Korean Pravenu", lang: "ko_KR", brand: 2, size: 16 },
            { tag: "Korean Lustrem", lang: "ko_KR", brand: 0, size: 14 },
            { tag: "English Zol", lang: "en_UK", brand: 1, size: 15 },
            { tag: "English Pravenu", lang: "en_UK", brand: 2, size: 16 },
        ]
    }
    function test_entry_font_size(data) {
        testProbe.setLanguage(data.lang)
        SceneController.nBrandType = data.brand
        const box = make(combo)
        box.popup.open()
        tryVerify(() => box.popup.opened, 5000)
        const view = popupList(box)
        tryVerify(() => view.itemAtIndex(0) !== null, 5000)
        compare(view.itemAtIndex(0).contentItem.font.pixelSize, data.size)
        box.popup.close()
    }

    function test_vehicle_combo_press_toggles_and_space_edits() {
        const box = make(vehicleCombo)
        box.model.append({ name: "Local disk" })
        box.model.append({ name: "USB stick" })
        box.currentIndex = 1
        compare(box.displayText, "USB stick")
        mousePress(box)
        mouseRelease(box)
        tryVerify(() => box.popup.visible, 5000)
        mousePress(box)
        mouseRelease(box)
        tryVerify(() => !box.popup.visible, 5000)
        verify(!box.editable)
        box.forceActiveFocus()
        keyClick(Qt.Key_Space)
        verify(box.editable)
        keyClick(Qt.Key_Space)
        verify(box.editable, "stays editable")
    }

    function test_mirrored_arrow_and_text_data() {
        return [ { tag: "combo", c: combo }, { tag: "vehicle combo", c: vehicleCombo } ]
    }
    function test_mirrored_arrow_and_text(data) {
        const box = make(data.c)
        compare(box.indicator.x, box.width - 12 - box.rightPadding - 10)
        compare(box.contentItem.effectiveHorizontalAlignment, Text.AlignLeft)
        testProbe.setLanguage("ar_ME")
        compare(box.indicator.x, 22 + box.rightPadding)
        compare(box.contentItem.effectiveHorizontalAlignment, Text.AlignRight)
    }

    function test_list_click_moves_the_highlight() {
        const rows = make(list)
        const third = rows.itemAtIndex(2)
        compare(String(third.contentItem.color), "#818c99")
        mouseClick(third)
        compare(rows.currentIndex, 2)
        tryCompare(rows.highlightItem, "y", third.y, 5000)
        compare(rows.highlightItem.radius, 5)
        rows.model = ["A row text far wider than the list it stands in"]
        tryVerify(() => rows.itemAtIndex(0) && rows.itemAtIndex(0).contentItem.truncated, 5000)
    }

    // A row's text starts at the list's start side: the left, or mirrored
    // the right, where the left-to-right text's mirror image ends.
    function test_list_rows_follow_the_layout_direction() {
        const runs = {}
        for (const mirrored of [false, true]) {
            const rows = make(listInLayout, { mirrored: mirrored }).rows
            runs[mirrored] = []
            for (let i = 0; i < 3; ++i) {
                const text = rows.itemAtIndex(i).contentItem
                compare(text.effectiveHorizontalAlignment, mirrored ? Text.AlignRight : Text.AlignLeft, text.text)
                const start = text.effectiveHorizontalAlignment === Text.AlignRight ? text.width - text.contentWidth : 0
                runs[mirrored].push({ x: text.mapToItem(rows, start, 0).x, width: text.contentWidth })
            }
        }
        for (let i = 0; i < 3; ++i)
            fuzzyCompare(runs[true][i].x, 120 - runs[false][i].x - runs[false][i].width, 0.5, "row " + i)
    }

    function test_scroll_view_bar_and_frame() {
        const lines = []
        for (let i = 0; i < 100; ++i)
            lines.push("line " + i)
        const view = make(scroll, { text: lines.join("\n") })
        const bar = view.ScrollBar.vertical
        verify(bar.visible)
        verify(bar.active)
        compare(bar.x, view.width - bar.width)
        view.forceActiveFocus()
        compare(String(view.background.border.color), "#21be2b")
        const elsewhere = make(other)
        elsewhere.forceActiveFocus()
        compare(String(view.background.border.color), "#bdbebf")
        testProbe.setLanguage("ar_ME")
        view.LayoutMirroring.enabled = true
        compare(bar.x, 0)
    }
}
