import QtQuick 2.15

// What a vehicle or device picture shows while it has none (not served in
// this region, not fetched yet, unreadable): a pale panel of the picture's
// own size with the outline of a head unit, so the page keeps its shape.
// Placed inside the Image it stands for, filling it.
Rectangle {
    id: missing
    objectName: "missingPicture"
    color: "#F1F3F5"
    border.color: "#DCE0E5"
    border.width: 1
    radius: 4

    // The head unit: a screen with a slot below it.
    Rectangle {
        id: screen
        anchors.centerIn: parent
        anchors.verticalCenterOffset: -missing.height * 0.04
        width: Math.min(missing.width * 0.42, missing.height * 0.7)
        height: width * 0.58
        radius: 6
        color: "transparent"
        border.color: "#C3C9D0"
        border.width: 2
        Rectangle {
            anchors.fill: parent
            anchors.margins: parent.width * 0.08
            radius: 3
            color: "#E3E7EB"
        }
    }
    Rectangle {
        anchors.top: screen.bottom
        anchors.topMargin: screen.height * 0.12
        anchors.horizontalCenter: screen.horizontalCenter
        width: screen.width * 0.36
        height: Math.max(2, screen.height * 0.06)
        radius: height / 2
        color: "#C3C9D0"
    }
}
