import QtQuick 2.15
import QtQuick.Controls 2.15
import "../system"

// A tick box followed by its label. The page owns `isCheck`; the label is
// emphasised while ticked, and a disabled box shows the grey picture.
Item {
    id: webLinktext

    property bool isCheck: false
    // Pages set both; without them the control takes its content's size.
    property int checkTextWidth: btn_txt.implicitWidth
    property int checkTextHeight: Math.max(20, btn_txt.implicitHeight)
    property int contentWidth: 20 + btn_txt.contentWidth + 8
    // The width of a button that holds the tick and the whole label on one line.
    readonly property int labelWidth: Math.ceil(btn_txt.implicitWidth) + innerBtn.leftPadding + innerBtn.rightPadding
    property int contentFontSize: btn_txt.font.pixelSize
    property string focus_text: "#A36B4F"
    property string nofocus_text: "#898989"
    property string btn_bg: "#C2C3C5"
    property alias text: innerBtn.text

    signal clicked()

    readonly property bool mirrored: SceneController.nLayoutMirroringEnabled

    function restingPicture() {
        return webLinktext.isCheck ? imageInfo.imgBtnCheckN : imageInfo.imgBtnUnCheckN
    }

    width: checkTextWidth
    height: checkTextHeight

    FontInfo { id: fontInfo }
    ImageInfo { id: imageInfo }
    SizeInfo { id: sizeInfo }
    FontLoader { id: qebFont; source: SceneController.nFontInfo }
    FontLoader { id: qebBoldFont; source: SceneController.nBoldFontInfo }

    // Mirrored, the button ends where the control ends, and draws its
    // tick at its right end, its label before it.
    Button {
        id: innerBtn
        x: webLinktext.mirrored ? webLinktext.width - width : 0
        width: webLinktext.checkTextWidth
        height: webLinktext.checkTextHeight
        padding: 0
        text: qsTr("Yes")

        Image {
            id: id_NormalImage
            x: webLinktext.mirrored ? innerBtn.width - width : 0
            width: 20
            height: innerBtn.height
            fillMode: Image.PreserveAspectFit
            source: webLinktext.enabled ? webLinktext.restingPicture() : imageInfo.imgBtnCheckDisable
        }

        contentItem: Text {
            id: btn_txt
            text: innerBtn.text
            color: fontInfo.loginWebLinkNormalFontColor
            wrapMode: Text.Wrap
            height: innerBtn.height
            horizontalAlignment: Text.AlignLeft
            LayoutMirroring.enabled: SceneController.nLayoutMirroringEnabled
            verticalAlignment: Text.AlignVCenter
            leftPadding: 20 + sizeInfo.mgn_LOGIN_TEXT_RIGHT
            rightPadding: 20 + sizeInfo.mgn_LOGIN_TEXT_RIGHT
            font.family: webLinktext.isCheck ? qebBoldFont.name : qebFont.name
            font.styleName: SceneController.fontStyle[webLinktext.isCheck ? 1 : 0]
            font.pixelSize: btn_txt.text.length > 20 ? fontInfo.fontsizeRegular15 : fontInfo.brandSelectionFontSizeRegular16
        }
        background: Rectangle {
            id: btn_bg
            implicitWidth: innerBtn.width
            implicitHeight: innerBtn.height
            radius: 2
            border.width: 0
            border.color: innerBtn.down ? "#f6fa2d" : "#000000"
            opacity: enabled ? 1 : 0.3
        }
    }

    MouseArea {
        anchors.fill: parent
        hoverEnabled: webLinktext.enabled
        cursorShape: Qt.PointingHandCursor
        onEntered: {
            dltLog.hlog(systemInfo.iLOG_INFO, "CustomCheckBoxText.qml onEntered")
            id_NormalImage.source = webLinktext.isCheck ? imageInfo.imgBtnCheckO : imageInfo.imgBtnCheckHover
        }
        onExited: {
            dltLog.hlog(systemInfo.iLOG_INFO, "CustomCheckBoxText.qml onExited")
            if (webLinktext.enabled)
                id_NormalImage.source = webLinktext.isCheck ? imageInfo.imgBtnCheckO : imageInfo.imgBtnUnCheckN
        }
        onClicked: {
            dltLog.hlog(systemInfo.iLOG_INFO, "CustomCheckBoxText.qml onClicked")
            webLinktext.clicked()
            id_NormalImage.source = webLinktext.isCheck ? imageInfo.imgBtnCheckN : imageInfo.imgBtnCheckHover
        }
        onPressed: dltLog.hlog(systemInfo.iLOG_INFO, "CustomCheckBoxText.qml onPressed")
        onReleased: dltLog.hlog(systemInfo.iLOG_INFO, "CustomCheckBoxText.qml onReleased")
        onDoubleClicked: dltLog.hlog(systemInfo.iLOG_INFO, "CustomCheckBoxText.qml onDoubleClicked")
    }

    onEnabledChanged: id_NormalImage.source = webLinktext.enabled ? webLinktext.restingPicture() : imageInfo.imgBtnCheckDisable
    onIsCheckChanged: {
        if (webLinktext.enabled)
            id_NormalImage.source = webLinktext.restingPicture()
    }
}
