import QtQuick 2.15
import QtTest 1.15
import "qrc:/qml/system"
import "qrc:/qml/common"
import "TestTools.js" as Tools

// Grey text button, web link, arrow text, popup title, brand tab and
// picture body: colours per pointer state, what each click logs and
// reports, the close icon's rule and mirroring.
TestCase {
    id: testCase
    name: "TextControls"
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

    Component { id: grey; CommonButtonType2 { text: "Cancel" } }
    Component { id: weblink; CustomWeblinkText { text: "Sign Up" } }
    Component { id: arrow; CustomIconArrowText { arrowTextWidth: 673; arrowTextHeight: 20 } }
    Component { id: title; CommonTitle { width: 750; height: 60; text: "Notice" } }
    Component { id: plainTitle; CommonTitle { width: 900; height: 60 } }
    Component { id: defaults; Item { CommonButtonType2 {} CustomWeblinkText {} CustomIconArrowText {} } }
    Component {
        id: tab
        BrandTabButton {
            text: "Zol"
            states: [
                State { name: "normal"; PropertyChanges { target: tabProbe; look: "normal" } },
                State { name: "selected"; PropertyChanges { target: tabProbe; look: "selected" } },
                State { name: "pressed"; PropertyChanges { target: tabProbe; look: "pressed" } },
                State { name: "hovering"; PropertyChanges { target: tabProbe; look: "hovering" } }
            ]
        }
    }
    Component { id: body; CommonBodyType1 { width: 300; height: 200; text: "Done" } }
    QtObject { id: tabProbe; property string look: "" }

    SignalSpy { id: clickSpy; signalName: "clicked" }

    function make(component, props) {
        const item = createTemporaryObject(component, testCase, props || {})
        verify(item, "created")
        clickSpy.clear()
        clickSpy.target = item
        return item
    }
    function outside() { mouseMove(testCase, testCase.width - 1, testCase.height - 1) }
    function rectangleOf(item) { return Tools.findChild(item, c => c.hasOwnProperty("radius") && c.hasOwnProperty("border")) }
    function textOf(item) { return Tools.findChild(item, Tools.isText) }

    function init() {
        outside()
        SceneController.nBrandType = 0
        testProbe.setLanguage("en_UK")
        testProbe.clearLog()
    }
    function cleanupTestCase() {
        compare(testProbe.warnings(), [], "no QML warning")
    }

    function test_grey_button_colour_follows_only_the_pointer() {
        const button = make(grey)
        const bg = rectangleOf(button)
        compare(String(bg.color), "#c2c3c5")
        mouseMove(button, 20, 20)
        compare(String(bg.color), "#b3b4b6")
        mousePress(button, 20, 20)
        compare(String(bg.color), "#b3b4b6", "a press changes no colour")
        mouseRelease(button, 20, 20)
        outside()
        compare(String(bg.color), "#c2c3c5")
        compare(clickSpy.count, 1)
        compare(testProbe.logLines(), ["common_button_type2 innerBtn1 onPressed", "common_button_type2 innerBtn1 onReleased",
                                       "common_button_type2 innerBtn1 onClicked"])
    }

    function test_disabled_fades_only_the_background_data() {
        return [ { tag: "grey button", c: grey }, { tag: "arrow text", c: arrow } ]
    }
    function test_disabled_fades_only_the_background(data) {
        const item = make(data.c)
        item.enabled = false
        compare(rectangleOf(item).opacity, 0.3)
        compare(textOf(item).opacity, 1)
        mouseMove(item, 20, 10)
        mouseClick(item, 20, 10)
        compare(clickSpy.count, 0)
        compare(testProbe.logLines(), [])
    }

    function test_grey_button_small_inner_button() {
        const button = make(grey, { btn_width: 150, btn_height: 40 })
        compare(button.width, 200)
        compare(button.height, 50)
        compare(rectangleOf(button).width, 150)
        compare(rectangleOf(button).height, 40)
        mouseClick(button, 190, 45)
        compare(clickSpy.count, 1, "the click area stays 200 x 50")
    }

    function test_double_click_data() {
        return [ { tag: "grey button", c: grey, log: "CommonButtonType2.qml onDoubleClicked" },
                 { tag: "web link", c: weblink, log: "webLinktext innerBtn1 onDoubleClicked" } ]
    }
    function test_double_click(data) {
        const item = make(data.c)
        mouseDoubleClickSequence(item, 20, 20)
        compare(clickSpy.count, 1)
        compare(testProbe.logCount(data.log), 1)
    }

    function test_brand_colour_function_data() {
        return [ { tag: "Lustrem", brand: 0, colour: "#A36B4F" }, { tag: "Zol", brand: 1, colour: "#05141F" },
                 { tag: "Pravenu", brand: 2, colour: "#002C5F" }, { tag: "no brand", brand: 3, colour: "#4B535D" } ]
    }
    function test_brand_colour_function(data) {
        const button = make(grey)
        SceneController.nBrandType = data.brand
        compare(button.setnormalBgcolor(), data.colour)
        compare(testProbe.logLines(), ["setnormalBgcolor SceneController.nBrandType =>" + data.brand,
                                       "setnormalBgcolor fBtnBgColor => " + data.colour])
    }

    function test_weblink_darkens_under_the_pointer() {
        const item = make(weblink)
        item.width = Qt.binding(() => item.contentWidth)
        item.height = Qt.binding(() => item.contentHeight)
        const text = textOf(item)
        compare(String(text.color), "#a6acb4")
        mouseMove(item, 2, 2)
        compare(String(text.color), "#5e6c7d")
        mouseClick(item, 2, 2)
        outside()
        compare(String(text.color), "#a6acb4")
        compare(clickSpy.count, 1)
        compare(testProbe.logCount("webLinktext innerBtn1 onClicked"), 1)
        compare(text.font.underline, false)
        const before = item.width
        item.text = "Forgot Email/Password and a good deal more"
        verify(item.width > before, "a longer text widens the link")
        compare(text.lineCount, 1)
    }

    function test_default_texts() {
        const holder = make(defaults)
        for (let i = 0; i < holder.children.length; ++i)
            compare(holder.children[i].text, "Yes")
        compare(make(plainTitle).text, "LUSTREM")
    }

    function test_arrow_text_size_by_length_data() {
        return [ { tag: "44 characters", length: 44, size: "fontsizeRegular18" },
                 { tag: "45 characters", length: 45, size: "fontsizeRegular16" } ]
    }
    function test_arrow_text_size_by_length(data) {
        const item = make(arrow, { text: "y".repeat(data.length) })
        compare(textOf(item).font.pixelSize, fontInfo[data.size])
    }

    function test_arrow_text_mirrored() {
        const item = make(arrow, { text: "Open source licences" })
        const image = Tools.findChild(item, Tools.isImage)
        compare(image.x, 0)
        compare(textOf(item).leftPadding, 6)
        verify(!image.mirror)
        testProbe.setLanguage("ar_ME")
        // The arrow leads at the right end inside the line, the text's
        // room for it on that side.
        compare(image.x, 673 - image.width)
        compare(textOf(item).leftPadding, 0)
        compare(textOf(item).rightPadding, 6)
        verify(image.mirror)
        compare(image.horizontalAlignment, Image.AlignRight)
        mouseClick(item, 100, 10)
        compare(clickSpy.count, 1)
        compare(testProbe.logCount("iconArrowtext innerBtn1 onClicked"), 1)
    }

    function test_title_close_icon_data() {
        return [
            { tag: "750 wide", width: 750, shown: true, mirrored: false, x: 713 },
            { tag: "750 wide mirrored", width: 750, shown: true, mirrored: true, x: 17 },
            { tag: "900 wide", width: 900, shown: false, mirrored: false, x: 713 },
        ]
    }
    function test_title_close_icon(data) {
        if (data.mirrored)
            testProbe.setLanguage("ar_ME")
        const bar = make(title, { width: data.width })
        const icon = Tools.findChild(bar, Tools.isImage)
        compare(icon.visible, data.shown)
        compare(icon.x, data.x)
        compare(icon.y, 20)
        compare(Tools.fileOf(icon.source), "icon_close_n.png")
        mouseMove(bar, data.x + 10, 30)
        compare(Tools.fileOf(icon.source), "icon_close_f.png")
        mouseClick(bar, data.x + 10, 30)
        compare(Tools.fileOf(icon.source), "icon_close_p.png")
        compare(clickSpy.count, 1, "the spot reacts whether the icon is drawn or not")
        compare(testProbe.logCount("common_title onClicked" + data.width), 1)
        outside()
        compare(Tools.fileOf(icon.source), "icon_close_n.png")
    }

    function test_title_colours_and_size() {
        const bar = make(title, { bgcolor: fontInfo.popupTitleBGColor, textcolor: fontInfo.homeTitleBGColor })
        compare(String(rectangleOf(bar).color), "#dfdfdf")
        compare(rectangleOf(bar).width, 750)
        compare(String(textOf(bar).color), "#5d6369")
        compare(textOf(bar).font.pixelSize, fontInfo.fontsizeRegular22)
        bar.textSize = 30
        compare(textOf(bar).font.pixelSize, 30)
        mouseClick(bar, 300, 30)
        compare(clickSpy.count, 0, "the bar itself takes no click")
    }

    function test_brand_tab_states() {
        const item = make(tab)
        compare(item.state, "")
        mouseMove(item, 20, 20)
        compare(item.state, "hovering")
        mousePress(item, 20, 20)
        compare(item.state, "pressed")
        mouseRelease(item, 20, 20)
        compare(clickSpy.count, 1)
        item.selected = true
        compare(item.state, "selected")
        outside()
        mouseMove(item, 30, 30)
        mouseClick(item, 30, 30)
        compare(item.state, "selected", "the pointer leaves a selected tab alone")
        compare(clickSpy.count, 2)
        item.selected = false
        compare(item.state, "normal", "deselected under the pointer")
        compare(tabProbe.look, "normal")
    }

    function test_body_picture_and_caption() {
        const item = make(body)
        compare(Tools.fileOf(Tools.findChild(item, Tools.isImage).source), "icon_Close.png")
        const text = textOf(item)
        compare(String(text.color), "#a36b4f")
        compare(text.y + text.height, 200)
    }
}
