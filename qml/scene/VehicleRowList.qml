import QtQuick 2.15
import QtQuick.Controls 2.15
import "../system"

// The vehicle and the device list of the vehicle list page: rows of
// `name`, a star on rows with `isRegister`, a hover colour, a highlight
// behind the current row and a scroll bar in the brand colour. A click on
// a row is reported with its index; the page decides what it does.
ListView {
    id: rowList

    property int rowWidth: 258
    readonly property int rowFontSize: fontInfo.fontsizeRegular16
    readonly property string starPicture: imageInfo.imgIcoFav

    signal rowClicked(int index)

    y: 2
    width: parent.width
    height: parent.height
    clip: true
    focus: true
    highlightMoveDuration: 0
    highlight: Rectangle { radius: 5; color: "#E0E0E0" }

    FontInfo { id: fontInfo }
    ImageInfo { id: imageInfo }
    FontLoader { id: qebFont; source: SceneController.nFontInfo }

    delegate: Rectangle {
        property string tempcolor: "transparent"
        width: rowList.rowWidth
        height: 35
        radius: 5
        color: tempcolor

        Text {
            anchors.fill: parent
            leftPadding: 10
            rightPadding: 10
            text: qsTr(model.name)
            textFormat: Text.PlainText
            elide: Text.ElideRight
            verticalAlignment: Text.AlignVCenter
            horizontalAlignment: Text.AlignLeft
            LayoutMirroring.enabled: SceneController.nLayoutMirroringEnabled
            color: "#5e6c7d"
            font.family: qebFont.name
            font.pixelSize: rowList.rowFontSize
        }
        Image {
            width: 21
            height: 21
            anchors.right: parent.right
            anchors.rightMargin: 9
            anchors.verticalCenter: parent.verticalCenter
            source: rowList.starPicture
            visible: model.isRegister === true
        }
        MouseArea {
            anchors.fill: parent
            hoverEnabled: true
            onEntered: parent.tempcolor = "#EAEAEA"
            onExited: parent.tempcolor = "transparent"
            onClicked: rowList.rowClicked(index)
        }
    }

    ScrollBar.vertical: ScrollBar {
        width: 14
        policy: ScrollBar.AlwaysOn
        LayoutMirroring.enabled: SceneController.nLayoutMirroringEnabled
        contentItem: Rectangle { color: SceneController.nBrandColor }
    }
}
