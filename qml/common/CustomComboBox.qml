import QtQuick 2.15
import QtQuick.Controls 2.2
import "../system"

// The drop-down lists of the settings page (region, brand, language),
// filled with display texts. The open list is at most 440 pixels high;
// beyond that it scrolls, with a bar in the brand colour. Up and Down
// only write a log line.
ComboBox {
    id: control

    LayoutMirroring.enabled: SceneController.nLayoutMirroringEnabled
    model: ["First", "Second", "Third"]
    focus: control.popup.visible

    Keys.onUpPressed: dltLog.hlog(systemInfo.iLOG_INFO, "CustomComboBox.qml Keys.onUpPressed Key : " + event.key + " " + control.popup.visible)
    Keys.onDownPressed: dltLog.hlog(systemInfo.iLOG_INFO, "CustomComboBox.qml Keys.onDownPressed Key : " + event.key + " " + control.popup.visible)

    FontInfo { id: fontInfo }
    FontLoader { id: qebFont; source: SceneController.nFontInfo }

    ComboListFont { id: listFont }

    delegate: ItemDelegate {
        width: control.width - 2
        highlighted: control.highlightedIndex === index
        contentItem: Text {
            text: modelData
            color: "#5D6369"
            elide: Text.ElideRight
            verticalAlignment: Text.AlignVCenter
            horizontalAlignment: SceneController.nLayoutMirroringEnabled ? Text.AlignRight : Text.AlignLeft
            // The alignment above is already the mirrored one.
            LayoutMirroring.enabled: false
            leftPadding: 10
            rightPadding: 10
            font.family: qebFont.name
            font.pixelSize: listFont.pixelSize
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
        leftPadding: 10
        rightPadding: 10
        text: control.displayText
        font.family: qebFont.name
        font.pixelSize: fontInfo.fontsizeRegular16
        color: fontInfo.settingTextColorTypeC
        verticalAlignment: Text.AlignVCenter
        horizontalAlignment: SceneController.nLayoutMirroringEnabled ? Text.AlignRight : Text.AlignLeft
        // The alignment above is already the mirrored one; a mirroring
        // inherited from the page would turn it back over the arrow.
        LayoutMirroring.enabled: false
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
        width: control.width
        implicitHeight: listView.implicitHeight > 440 ? 440 : listView.implicitHeight
        padding: 1

        contentItem: ListView {
            id: listView
            y: 2
            clip: true
            implicitHeight: contentHeight > 440 ? 440 : contentHeight + 2
            model: control.popup.visible ? control.delegateModel : null
            currentIndex: control.highlightedIndex
            highlightMoveDuration: 1
            boundsBehavior: ListView.StopAtBounds

            ScrollBar.vertical: ScrollBar {
                id: scrollBar
                width: 15
                visible: listView.contentHeight > 440
                policy: listView.contentHeight > 440 ? ScrollBar.AlwaysOn : ScrollBar.AsNeeded
                contentItem: Rectangle {
                    color: SceneController.nBrandColor
                }
            }
        }

        background: Rectangle {
            radius: 2
            border.color: fontInfo.settingTextColorTypeC
        }
    }
}
