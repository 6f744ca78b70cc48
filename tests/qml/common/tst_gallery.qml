import QtQuick 2.15
import QtTest 1.15
import QtQuick.Controls 2.15
import "gallery"
import "TestTools.js" as Tools

// Shows the gallery pages (every control in every look) for each brand
// and in the mirrored layout, fails on any QML warning, and, when
// ORVANDO_GALLERY_DIR is set, leaves one picture per page there.
TestCase {
    id: testCase
    name: "Gallery"
    when: windowShown
    visible: true
    width: 1300
    height: 1500

    Component { id: buttons; GalleryButtons {} }
    Component { id: bars; GalleryBars {} }
    Component { id: forms; GalleryForms {} }

    readonly property var notices: [["Map and software update 2026 for all vehicles", "2026.12.01",
                                     "https://notice.example.invalid/1", "https://notice.example.invalid/all"]]

    function cleanupTestCase() {
        testProbe.setLanguage("en_UK")
        SceneController.nBrandType = 0
        testProbe.setNotices([])
        compare(testProbe.warnings().filter(w => w.indexOf("qrc:/qml/") >= 0 || w.indexOf("gallery") >= 0), [], "no QML warning")
    }

    // The list and the scroll view are shown as the main window, which
    // mirrors its pages, shows them: mirrored, the list's rows run from
    // the right and the scroll bar stands at the view's left edge.
    function checkMirroredAsTheMainWindow(page, mirrored) {
        const list = findChild(page, "galleryListView")
        verify(list, "list shown")
        compare(list.effectiveLayoutDirection, mirrored ? Qt.RightToLeft : Qt.LeftToRight, "the list's direction")
        const scroll = findChild(page, "galleryScrollView")
        verify(scroll, "scroll view shown")
        const bar = scroll.ScrollBar.vertical
        verify(bar, "scroll bar shown")
        compare(bar.x, mirrored ? 0 : scroll.width - bar.width, "the scroll bar's place")
    }

    function test_pages_data() {
        const list = []
        for (const page of [{ name: "buttons", c: buttons }, { name: "bars", c: bars }, { name: "forms", c: forms }]) {
            for (const look of [{ brand: 0, lang: "en_UK" }, { brand: 1, lang: "en_UK" }, { brand: 2, lang: "en_UK" }, { brand: 0, lang: "ar_ME" }])
                list.push({ tag: page.name + " brand " + look.brand + " " + look.lang, name: page.name, c: page.c, brand: look.brand, lang: look.lang })
        }
        return list
    }
    function test_pages(data) {
        testProbe.clearLog()
        testProbe.setLanguage(data.lang)
        SceneController.nBrandType = data.brand
        testProbe.setBrandColor(["#A36B4F", "#05141F", "#002C5F"][data.brand])
        testProbe.setNotices(notices)
        const page = createTemporaryObject(data.c, testCase)
        verify(page, "page created")
        if (data.name === "forms") {
            for (const name of ["galleryDocument", "galleryDocumentSmall", "galleryDocumentLow"]) {
                const doc = findChild(page, name)
                tryVerify(() => doc.webView !== null && doc.webView.loadProgress === 100 && !doc.webView.loading,
                          60000, name + " loaded")
                // The document has drawn: a frame of its own came after it was loaded.
                doc.webView.runJavaScript("requestAnimationFrame(() => requestAnimationFrame(() => { document.title = 'drawn' }))")
                tryVerify(() => doc.webView.title === "drawn", 60000, name + " drawn")
            }
        }
        tryVerify(() => Tools.findChild(page, item => Tools.isImage(item) && item.status === Image.Loading) === null,
                  10000, "every picture loaded")
        if (data.name === "forms")
            checkMirroredAsTheMainWindow(page, data.lang === "ar_ME")
        waitForRendering(page, 5000)
        const folder = testProbe.galleryFolder()
        if (folder.length > 0) {
            const file = folder + "/gallery_" + data.name + "_" + data.lang + "_brand" + data.brand + ".png"
            let saved = null
            verify(page.grabToImage(result => { saved = result.saveToFile(file) }), "grab started")
            tryVerify(() => saved !== null, 10000, "picture taken")
            verify(saved, file)
        }
    }
}
