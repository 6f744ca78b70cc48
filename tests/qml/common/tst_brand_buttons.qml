import QtQuick 2.15
import QtTest 1.15
import "qrc:/qml/system"
import "qrc:/qml/common"
import "TestTools.js" as Tools

// The brand picture buttons: pictures per brand and state, the clickable
// and enabled rules, double clicks and the caption layouts.
TestCase {
    id: testCase
    name: "BrandButtons"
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

    Component { id: type1; CommonButtonType1 { text: "Next" } }
    Component { id: confirm; CommonButtonTypeConfirm { text: "OK" } }
    Component { id: cancel; CommonButtonTypeCancel { text: "Cancel" } }
    Component { id: type3; CommonButtonType3 { text: "Pause" } }
    Component { id: type3Update; CommonButtonType3Update { text: "Next" } }
    Component { id: btnEnd; CommonButtonType3BtnEnd { text: "Close" } }
    Component { id: login; CustomLoginButton { text: "Log In"; btn_width: 400; btn_height: 52 } }
    Component { id: searchVersion; SearchVersionButton { text: "OK" } }

    SignalSpy { id: clickSpy; signalName: "clicked" }

    function make(component, props) {
        const button = createTemporaryObject(component, testCase, props || {})
        verify(button, "created")
        clickSpy.clear()
        clickSpy.target = button
        return button
    }
    function picture(button) {
        return Tools.fileOf(Tools.findChild(button, Tools.isImage).source)
    }
    function outside() {
        mouseMove(testCase, testCase.width - 1, testCase.height - 1)
    }

    function init() {
        outside()
        SceneController.nBrandType = 0
        testProbe.setLanguage("en_UK")
        testProbe.clearLog()
    }
    function cleanupTestCase() {
        SceneController.nBrandType = 0
        compare(testProbe.warnings(), [], "no QML warning")
    }

    // Normal, pointer over, after a click and disabled, per brand (3 is no brand).
    function test_pictures_per_brand_and_state_data() {
        return [
            { tag: "Type1 Lustrem", c: type1, brand: 0, n: "btn_next_x_n.png", f: "btn_next_x_f.png", p: "btn_next_x_p.png", d: "btn_next_x_d.png" },
            { tag: "Type1 Zol", c: type1, brand: 1, n: "btn_next_z_n.png", f: "btn_next_z_f.png", p: "btn_next_z_p.png", d: "btn_next_z_d.png" },
            { tag: "Type1 Pravenu", c: type1, brand: 2, n: "btn_next_v_n.png", f: "btn_next_v_f.png", p: "btn_next_v_p.png", d: "btn_next_v_d.png" },
            { tag: "Type1 no brand", c: type1, brand: 3, n: "btn_next_x_n.png", f: "btn_next_x_f.png", p: "btn_next_x_p.png", d: "btn_next_x_d.png" },
            { tag: "Confirm Lustrem", c: confirm, brand: 0, n: "btn_update02_x_n.png", f: "btn_update02_x_s.png", p: "btn_update02_x_p.png", d: "btn_update02_x_d.png" },
            { tag: "Confirm Pravenu", c: confirm, brand: 2, n: "btn_update02_v_n.png", f: "btn_update02_v_s.png", p: "btn_update02_v_p.png", d: "btn_update02_v_d.png" },
            { tag: "Cancel Zol", c: cancel, brand: 1, n: "btn_updatecancel_n.png", f: "btn_updatecancel_s.png", p: "btn_updatecancel_p.png", d: "btn_updatecancel_d.png" },
            { tag: "Cancel Pravenu", c: cancel, brand: 2, n: "btn_updatecancel_n.png", f: "btn_updatecancel_s.png", p: "btn_updatecancel_p.png", d: "btn_updatecancel_d.png" },
            { tag: "Type3 Zol", c: type3, brand: 1, n: "btn_pause_z_n.png", f: "btn_pause_z_f.png", p: "btn_pause_z_p.png", d: "btn_pause_z_d.png" },
            { tag: "Type3Update Pravenu", c: type3Update, brand: 2, n: "btn_update_v_n.png", f: "btn_update_v_f.png", p: "btn_update_v_p.png" },
            { tag: "Type3Update other", c: type3Update, brand: 7, n: "btn_update_x_n.png", f: "btn_update_x_f.png", p: "btn_update_x_p.png" },
            { tag: "BtnEnd Lustrem", c: btnEnd, brand: 0, n: "btn_end_x.png", f: "btn_end_x_f.png", p: "btn_end_x_p.png" },
            { tag: "BtnEnd Zol", c: btnEnd, brand: 1, n: "btn_end_z_n.png", f: "btn_end_z_f.png", p: "btn_end_z_p.png" },
            // Enabled, the Log In button rests on Focus and shows Press under the pointer.
            { tag: "Login Zol", c: login, brand: 1, n: "btn_login_z_f.png", f: "btn_login_z_p.png", p: "btn_login_z_p.png", d: "btn_login_z_n.png" },
            { tag: "Login no brand", c: login, brand: 3, n: "btn_login_x_f.png", f: "btn_login_x_p.png", p: "btn_login_x_p.png", d: "btn_login_x_n.png" },
        ]
    }
    function test_pictures_per_brand_and_state(data) {
        SceneController.nBrandType = data.brand
        const button = make(data.c)
        compare(picture(button), data.n, "normal")
        mouseMove(button, button.width / 2, button.height / 2)
        compare(picture(button), data.f, "pointer over")
        mouseClick(button)
        compare(picture(button), data.p, "after a click")
        compare(clickSpy.count, 1)
        outside()
        compare(picture(button), data.n, "pointer gone")
        if (data.d !== undefined) {
            button.enabled = false
            compare(picture(button), data.d, "disabled")
            mouseClick(button)
            compare(clickSpy.count, 1, "a disabled button reports no click")
        }
    }

    function test_created_disabled_shows_the_disable_picture_data() {
        return [
            { tag: "Type1", c: type1, d: "btn_next_z_d.png" },
            { tag: "Type3", c: type3, d: "btn_pause_z_d.png" },
            { tag: "Login", c: login, d: "btn_login_z_n.png" },
        ]
    }
    function test_created_disabled_shows_the_disable_picture(data) {
        SceneController.nBrandType = 1
        const button = make(data.c, { enabled: false })
        compare(picture(button), data.d)
        mouseMove(button, 10, 10)
        compare(picture(button), data.d, "a disabled button takes no pointer")
    }

    function test_press_shows_only_on_the_click_data() {
        return [
            { tag: "Type1 keeps Focus while pressed", c: type1, pressed: "btn_next_x_f.png" },
            { tag: "BtnEnd shows Press on the press", c: btnEnd, pressed: "btn_end_x_p.png" },
        ]
    }
    function test_press_shows_only_on_the_click(data) {
        const button = make(data.c)
        mouseMove(button, 10, 10)
        mousePress(button, 10, 10)
        compare(picture(button), data.pressed)
        mouseRelease(button, 10, 10)
        compare(clickSpy.count, 1)
    }

    function test_not_clickable_ignores_the_pointer_data() {
        return [ { tag: "Type1", c: type1, n: "btn_next_x_n.png", d: "btn_next_x_d.png" },
                 { tag: "Confirm", c: confirm, n: "btn_update02_x_n.png", d: "btn_update02_x_d.png" },
                 { tag: "Type3", c: type3, n: "btn_pause_x_n.png", d: "btn_pause_x_d.png" } ]
    }
    function test_not_clickable_ignores_the_pointer(data) {
        const button = make(data.c)
        button.clickable = false
        compare(picture(button), data.d, "Disable picture from that moment")
        mouseMove(button, 10, 10)
        compare(picture(button), data.d, "hover changes nothing")
        compare(Tools.findChild(button, Tools.isMouseArea).cursorShape, Qt.ArrowCursor)
        mouseClick(button)
        compare(clickSpy.count, 0)
        button.clickable = true
        compare(picture(button), data.n, "Normal again with the pointer resting on it")
        compare(Tools.findChild(button, Tools.isMouseArea).cursorShape, Qt.PointingHandCursor)
    }

    function test_enabled_and_clickable_the_later_change_decides() {
        const button = make(type1)
        button.clickable = false
        button.enabled = false
        compare(picture(button), "btn_next_x_d.png")
        button.enabled = true
        compare(picture(button), "btn_next_x_n.png", "enabling shows Normal although not clickable")
        mouseClick(button)
        compare(clickSpy.count, 0)
    }

    function test_double_click_data() {
        return [
            { tag: "Type1", c: type1, clicks: 1, log: "CommonButtonType1.qml onDoubleClicked" },
            { tag: "Cancel", c: cancel, clicks: 1, log: "commonButtonCancel.qml onDoubleClicked" },
            { tag: "Confirm", c: confirm, clicks: 2, log: "" },
            { tag: "Type3", c: type3, clicks: 2, log: "" },
        ]
    }
    function test_double_click(data) {
        const button = make(data.c)
        mouseMove(button, 10, 10)
        // press, release, press, double click, release
        mouseDoubleClickSequence(button, 10, 10)
        compare(clickSpy.count, data.clicks)
        if (data.log.length > 0)
            compare(testProbe.logCount(data.log), 1)
        else
            compare(testProbe.logLines().filter(l => l.indexOf("DoubleClicked") >= 0), [])
    }

    function test_brand_change_after_hover() {
        const plain = make(type1)
        const update = createTemporaryObject(type3Update, testCase, { x: 300 })
        mouseMove(plain, 10, 10)
        outside()
        mouseMove(update, 10, 10)
        SceneController.nBrandType = 2
        compare(picture(update), "btn_update_v_n.png", "the Update button follows at once, under the pointer")
        compare(picture(plain), "btn_next_x_n.png", "a hovered Type1 keeps the old brand")
        mouseMove(plain, 10, 10)
        compare(picture(plain), "btn_next_v_f.png", "until the pointer comes back")
    }

    function test_binding_follows_the_brand_until_the_first_event() {
        const button = make(type1)
        SceneController.nBrandType = 1
        compare(picture(button), "btn_next_z_n.png")
        const search = make(searchVersion)
        SceneController.nBrandType = 2
        compare(picture(search), "btn_ok_v_n.png")
    }

    function test_sizes_ignore_btn_size() {
        const button = make(type1, { btn_width: 300, btn_height: 80 })
        compare(button.width, 200)
        compare(button.height, 50)
        const ok = make(confirm)
        compare(ok.width, 144)
        compare(ok.height, 34)
    }

    function test_type1_caption_shrinks_to_fit() {
        const button = make(type1, { text: "Start the download of the map" })
        const caption = Tools.findChild(button, Tools.isText)
        compare(caption.width, 180)
        verify(caption.contentWidth <= 181, "the caption fits the 180-pixel box")
        verify(caption.fontInfo.pixelSize < fontInfo.fontsizeRegular20, "drawn smaller")
    }

    function test_btn_end_grows_for_a_long_caption() {
        const button = make(btnEnd)
        compare(button.width, 220)
        compare(button.height, 34)
        button.text = "Copy the update onto the SD card or the USB stick now, then remove it safely and insert it into the car"
        compare(button.height, 50)
        verify(button.isLongButton())
        compare(picture(button), "btn_end_x_long_n.png")
        mouseMove(button, 10, 10)
        compare(picture(button), "btn_end_x_long_f.png")
        outside()
        compare(testProbe.logCount("commonButtonType3BtnEnd onEntered"), 1)
        compare(testProbe.logCount("commonButtonType3BtnEnd onExited"), 1)
        button.text = "Close"
        compare(button.height, 34)
    }

    function test_btn_end_mirrors_in_arabic() {
        const button = make(btnEnd)
        verify(!Tools.findChild(button, Tools.isImage).mirror)
        testProbe.setLanguage("ar_ME")
        verify(Tools.findChild(button, Tools.isImage).mirror)
    }

    function test_login_button_hover_only_while_enabled() {
        const button = make(login, { enabled: false })
        verify(!Tools.findChild(button, Tools.isMouseArea).hoverEnabled)
        button.enabled = true
        compare(picture(button), "btn_login_x_f.png")
        SceneController.nBrandType = 2
        compare(picture(button), "btn_login_v_f.png", "a brand change shows the new brand at once")
    }

    function test_search_version_button_does_nothing() {
        const button = make(searchVersion)
        const caption = Tools.findChild(button, Tools.isText)
        compare(caption.topPadding, 11)
        mouseMove(button, 10, 10)
        mouseClick(button)
        compare(picture(button), "btn_ok_x_n.png")
        compare(clickSpy.count, 0)
        SceneController.nBrandType = 1
        compare(caption.topPadding, 8)
        compare(picture(button), "btn_ok_z_n.png")
    }
}
