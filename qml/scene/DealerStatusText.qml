import QtQuick 2.15
import QtQuick.Controls 2.15

// The capacity and speed lines of the dealer page's download view.
Text {
    wrapMode: Label.Wrap
    horizontalAlignment: Qt.AlignLeft
    font.family: qebFont.name
    font.pixelSize: 16

    FontLoader { id: qebFont; source: SceneController.nFontInfo }
}
