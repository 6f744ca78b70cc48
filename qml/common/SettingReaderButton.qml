import QtQuick 2.15
import "../system"

// A wide document button of the settings page; its caption sits at the top.
Item {
    id: setting_button

    property alias text: innerText.text
    property alias source: backgroundImage.source

    signal clicked()

    width: sizeInfo.w_SETTING_BUTTON_WIDTH
    height: sizeInfo.h_SETTING_BUTTON_HEIGHT
    LayoutMirroring.enabled: SceneController.nLayoutMirroringEnabled

    FontInfo { id: fontInfo }
    ImageInfo { id: imageInfo }
    SizeInfo { id: sizeInfo }
    FontLoader { id: qebFont; source: SceneController.nFontInfo }

    Image {
        id: backgroundImage
        anchors.fill: parent
        source: imageInfo.imgBtnSettingTermNormal
        mirror: SceneController.nLayoutMirroringEnabled
        LayoutMirroring.enabled: SceneController.nLayoutMirroringEnabled
    }

    Text {
        id: innerText
        width: setting_button.width
        leftPadding: 10
        rightPadding: 10
        topPadding: {
            if (SceneController.nBrandType === systemInfo.brand_LUSTREM)
                return Qt.platform.os === "windows" ? 12 : 9
            if (SceneController.nBrandType === systemInfo.brand_ZOL)
                return 10
            return 8
        }
        // Written out so that mirroring turns it to the right whatever the
        // text's own direction.
        horizontalAlignment: Text.AlignLeft
        color: fontInfo.loginWebLinkFocusFontColor
        font.family: qebFont.name
        font.pixelSize: fontInfo.fontsizeRegular18
        LayoutMirroring.enabled: SceneController.nLayoutMirroringEnabled
    }

    MouseArea {
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onEntered: backgroundImage.source = imageInfo.imgBtnSettingTermFocus
        onExited: backgroundImage.source = imageInfo.imgBtnSettingTermNormal
        onPressed: backgroundImage.source = imageInfo.imgBtnSettingTermPress
        onClicked: setting_button.clicked()
        onDoubleClicked: dltLog.hlog(systemInfo.iLOG_INFO, "SettingReaderButton.qml onDoubleClicked")
    }
}
