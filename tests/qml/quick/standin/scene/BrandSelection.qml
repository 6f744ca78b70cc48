import QtQuick 2.15

// Stands in for the brand selection page with login in the page-stack
// tests until the program has its own.
Item {
    property string title: ""
    function start() { pageRecorder.add("BrandSelection.start") }
    function restart() { pageRecorder.add("BrandSelection.restart") }
    function pause() { pageRecorder.add("BrandSelection.pause") }
}
