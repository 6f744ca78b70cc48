import QtQuick 2.15
import QtTest 1.15
import "qrc:/qml/system"
import "qrc:/qml/common"
import "TestTools.js" as Tools

// Tick boxes and radio texts: pictures per state, the page owning the
// state, disabled looks, label fonts and mirroring.
TestCase {
    id: testCase
    name: "CheckRadio"
    when: windowShown
    visible: true
    width: 900
    height: 680

    SystemInfo { id: systemInfo }
    DLTLog { id: dltLog }
    SizeInfo { id: sizeInfo }
    ImageInfo { id: imageInfo }
    FontInfo { id: fontInfo }

    Component { id: box; CustomCheckBox {} }
    Component { id: flipBox; CustomCheckBox { onClicked: isCheck = !isCheck } }
    Component { id: textBox; CustomCheckBoxText { text: "Auto-login"; checkTextWidth: 300; checkTextHeight: 20 } }
    Component { id: flipTextBox; CustomCheckBoxText { text: "Auto-login"; checkTextWidth: 300; checkTextHeight: 20; onClicked: isCheck = !isCheck } }
    Component { id: plainCheck; CommonCheck { width: 20; height: 20 } }
    Component { id: emptyCheck; CustomCheckText {} }
    Component { id: radio; CustomRadioText { text: "Use"; enabled: true; checkTextWidth: 275; checkTextHeight: 20 } }
    Component { id: unsizedRadio; CustomRadioText { text: "Agree"; enabled: true } }
    // Pages mirror a whole branch of the window, and their radios are
    // narrower or wider than the size they pass in.
    Component {
        id: mirroredBranch
        Item {
            property alias radio: branchRadio
            width: 600
            height: 40
            LayoutMirroring.enabled: SceneController.nLayoutMirroringEnabled
            LayoutMirroring.childrenInherit: true
            CustomRadioText { id: branchRadio; enabled: true; checkTextWidth: 275; checkTextHeight: 20 }
        }
    }

    SignalSpy { id: clickSpy; signalName: "clicked" }

    function make(component, props) {
        const item = createTemporaryObject(component, testCase, props || {})
        verify(item, "created")
        clickSpy.clear()
        clickSpy.target = item
        return item
    }
    function picture(item) { return Tools.fileOf(Tools.findChild(item, Tools.isImage).source) }
    function label(item) { return Tools.findChild(item, Tools.isText) }
    function outside() { mouseMove(testCase, testCase.width - 1, testCase.height - 1) }

    function init() {
        outside()
        SceneController.nBrandType = 0
        testProbe.setLanguage("en_UK")
        testProbe.clearLog()
    }
    function cleanupTestCase() {
        compare(testProbe.warnings(), [], "no QML warning")
    }

    // The page flips the state in its click handler.
    function test_tick_box_pictures_data() {
        return [ { tag: "bare box", c: flipBox, prefix: "CustomCheckBox", enter: "CustomCheckBoxt.qml onEntered" },
                 { tag: "box with label", c: flipTextBox, prefix: "CustomCheckBoxText", enter: "CustomCheckBoxText.qml onEntered" } ]
    }
    function test_tick_box_pictures(data) {
        const item = make(data.c)
        compare(picture(item), "btn_check_unchecked_n.png")
        mouseMove(item, 5, 5)
        compare(picture(item), "btn_check_hover.png")
        mouseClick(item, 5, 5)
        verify(item.isCheck)
        compare(picture(item), "btn_check_checked_n.png")
        outside()
        compare(picture(item), "btn_check_checked_o.png")
        mouseMove(item, 5, 5)
        compare(picture(item), "btn_check_checked_o.png")
        mouseClick(item, 5, 5)
        verify(!item.isCheck)
        compare(picture(item), "btn_check_hover.png", "an unticked box under the pointer shows the light tick")
        compare(clickSpy.count, 2)
        compare(testProbe.logCount(data.enter), 2)
        compare(testProbe.logCount(data.prefix + ".qml onClicked"), 2)
        compare(testProbe.logCount(data.prefix + ".qml onPressed"), 2)
        compare(testProbe.logCount(data.prefix + ".qml onReleased"), 2)
        compare(testProbe.logCount(data.prefix + ".qml onExited"), 1)
    }

    function test_page_that_does_not_flip_keeps_the_hover_tick() {
        const item = make(box)
        mouseMove(item, 5, 5)
        mouseClick(item, 5, 5)
        verify(!item.isCheck)
        compare(picture(item), "btn_check_hover.png")
        outside()
        compare(picture(item), "btn_check_unchecked_n.png")
        item.isCheck = true
        compare(picture(item), "btn_check_checked_n.png", "a change by the page shows at once")
    }

    function test_disabled_box_data() {
        return [ { tag: "bare box", c: box, grey: "btn_check_unchecked_n.png" },
                 { tag: "box with label", c: textBox, grey: "btn_check_disable.png" } ]
    }
    function test_disabled_box(data) {
        const item = make(data.c, { enabled: false })
        compare(picture(item), data.grey)
        mouseMove(item, 5, 5)
        mouseClick(item, 5, 5)
        compare(clickSpy.count, 0)
        compare(testProbe.logLines(), [])
    }

    function test_label_box_keeps_grey_while_disabled() {
        const item = make(textBox)
        item.enabled = false
        compare(picture(item), "btn_check_disable.png")
        item.isCheck = true
        compare(picture(item), "btn_check_disable.png")
        item.enabled = true
        compare(picture(item), "btn_check_checked_n.png")
        compare(Tools.findChild(item, c => c.hasOwnProperty("radius") && c.hasOwnProperty("border")).opacity, 1)
    }

    function test_label_font_data() {
        return [
            { tag: "20 characters", text: "x".repeat(20), size: "brandSelectionFontSizeRegular16", check: false },
            { tag: "21 characters", text: "x".repeat(21), size: "fontsizeRegular15", check: false },
            { tag: "ticked", text: "Remember", size: "brandSelectionFontSizeRegular16", check: true },
        ]
    }
    function test_label_font(data) {
        const item = make(textBox, { text: data.text, isCheck: data.check })
        compare(label(item).font.pixelSize, fontInfo[data.size])
        compare(label(item).font.styleName, SceneController.fontStyle[data.check ? 1 : 0])
    }

    // Mirrored, the tick stands at the right end of the control, as large
    // as left to right, and the label before it.
    function test_label_box_mirrored_data() {
        return [ { tag: "as wide as its button", width: 300, button: 300 },
                 { tag: "narrower than its button", width: 280, button: 300 },
                 { tag: "wider than its button", width: 200, button: 20 } ]
    }
    function test_label_box_mirrored(data) {
        const item = make(textBox, { checkTextHeight: 50, checkTextWidth: data.button, width: data.width })
        const image = Tools.findChild(item, Tools.isImage)
        compare(image.mapToItem(item, 0, 0).x, 0)
        compare(image.paintedWidth, 20)
        testProbe.setLanguage("ar_ME")
        compare(image.mapToItem(item, 0, 0).x + image.width, data.width, "the tick at the control's right end")
        compare(image.paintedWidth, 20, "as wide as left to right")
        compare(image.paintedHeight, 20, "as high as left to right")
        compare(label(item).effectiveHorizontalAlignment, Text.AlignRight)
    }

    function test_common_check_shows_one_picture() {
        const item = make(plainCheck)
        const shown = () => Tools.findChild(item, c => Tools.isImage(c) && c.visible)
        compare(Tools.fileOf(shown().source), "btn_check_unchecked_n.png")
        item.isCheck = true
        compare(Tools.fileOf(shown().source), "btn_check_checked_n.png")
        const empty = make(emptyCheck)
        compare(empty.width, 0)
        compare(empty.height, 0)
    }

    function test_radio_pictures() {
        const item = make(radio)
        compare(picture(item), "btn_radio_non_checked.png")
        mouseMove(item, 5, 10)
        compare(picture(item), "btn_radio_unchecked_o.png")
        outside()
        compare(picture(item), "btn_radio_non_checked.png")
        item.isCheck = true
        compare(picture(item), "btn_radio_checked.png")
        mouseMove(item, 5, 10)
        compare(picture(item), "btn_radio_checked_o.png")
        mousePress(item, 5, 10)
        compare(picture(item), "btn_radio_checked_o.png")
        mouseRelease(item, 5, 10)
        compare(picture(item), "btn_radio_checked_o.png", "a click on the selected radio keeps the hover picture")
        compare(clickSpy.count, 1)
        compare(label(item).font.styleName, SceneController.fontStyle[1])
    }

    function test_radio_pair_managed_by_the_page() {
        const yes = make(radio, { isCheck: true })
        const no = createTemporaryObject(radio, testCase, { y: 40, text: "Do not use" })
        no.clicked.connect(() => { yes.isCheck = false; no.isCheck = true })
        mouseMove(no, 5, 10)
        mouseClick(no, 5, 10)
        compare(picture(no), "btn_radio_checked.png", "resting picture again under the pointer")
        compare(picture(yes), "btn_radio_non_checked.png")
    }

    function test_radio_own_enabled_flag() {
        const item = make(radio, { enabled: false })
        compare(picture(item), "btn_radio_disable.png")
        compare(Tools.findChild(item, Tools.isMouseArea).cursorShape, Qt.ArrowCursor)
        mouseMove(item, 5, 10)
        compare(picture(item), "btn_radio_disable.png")
        mouseClick(item, 5, 10)
        compare(clickSpy.count, 1, "still reported; the page decides")
        item.isCheck = true
        compare(label(item).font.styleName, SceneController.fontStyle[0], "regular label while off")
        compare(Tools.findChild(item, c => c.hasOwnProperty("radius") && c.hasOwnProperty("border")).opacity, 1)
    }

    function test_radio_logs_each_resting_evaluation() {
        const item = make(radio)
        compare(testProbe.logCount("radioText getSource rtnSource " + imageInfo.imgRadioUnChecked), 1)
        testProbe.clearLog()
        item.isCheck = true
        compare(testProbe.logCount("radioText getSource rtnSource " + imageInfo.imgRadioChecked), 2)
        mouseDoubleClickSequence(item, 5, 10)
        compare(testProbe.logCount("CustomRadioText.qml onDoubleClicked"), 1)
    }

    function test_radio_label_size_by_length_data() {
        return [ { tag: "20", length: 20, size: "fontsizeRegular16" }, { tag: "21", length: 21, size: "fontsizeRegular15" } ]
    }
    function test_radio_label_size_by_length(data) {
        const item = make(radio, { text: "r".repeat(data.length) })
        compare(label(item).font.pixelSize, fontInfo[data.size])
    }

    function test_radio_mirrored() {
        const item = make(radio)
        const image = Tools.findChild(item, Tools.isImage)
        compare(image.x, 0)
        testProbe.setLanguage("ar_ME")
        compare(image.x, 275 - 20, "the picture moves to the right edge")
        verify(label(item).x + label(item).width <= image.x + 1, "the label stands left of it")
    }

    // The picture's and the label's glyphs' left and right edges in the
    // control's own coordinates.
    function radioParts(item) {
        const image = Tools.findChild(item, Tools.isImage)
        const text = label(item)
        const imageLeft = item.mapFromItem(image, 0, 0).x
        const textBox = item.mapFromItem(text, 0, 0).x
        const textLeft = text.effectiveHorizontalAlignment === Text.AlignRight
                ? textBox + text.width - text.contentWidth : textBox
        return { image: [imageLeft, imageLeft + image.width], text: [textLeft, textLeft + text.contentWidth] }
    }
    function test_radio_mirrors_within_its_own_box_data() {
        return [ { tag: "as wide as its size", width: 275, slack: 0 },
                 { tag: "wider than its size", width: 290, slack: 0 },
                 { tag: "as wide as its content", width: -1, slack: 3 },
                 { tag: "long label as wide as its content", width: -1, slack: 3, text: "Do not use this one".repeat(2) } ]
    }
    function test_radio_mirrors_within_its_own_box(data) {
        const branch = createTemporaryObject(mirroredBranch, testCase)
        const item = branch.radio
        item.text = data.text || "Accept"
        item.width = data.width > 0 ? data.width : Qt.binding(() => item.contentWidth)
        const ltr = radioParts(item)
        testProbe.setLanguage("ar_ME")
        const rtl = radioParts(item)
        const w = item.width
        // The reported content width (whole pixels, 8 for the 10-pixel gap)
        // leaves the label up to 3 pixels short; it may reach that far past
        // the edge, the same each way.
        for (const parts of [ltr, rtl]) {
            verify(parts.image[0] >= 0 && parts.image[1] <= w, "picture " + parts.image + " within 0.." + w)
            verify(parts.text[0] >= -data.slack && parts.text[1] <= w + data.slack,
                   "label " + parts.text + " within 0.." + w)
        }
        compare(rtl.image, [w - ltr.image[1], w - ltr.image[0]], "the picture mirrored")
        fuzzyCompare(rtl.text[0], w - ltr.text[1], 1, "the label mirrored")
        fuzzyCompare(rtl.text[1], w - ltr.text[0], 1, "the label mirrored")
    }

    function test_unsized_radio_takes_its_content_size() {
        const item = make(unsizedRadio)
        verify(item.width >= 30 + label(item).contentWidth - 1, "picture, gap and label")
        verify(item.height >= 20)
        mouseClick(item, item.width - 2, item.height / 2)
        compare(clickSpy.count, 1)
    }
}
