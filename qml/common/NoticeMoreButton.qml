import QtQuick 2.15
import QtQuick.Controls 2.15
import "../system"

// The plus button at the end of the notice bar.
Item {
    id: nMoreButton

    property bool isCheck: false
    property string focus_text: "#A36B4F"
    property string nofocus_text: "#898989"
    property string btn_bg: "#C2C3C5"
    property alias text: innerBtn.text

    signal clicked()

    width: innerBtn.width
    height: innerBtn.height

    onEnabledChanged: id_NormalImage.source = nMoreButton.enabled ? imageInfo.imgNoticeMoreNormal : imageInfo.imgNoticeMoreDisable

    FontInfo { id: fontInfo }
    ImageInfo { id: imageInfo }
    SizeInfo { id: sizeInfo }
    FontLoader { id: qebFont; source: SceneController.nFontInfo }

    Button {
        id: innerBtn
        width: 51
        height: 40
        padding: 0
        text: qsTr("Yes")

        // Anchored, so that mirrored the separator stands on the button's
        // other side and the plus keeps its distance from it.
        Image {
            anchors.left: parent.left
            y: 10
            source: imageInfo.imgNoticeLine
        }
        Image {
            id: id_NormalImage
            anchors.left: parent.left
            anchors.leftMargin: 16
            width: 20
            height: innerBtn.height
            fillMode: Image.PreserveAspectFit
            source: nMoreButton.enabled ? imageInfo.imgNoticeMoreNormal : imageInfo.imgNoticeMoreDisable
        }

        contentItem: Text {
            id: btn_txt
            text: innerBtn.text
            color: fontInfo.loginWebLinkNormalFontColor
            horizontalAlignment: Text.AlignLeft
            verticalAlignment: Text.AlignVCenter
            leftPadding: id_NormalImage.width + sizeInfo.mgn_LOGIN_TEXT_RIGHT
            font.family: qebFont.name
            font.pixelSize: fontInfo.fontsizeRegular14
            font.bold: nMoreButton.isCheck
        }
        background: Rectangle {
            id: btn_bg
            color: fontInfo.noticeBGColor
            opacity: 1
            implicitWidth: innerBtn.width
            implicitHeight: innerBtn.height
            border.width: 0
        }
    }

    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        hoverEnabled: nMoreButton.enabled
        onEntered: id_NormalImage.source = imageInfo.imgNoticeMoreFocus
        onExited: id_NormalImage.source = imageInfo.imgNoticeMoreNormal
        onPressed: dltLog.hlog(systemInfo.iLOG_INFO, "webLinktext innerBtn1 onPressed")
        onReleased: dltLog.hlog(systemInfo.iLOG_INFO, "webLinktext innerBtn1 onReleased")
        onClicked: {
            dltLog.hlog(systemInfo.iLOG_INFO, "webLinktext innerBtn1 onClicked")
            nMoreButton.clicked()
        }
    }
}
