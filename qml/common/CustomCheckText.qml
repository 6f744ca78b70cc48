import QtQuick 2.15
import "../system"

// An empty member of the tick-box set: it has no size and draws nothing.
Item {
    property bool isCheck: false

    FontInfo { id: fontInfo }
    ImageInfo { id: imageInfo }
    SizeInfo { id: sizeInfo }

    Rectangle {
        Image {}
        Text {}
        MouseArea {}
    }
}
