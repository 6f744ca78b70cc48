import QtQuick 2.15
import QtQuick.Window 2.15

// A stand-alone notification window: frameless, of fixed size. Its content
// comes with the notification documents.
Window {
    width: 460
    height: 260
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
    }
}
