import QtQuick 2.15
import QtTest 1.15
import "qrc:/qml/system"
import "qrc:/qml/common"
import "TestTools.js" as Tools

// The notice bar: what it shows with no, one and several notices, the
// turning of the notices, what its clicks open, and its plus button.
TestCase {
    id: testCase
    name: "NoticeBar"
    when: windowShown
    visible: true
    width: 900
    height: 680

    SystemInfo { id: systemInfo }
    DLTLog { id: dltLog }
    SizeInfo { id: sizeInfo }
    ImageInfo { id: imageInfo }
    FontInfo { id: fontInfo }

    Component { id: bar; NoticeBar { width: 900; height: 40; y: 600 } }
    Component { id: plus; NoticeMoreButton { width: 51; height: 40 } }

    SignalSpy { id: clickSpy; signalName: "clicked" }

    readonly property var notices: [
        ["Map update 2026", "2026.12.01", "https://notice.example.invalid/1", "https://notice.example.invalid/all"],
        ["Service hours", "2026.12.10", "https://notice.example.invalid/2", "https://notice.example.invalid/all"],
        ["Unsafe", "2026.12.11", "file:///etc/passwd", "javascript:alert(1)"],
    ]

    function make(component, props) {
        const item = createTemporaryObject(component, testCase, props || {})
        verify(item, "created")
        clickSpy.clear()
        clickSpy.target = item
        return item
    }
    function named(item, name) { return Tools.findChild(item, c => c.objectName === name) }
    function noticeText(item) { return Tools.findChild(named(item, "noticeText"), Tools.isText) }
    function row(item) { return named(item, "noticeRow") }

    function init() {
        testProbe.setNotices([])
        testProbe.setLanguage("en_UK")
        testProbe.clearLog()
        testProbe.clearOpened()
    }
    function cleanupTestCase() {
        testProbe.setNotices([])
        compare(testProbe.warnings(), [], "no QML warning")
    }

    function test_no_notice() {
        const item = make(bar)
        compare(noticeText(item).text, idString.LID_PC_20002_02)
        verify(!named(item, "noticeText").enabled)
        verify(!named(item, "noticePlus").enabled)
        compare(Tools.fileOf(Tools.findChild(named(item, "noticePlus"), c => Tools.isImage(c) && c.x === 16).source), "notice_more_d.png")
        mouseClick(named(item, "noticeText"))
        mouseClick(named(item, "noticePlus"))
        compare(testProbe.logLines(), [], "disabled cells write no click line")
        compare(row(item).currentNotice, 0)
    }

    function test_notices_arrive_while_shown() {
        const item = make(bar)
        testProbe.setNotices(notices.slice(0, 2))
        compare(testProbe.logCount("onNoticesChanged"), 1)
        verify(named(item, "noticeText").enabled)
        verify(named(item, "noticePlus").enabled)
        compare(Tools.fileOf(Tools.findChild(named(item, "noticePlus"), c => Tools.isImage(c) && c.x === 16).source), "notice_more_n.png")
        compare(noticeText(item).text, "Map update 2026")
        compare(Tools.findChild(item, c => Tools.isText(c) && c.text === "2026.12.01") !== null, true, "date shown")
        // Two notices take turns, 7 s each.
        tryCompare(noticeText(item), "text", "Service hours", 15000)
    }

    function test_clicks_open_the_notice_and_the_list() {
        testProbe.setNotices(notices.slice(0, 1))
        const item = make(bar)
        mouseClick(named(item, "noticeText"))
        compare(testProbe.logCount("NotiBar onClicked"), 1)
        mouseClick(named(item, "noticePlus"))
        compare(testProbe.logCount("Notice Open SceneController.nNoticeLtUrl => https://notice.example.invalid/all"), 1)
        tryVerify(() => testProbe.openedUrls().length === 2, 10000)
        compare(testProbe.openedUrls().sort(), ["https://notice.example.invalid/1", "https://notice.example.invalid/all"])
    }

    function test_non_web_addresses_are_never_opened() {
        testProbe.setNotices([notices[2]])
        const item = make(bar)
        mouseClick(named(item, "noticeText"))
        mouseClick(named(item, "noticePlus"))
        // A web address after them reaches the opener, alone: neither of
        // the two went to the browser.
        testProbe.setNotices(notices.slice(0, 1))
        mouseClick(named(item, "noticeText"))
        tryVerify(() => testProbe.openedUrls().length >= 1, 10000)
        compare(testProbe.openedUrls(), ["https://notice.example.invalid/1"])
    }

    function test_a_new_list_starts_over() {
        testProbe.setNotices(notices.slice(0, 2))
        const item = make(bar)
        tryCompare(row(item), "currentNotice", 1, 15000)
        testProbe.setNotices(notices.slice(0, 2))
        compare(row(item).currentNotice, 0)
        testProbe.setNotices([])
        compare(row(item).currentNotice, 0)
        compare(noticeText(item).text, idString.LID_PC_20002_02)
    }

    function test_mirrored_order() {
        testProbe.setNotices(notices.slice(0, 1))
        const item = make(bar)
        verify(named(item, "noticePlus").x > named(item, "noticeText").x)
        testProbe.setLanguage("ar_ME")
        verify(named(item, "noticePlus").x < named(item, "noticeText").x, "the plus button is leftmost")
        compare(noticeText(item).effectiveHorizontalAlignment, Text.AlignRight)
    }

    function test_plus_button_pointer() {
        const button = make(plus)
        const icon = Tools.findChild(button, c => Tools.isImage(c) && c.x === 16)
        compare(Tools.fileOf(icon.source), "notice_more_n.png")
        mouseMove(button, 20, 20)
        compare(Tools.fileOf(icon.source), "notice_more_f.png")
        mouseClick(button, 20, 20)
        compare(clickSpy.count, 1)
        compare(testProbe.logLines().slice(-3), ["webLinktext innerBtn1 onPressed", "webLinktext innerBtn1 onReleased",
                                                  "webLinktext innerBtn1 onClicked"])
        button.enabled = false
        compare(Tools.fileOf(icon.source), "notice_more_d.png", "the disabled picture right after a hover")
        compare(button.text, "Yes")
    }
}
