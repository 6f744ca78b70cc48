import QtQuick 2.15
import QtQuick.Controls 2.15
import "../system"

// A link-coloured text that turns darker under the pointer; the page
// opens the web page on `clicked()`.
Item {
    id: webLinktext

    property int link_width: webLinktext.width
    property int link_height: webLinktext.height
    // The width that shows the whole text on one line.
    property int contentWidth: Math.ceil(btn_txt.implicitWidth)
    property int contentHeight: btn_txt.contentHeight
    property alias text: innerBtn.text
    property string focus_text: "#A36B4F"
    property string nofocus_text: "#898989"
    property string btn_bg: "#C2C3C5"

    signal clicked()

    width: 200
    height: 50

    FontInfo { id: fontInfo }
    ImageInfo { id: imageInfo }
    SizeInfo { id: sizeInfo }
    FontLoader { id: qebFont; source: SceneController.nFontInfo }

    Button {
        id: innerBtn
        width: webLinktext.width
        height: webLinktext.height
        // No padding at all: the style's horizontal padding would leave
        // the text less room than the link is wide.
        padding: 0
        horizontalPadding: 0
        text: qsTr("Yes")

        contentItem: Text {
            id: btn_txt
            text: innerBtn.text
            color: fontInfo.loginWebLinkNormalFontColor
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            font.family: qebFont.name
            font.pixelSize: fontInfo.brandSelectionFontSizeRegular16
        }
        background: Rectangle {
            id: btn_bg
            opacity: 0
            color: fontInfo.whiteColor
            radius: 2
            border.width: 0
            implicitWidth: sizeInfo.w_BUTTON_WIDTH
            implicitHeight: sizeInfo.h_BUTTON_HEIGHT
        }

        MouseArea {
            anchors.fill: parent
            hoverEnabled: true
            cursorShape: Qt.PointingHandCursor
            onEntered: btn_txt.color = fontInfo.loginWebLinkFocusFontColor
            onExited: btn_txt.color = fontInfo.loginWebLinkNormalFontColor
            onPressed: dltLog.hlog(systemInfo.iLOG_INFO, "webLinktext innerBtn1 onPressed")
            onReleased: dltLog.hlog(systemInfo.iLOG_INFO, "webLinktext innerBtn1 onReleased")
            onClicked: {
                dltLog.hlog(systemInfo.iLOG_INFO, "webLinktext innerBtn1 onClicked")
                webLinktext.clicked()
            }
            onDoubleClicked: dltLog.hlog(systemInfo.iLOG_INFO, "webLinktext innerBtn1 onDoubleClicked")
        }
    }
}
