import QtQuick 2.15
import QtQuick.Controls 2.15

// The progress bar of the download and copy pages, in percent: filled in
// the brand colour from where reading starts (the right in the mirrored
// layout). Nothing in it is ever drawn flipped.
ProgressBar {
    id: bar

    from: 0
    to: 100
    value: 0
    width: 760
    padding: 2
    background: Rectangle {
        implicitWidth: bar.width
        implicitHeight: 12
        radius: 3
        color: "#e6e6e6"
    }
    contentItem: Item {
        implicitWidth: bar.width
        implicitHeight: 12
        Rectangle {
            objectName: "progressFill"
            anchors.left: parent.left
            LayoutMirroring.enabled: SceneController.nLayoutMirroringEnabled
            width: bar.position * parent.width
            height: parent.height
            radius: 2
            color: SceneController.nBrandColor
        }
    }
}
