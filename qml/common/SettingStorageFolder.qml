import QtQuick 2.15
import "../system"

// A read-only one-line field showing the storage folder, elided in the
// middle so that both ends of the path stay visible, in the brand's font.
Item {
    id: settingStorage

    property alias text: innerText.text
    property alias source: backgroundImage.source

    signal clicked()

    function getBrandFont() {
        dltLog.hlog(systemInfo.iLOG_INFO, "getBrandFont => " + SceneController.nBrandType)
        if (SceneController.nBrandType === systemInfo.brand_LUSTREM)
            return fontInfo.fLustremFont
        else if (SceneController.nBrandType === systemInfo.brand_ZOL)
            return fontInfo.fZolFontRegular
        else if (SceneController.nBrandType === systemInfo.brand_PRAVENU)
            return fontInfo.fPravenuFontRegular
        return fontInfo.fLustremFont
    }

    width: sizeInfo.w_SETTING_STORAGE_TEXTBG_WIDTH
    height: sizeInfo.h_SETTING_STORAGE_TEXTBG_HEIGHT

    FontInfo { id: fontInfo }
    ImageInfo { id: imageInfo }
    SizeInfo { id: sizeInfo }
    FontLoader { id: qebFolderBandFont; source: getBrandFont() }

    Image {
        id: backgroundImage
        anchors.fill: parent
        source: imageInfo.imgSettingTextBG
    }

    Text {
        id: innerText
        // From the start edge, on the right when mirrored.
        anchors.left: parent.left
        width: settingStorage.width - 20
        height: settingStorage.height
        leftPadding: 10
        rightPadding: 10
        horizontalAlignment: Text.AlignLeft
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideMiddle
        color: fontInfo.loginWebLinkFocusFontColor
        font.family: qebFolderBandFont.name
        font.pixelSize: fontInfo.fontsizeRegular18
        LayoutMirroring.enabled: SceneController.nLayoutMirroringEnabled
    }

    MouseArea {
        anchors.fill: parent
        onClicked: settingStorage.clicked()
    }
}
