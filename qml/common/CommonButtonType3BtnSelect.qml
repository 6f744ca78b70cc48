import QtQuick 2.15
import "../system"

// A fixed-size selection button of the download-complete page.
Item {
    id: commonButtonType3BtnSelect

    property alias text: innerText.text
    property alias source: backgroundImage.source

    signal clicked()

    width: sizeInfo.w_BUTTON_TYPE3_END_WIDTH
    height: sizeInfo.h_BUTTON_TYPE3_END_HEIGHT

    FontInfo { id: fontInfo }
    ImageInfo { id: imageInfo }
    SizeInfo { id: sizeInfo }
    FontLoader { id: qebFont; source: SceneController.nFontInfo }

    Image {
        id: backgroundImage
        anchors.fill: parent
        source: imageInfo.imgBtnSelectNormal
        mirror: SceneController.nLayoutMirroringEnabled
        LayoutMirroring.enabled: SceneController.nLayoutMirroringEnabled
    }

    Text {
        id: innerText
        anchors.centerIn: parent
        wrapMode: Text.WordWrap
        color: fontInfo.whiteColor
        font.family: qebFont.name
        font.pixelSize: innerText.text.length > 28 ? fontInfo.fontsizeRegular14 : fontInfo.fontsizeRegular16
    }

    MouseArea {
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onEntered: {
            dltLog.hlog(systemInfo.iLOG_INFO, "commonButtonType3BtnSelect onEntered")
            backgroundImage.source = imageInfo.imgBtnSelectFocus
        }
        onExited: {
            dltLog.hlog(systemInfo.iLOG_INFO, "commonButtonType3BtnSelect onExited")
            backgroundImage.source = imageInfo.imgBtnSelectNormal
        }
        onPressed: backgroundImage.source = imageInfo.imgBtnSelectPress
        onClicked: commonButtonType3BtnSelect.clicked()
    }
}
