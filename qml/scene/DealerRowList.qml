import QtQuick 2.15
import QtQuick.Controls 2.15
import "../common"

// A list of the dealer page (platforms or models): rows of `name` with a
// tick box bound to `selected`, a hover colour and a faint highlight. A
// click within the top-left 21 x 21 square of a row is a click on its tick
// box (checkClicked); any other click is one on the row (bodyClicked).
// Mirrored, the list is the mirror image of its left-to-right form within
// its frame: the scroll bar along the frame's left edge, each row at the
// list's right end with its tick box at the right (the top-right square is
// then the tick box's), and its name ending at the box.
ListView {
    id: rowList

    property int rowWidth: 257
    property int textWidth: 223
    readonly property bool mirrored: effectiveLayoutDirection === Qt.RightToLeft

    signal checkClicked(int index)
    signal bodyClicked(int index)

    // 2 pixels in from the frame's left edge, or as far past its right one
    // as the left-to-right list reaches past that edge.
    x: mirrored && parent ? parent.width - width - 2 : 2
    y: 1
    width: parent.width
    height: parent.height - 5
    clip: true
    focus: true
    highlightMoveDuration: 0
    highlight: Rectangle { radius: 5; color: "#AAAAAA"; opacity: 0.3; z: 3; width: rowList.width }

    FontLoader { id: qebFont; source: SceneController.nFontInfo }

    delegate: Rectangle {
        property string tempcolor: "transparent"
        x: rowList.mirrored ? rowList.width - width : 0
        width: rowList.rowWidth
        height: 32
        color: tempcolor

        Row {
            anchors.left: parent.left
            // A mirrored Row keeps its paddings where they are.
            leftPadding: rowList.mirrored ? 0 : 2
            rightPadding: rowList.mirrored ? 2 : 0
            CustomCheckBox {
                id: checkBox
                objectName: "rowTickBox"
                y: 5
                width: 21
                height: 21
                isCheck: model.selected === true
            }
            Text {
                objectName: "rowName"
                width: rowList.textWidth
                height: 32
                leftPadding: rowList.mirrored ? 0 : 2
                rightPadding: rowList.mirrored ? 2 : 0
                text: model.name
                textFormat: Text.PlainText
                color: "#5e6c7d"
                font.family: qebFont.name
                font.pixelSize: 16
                font.capitalization: Font.MixedCase
                // A long platform name ("Premium-class Gen4 Navigation")
                // is set smaller to show whole; only one still too long
                // at 12 pixels is cut.
                fontSizeMode: Text.HorizontalFit
                minimumPixelSize: 12
                elide: Text.ElideRight
                verticalAlignment: Text.AlignVCenter
                horizontalAlignment: Text.AlignLeft
                LayoutMirroring.enabled: SceneController.nLayoutMirroringEnabled
            }
        }
        MouseArea {
            anchors.fill: parent
            hoverEnabled: true
            onEntered: parent.tempcolor = "#DBDEE2"
            onExited: parent.tempcolor = "transparent"
            onClicked: {
                var fromBoxSide = rowList.mirrored ? width - mouse.x : mouse.x
                if (fromBoxSide <= checkBox.width && mouse.y <= checkBox.height)
                    rowList.checkClicked(index)
                else
                    rowList.bodyClicked(index)
            }
        }
    }

    ScrollBar.vertical: DealerScrollBar {}
}
