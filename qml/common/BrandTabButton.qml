import QtQuick 2.15

// One brand tab of the brand selection page. The page declares the four
// states "normal", "selected", "pressed" and "hovering"; the tab switches
// between them on the pointer and on selection.
Item {
    id: brandTabButton

    property bool selected: false
    property alias text: text.text
    property alias textColor: text.color
    property alias background: background.source

    signal clicked()

    // The creating page's font table; inside the Text below the name
    // `fontInfo` would be the Text's own font description.
    readonly property Item fontTable: fontInfo

    width: 240
    height: 90

    Image {
        id: background
        anchors.fill: parent
    }

    Text {
        id: text
        anchors.fill: parent
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        font.family: qebFont.name
        font.pixelSize: brandTabButton.fontTable.brandSelectionFontSizeRegular22
    }

    MouseArea {
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onEntered: {
            if (!brandTabButton.selected)
                brandTabButton.state = "hovering"
        }
        onExited: {
            if (!brandTabButton.selected)
                brandTabButton.state = "normal"
        }
        onPressed: {
            if (!brandTabButton.selected)
                brandTabButton.state = "pressed"
        }
        onClicked: brandTabButton.clicked()
    }

    Connections {
        target: brandTabButton
        function onSelectedChanged() {
            brandTabButton.state = brandTabButton.selected ? "selected" : "normal"
        }
    }
}
