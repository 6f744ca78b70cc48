import QtQuick 2.15
import "../system"

// The Pause button of the download and copy pages: the brand's "Pause"
// picture; the caption box is `btn_width` x `btn_height` at the top left.
BrandStateButton {
    id: commonButtonType3

    property alias text: innerText.text

    width: sizeInfo.w_BUTTON_WIDTH
    height: sizeInfo.h_BUTTON_HEIGHT
    pictureStem: "imgBtnPause"

    SizeInfo { id: sizeInfo }
    FontInfo { id: fontInfo }
    FontLoader { id: qebFont; source: SceneController.nFontInfo }

    Text {
        id: innerText
        width: commonButtonType3.btn_width
        height: commonButtonType3.btn_height
        leftPadding: 10
        rightPadding: 10
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        fontSizeMode: Text.Fit
        minimumPixelSize: fontInfo.fontsizeRegular18
        font.pixelSize: fontInfo.fontsizeRegular20
        font.family: qebFont.name
        color: fontInfo.whiteColor
    }
}
