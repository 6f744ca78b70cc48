import QtQuick 2.15
import "../system"

// The guest-login button of the login pages, the same for every brand.
// A release shows the normal picture again, also with the pointer inside.
Item {
    id: commonLoginButton

    property int btn_width: 400
    property int btn_height: 52
    property alias text: innerText.text
    property alias source: backgroundImage.source

    signal clicked()

    width: sizeInfo.w_LOGIN_BUTTON_WIDTH
    height: sizeInfo.h_LOGIN_BUTTON_HEIGHT

    FontInfo { id: fontInfo }
    ImageInfo { id: imageInfo }
    SizeInfo { id: sizeInfo }
    FontLoader { id: qebFont; source: SceneController.nFontInfo }

    Image {
        id: backgroundImage
        anchors.fill: parent
        source: imageInfo.imgLoginNoneNormal

        Connections {
            target: SceneController
            function onBrandChanged() {
                backgroundImage.source = imageInfo.imgLoginNoneNormal
            }
        }
    }

    Text {
        id: innerText
        anchors.centerIn: parent
        color: fontInfo.whiteColor
        font.family: qebFont.name
        font.pixelSize: fontInfo.brandSelectionFontSizeRegular22
        font.capitalization: Font.MixedCase
    }

    MouseArea {
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onEntered: backgroundImage.source = imageInfo.imgLoginNoneFocus
        onExited: backgroundImage.source = imageInfo.imgLoginNoneNormal
        onPressed: backgroundImage.source = imageInfo.imgLoginNonePress
        onReleased: backgroundImage.source = imageInfo.imgLoginNoneNormal
        onClicked: commonLoginButton.clicked()
    }
}
