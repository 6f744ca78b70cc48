import QtQuick 2.15
import "../TestTools.js" as Tools

// One control in its four looks: normal, pointer over, pressed, disabled.
// The pointer look comes from the control's own handler; a row may say
// how its pressed and disabled looks are reached (`press`, `disable`), or
// that a look does not exist (then the cell says so).
Row {
    id: row

    property string title
    property Component control
    property var press: null
    property var disable: function (item) { item.enabled = false }
    property bool hoverable: true
    property real cellWidth: 250
    property real cellHeight: 56

    spacing: 10

    function pointerArea(item) {
        return Tools.isMouseArea(item) ? item : Tools.findChild(item, Tools.isMouseArea)
    }
    function apply(look, item) {
        if (look === "hover" || look === "pressed") {
            if (!row.hoverable)
                return false
            testProbe.hover(pointerArea(item))
        }
        if (look === "pressed") {
            if (!row.press)
                return false
            row.press(item)
        }
        if (look === "disabled") {
            if (!row.disable)
                return false
            row.disable(item)
        }
        return true
    }

    Text {
        width: 190
        height: row.cellHeight
        text: row.title
        font.pixelSize: 13
        color: "#333333"
        wrapMode: Text.WordWrap
        verticalAlignment: Text.AlignVCenter
    }

    Repeater {
        model: ["normal", "hover", "pressed", "disabled"]
        Rectangle {
            width: row.cellWidth
            height: row.cellHeight
            color: "#f4f5f6"
            clip: true
            property bool shown: true

            Loader {
                id: loader
                x: 3
                y: 3
                sourceComponent: row.control
                onLoaded: {
                    parent.shown = row.apply(modelData, item)
                    item.visible = parent.shown
                }
            }
            Text {
                anchors.centerIn: parent
                visible: !parent.shown
                text: "(no " + modelData + " look)"
                color: "#9a9a9a"
                font.pixelSize: 12
            }
        }
    }
}
