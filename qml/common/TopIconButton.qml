import QtQuick 2.15

// One icon of a top bar in four looks: normal, pointer over, pressed and
// disabled. A switchable icon (`switchable`) can be turned grey through
// `isEnabled`; it still reports its clicks then, and its holder decides.
// The sizes, the log and its level come from the creating document.
Item {
    id: topButton

    property bool isEnabled: true
    property alias text: innerText.text
    property alias source: backgroundImage.source
    property alias imgWidth: backgroundImage.width
    property alias imgHeight: backgroundImage.height
    property alias imgX: backgroundImage.x

    // Set by each icon type.
    property bool switchable: false
    property string normalPicture
    property string focusPicture
    property string pressPicture
    property string disablePicture
    // Whether a press (before the release) shows the pressed picture.
    property bool pressShowsPress: true
    property string typeName
    property string clickLog: typeName + " onClicked"
    property bool clickLogsState: false
    property bool doubleClickLogsState: false

    signal clicked()

    readonly property bool live: !switchable || isEnabled

    width: sizeInfo.w_TOP_ICON_SIZE_26
    height: sizeInfo.h_ORVANDO_POPUP_TYPE1_TOP_HEIGHT

    Image {
        id: backgroundImage
        fillMode: Image.PreserveAspectFit
        source: topButton.live ? topButton.normalPicture : topButton.disablePicture
    }

    Text {
        id: innerText
        anchors.centerIn: parent
        color: "white"
    }

    MouseArea {
        anchors.fill: topButton
        hoverEnabled: true
        cursorShape: topButton.live ? Qt.PointingHandCursor : Qt.ArrowCursor
        onEntered: {
            if (topButton.live)
                backgroundImage.source = topButton.focusPicture
        }
        onExited: {
            if (topButton.live)
                backgroundImage.source = topButton.normalPicture
        }
        onPressed: {
            if (!topButton.switchable && topButton.pressShowsPress)
                backgroundImage.source = topButton.pressPicture
        }
        onReleased: {}
        onClicked: {
            dltLog.hlog(systemInfo.iLOG_INFO, topButton.clickLog + (topButton.clickLogsState ? String(topButton.isEnabled) : ""))
            if (topButton.live)
                backgroundImage.source = topButton.pressPicture
            topButton.clicked()
        }
        onDoubleClicked: dltLog.hlog(systemInfo.iLOG_INFO, topButton.typeName + ".qml onDoubleClicked "
                                     + (topButton.doubleClickLogsState ? String(topButton.isEnabled) : ""))
    }

    Connections {
        target: topButton
        function onIsEnabledChanged() {
            if (topButton.switchable)
                backgroundImage.source = topButton.isEnabled ? topButton.normalPicture : topButton.disablePicture
        }
    }
}
