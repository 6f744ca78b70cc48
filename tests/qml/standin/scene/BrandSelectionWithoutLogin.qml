import QtQuick 2.15

// Stands in for the brand selection page without login in the QML tests
// until the program has its own.
Item {
    property string title: ""
    // The page-stack tests record the calls; other tests have no recorder.
    function record(call) {
        if (typeof pageRecorder !== "undefined")
            pageRecorder.add(call)
    }
    function start() { record("BrandSelectionWithoutLogin.start") }
    function restart() { record("BrandSelectionWithoutLogin.restart") }
    function pause() { record("BrandSelectionWithoutLogin.pause") }
}
