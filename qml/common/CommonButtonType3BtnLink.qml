import QtQuick 2.15
import "../system"

// A link-style button of the download-complete page. Its background turns
// into the tall variant as soon as the caption wraps to a second line.
Item {
    id: commonButtonType3BtnLink

    property alias text: innerText.text
    property alias source: backgroundImage.source

    signal clicked()

    function isLongButton() {
        return innerText.contentHeight >= sizeInfo.h_BUTTON_TYPE3_LINK_HEIGHT
    }
    function pictureOf(state) {
        return imageInfo[(isLongButton() ? "imgBtnLinkLong" : "imgBtnLink") + state]
    }

    width: sizeInfo.w_BUTTON_TYPE3_LINK_WIDTH
    height: isLongButton() ? 50 : sizeInfo.h_BUTTON_TYPE3_LINK_HEIGHT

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
        width: backgroundImage.width
        height: backgroundImage.height
        leftPadding: 25
        rightPadding: 25
        wrapMode: Text.WordWrap
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        color: fontInfo.type3ChangeTextColor
        font.family: qebFont.name
        font.pixelSize: innerText.text.length > 27 ? fontInfo.fontsizeRegular14 : fontInfo.fontsizeRegular16
    }

    MouseArea {
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onEntered: {
            dltLog.hlog(systemInfo.iLOG_INFO, "commonButtonType3BtnLink onEntered")
            backgroundImage.source = pictureOf("Focus")
        }
        onExited: {
            dltLog.hlog(systemInfo.iLOG_INFO, "commonButtonType3BtnLink onExited")
            backgroundImage.source = pictureOf("Normal")
        }
        onPressed: backgroundImage.source = pictureOf("Press")
        onClicked: commonButtonType3BtnLink.clicked()
    }
}
