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
    // The button's own tables, also read by the derived caption.
    readonly property alias fontInfo: fontTable
    readonly property alias imageInfo: imageTable

    property string pictureStem: "imgBtnNext"
    property bool brandPictures: true
    // When set, a double click writes this line and reports no second click;
    // otherwise both clicks of a double click are reported.
    property string doubleClickLog: ""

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
        onDoubleClicked: {
            if (stateButton.doubleClickLog.length === 0) {
                // Not handled: the second release counts as a click.
                mouse.accepted = false
                return
            }
            dltLog.hlog(systemInfo.iLOG_INFO, stateButton.doubleClickLog)
        }
    }

    Connections {
        target: stateButton
        function onEnabledChanged() {
            backgroundImage.source = stateButton.enabled ? getBtnBrandNormal() : getBtnBrandDisable()
        }
        function onClickableChanged() {
            backgroundImage.source = stateButton.clickable ? getBtnBrandNormal() : getBtnBrandDisable()
        }
    }
}
