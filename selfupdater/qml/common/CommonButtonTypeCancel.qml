import QtQuick 2.9
import "../system"

// The small cancel button: one picture set for every brand, a white
// 16-pixel caption in the brand font.
BrandStateButton {
    id: commonButtonCancel

    property alias text: innerText.text

    width: 144
    height: 34
    btn_width: 144
    btn_height: 34
    pictureStem: "imgBtnUpdateCancel"
    brandPictures: false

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
