import QtQuick 2.15
import "../system"

// The top bar's Home icon (the user-change picture); it can be greyed out.
TopIconButton {
    id: topButton

    typeName: "CustomTopHomeButton"
    switchable: true
    normalPicture: imageInfo.imgIconUserChangeNormal
    focusPicture: imageInfo.imgIconUserChangeFocus
    pressPicture: imageInfo.imgIconUserChangePress
    disablePicture: imageInfo.imgIconUserChangeDisable
    clickLog: "CustomTopHomeButton onClicked "
    clickLogsState: true
    doubleClickLogsState: true

    ImageInfo { id: imageInfo }
}
