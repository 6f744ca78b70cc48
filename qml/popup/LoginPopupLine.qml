import QtQuick 2.15
import QtQuick.Layouts 1.15
import "../system"

// One text line of a login popup: the headline at 20 pixels, every other
// line at 16 with a fixed line height of 32; 900 wide without wrapping, or
// wrapping at word boundaries within `wrapWidth`.
Text {
    id: line

    property bool headline: false
    // 0: one fixed-width line; otherwise the width it wraps within.
    property int wrapWidth: 0

    FontInfo { id: fontInfo }
    SizeInfo { id: sizeInfo }
    FontLoader { id: qebFont; source: SceneController.nFontInfo }

    width: wrapWidth > 0 ? undefined : sizeInfo.w_ORVANDO_WIDTH
    Layout.preferredWidth: wrapWidth > 0 ? -1 : sizeInfo.w_ORVANDO_WIDTH
    Layout.maximumWidth: wrapWidth > 0 ? wrapWidth : sizeInfo.w_ORVANDO_WIDTH
    Layout.alignment: Qt.AlignHCenter
    wrapMode: wrapWidth > 0 ? Text.WordWrap : Text.NoWrap
    color: fontInfo.settingTextColorTypeA
    font.family: qebFont.name
    font.pixelSize: headline ? fontInfo.fontsizeRegular20 : fontInfo.fontsizeRegular16
    lineHeight: headline ? 1.0 : 32
    lineHeightMode: headline ? Text.ProportionalHeight : Text.FixedHeight
    horizontalAlignment: Text.AlignHCenter
    verticalAlignment: Text.AlignVCenter
}
