import QtQuick 2.15
import "../system"

// A tick picture without pointer handling: exactly one of the two
// pictures shows, by `isCheck`.
Item {
    property bool isCheck: false

    onIsCheckChanged: {}

    FontInfo { id: fontInfo }
    ImageInfo { id: imageInfo }
    SizeInfo { id: sizeInfo }

    Image {
        id: id_NormalImage
        anchors.fill: parent
        source: imageInfo.imgBtnUnCheckN
        visible: !parent.isCheck
    }
    Image {
        id: id_SelectedImage
        anchors.fill: parent
        source: imageInfo.imgBtnCheckN
        visible: parent.isCheck
    }
}
