import QtQuick 2.15
import QtTest 1.15
import "qrc:/qml/system"
import "qrc:/qml/common"

// The web engine comes into the program only when a document view is
// first shown: placing a hidden view does not bring it in.
TestCase {
    id: testCase
    name: "HtmlEngineLazy"
    when: windowShown
    visible: true
    width: 900
    height: 680

    SystemInfo { id: systemInfo }
    DLTLog { id: dltLog }
    FontInfo { id: fontInfo }

    Component { id: hiddenView; Item { visible: false; HtmlView { htmlUrl: "qrc:/Resource/doc/License.html" } } }

    function test_engine_comes_with_the_first_shown_view() {
        verify(!testProbe.libraryLoaded("libQt5WebEngineCore"), "not at start")
        const holder = createTemporaryObject(hiddenView, testCase)
        verify(holder)
        // Laid out and a frame drawn: where a shown view would have asked
        // for its engine.
        waitForRendering(testCase)
        verify(!holder.children[0].shownOnce, "a hidden view is never shown")
        verify(!testProbe.libraryLoaded("libQt5WebEngineCore"), "not for a hidden view")
        holder.visible = true
        tryVerify(() => holder.children[0].webView !== null, 60000)
        verify(testProbe.libraryLoaded("libQt5WebEngineCore"), "with the first shown view")
    }
}
