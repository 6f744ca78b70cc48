import QtQuick 2.15
import "../system"

// The OK button of the stand-alone notification windows: the brand's
// small "Update02" picture with a 16-pixel caption.
BrandStateButton {
    id: commonButtonTypeConfirm

    property alias text: innerText.text

    width: 144
    height: 34
    btn_width: 144
    btn_height: 34
    pictureStem: "imgBtnUpdate02"

    FontInfo { id: fontInfo }
    FontLoader { id: qebFont; source: SceneController.nFontInfo }

    Text {
        id: innerText
        anchors.centerIn: parent
        font.pixelSize: 16
        font.family: qebFont.name
        color: fontInfo.whiteColor
    }
}
