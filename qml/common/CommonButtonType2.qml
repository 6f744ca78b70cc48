import QtQuick 2.15
import QtQuick.Controls 2.15
import "../system"

// The grey flat button with a white caption, the secondary choice beside
// a brand button. Only the pointer over it changes its colour; disabled,
// its background fades and it takes no pointer.
Item {
    id: common_button_type2

    property int btn_width: 200
    property int btn_height: 50
    property int font_size: fontInfo.fontsizeRegular20
    property alias text: innerBtn.text
    property string focus_text: "#A36B4F"
    property string nofocus_text: "#898989"
    property string btn_bg: "#C2C3C5"

    signal clicked()

    function setnormalBgcolor() {
        dltLog.hlog(systemInfo.iLOG_INFO, "setnormalBgcolor SceneController.nBrandType =>" + SceneController.nBrandType)
        let fBtnBgColor = fontInfo.nonmemberTextColor
        if (SceneController.nBrandType === fontInfo.fType_LUSTREM)
            fBtnBgColor = fontInfo.lustremTextColor
        else if (SceneController.nBrandType === fontInfo.fType_ZOL)
            fBtnBgColor = fontInfo.zolTextColor
        else if (SceneController.nBrandType === fontInfo.fType_PRAVENU)
            fBtnBgColor = fontInfo.pravenuTextColor
        dltLog.hlog(systemInfo.iLOG_INFO, "setnormalBgcolor fBtnBgColor => " + fBtnBgColor)
        return fBtnBgColor
    }

    width: 200
    height: 50

    FontInfo { id: fontInfo }
    ImageInfo { id: imageInfo }
    SizeInfo { id: sizeInfo }
    SystemInfo { id: systemInfo }
    DLTLog { id: dltLog }
    FontLoader { id: qebFont; source: SceneController.nFontInfo }

    Button {
        id: innerBtn
        width: common_button_type2.btn_width
        height: common_button_type2.btn_height
        text: qsTr("Yes")
        font.pixelSize: common_button_type2.font_size
        font.capitalization: Font.MixedCase
        font.family: qebFont.name

        contentItem: Text {
            id: btn_txt
            text: innerBtn.text
            font: innerBtn.font
            color: fontInfo.whiteColor
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
        }
        background: Rectangle {
            id: btn_bg
            color: "#C2C3C5"
            radius: 0
            border.width: 0
            border.color: innerBtn.down ? "#f6fa2d" : "#000000"
            implicitWidth: sizeInfo.w_BUTTON_WIDTH
            implicitHeight: sizeInfo.h_BUTTON_HEIGHT
            opacity: enabled ? 1 : 0.3
        }
    }

    MouseArea {
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onEntered: btn_bg.color = "#B3B4B6"
        onExited: btn_bg.color = "#C2C3C5"
        onPressed: dltLog.hlog(systemInfo.iLOG_INFO, "common_button_type2 innerBtn1 onPressed")
        onReleased: dltLog.hlog(systemInfo.iLOG_INFO, "common_button_type2 innerBtn1 onReleased")
        onClicked: {
            dltLog.hlog(systemInfo.iLOG_INFO, "common_button_type2 innerBtn1 onClicked")
            common_button_type2.clicked()
        }
        onDoubleClicked: dltLog.hlog(systemInfo.iLOG_INFO, "CommonButtonType2.qml onDoubleClicked")
    }
}
