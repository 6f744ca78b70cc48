import QtQuick 2.15
import "../system"

// A bare tick box. The page owns `isCheck`: the box shows it, gives hover
// feedback, logs every pointer event and reports clicks.
Item {
    id: webLinktext

    property bool isCheck: false
    property int checkBoxWidth: 21
    property int checkBoxHeight: 21

    signal clicked()
    signal entered()
    signal exited()

    width: checkBoxWidth
    height: checkBoxHeight

    FontInfo { id: fontInfo }
    ImageInfo { id: imageInfo }
    SizeInfo { id: sizeInfo }
    FontLoader { id: qebFont; source: SceneController.nFontInfo }
    FontLoader { id: qebBoldFont; source: SceneController.nBoldFontInfo }

    Image {
        id: id_NormalImage
        width: 21
        height: 21
        fillMode: Image.PreserveAspectFit
        horizontalAlignment: SceneController.nLayoutMirroringEnabled ? Image.AlignRight : Image.AlignLeft
        source: webLinktext.isCheck ? imageInfo.imgBtnCheckN : imageInfo.imgBtnUnCheckN
    }

    MouseArea {
        anchors.fill: parent
        hoverEnabled: webLinktext.enabled
        cursorShape: Qt.PointingHandCursor
        onEntered: {
            dltLog.hlog(systemInfo.iLOG_INFO, "CustomCheckBoxt.qml onEntered")
            id_NormalImage.source = webLinktext.isCheck ? imageInfo.imgBtnCheckO : imageInfo.imgBtnCheckHover
        }
        onExited: {
            dltLog.hlog(systemInfo.iLOG_INFO, "CustomCheckBox.qml onExited")
            if (webLinktext.enabled)
                id_NormalImage.source = webLinktext.isCheck ? imageInfo.imgBtnCheckO : imageInfo.imgBtnUnCheckN
        }
        onClicked: {
            dltLog.hlog(systemInfo.iLOG_INFO, "CustomCheckBox.qml onClicked")
            webLinktext.clicked()
            id_NormalImage.source = webLinktext.isCheck ? imageInfo.imgBtnCheckN : imageInfo.imgBtnCheckHover
        }
        onPressed: dltLog.hlog(systemInfo.iLOG_INFO, "CustomCheckBox.qml onPressed")
        onReleased: dltLog.hlog(systemInfo.iLOG_INFO, "CustomCheckBox.qml onReleased")
        onDoubleClicked: dltLog.hlog(systemInfo.iLOG_INFO, "CustomCheckBox.qml onDoubleClicked")
    }

    Connections {
        target: webLinktext
        function onIsCheckChanged() {
            id_NormalImage.source = webLinktext.isCheck ? imageInfo.imgBtnCheckN : imageInfo.imgBtnUnCheckN
        }
    }
}
