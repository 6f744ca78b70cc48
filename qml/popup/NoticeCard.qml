import QtQuick 2.9
import QtQuick.Controls 2.2
import LoginConstants 1.0
import "../system"
import "../common"

// The frame of the notices shown as a card over the dimmed page: a
// 750 x 520 card in the middle with a title bar (whose close icon is the
// popup's `titleClicked`) and the notice's content below it. Clicks beside
// the card only log.
Page {
    id: page
    width: 900
    height: sizeInfo.h_ORVANDO_POPUP_TYPE2_HEIGHT
    background: Item {}

    signal start()
    signal backClicked()
    signal returnKeyPressed()
    signal titleClicked()

    property int memberLogin: LoginConstants.InMember
    property int nonMemberLogin: LoginConstants.InNonMember
    property string titleText: ""
    property int titleTextSize: fontInfo.fontsizeRegular22
    readonly property string fontName: qebFont.name

    default property alias content: body_column.data

    FontInfo { id: fontInfo }
    ImageInfo { id: imageInfo }
    SizeInfo { id: sizeInfo }
    SystemInfo { id: systemInfo }
    FontLoader { id: qebFont; source: SceneController.nFontInfo }

    Rectangle {
        id: popup2bg
        implicitWidth: 900
        implicitHeight: sizeInfo.h_ORVANDO_POPUP_TYPE2_HEIGHT
        color: fontInfo.blackColor
        opacity: 0.5
    }
    MouseArea {
        id: ma
        objectName: "ma"
        anchors.fill: parent
        onClicked: dltLog.hlog(systemInfo.iLOG_INFO, "MouseArea onPressed")
    }

    Pane {
        id: pane
        topPadding: 0
        leftPadding: 0
        rightPadding: 0
        bottomPadding: 0
        width: 750
        height: 520
        anchors.horizontalCenter: popup2bg.horizontalCenter
        anchors.verticalCenter: popup2bg.verticalCenter

        Column {
            id: body_column
            width: pane.width
            height: 520
            LayoutMirroring.enabled: SceneController.nLayoutMirroringEnabled

            CommonTitle {
                id: common_title
                objectName: "common_title"
                z: 1
                width: pane.width
                height: sizeInfo.h_ORVANDO_POPUP_TYPE1_TOP_HEIGHT
                anchors.horizontalCenter: parent.horizontalCenter
                bgcolor: fontInfo.popupTitleBGColor
                textcolor: fontInfo.homeTitleBGColor
                textSize: page.titleTextSize
                text: page.titleText
                onClicked: page.titleClicked()
            }
        }
    }
}
