import QtQuick 2.15

// A centred picture with a caption along the bottom edge.
Item {
    id: common_body_type1

    property alias text: innerText.text
    property alias source: backgroundImage.source
    property alias textcolor: innerText.color

    signal clicked()

    // The creating document's font table; inside the Text below the name
    // `fontInfo` would be the Text's own font description.
    readonly property Item fontTable: fontInfo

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
        color: common_body_type1.fontTable.lustremTextColor
        font.family: qebFont.name
        font.pixelSize: common_body_type1.fontTable.fontsizeRegular24
    }
}
