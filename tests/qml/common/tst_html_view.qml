import QtQuick 2.15
import QtTest 1.15
import "qrc:/qml/system"
import "qrc:/qml/common"
import "TestTools.js" as Tools

// The HTML document views: frame and web area, the loading frames, the
// log of a load, and links: a clicked web link goes to the browser, the
// view stays on the program's own documents, nothing opens on hover.
TestCase {
    id: testCase
    name: "HtmlView"
    when: windowShown
    visible: true
    width: 900
    height: 680

    SystemInfo { id: systemInfo }
    DLTLog { id: dltLog }
    FontInfo { id: fontInfo }

    readonly property string document: "qrc:/Resource/doc/License.html"

    Component { id: view; HtmlView { htmlUrl: testCase.document } }
    Component { id: smallView; HtmlViewSmall { htmlUrl: testCase.document; sWidth: 680; sHeight: 105 } }
    Component { id: hiddenView; Item { visible: false; HtmlView { htmlUrl: testCase.document } } }

    function make(component, props) {
        const item = createTemporaryObject(component, testCase, props || {})
        verify(item, "created")
        return item
    }
    function loading(item) { return Tools.findChild(item, c => c.objectName === "webviewLoading") }
    function loaded(item) {
        tryVerify(() => item.webView !== null && item.webView.loadProgress === 100 && !loading(item).visible, 60000, "document loaded")
    }
    readonly property string linkDocument: "qrc:/Resource/doc/test/links.html"
    Component { id: linkView; HtmlView { htmlUrl: testCase.linkDocument } }
    Component { id: contextMenuSpy; SignalSpy { signalName: "contextMenuRequested" } }
    // The navigations the view was asked about since the log was cleared.
    function navigationsAsked() {
        return testProbe.logLines().filter(line => line.indexOf("HtmlView.qml onNavigationRequested") === 0).length
    }

    function init() {
        testProbe.setLanguage("en_UK")
        testProbe.clearLog()
        testProbe.clearOpened()
    }
    function cleanupTestCase() {
        compare(testProbe.warnings().filter(w => w.indexOf("qrc:/qml/") >= 0), [], "no QML warning")
    }

    function test_loading_frames_data() {
        return [
            { tag: "large view frame 7", c: view, h: 400, frame: 7, file: "img_loading07.png" },
            { tag: "large view frame 11", c: view, h: 400, frame: 11, file: "img_loading11.png" },
            { tag: "low view", c: view, h: 64, frame: 11, file: "img_update11.png" },
            { tag: "small view", c: smallView, h: 105, frame: 3, file: "img_loading_s_03.png" },
            { tag: "small view low", c: smallView, h: 68, frame: 12, file: "img_update12.png" },
        ]
    }
    function test_loading_frames(data) {
        const item = make(data.c, { sHeight: data.h })
        compare(Tools.fileOf(item.frameSource(data.frame, item.height - 4)), data.file)
    }

    function test_which_navigations_the_view_follows_data() {
        return [
            { tag: "own document", url: "qrc:/Resource/doc/License.html", clicked: false, follows: true },
            { tag: "own document with a fragment", url: "qrc:/Resource/doc/License.html#zlib", clicked: false, follows: true },
            { tag: "climbing out", url: "qrc:/Resource/doc/../../qml/QebHome.qml", clicked: false, follows: false },
            { tag: "climbing out, encoded", url: "qrc:/Resource/doc/%2e%2e/image/x.png", clicked: false, follows: false },
            { tag: "another resource", url: "qrc:/qml/QebHome.qml", clicked: false, follows: false },
            { tag: "web page", url: "https://www.example.invalid/", clicked: false, follows: false },
            { tag: "local file", url: "file:///etc/passwd", clicked: false, follows: false },
            { tag: "inline page", url: "data:text/html,<b>x</b>", clicked: false, follows: false },
        ]
    }
    function test_which_navigations_the_view_follows(data) {
        const item = make(hiddenView).children[0]
        compare(item.navigationAllowed(data.url, data.clicked), data.follows)
        compare(testProbe.openedUrls(), [])
    }

    function test_frame_and_web_area() {
        const item = make(view)
        const frame = Tools.findChild(item, c => c.hasOwnProperty("radius") && c.hasOwnProperty("border"))
        compare(frame.width, 680)
        compare(frame.height, 400)
        compare(String(frame.border.color), "#dfdfdf")
        compare(frame.border.width, 1)
        tryVerify(() => item.webView !== null, 60000)
        compare(item.webView.mapToItem(item, 0, 0).x, 2)
        compare(item.webView.mapToItem(item, 0, 0).y, 2)
        compare(item.webView.width, 676)
        compare(item.webView.height, 396)
        verify(loading(item).visible)
    }

    function test_web_engine_waits_until_shown() {
        const holder = make(hiddenView)
        const item = holder.children[0]
        compare(item.webView, null)
        holder.visible = true
        tryVerify(() => item.webView !== null, 60000)
    }

    function test_load_is_logged_and_ends_the_animation() {
        const item = make(view)
        loaded(item)
        const lines = testProbe.logLines()
        verify(lines.indexOf("HtmlView.qml onNavigationRequested ") >= 0, lines)
        verify(lines.indexOf("HtmlView.qml onLoadingChanged 100") >= 0, lines)
        verify(item.webView.visible)
        compare(String(item.webView.url), testCase.document)
    }

    function test_small_view_logs_its_own_name() {
        const item = make(smallView)
        loaded(item)
        verify(testProbe.logLines().indexOf("HtmlViewSmall.qml onLoadingChanged 100") >= 0)
    }

    // The links stand 90 pixels high, one under the other.
    function test_clicked_links_data() {
        return [
            { tag: "web link", y: 45, target: "https://www.example.invalid/licence", opened: ["https://www.example.invalid/licence"], url: testCase.linkDocument },
            { tag: "plain web link", y: 135, target: "http://www.example.invalid/", opened: [], url: testCase.linkDocument },
            { tag: "local file", y: 225, target: "file:///etc/passwd", opened: [], url: testCase.linkDocument },
            { tag: "same document", y: 315, target: testCase.linkDocument + "#end", opened: [], url: testCase.linkDocument + "#end", inPage: true },
        ]
    }
    function test_clicked_links(data) {
        const item = make(linkView)
        loaded(item)
        testProbe.clearLog()
        let step = 0
        tryVerify(() => { mouseMove(item, 100 + (step++ % 5), data.y); wait(50); return item.sLinkDuplcate }, 20000, "the pointer is over the link")
        compare(testProbe.logCount("HtmlView.qml onLinkHovered -> " + data.target), 1, JSON.stringify(testProbe.logLines()))
        // Only a navigation hands a link on; the hover asked for none.
        compare(navigationsAsked(), 0, "a hovered link opens nothing")
        compare(testProbe.openedUrls(), [], "a hovered link opens nothing")
        mouseClick(item, 100, data.y)
        if (data.inPage) {
            // A jump within the document is the view's own; no navigation is asked for.
            tryCompare(item.webView, "url", data.url, 10000)
            compare(testProbe.openedUrls(), [])
            return
        }
        // The click's navigation was decided: handed on or refused, never followed.
        tryVerify(() => !item.sLinkDuplcate, 10000)
        compare(navigationsAsked(), 1)
        if (data.opened.length > 0)
            tryVerify(() => testProbe.openedUrls().length > 0, 10000)
        compare(testProbe.openedUrls(), data.opened)
        compare(String(item.webView.url), data.url, "the view stays on the program's documents")
        mouseClick(item, 100, data.y)
        tryVerify(() => navigationsAsked() === 2, 10000, "the second click's navigation")
        compare(String(item.webView.url), data.url, "also at a second click on the same link")
        compare(testProbe.openedUrls(), data.opened, "and nothing more is opened")
    }

    function test_context_menu_is_refused() {
        const item = make(view)
        loaded(item)
        const asked = contextMenuSpy.createObject(testCase, { target: item.webView })
        mouseClick(item, 100, 45, Qt.RightButton)
        tryCompare(asked, "count", 1, 10000)
        compare(String(item.webView.url), testCase.document)
        asked.destroy()
    }
}
