import QtQuick 2.15

// A popup that declares only start(), and a size of its own that the popup
// layer overrides.
Item {
    property string title: ""
    width: 300
    height: 200
    function start() { pageRecorder.add("PopupPlain.start") }
}
