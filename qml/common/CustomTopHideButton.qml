import QtQuick 2.15

// The top bar's Minimise icon, always live.
TopIconButton {
    id: topButton

    typeName: "CustomTopHideButton"
    switchable: false
    width: sizeInfo.w_TOP_ICON_SIZE_20
    normalPicture: imageInfo.imgIconMiniNormal
    focusPicture: imageInfo.imgIconMiniFocus
    pressPicture: imageInfo.imgIconMiniPress
}
