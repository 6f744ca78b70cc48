import QtQuick 2.15
import QtQuick.Controls 2.15
import "../system"

// One line of the selected-device panel of the vehicle list: the platform
// name, the storage type or the storage format (the device name takes its
// own colour).
Text {
    width: 479
    color: fontInfo.fPC20300_I_TextColor
    wrapMode: Label.Wrap
    textFormat: Text.PlainText
    horizontalAlignment: Text.AlignLeft
    LayoutMirroring.enabled: SceneController.nLayoutMirroringEnabled
    font.family: qebFont.name
    font.pixelSize: fontInfo.fontsizeRegular16

    FontInfo { id: fontInfo }
    FontLoader { id: qebFont; source: SceneController.nFontInfo }
}
