import QtQuick 2.9
import QtQuick.Controls 2.2
import "../system"
import "../common"
import "PopupTexts.js" as PopupTexts

// The hard disk is too small for the dealer's chosen models: how much more
// space is needed (as worked out when the download was asked for), and OK
// back to the model selection. Home, back and settings stay off.
NoticeFrame {
    id: page
    titleText: idString.LID_PC_20602_01
    backgroundSource: imageInfo.imgInfo
    bodyCentered: false

    FontInfo { id: fontInfo }
    ImageInfo { id: imageInfo }
    SizeInfo { id: sizeInfo }
    SystemInfo { id: systemInfo }
    DLTLog { id: dltLog }

    // The shortfall is the one worked out before the popup was asked for,
    // read again only when the language changes. The first "%d" only; a
    // translation without one is shown as it is.
    readonly property string shortfallTemplate: idString.LID_PC_84000_01
    onShortfallTemplateChanged: fillShortfall()
    function fillShortfall() {
        shortfallText.text = PopupTexts.fillAll(shortfallTemplate, "%d", [UpdateSceneController.strDealerFreeSize])
    }
    Component.onCompleted: fillShortfall()

    onStart: topIconStateModel(false)

    PopupText {
        id: shortfallText
        objectName: "shortfallText"
        topPadding: 130
        width: sizeInfo.w_ORVANDO_POPUP_TEXT_WIDTH
        anchors.horizontalCenter: parent.horizontalCenter
        verticalAlignment: Text.AlignVCenter
        wrapMode: Text.WordWrap
        lineHeightMode: Text.FixedHeight
        lineHeight: 35
        font.family: fontName
        font.pixelSize: fontInfo.fontsizeRegular20
    }
    PopupText {
        topPadding: 25
        width: sizeInfo.w_ORVANDO_POPUP_TEXT_WIDTH
        anchors.horizontalCenter: parent.horizontalCenter
        verticalAlignment: Text.AlignVCenter
        wrapMode: Text.WordWrap
        lineHeightMode: Text.FixedHeight
        lineHeight: 32
        font.family: fontName
        font.pixelSize: fontInfo.fontsizeRegular16
        text: idString.LID_PC_84000_02
    }

    buttons: [
        CommonButtonType1 {
            id: button_yes
            objectName: "button_yes"
            text: idString.LID_PC_20602_04
            btn_width: sizeInfo.w_BUTTON_WIDTH
            btn_height: sizeInfo.h_BUTTON_HEIGHT
            onClicked: SceneController.closePopup()
        }
    ]
}
