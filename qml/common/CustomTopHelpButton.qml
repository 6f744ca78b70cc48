import QtQuick 2.15

// The top bar's Help icon, always live.
TopIconButton {
    id: topButton

    typeName: "CustomTopHelpButton"
    switchable: false
    normalPicture: imageInfo.imgIconHelpNormal
    focusPicture: imageInfo.imgIconHelpFocus
    pressPicture: imageInfo.imgIconHelpPress
}
