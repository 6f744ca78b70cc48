import QtQuick 2.15
import QtQuick.Controls 2.15
import "../system"

// A radio picture with its label; pages use them in pairs and set
// `isCheck` of both in their click handlers. `enabled` is the control's
// own flag: false shows the grey picture, the arrow cursor and the
// regular label, and clicks are still reported for the page to decide.
Item {
    id: radioText

    property bool isCheck: false
    property bool enabled: false
    // Pages set both; without them the control takes its content's size
    // (picture, 10-pixel gap and label), so that it can be seen and clicked.
    property int checkTextWidth: id_NormalImage.width + 10 + btn_txt.implicitWidth
    property int checkTextHeight: Math.max(20, btn_txt.implicitHeight)
    property int contentWidth: id_NormalImage.width + btn_txt.contentWidth + 8
    property string focus_text: "#A36B4F"
    property string nofocus_text: "#898989"
    property string btn_bg: "#C2C3C5"
    property alias text: innerBtn.text

    signal clicked()

    function getSource() {
        let rtnSource = imageInfo.imgRadioDisable
        if (radioText.enabled === true)
            rtnSource = radioText.isCheck ? imageInfo.imgRadioChecked : imageInfo.imgRadioUnChecked
        dltLog.hlog(systemInfo.iLOG_INFO, "radioText getSource rtnSource " + rtnSource)
        return rtnSource
    }
    function getMouseSource(type) {
        let rtnSource = imageInfo.imgRadioDisable
        if (radioText.enabled === true && radioText.isCheck === true)
            rtnSource = type === 1 ? imageInfo.imgRadioCheckedO : imageInfo.imgRadioChecked
        else if (radioText.enabled === true && radioText.isCheck === false)
            rtnSource = type === 1 ? imageInfo.imgRadioUnCheckedO : imageInfo.imgRadioUnChecked
        return rtnSource
    }

    readonly property bool emphasised: radioText.isCheck && radioText.enabled

    width: checkTextWidth
    height: checkTextHeight

    FontInfo { id: fontInfo }
    ImageInfo { id: imageInfo }
    SizeInfo { id: sizeInfo }
    FontLoader { id: qebFont; source: SceneController.nFontInfo }
    FontLoader { id: qebBoldFont; source: SceneController.nBoldFontInfo }

    // The button keeps the size the page passes in, but never reaches past
    // the control's own box where the page makes the control narrower: its
    // opaque background would cover the control beside it (mirrored, it
    // reaches back over the one before it in a row that is not mirrored).
    // It starts at the control's leading edge, so the picture and the label
    // stay inside the control in both directions.
    Button {
        id: innerBtn
        anchors.left: parent.left
        LayoutMirroring.enabled: SceneController.nLayoutMirroringEnabled
        width: Math.min(radioText.checkTextWidth, radioText.width)
        height: radioText.checkTextHeight
        padding: 0
        text: qsTr("Yes")

        Image {
            id: id_NormalImage
            width: 20
            height: innerBtn.height
            fillMode: Image.PreserveAspectFit
            source: getSource()
            anchors.left: parent.left
            LayoutMirroring.enabled: SceneController.nLayoutMirroringEnabled

            Connections {
                target: radioText
                function onIsCheckChanged() {
                    id_NormalImage.source = getSource()
                }
            }
        }

        contentItem: Text {
            id: btn_txt
            text: innerBtn.text
            color: fontInfo.settingTextColorTypeB
            height: innerBtn.height
            horizontalAlignment: Text.AlignLeft
            verticalAlignment: Text.AlignVCenter
            anchors.left: id_NormalImage.right
            anchors.leftMargin: 10
            LayoutMirroring.enabled: SceneController.nLayoutMirroringEnabled
            font.family: radioText.emphasised ? qebBoldFont.name : qebFont.name
            font.styleName: SceneController.fontStyle[radioText.emphasised ? 1 : 0]
            font.pixelSize: btn_txt.text.length > 20 ? fontInfo.fontsizeRegular15 : fontInfo.fontsizeRegular16
        }
        background: Rectangle {
            id: btn_bg
            implicitWidth: innerBtn.width
            implicitHeight: innerBtn.height
            radius: 2
            border.width: 0
            border.color: innerBtn.down ? "#f6fa2d" : "#000000"
            opacity: innerBtn.enabled ? 1 : 0.3
        }
    }

    MouseArea {
        anchors.fill: radioText
        hoverEnabled: true
        cursorShape: radioText.enabled ? Qt.PointingHandCursor : Qt.ArrowCursor
        onEntered: id_NormalImage.source = getMouseSource(1)
        onPressed: id_NormalImage.source = getMouseSource(1)
        onReleased: {}
        onExited: id_NormalImage.source = getMouseSource(0)
        onClicked: radioText.clicked()
        onDoubleClicked: dltLog.hlog(systemInfo.iLOG_INFO, "CustomRadioText.qml onDoubleClicked")
    }
}
