import QtQuick 2.15

// The top bar's Close icon, always live; a press alone shows no pressed picture.
TopIconButton {
    id: topButton

    typeName: "CustomTopCloseButton"
    switchable: false
    width: sizeInfo.w_TOP_ICON_SIZE_20
    normalPicture: imageInfo.imgIconCloseNormal
    focusPicture: imageInfo.imgIconCloseFocus
    pressPicture: imageInfo.imgIconClosePress
    pressShowsPress: false
}
