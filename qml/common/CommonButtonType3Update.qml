import QtQuick 2.15
import "../system"
import "BrandImage.js" as BrandImage

// The Next button of the selected-vehicle page: the brand's "Update"
// picture. It has no disabled look and always takes the pointer; a brand
// change shows the new brand's normal picture at once.
Item {
    id: commonButtonType3Update

    property int btn_width: 200
    property int btn_height: 50
    property alias text: innerText.text
    property alias source: backgroundImage.source

    signal clicked()

    function getBtnBrandNormal() { return BrandImage.picture(imageInfo, fontInfo, "imgBtnUpdate", SceneController.nBrandType, "Normal") }
    function getBtnBrandFocus() { return BrandImage.picture(imageInfo, fontInfo, "imgBtnUpdate", SceneController.nBrandType, "Focus") }
    function getBtnBrandPress() { return BrandImage.picture(imageInfo, fontInfo, "imgBtnUpdate", SceneController.nBrandType, "Press") }
    function getBtnBrandDisable() { return BrandImage.picture(imageInfo, fontInfo, "imgBtnUpdate", SceneController.nBrandType, "Disable") }

    width: sizeInfo.w_BUTTON_WIDTH
    height: sizeInfo.h_BUTTON_HEIGHT

    FontInfo { id: fontInfo }
    ImageInfo { id: imageInfo }
    SizeInfo { id: sizeInfo }
    FontLoader { id: qebFont; source: SceneController.nFontInfo }

    Image {
        id: backgroundImage
        anchors.fill: parent
        source: getBtnBrandNormal()
    }

    Text {
        id: innerText
        anchors.centerIn: parent
        font.pixelSize: fontInfo.fontsizeRegular20
        font.family: qebFont.name
        color: fontInfo.whiteColor
    }

    MouseArea {
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onEntered: backgroundImage.source = getBtnBrandFocus()
        onExited: backgroundImage.source = getBtnBrandNormal()
        onClicked: {
            backgroundImage.source = getBtnBrandPress()
            commonButtonType3Update.clicked()
        }
    }

    Connections {
        target: SceneController
        function onBrandChanged() {
            backgroundImage.source = getBtnBrandNormal()
        }
    }
}
