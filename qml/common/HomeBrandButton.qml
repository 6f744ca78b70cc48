import QtQuick 2.15
import "../system"

// A picture button for one brand; the page gives the picture.
Item {
    id: nobrand_button

    property alias text: innerText.text
    property alias source: backgroundImage.source

    signal clicked()

    width: sizeInfo.w_HOME_BRAND_BUTTON_WIDTH
    height: sizeInfo.h_HOME_BRAND_BUTTON_HEIGHT

    FontInfo { id: fontInfo }
    ImageInfo { id: imageInfo }
    SizeInfo { id: sizeInfo }

    Image {
        id: backgroundImage
        anchors.fill: parent
    }

    Text {
        id: innerText
        anchors.centerIn: parent
        color: fontInfo.lustremTextColor
    }

    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: nobrand_button.clicked()
    }
}
