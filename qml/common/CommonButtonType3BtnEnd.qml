import QtQuick 2.15
import "../system"
import "BrandImage.js" as BrandImage

// The main button of the download-complete page: the brand's "End"
// picture, or the taller "EndLong" one once the caption needs the room.
Item {
    id: commonButtonType3BtnEnd

    property alias text: innerText.text
    property alias source: backgroundImage.source

    signal clicked()

    // Whether the caption, laid out at its full size in the caption box,
    // is at least 51 pixels high. It is measured on a copy of the caption
    // that does not shrink, so the button's own height (which follows this
    // test) cannot feed back into it.
    function isLongButton() {
        return Math.round(captionMeasure.contentHeight) >= 51
    }
    function pictureOf(state) {
        return BrandImage.picture(imageInfo, fontInfo, isLongButton() ? "imgBtnEndLong" : "imgBtnEnd",
                                  SceneController.nBrandType, state)
    }
    function getBtnBrandNormal() { return pictureOf("Normal") }
    function getBtnBrandFocus() { return pictureOf("Focus") }
    function getBtnBrandPress() { return pictureOf("Press") }
    function getBtnBrandDisable() { return pictureOf("Disable") }

    width: sizeInfo.w_BUTTON_TYPE3_END_WIDTH
    height: isLongButton() ? 50 : sizeInfo.h_BUTTON_TYPE3_END_HEIGHT

    FontInfo { id: fontInfo }
    ImageInfo { id: imageInfo }
    SizeInfo { id: sizeInfo }
    FontLoader { id: qebFont; source: SceneController.nFontInfo }

    Image {
        id: backgroundImage
        anchors.fill: parent
        source: getBtnBrandNormal()
        mirror: SceneController.nLayoutMirroringEnabled
        LayoutMirroring.enabled: SceneController.nLayoutMirroringEnabled
    }

    Text {
        id: captionMeasure
        visible: false
        width: innerText.width
        text: innerText.text
        wrapMode: Text.WordWrap
        font: innerText.font
    }

    Text {
        id: innerText
        anchors.centerIn: parent
        width: commonButtonType3BtnEnd.width - 12
        height: commonButtonType3BtnEnd.height - 6
        wrapMode: Text.WordWrap
        fontSizeMode: Text.Fit
        minimumPixelSize: 10
        font.pixelSize: fontInfo.fontsizeRegular16
        font.family: qebFont.name
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        color: fontInfo.whiteColor
    }

    MouseArea {
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onEntered: {
            dltLog.hlog(systemInfo.iLOG_INFO, "commonButtonType3BtnEnd onEntered")
            backgroundImage.source = getBtnBrandFocus()
        }
        onExited: {
            dltLog.hlog(systemInfo.iLOG_INFO, "commonButtonType3BtnEnd onExited")
            backgroundImage.source = getBtnBrandNormal()
        }
        onPressed: backgroundImage.source = getBtnBrandPress()
        onClicked: {
            backgroundImage.source = getBtnBrandPress()
            commonButtonType3BtnEnd.clicked()
        }
    }
}
