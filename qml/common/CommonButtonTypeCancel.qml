import QtQuick 2.15
import "../system"

// A small cancel button with one picture set for every brand.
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

    Connections {
        target: commonButtonCancel.pointerArea
        function onDoubleClicked(mouse) {
            dltLog.hlog(systemInfo.iLOG_INFO, "commonButtonCancel.qml onDoubleClicked")
        }
    }
}
