import QtQuick 2.15
import "../system"

// A small picture button of the settings page with a white caption.
Item {
    id: setting_button

    property alias text: innerText.text
    property alias source: backgroundImage.source

    signal clicked()

    width: sizeInfo.w_SETTING_BUTTON_WIDTH
    height: sizeInfo.h_SETTING_BUTTON_HEIGHT

    FontInfo { id: fontInfo }
    ImageInfo { id: imageInfo }
    SizeInfo { id: sizeInfo }
    FontLoader { id: qebFont; source: SceneController.nFontInfo }

    Image {
        id: backgroundImage
        anchors.fill: parent
        source: imageInfo.imgBtnSettingNormal
    }

    Text {
        id: innerText
        anchors.centerIn: parent
        color: fontInfo.settingButtonTextColor
        font.family: qebFont.name
        font.pixelSize: fontInfo.fontsizeRegular18
    }

    MouseArea {
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onEntered: backgroundImage.source = imageInfo.imgBtnSettingFocus
        onExited: backgroundImage.source = imageInfo.imgBtnSettingNormal
        onPressed: backgroundImage.source = imageInfo.imgBtnSettingPress
        onClicked: setting_button.clicked()
    }
}
