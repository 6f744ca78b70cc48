import QtQuick 2.15
import "../system"

// The top bar's Settings icon; it can be greyed out.
TopIconButton {
    id: topButton

    typeName: "CustomTopSettingButton"
    switchable: true
    normalPicture: imageInfo.imgIconSettingNormal
    focusPicture: imageInfo.imgIconSettingFocus
    pressPicture: imageInfo.imgIconSettingPress
    disablePicture: imageInfo.imgIconSettingDisable
    doubleClickLogsState: true

    ImageInfo { id: imageInfo }
}
