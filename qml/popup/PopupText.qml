import QtQuick 2.9
import "../system"

// A line of popup text in the popups' grey-blue, centred; the popup gives
// its font, size, wrapping and paddings.
Text {
    FontInfo { id: fontInfo }
    color: fontInfo.settingTextColorTypeA
    horizontalAlignment: Text.AlignHCenter
}
