import QtQuick 2.15

// A centred picture with a caption along the bottom edge.
Item {
    id: common_body_type1

    property alias text: innerText.text
    property alias source: backgroundImage.source
    property alias textcolor: innerText.color

    signal clicked()

    FontLoader { id: qebFont; source: SceneController.nFontInfo }

    Image {
        id: backgroundImage
        anchors.centerIn: parent
        source: "qrc:/Resource/image/icon_Close.png"
    }

    Text {
        id: innerText
        anchors.bottom: parent.bottom
        anchors.horizontalCenter: parent.horizontalCenter
        color: fontInfo.lustremTextColor
        font.family: qebFont.name
        font.pixelSize: fontInfo.fontsizeRegular24
    }
}
