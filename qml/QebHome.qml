import QtQuick 2.15
import QtQuick.Window 2.15

// The root window: frameless, of fixed size. Its pages come with the
// user-interface documents.
Window {
    id: root
    width: 900
    height: 680
    minimumWidth: width
    maximumWidth: width
    minimumHeight: height
    maximumHeight: height
    flags: Qt.Window | Qt.FramelessWindowHint
    color: "#FFFFFF"
    visible: true

    LayoutMirroring.enabled: SceneController.nLayoutMirroringEnabled
    LayoutMirroring.childrenInherit: true

    Rectangle {
        anchors.fill: parent
        color: "transparent"
        border.color: SceneController.nBrandColor
        border.width: 1

        Rectangle {
            anchors { left: parent.left; right: parent.right; top: parent.top; margins: 1 }
            height: 56
            color: SceneController.nBrandColor
        }
    }
}
