import QtQuick 2.15
import QtTest 1.15
import "qrc:/qml/system"
import "qrc:/qml/common"
import "TestTools.js" as Tools

// The buttons whose pictures are the same for every brand: link, select
// and change buttons, guest login and brand tiles, the settings page
// buttons and the storage folder row.
TestCase {
    id: testCase
    name: "PictureButtons"
    when: windowShown
    visible: true
    width: 900
    height: 680

    SystemInfo { id: systemInfo }
    DLTLog { id: dltLog }
    SizeInfo { id: sizeInfo }
    ImageInfo { id: imageInfo }
    FontInfo { id: fontInfo }
    FontLoader { id: qebFont; source: SceneController.nFontInfo }

    Component { id: link; CommonButtonType3BtnLink { text: "Specifications" } }
    Component { id: select; CommonButtonType3BtnSelect { text: "Close" } }
    Component { id: change; CommonButtonType3BtnChange { text: "Change" } }
    Component { id: guest; CommonGuestLoginButton { text: "Guest" } }
    Component { id: brandTile; HomeBrandButton { text: "" } }
    Component { id: settingButton; SettingButton { text: "Change" } }
    Component { id: reader; SettingReaderButton { text: "Terms"; width: 398; height: 43 } }
    Component { id: storage; SettingStorageFolder { } }

    SignalSpy { id: clickSpy; signalName: "clicked" }

    function make(component, props) {
        const item = createTemporaryObject(component, testCase, props || {})
        verify(item, "created")
        clickSpy.clear()
        clickSpy.target = item
        return item
    }
    function picture(item) { return Tools.fileOf(Tools.findChild(item, Tools.isImage).source) }
    function caption(item) { return Tools.findChild(item, Tools.isText) }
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

    // Enter, press, release inside, leave.
    function test_pointer_sequence_data() {
        return [
            { tag: "link", c: link, n: "btn_link_n.png", f: "btn_link_f.png", p: "btn_link_p.png", r: "btn_link_p.png", log: "commonButtonType3BtnLink" },
            { tag: "select", c: select, n: "btn_select_n.png", f: "btn_select_f.png", p: "btn_select_p.png", r: "btn_select_p.png", log: "commonButtonType3BtnSelect" },
            { tag: "change", c: change, n: "btn_change_n.png", f: "btn_change_f.png", p: "btn_change_p.png", r: "btn_change_p.png", log: "commonButtonType3BtnChange" },
            { tag: "guest login", c: guest, n: "btn_login_none_n.png", f: "btn_login_none_f.png", p: "btn_login_none_p.png", r: "btn_login_none_n.png", log: "" },
            { tag: "settings button", c: settingButton, n: "btn_setting_n.png", f: "btn_setting_f.png", p: "btn_setting_p.png", r: "btn_setting_p.png", log: "" },
            { tag: "reader button", c: reader, n: "btn_setting_term_n.png", f: "btn_setting_term_f.png", p: "btn_setting_term_p.png", r: "btn_setting_term_p.png", log: "" },
        ]
    }
    function test_pointer_sequence(data) {
        const button = make(data.c)
        compare(picture(button), data.n)
        mouseMove(button, 10, 10)
        compare(picture(button), data.f)
        mousePress(button, 10, 10)
        compare(picture(button), data.p)
        mouseRelease(button, 10, 10)
        compare(picture(button), data.r)
        compare(clickSpy.count, 1)
        outside()
        compare(picture(button), data.n)
        if (data.log.length > 0) {
            compare(testProbe.logCount(data.log + " onEntered"), 1)
            compare(testProbe.logCount(data.log + " onExited"), 1)
        }
    }

    function test_no_disabled_look_data() {
        return [ { tag: "link", c: link, n: "btn_link_n.png" }, { tag: "select", c: select, n: "btn_select_n.png" },
                 { tag: "settings button", c: settingButton, n: "btn_setting_n.png" } ]
    }
    function test_no_disabled_look(data) {
        const button = make(data.c)
        button.enabled = false
        compare(picture(button), data.n)
    }

    function test_link_grows_when_the_caption_wraps() {
        const button = make(link)
        compare(button.width, 250)
        compare(button.height, 34)
        button.text = "Installation instructions for the navigation system of the car"
        compare(button.height, 50)
        compare(picture(button), "btn_link_long_n.png", "the first picture follows the variant")
        mouseMove(button, 10, 10)
        compare(picture(button), "btn_link_long_f.png")
        mousePress(button, 10, 10)
        compare(picture(button), "btn_link_long_p.png")
        mouseRelease(button, 10, 10)
        button.text = "Guide"
        compare(button.height, 34, "the size follows at once")
        compare(picture(button), "btn_link_long_p.png", "the picture only at the next pointer event")
        outside()
        compare(picture(button), "btn_link_n.png")
        button.width = 320
        compare(caption(button).width, 320)
    }

    function test_caption_sizes_by_length_data() {
        return [
            { tag: "link 27", c: link, length: 27, size: "fontsizeRegular16" },
            { tag: "link 28", c: link, length: 28, size: "fontsizeRegular14" },
            { tag: "select 28", c: select, length: 28, size: "fontsizeRegular16" },
            { tag: "select 29", c: select, length: 29, size: "fontsizeRegular14" },
        ]
    }
    function test_caption_sizes_by_length(data) {
        const button = make(data.c, { text: "x".repeat(data.length) })
        compare(caption(button).font.pixelSize, fontInfo[data.size])
    }

    function test_change_button_variants_data() {
        return [
            { tag: "17 characters", text: "x".repeat(17), limit: 17, w: 223, left: 5, right: 5, f: "btn_change_f.png" },
            { tag: "18 characters", text: "x".repeat(18), limit: 17, w: 243, left: 0, right: 25, f: "btn_change_long_f.png" },
            { tag: "a page's own limit", text: "x".repeat(18), limit: 20, w: 223, left: 5, right: 5, f: "btn_change_f.png" },
        ]
    }
    function test_change_button_variants(data) {
        const button = make(change, { text: data.text, textLength: data.limit })
        compare(button.width, data.w)
        compare(button.height, 43)
        compare(caption(button).leftPadding, data.left)
        compare(caption(button).rightPadding, data.right)
        mouseMove(button, 10, 10)
        compare(picture(button), data.f)
    }

    function test_mirrored_backgrounds_data() {
        return [ { tag: "link", c: link, m: true }, { tag: "select", c: select, m: true }, { tag: "change", c: change, m: true },
                 { tag: "reader", c: reader, m: true }, { tag: "settings button", c: settingButton, m: false },
                 { tag: "storage folder", c: storage, m: false } ]
    }
    function test_mirrored_backgrounds(data) {
        testProbe.setLanguage("ar_ME")
        const item = make(data.c)
        compare(Tools.findChild(item, Tools.isImage).mirror, data.m)
    }

    function test_mirrored_texts_align_right_data() {
        return [ { tag: "reader", c: reader }, { tag: "storage folder", c: storage } ]
    }
    function test_mirrored_texts_align_right(data) {
        const item = make(data.c, { text: "Terms" })
        compare(caption(item).effectiveHorizontalAlignment, Text.AlignLeft)
        testProbe.setLanguage("ar_ME")
        compare(caption(item).effectiveHorizontalAlignment, Text.AlignRight)
    }

    function test_guest_login_keeps_its_size_and_resets_on_a_brand_change() {
        const button = make(guest, { btn_width: 300 })
        compare(button.width, 400)
        compare(button.height, 52)
        mouseMove(button, 10, 10)
        compare(picture(button), "btn_login_none_f.png")
        SceneController.nBrandType = 1
        compare(picture(button), "btn_login_none_n.png")
    }

    function test_brand_tile_has_one_look() {
        const tile = make(brandTile, { source: imageInfo.imgBtnBrandZolNormal })
        compare(tile.width, 465)
        compare(tile.height, 125)
        mouseMove(tile, 10, 10)
        mousePress(tile, 10, 10)
        compare(picture(tile), "btn_login_non_z_n.png")
        mouseRelease(tile, 10, 10)
        compare(clickSpy.count, 1)
        const empty = make(brandTile, { text: "Zol" })
        mouseClick(empty)
        compare(clickSpy.count, 1, "a tile without a picture still reports clicks")
    }

    function test_reader_double_click_logs() {
        const button = make(reader)
        mouseDoubleClickSequence(button, 10, 10)
        compare(clickSpy.count, 1)
        compare(testProbe.logCount("SettingReaderButton.qml onDoubleClicked"), 1)
    }

    function test_reader_top_inset_by_brand_data() {
        return [ { tag: "Lustrem", brand: 0, inset: 9 }, { tag: "Zol", brand: 1, inset: 10 },
                 { tag: "Pravenu", brand: 2, inset: 8 }, { tag: "no brand", brand: 3, inset: 8 } ]
    }
    function test_reader_top_inset_by_brand(data) {
        const button = make(reader)
        SceneController.nBrandType = data.brand
        compare(caption(button).topPadding, data.inset)
    }

    function test_storage_folder_font_by_brand_data() {
        return [ { tag: "Lustrem", brand: 0, font: "fLustremFont" }, { tag: "Zol", brand: 1, font: "fZolFontRegular" },
                 { tag: "Pravenu", brand: 2, font: "fPravenuFontRegular" }, { tag: "no brand", brand: 3, font: "fLustremFont" } ]
    }
    function test_storage_folder_font_by_brand(data) {
        SceneController.nBrandType = data.brand
        testProbe.clearLog()
        const row = make(storage)
        verify(row.getBrandFont() === fontInfo[data.font])
        compare(testProbe.logCount("getBrandFont => " + data.brand), 2)
    }

    function test_storage_folder_elides_in_the_middle() {
        const path = "/home/driver/Documents/" + "a-very-long-folder-name/".repeat(12) + "navigation-update"
        const row = make(storage, { text: path })
        const text = caption(row)
        compare(text.width, 630)
        compare(text.elide, Text.ElideMiddle)
        verify(text.truncated, "the path is cut")
        mouseClick(row)
        compare(clickSpy.count, 1)
    }
}
