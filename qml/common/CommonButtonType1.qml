import QtQuick 2.15
import "../system"

// The standard action button of popups and pages: the brand's "Next"
// picture with a white caption that shrinks to fit its width.
BrandStateButton {
    id: commonButtonType1

    property alias text: innerText.text

    width: sizeInfo.w_BUTTON_WIDTH
    height: sizeInfo.h_BUTTON_HEIGHT
    pictureStem: "imgBtnNext"

    SizeInfo { id: sizeInfo }
    FontInfo { id: fontInfo }
    FontLoader { id: qebFont; source: SceneController.nFontInfo }

    Text {
        id: innerText
        anchors.centerIn: parent
        width: commonButtonType1.width - 20
        height: commonButtonType1.height
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        fontSizeMode: Text.HorizontalFit
        minimumPixelSize: 10
        font.pixelSize: fontInfo.fontsizeRegular20
        font.family: qebFont.name
        color: fontInfo.whiteColor
    }

    Connections {
        target: commonButtonType1.pointerArea
        function onDoubleClicked(mouse) {
            dltLog.hlog(systemInfo.iLOG_INFO, "CommonButtonType1.qml onDoubleClicked")
        }
    }
}
