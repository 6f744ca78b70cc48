import QtQuick 2.15
import QtQuick.Controls 2.15
import "../system"

// A line of text led by a small arrow, the list items of the licence and
// terms popups. Its clicks are logged and reported.
Item {
    id: iconArrowtext

    // Pages set both; without them the line takes its text's own size.
    property int arrowTextWidth: btn_txt.implicitWidth
    property int arrowTextHeight: btn_txt.implicitHeight
    property alias text: innerBtn.text
    property string focus_text: "#A36B4F"
    property string nofocus_text: "#898989"
    property string btn_bg: "#C2C3C5"

    signal clicked()

    readonly property bool mirrored: SceneController.nLayoutMirroringEnabled

    width: arrowTextWidth
    height: arrowTextHeight

    FontInfo { id: fontInfo }
    ImageInfo { id: imageInfo }
    SizeInfo { id: sizeInfo }
    FontLoader { id: qebFont; source: SceneController.nFontInfo }

    Button {
        id: innerBtn
        width: iconArrowtext.arrowTextWidth
        height: iconArrowtext.arrowTextHeight
        padding: 0
        text: qsTr("Yes")
        LayoutMirroring.enabled: iconArrowtext.mirrored

        Image {
            id: id_NormalImage
            width: 6
            height: innerBtn.height
            // Mirrored, the arrow leads at the right end, inside the line.
            x: iconArrowtext.mirrored ? iconArrowtext.arrowTextWidth - width : 0
            fillMode: Image.PreserveAspectFit
            source: imageInfo.imgIconArrow
            horizontalAlignment: iconArrowtext.mirrored ? Image.AlignRight : Image.AlignLeft
            mirror: iconArrowtext.mirrored
        }

        contentItem: Text {
            id: btn_txt
            text: innerBtn.text
            color: fontInfo.loginWebLinkNormalFontColor
            horizontalAlignment: Text.AlignLeft
            verticalAlignment: Text.AlignVCenter
            // The room of the arrow, on its side.
            leftPadding: iconArrowtext.mirrored ? 0 : 6 + sizeInfo.mgn_LOGIN_TEXT_RIGHT
            rightPadding: iconArrowtext.mirrored ? 6 + sizeInfo.mgn_LOGIN_TEXT_RIGHT : 0
            font.family: qebFont.name
            font.pixelSize: btn_txt.text.length > 44 ? fontInfo.fontsizeRegular16 : fontInfo.fontsizeRegular18
            LayoutMirroring.enabled: iconArrowtext.mirrored
        }
        background: Rectangle {
            id: btn_bg
            radius: 2
            implicitWidth: innerBtn.width
            implicitHeight: innerBtn.height
            opacity: enabled ? 1 : 0.3
        }
    }

    MouseArea {
        anchors.fill: parent
        hoverEnabled: true
        onEntered: {}
        onExited: {}
        onPressed: dltLog.hlog(systemInfo.iLOG_INFO, "iconArrowtext innerBtn1 onPressed")
        onReleased: dltLog.hlog(systemInfo.iLOG_INFO, "iconArrowtext innerBtn1 onReleased")
        onClicked: {
            dltLog.hlog(systemInfo.iLOG_INFO, "iconArrowtext innerBtn1 onClicked")
            iconArrowtext.clicked()
        }
    }
}
