import QtQuick 2.15
import "../system"

// The header's region: the globe and the region's name beside it, the name
// cut short with an ellipsis to the room the header leaves it (`room`, from
// the control's left edge). A name with no room at all is not shown: a
// right-to-left name would otherwise be drawn leftwards over the globe.
Row {
    id: topLocation

    property int room: 0
    property alias location: locationName.text
    property alias fontFamily: locationName.font.family

    spacing: 6

    FontInfo { id: locationFont }
    ImageInfo { id: locationImages }

    Image {
        id: globe
        objectName: "locationGlobe"
        anchors.verticalCenter: parent.verticalCenter
        source: locationImages.imgRegion
    }
    Text {
        id: locationName
        objectName: "locationName"
        readonly property real roomLeft: topLocation.room - globe.width - topLocation.spacing
        anchors.verticalCenter: parent.verticalCenter
        width: Math.max(0, Math.min(implicitWidth, roomLeft))
        visible: width > 0 && text.length > 0
        // The name is placed by the row; within its own width it starts
        // at the globe in either direction.
        horizontalAlignment: Text.AlignLeft
        elide: Text.ElideRight
        color: locationFont.topTextColor
        font.pixelSize: locationFont.fontsizeRegular14
    }
}
