import QtQuick 2.15

// Stands in for the brand selection page without login in the page-stack
// tests until the program has its own.
Item {
    property string title: ""
    function start() { pageRecorder.add("BrandSelectionWithoutLogin.start") }
    function restart() { pageRecorder.add("BrandSelectionWithoutLogin.restart") }
    function pause() { pageRecorder.add("BrandSelectionWithoutLogin.pause") }
}
