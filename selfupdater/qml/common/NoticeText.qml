import QtQuick 2.9

// A body text of Vantrel's notices: 460 wide from x 19, centred, wrapped
// at words, in the brand font.
Text {
    // Mirrored, at the mirror image of that place.
    x: SceneController.nLayoutMirroringEnabled && parent ? parent.width - 19 - width : 19
    width: 460
    color: "#4b4352"
    font.family: idNoticeFont.name
    wrapMode: Text.WordWrap
    horizontalAlignment: Text.AlignHCenter
    verticalAlignment: Text.AlignVCenter

    FontLoader {
        id: idNoticeFont
        source: SceneController.nFontInfo
    }
}
