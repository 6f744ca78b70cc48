import QtQuick 2.9

// Moves `window` with the pointer while the button is held, so the point
// that was pressed stays under the pointer.
MouseArea {
    property var window
    property int clickX
    property int clickY

    onPressed: {
        clickX = mouseX
        clickY = mouseY
    }
    onPositionChanged: {
        window.x = window.x + (mouseX - clickX)
        window.y = window.y + (mouseY - clickY)
    }
}
