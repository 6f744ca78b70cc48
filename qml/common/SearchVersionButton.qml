import QtQuick 2.15
import "../system"
import "BrandImage.js" as BrandImage

// The brand's OK picture with a caption; it does not react to the pointer.
Item {
    id: searchVersionButton

    property alias text: innerText.text
    property alias source: backgroundImage.source

    signal clicked()

    function getBtnBrandNormal() { return BrandImage.picture(imageInfo, fontInfo, "imgBtnOk", SceneController.nBrandType, "Normal") }
    function getBtnBrandFocus() { return BrandImage.picture(imageInfo, fontInfo, "imgBtnOk", SceneController.nBrandType, "Focus") }
    function getBtnBrandPress() { return BrandImage.picture(imageInfo, fontInfo, "imgBtnOk", SceneController.nBrandType, "Press") }
    function getBtnBrandDisable() { return BrandImage.picture(imageInfo, fontInfo, "imgBtnOk", SceneController.nBrandType, "Disable") }

    width: sizeInfo.w_SETTING_BUTTON_WIDTH
    height: sizeInfo.h_SETTING_BUTTON_HEIGHT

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
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.top: parent.top
        topPadding: SceneController.nBrandType === systemInfo.brand_LUSTREM ? 11 : 8
        font.pixelSize: fontInfo.fontsizeRegular18
        font.family: qebFont.name
        font.capitalization: Font.Capitalize
        color: fontInfo.whiteColor
    }

    MouseArea {
        anchors.fill: parent
        hoverEnabled: true
        onEntered: {}
        onExited: {}
        onPressed: {}
        onReleased: {}
    }
}
