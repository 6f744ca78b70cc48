import QtQuick 2.15
import "../system"
import "BrandImage.js" as BrandImage

// A picture button of four looks: normal, pointer over, pressed (after a
// click) and disabled. The pictures are `pictureStem` + brand + state; a
// button with `brandPictures` false shows one set for every brand. While
// `clickable` is false the pointer changes nothing and no click is
// reported. The derived buttons add their caption.
Item {
    id: stateButton

    property int btn_width: 200
    property int btn_height: 50
    property bool clickable: true
    property alias source: backgroundImage.source

    property string pictureStem: "imgBtnNext"
    property bool brandPictures: true
    // The pointer area: a button that handles double clicks connects to it
    // (a double click then reports one click); without such a handler both
    // clicks of a double click are reported.
    readonly property alias pointerArea: pointerArea

    signal clicked()

    function pictureOf(state) {
        return BrandImage.picture(imageTable, fontTable, pictureStem, SceneController.nBrandType, state, brandPictures)
    }
    function getBtnBrandNormal() { return pictureOf("Normal") }
    function getBtnBrandFocus() { return pictureOf("Focus") }
    function getBtnBrandPress() { return pictureOf("Press") }
    function getBtnBrandDisable() { return pictureOf("Disable") }

    FontInfo { id: fontTable }
    ImageInfo { id: imageTable }

    Image {
        id: backgroundImage
        anchors.fill: parent
        source: stateButton.enabled ? getBtnBrandNormal() : getBtnBrandDisable()
    }

    MouseArea {
        id: pointerArea
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: stateButton.clickable ? Qt.PointingHandCursor : Qt.ArrowCursor
        onEntered: {
            if (stateButton.clickable)
                backgroundImage.source = getBtnBrandFocus()
        }
        onExited: {
            if (stateButton.clickable)
                backgroundImage.source = getBtnBrandNormal()
        }
        onClicked: {
            if (!stateButton.clickable)
                return
            backgroundImage.source = getBtnBrandPress()
            stateButton.clicked()
        }
    }

    // Each of the two flags decides the picture when it changes, whatever
    // the other holds.
    onEnabledChanged: backgroundImage.source = stateButton.enabled ? getBtnBrandNormal() : getBtnBrandDisable()
    onClickableChanged: backgroundImage.source = stateButton.clickable ? getBtnBrandNormal() : getBtnBrandDisable()
}
