import QtQuick 2.15
import QtQuick.Controls 2.1
import "../system"

// The save-location list of the selected-vehicle page, filled with
// elements that carry a `name`. A press on the box opens or closes the
// list; Space makes the box editable for the rest of its life.
ComboBox {
    id: control

    LayoutMirroring.enabled: SceneController.nLayoutMirroringEnabled
    model: ListModel {}
    textRole: "name"
    editable: false

    Keys.onSpacePressed: {
        control.editable = true
        event.accepted = true
    }

    FontInfo { id: fontInfo }
    FontLoader { id: qebFont; source: SceneController.nFontInfo }

    ComboListFont { id: listFont }

    MouseArea {
        anchors.fill: parent
        onPressed: {
            if (control.popup.visible)
                control.popup.close()
            else
                control.popup.open()
        }
    }

    delegate: ItemDelegate {
        width: control.width
        highlighted: control.highlightedIndex === index
        contentItem: Text {
            text: qsTr(model.name)
            color: "#5D6369"
            elide: Text.ElideRight
            verticalAlignment: Text.AlignVCenter
            horizontalAlignment: Text.AlignLeft
            LayoutMirroring.enabled: SceneController.nLayoutMirroringEnabled
            font.family: qebFont.name
            font.pixelSize: listFont.pixelSize
            font.capitalization: Font.MixedCase
        }
    }

    indicator: Canvas {
        id: canvas
        x: SceneController.nLayoutMirroringEnabled ? width + control.rightPadding + 10
                                                   : control.width - width - control.rightPadding - 10
        y: control.topPadding + (control.availableHeight - height) / 2
        width: 12
        height: 8
        contextType: "2d"

        Connections {
            target: control
            function onPressedChanged() { canvas.requestPaint() }
        }

        onPaint: {
            context.reset()
            context.moveTo(0, 0)
            context.lineTo(width, 0)
            context.lineTo(width / 2, height)
            context.closePath()
            context.fillStyle = fontInfo.settingTextColorTypeC
            context.fill()
        }
    }

    contentItem: Text {
        // The wide padding is on the arrow's side, on the left when mirrored.
        readonly property int arrowRoom: control.indicator.width + control.spacing + 15
        leftPadding: SceneController.nLayoutMirroringEnabled ? arrowRoom : 10
        rightPadding: SceneController.nLayoutMirroringEnabled ? 10 : arrowRoom
        width: control.width
        text: control.displayText
        font.family: qebFont.name
        font.pixelSize: fontInfo.fontsizeRegular16
        font.capitalization: Font.MixedCase
        color: fontInfo.settingTextColorTypeC
        verticalAlignment: Text.AlignVCenter
        horizontalAlignment: Text.AlignLeft
        LayoutMirroring.enabled: SceneController.nLayoutMirroringEnabled
        elide: Text.ElideRight
    }

    background: Rectangle {
        implicitWidth: control.width
        implicitHeight: 40
        radius: 2
        border.color: "#E0E0E0"
        border.width: control.visualFocus ? 2 : 1
    }

    popup: Popup {
        y: control.height - 1
        width: control.width + 2
        implicitHeight: contentItem.implicitHeight + 2
        padding: 1

        contentItem: ListView {
            implicitHeight: contentHeight
            model: control.popup.visible ? control.delegateModel : null
            currentIndex: control.highlightedIndex

            ScrollIndicator.vertical: ScrollIndicator {}
        }

        background: Rectangle {
            radius: 2
            border.color: fontInfo.settingTextColorTypeC
        }
    }
}
