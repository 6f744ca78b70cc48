import QtQuick 2.15
import QtQuick.Controls 2.15

// A vertical list of text rows; a click makes a row the current one,
// marked by the highlight. The rows' texts start where reading starts in
// the layout the list stands in: at the right in a mirrored one.
ListView {
    id: control

    // The rows' font; the default font unless a user sets it.
    property font font: Qt.application.font

    model: ["First", "Second", "Third"]

    delegate: ItemDelegate {
        width: control.width
        contentItem: Text {
            text: modelData
            font: control.font
            color: "#818C99"
            elide: Text.ElideRight
            verticalAlignment: Text.AlignVCenter
            // Set, so that a mirrored layout turns it to the right (a text
            // left to its own alignment keeps the left one).
            horizontalAlignment: Text.AlignLeft

            MouseArea {
                anchors.fill: parent
                onClicked: control.currentIndex = index
            }
        }
    }

    highlight: Rectangle {
        color: "lightsteelblue"
        radius: 5
    }
}
