import QtQuick 2.15
import QtQuick.Controls 2.15

// A framed, scrollable text with a vertical bar that is always shown and
// a frame colour that shows the keyboard focus.
ScrollView {
    id: control

    property alias text: innerText.text
    property alias sWidth: control.width
    property alias sHeight: control.height

    width: 680
    height: 400
    focus: true

    Label {
        id: innerText
        text: "ABC"
        leftPadding: 5
        topPadding: 5
    }

    ScrollBar.vertical: ScrollBar {
        parent: control
        x: control.mirrored ? 0 : control.width - width
        y: control.topPadding
        height: control.availableHeight
        active: true
    }

    background: Rectangle {
        border.color: control.activeFocus ? "#21be2b" : "#bdbebf"
    }
}
