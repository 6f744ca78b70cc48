import QtQuick 2.15
import QtQuick.Controls 2.15
import QtTest 1.2
import TopIconStateModel 1.0
import "qrc:/qml/system"

// The pages and popups that fill their texts with data (a vehicle, a
// drive, sizes, names, a file), each opened through its scene before any
// of that data has come: no text shown may read "undefined" or "NaN",
// hold a doubled blank where a value was to go, name a unit without its
// figure (" GB" alone) or end in brackets, quotes or a label with nothing
// in them.
TestCase {
    id: testCase
    name: "MissingData"
    when: windowShown
    visible: true
    width: 900
    height: 680

    // The main window the pages measure themselves by.
    Item { id: window; width: 900; height: 680 }

    SystemInfo { id: systemInfo }
    DLTLog { id: dltLog }

    StackView {
        id: stack
        width: 900
        height: 624
    }

    function cleanup() {
        stack.clear(StackView.Immediate)
    }

    function open(scene) {
        SceneController.sendCurrentViewMode(scene)
        var address = SceneController.nSceneQmlAddress
        verify(address.length > 0, "scene " + scene + " has a document")
        var component = Qt.createComponent(address)
        compare(component.status, Component.Ready, component.errorString())
        var page = stack.push(component, { width: 900, height: 624 }, StackView.Immediate)
        verify(page, address)
        if (typeof page.start === "function")
            page.start()
        waitForRendering(page)
        return page
    }

    // The texts of the visible Text items below `item`.
    function shownTexts(item, out) {
        if (!item.visible)
            return out
        if (item.hasOwnProperty("textFormat") && item.hasOwnProperty("elide") && typeof item.text === "string")
            out.push(item.text)
        var kids = item.children
        for (var i = 0; kids && i < kids.length; ++i)
            shownTexts(kids[i], out)
        return out
    }

    // What is wrong with one shown text, or "".
    function fault(text) {
        var checks = [
            { name: "undefined", test: /undefined/ },
            { name: "NaN", test: /\bNaN\b/ },
            { name: "a doubled blank", test: /\S {2,}\S/ },
            { name: "a unit without its figure", test: /(^|[^\d.\s(])\s*\b(GB|MB|KB)\b/ },
            { name: "empty brackets", test: /\(\s*\)|\(\s*$/ },
            { name: "empty quotes", test: /''|""/ },
            { name: "a label without its value", test: /:\s*$/m },
        ]
        for (var i = 0; i < checks.length; ++i) {
            if (checks[i].test.test(text))
                return checks[i].name
        }
        return ""
    }

    function test_fault_finds_what_it_should_data() {
        return [
            { tag: "undefined", text: "Remaining Space: undefined", bad: true },
            { tag: "gap", text: "The  and the ", bad: true },
            { tag: "figure", text: "an additional  GB or more", bad: true },
            { tag: "bracket", text: "Error Code 202 : ERR_FILE_SIZE( )", bad: true },
            { tag: "label", text: "Portable Storage Device: ", bad: true },
            { tag: "quotes", text: "the PRAVENU\n''.", bad: true },
            { tag: "sizes", text: "Hard Disk [ 251.97 GB ] - Remaining Space 228.33 GB", bad: false },
            { tag: "sentence", text: "Go to the Aster Update Downloads page.", bad: false },
        ]
    }
    function test_fault_finds_what_it_should(data) {
        compare(fault(data.text) !== "", data.bad, fault(data.text))
    }

    function test_texts_while_nothing_has_come_data() {
        return [
            { tag: "selected vehicle", scene: systemInfo.scene_VEHICLE_SELECT_INFO },
            { tag: "download", scene: systemInfo.scene_UPDATE_DOWNLOAD },
            { tag: "same software", scene: systemInfo.scene_TOP_MODEL_VEHICLE },
            { tag: "other brand", scene: systemInfo.scene_OTHER_BRAND_VEHICLE_INFO },
            { tag: "lack of space", scene: systemInfo.scene_PORTABLE_DEVICE_LACK_OF_SPACE_INFO },
            { tag: "copy error", scene: systemInfo.scene_PORTABLE_DEVICE_COPY_ERROR },
            { tag: "file size error", scene: systemInfo.scene_PORTABLE_DEVICE_COPY_FILESIZE_ERROR },
            { tag: "crc error", scene: systemInfo.scene_PORTABLE_DEVICE_COPY_CRC_ERROR },
            { tag: "dealer shortfall", scene: systemInfo.scene_DEALER_INSUFFICIENT_HARDDISK_STORAGE_SPACE },
            { tag: "copy", scene: systemInfo.scene_PORTABLE_DEVICE_COPY },
        ]
    }
    function test_texts_while_nothing_has_come(data) {
        var page = open(data.scene)
        var texts = shownTexts(page, [])
        verify(texts.length > 0, "the page shows texts")
        for (var i = 0; i < texts.length; ++i)
            compare(fault(texts[i]), "", JSON.stringify(texts[i]))
    }
}
