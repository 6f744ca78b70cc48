import QtQuick 2.15
import "../system"

// The top bar's Back icon; it can be greyed out.
TopIconButton {
    id: topButton

    typeName: "CustomTopBackButton"
    switchable: true
    normalPicture: imageInfo.imgIconBackNormal
    focusPicture: imageInfo.imgIconBackFocus
    pressPicture: imageInfo.imgIconBackPress
    disablePicture: imageInfo.imgIconBackDisable
    clickLog: "CustomTopBackButton onClicked "
    clickLogsState: true
    doubleClickLogsState: true

    ImageInfo { id: imageInfo }
}
