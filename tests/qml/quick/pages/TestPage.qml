import QtQuick 2.15

// A page that records what the page stack tells it.
Item {
    id: page
    property string pageName: ""
    property string title: ""
    property int initialRegion: 0
    // A property value kept across a return to the page.
    property int visits: 0
    function start() { visits += 1; pageRecorder.add(pageName + ".start") }
    function restart() { visits += 1; pageRecorder.add(pageName + ".restart") }
    function pause() { pageRecorder.add(pageName + ".pause") }
}
