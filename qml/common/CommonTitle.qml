import QtQuick 2.15
import QtQuick.Controls 2.15
import "../system"

// The title bar of the popups: the title centred on a filled bar and, on
// popups narrower than the window, a close icon near the top corner.
Item {
    id: common_title

    property string focus_text: "#D6974F"
    property string select_bg: "#A36B4F"
    property alias text: innerText.text
    property alias bgcolor: btn_bg.color
    property alias textcolor: btn_txt.color
    property alias textSize: btn_txt.font.pixelSize

    signal clicked()

    FontInfo { id: fontInfo }
    ImageInfo { id: imageInfo }
    SizeInfo { id: sizeInfo }
    FontLoader { id: qebFont; source: SceneController.nFontInfo }

    Button {
        id: innerText
        text: qsTr("LUSTREM")

        background: Rectangle {
            id: btn_bg
            color: common_title.select_bg
            radius: 2
            opacity: 1
            implicitWidth: common_title.width
            implicitHeight: common_title.height
        }
        contentItem: Text {
            id: btn_txt
            text: innerText.text
            color: common_title.focus_text
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            font.family: qebFont.name
            font.pixelSize: fontInfo.fontsizeRegular22
        }
    }

    Rectangle {
        id: idCloseBtn

        Image {
            id: imgCloseBtn
            width: 20
            height: 20
            y: 20
            x: SceneController.nLayoutMirroringEnabled ? common_title.width - 713 - width : 713
            fillMode: Image.PreserveAspectFit
            source: imageInfo.imgIconCloseNormal
            visible: common_title.width !== 900
        }
        MouseArea {
            objectName: "closeArea"
            anchors.fill: imgCloseBtn
            hoverEnabled: true
            cursorShape: Qt.PointingHandCursor
            onEntered: imgCloseBtn.source = imageInfo.imgIconCloseFocus
            onExited: imgCloseBtn.source = imageInfo.imgIconCloseNormal
            onPressed: {}
            onReleased: {}
            onClicked: {
                dltLog.hlog(systemInfo.iLOG_INFO, "common_title onClicked" + common_title.width)
                imgCloseBtn.source = imageInfo.imgIconClosePress
                common_title.clicked()
            }
        }
    }
}
