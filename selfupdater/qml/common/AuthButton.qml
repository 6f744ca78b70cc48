import QtQuick 2.9
import QtQuick.Controls 2.2

// The dark 130 x 30 button of the credential window, its caption faded
// with the button while disabled.
Button {
    id: idAuthButton

    property string caption
    property string fontFamily

    width: 130
    height: 30

    background: Rectangle {
        radius: 2
        color: "#4B4E52"
        width: idAuthButton.width
        height: idAuthButton.height
        anchors.left: parent.left
        anchors.top: parent.top
        opacity: idAuthButton.enabled ? 1 : 0.3
    }

    Text {
        text: idAuthButton.caption
        color: "white"
        font.pixelSize: 15
        font.family: idAuthButton.fontFamily
        width: idAuthButton.width
        height: idAuthButton.height
        anchors.left: parent.left
        anchors.top: parent.top
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        opacity: idAuthButton.enabled ? 1 : 0.3
    }
}
