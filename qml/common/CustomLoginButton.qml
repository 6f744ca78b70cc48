import QtQuick 2.15
import "../system"
import "BrandImage.js" as BrandImage

// The Log In button of the login pages. Enabled, it rests on the brand's
// Focus picture and shows the Press picture under the pointer; disabled,
// it shows the brand's Normal picture and takes no pointer.
Item {
    id: customLoginButton

    property int btn_width: backgroundImage.implicitWidth
    property int btn_height: backgroundImage.implicitHeight
    // The login pages keep the lengths of their two fields here.
    property int idLength: 0
    property int pwLength: 0
    property alias text: innerText.text

    signal clicked()

    function brandPicture(state) {
        return BrandImage.picture(imageInfo, fontInfo, "imgBtnLogin", SceneController.nBrandType, state)
    }
    function getBtnBrandNormal() { return customLoginButton.enabled ? brandPicture("Focus") : getBtnBrandDisable() }
    function getBtnBrandFocus() { return customLoginButton.enabled ? brandPicture("Press") : getBtnBrandDisable() }
    function getBtnBrandPress() { return customLoginButton.enabled ? brandPicture("Press") : getBtnBrandDisable() }
    function getBtnBrandDisable() { return brandPicture("Normal") }

    width: btn_width
    height: btn_height

    FontInfo { id: fontInfo }
    ImageInfo { id: imageInfo }
    SizeInfo { id: sizeInfo }

    Image {
        id: backgroundImage
        anchors.fill: parent
        source: getBtnBrandNormal()
    }

    Text {
        id: innerText
        anchors.centerIn: parent
        font.pixelSize: fontInfo.brandSelectionFontSizeRegular22
        font.family: qebFont.name
        font.capitalization: Font.MixedCase
        color: fontInfo.whiteColor
    }

    MouseArea {
        anchors.fill: parent
        hoverEnabled: customLoginButton.enabled
        cursorShape: Qt.PointingHandCursor
        onEntered: backgroundImage.source = getBtnBrandFocus()
        onExited: backgroundImage.source = getBtnBrandNormal()
        onClicked: {
            backgroundImage.source = getBtnBrandPress()
            customLoginButton.clicked()
        }
    }

    onEnabledChanged: backgroundImage.source = customLoginButton.enabled ? getBtnBrandNormal() : getBtnBrandDisable()
    Connections {
        target: SceneController
        function onBrandChanged() {
            backgroundImage.source = getBtnBrandNormal()
        }
    }
}
