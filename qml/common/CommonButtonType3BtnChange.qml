import QtQuick 2.15
import "../system"

// The change-vehicle button: short, or wide once the caption has more
// than `textLength` characters; size, pictures and insets follow together.
Item {
    id: commonButtonType3BtnChange

    property int textLength: 17
    property alias text: innerText.text
    property alias source: backgroundImage.source

    signal clicked()

    readonly property bool wide: innerText.text.length > textLength

    function pictureOf(state) {
        return imageInfo[(wide ? "imgBtnChangeLong" : "imgBtnChange") + state]
    }

    width: wide ? sizeInfo.w_BUTTON_TYPE3_CHANGE_LONG_WIDTH : sizeInfo.w_BUTTON_TYPE3_CHANGE_WIDTH
    height: wide ? sizeInfo.h_BUTTON_TYPE3_CHANGE_LONG_HEIGHT : sizeInfo.h_BUTTON_TYPE3_CHANGE_HEIGHT

    FontInfo { id: fontInfo }
    ImageInfo { id: imageInfo }
    SizeInfo { id: sizeInfo }
    FontLoader { id: qebFont; source: SceneController.nFontInfo }

    Image {
        id: backgroundImage
        anchors.fill: parent
        source: pictureOf("Normal")
        mirror: SceneController.nLayoutMirroringEnabled
        LayoutMirroring.enabled: SceneController.nLayoutMirroringEnabled
    }

    Text {
        id: innerText

        function getLeftPadding() { return commonButtonType3BtnChange.wide ? 0 : 5 }
        function getRightPadding() { return commonButtonType3BtnChange.wide ? 25 : 5 }

        width: commonButtonType3BtnChange.width
        height: commonButtonType3BtnChange.height
        leftPadding: getLeftPadding()
        rightPadding: getRightPadding()
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        color: fontInfo.type3ChangeTextColor
        font.family: qebFont.name
        font.pixelSize: fontInfo.fontsizeRegular16
    }

    MouseArea {
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onEntered: {
            dltLog.hlog(systemInfo.iLOG_INFO, "commonButtonType3BtnChange onEntered")
            backgroundImage.source = pictureOf("Focus")
        }
        onExited: {
            dltLog.hlog(systemInfo.iLOG_INFO, "commonButtonType3BtnChange onExited")
            backgroundImage.source = pictureOf("Normal")
        }
        onPressed: backgroundImage.source = pictureOf("Press")
        onClicked: commonButtonType3BtnChange.clicked()
    }
}
