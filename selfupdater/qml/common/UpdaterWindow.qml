import QtQuick 2.9
import QtQuick.Controls 2.2
import "../system"

// The frame of Vantrel's progress screens and notices: a frameless,
// transparent 500 x 250 window with the notice background, the title at the
// top left, a drag area over the whole window and the tuning keys. A
// screen adds its texts, bar or buttons above the drag area.
ApplicationWindow {
    id: idAppWindow

    property alias titleText: idTitleLabel.text
    property alias titleLabel: idTitleLabel
    // The brand font's family, for the screen's own texts.
    readonly property string fontFamily: idQebFont.name

    width: 500
    height: 250
    color: "transparent"
    visible: true
    opacity: 1
    flags: Qt.FramelessWindowHint | Qt.Window
    font.family: idQebFont.name
    font.pixelSize: 10
    font.capitalization: Font.Capitalize

    // Right to left the window is the mirror image of its left-to-right
    // form: what it places by `placed` stands at the mirror image of that
    // place, texts align to the other side and the bars fill from the right.
    readonly property bool mirrored: SceneController.nLayoutMirroringEnabled
    LayoutMirroring.enabled: mirrored
    LayoutMirroring.childrenInherit: true
    function placed(x, w) {
        return mirrored ? width - x - w : x
    }

    ImageInfo {
        id: imageInfo
    }

    FontLoader {
        id: idQebFont
        source: SceneController.nFontInfo
    }

    Image {
        x: 0
        y: 0
        source: imageInfo.imgBgUpdaterAlert
    }

    Text {
        id: idTitleLabel
        objectName: "idTitleLabel"
        x: idAppWindow.placed(19, width)
        // Declared, so that the window's mirroring turns it to the right.
        horizontalAlignment: Text.AlignLeft
        y: 13
        width: 460
        color: "#4b4e52"
        font.pixelSize: 18
        font.family: idQebFont.name
    }

    WindowDragArea {
        id: idDragArea
        objectName: "idDragArea"
        anchors.fill: parent
        window: idAppWindow
    }

    TuningKeys {
    }
}
