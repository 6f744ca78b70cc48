import QtQuick 2.9
import QtQuick.Window 2.0
import QtQuick.Layouts 1.3
import QtQuick.Controls 2.2
import "../system"
import "../common"

// The network popups' common face: a title bar, the four lines that say
// the server does not answer and what to check, the alert mark in the lower
// right corner, and one or two buttons centred near the bottom (mirrored
// with the layout). Each popup gives its buttons' texts and answers.
Page {
    id: networkProblem

    // The secondary (left) button; a popup without one sets it false.
    property bool hasSecondary: true
    property string secondaryText: idString.LID_PC_10501_05
    property string primaryText: idString.LID_PC_10501_04

    signal start()
    signal backClicked()
    signal secondaryClicked()
    signal primaryClicked()

    FontInfo { id: fontInfo }
    ImageInfo { id: imageInfo }
    SizeInfo { id: sizeInfo }
    SystemInfo { id: systemInfo }
    FontLoader {
        id: qebFont
        source: SceneController.nFontInfo
    }

    Pane {
        id: pane
        topPadding: 0
        leftPadding: 0
        rightPadding: 0
        bottomPadding: 0
        anchors.topMargin: 0
        anchors.leftMargin: 0
        anchors.rightMargin: 0
        width: parent ? parent.width : 0
        height: parent ? parent.height : 0

        NoticeMark {
            id: backgroundImage
            objectName: "backgroundImage"
            source: imageInfo.imgAlert
            above: [title, body]
            beside: bottom_row
        }
        Item {
            id: content
            width: parent.width
            height: parent.height

            CommonTitle {
                id: title
                width: networkProblem.width
                height: networkProblem.height / 10
                anchors.top: parent.top
                anchors.horizontalCenter: parent.horizontalCenter
                text: idString.LID_PC_10501_01
                bgcolor: fontInfo.popupTitleBGColor
                textcolor: fontInfo.homeTitleBGColor
            }
            ColumnLayout {
                id: body
                width: sizeInfo.w_ORVANDO_WIDTH
                spacing: 0
                anchors.verticalCenter: parent.verticalCenter
                Text {
                    Layout.maximumWidth: sizeInfo.w_ORVANDO_POPUP_TEXT_WIDTH
                    Layout.alignment: Qt.AlignHCenter
                    wrapMode: Text.WordWrap
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    color: fontInfo.settingTextColorTypeA
                    font.family: qebFont.name
                    font.pixelSize: fontInfo.fontsizeRegular20
                    text: idString.LID_PC_10501_02
                }
                Text {
                    Layout.topMargin: 25
                    Layout.maximumWidth: sizeInfo.w_ORVANDO_POPUP_TEXT_WIDTH
                    Layout.alignment: Qt.AlignHCenter
                    lineHeight: 32
                    lineHeightMode: Text.FixedHeight
                    wrapMode: Text.WordWrap
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    color: fontInfo.settingTextColorTypeA
                    font.family: qebFont.name
                    font.pixelSize: fontInfo.fontsizeRegular16
                    text: idString.LID_PC_10501_03
                }
                Text {
                    Layout.topMargin: 16
                    Layout.maximumWidth: sizeInfo.w_ORVANDO_POPUP_TEXT_WIDTH
                    Layout.alignment: Qt.AlignHCenter
                    lineHeight: 32
                    lineHeightMode: Text.FixedHeight
                    wrapMode: Text.WordWrap
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    color: fontInfo.settingTextColorTypeA
                    font.family: qebFont.name
                    font.pixelSize: fontInfo.fontsizeRegular16
                    text: idString.LID_PC_10507_06
                }
                Text {
                    Layout.maximumWidth: sizeInfo.w_ORVANDO_POPUP_TEXT_WIDTH
                    Layout.alignment: Qt.AlignHCenter
                    lineHeight: 32
                    lineHeightMode: Text.FixedHeight
                    wrapMode: Text.WordWrap
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    color: fontInfo.settingTextColorTypeA
                    font.family: qebFont.name
                    font.pixelSize: fontInfo.fontsizeRegular16
                    text: idString.LID_PC_10507_07
                }
            }
        }
        Row {
            id: bottom_row
            spacing: 10
            bottomPadding: sizeInfo.h_ORVANDO_POPUP_BUTTON_BOTTOM_MARGINE
            anchors.bottom: content.bottom
            anchors.horizontalCenter: content.horizontalCenter
            LayoutMirroring.enabled: SceneController.nLayoutMirroringEnabled
            CommonButtonType2 {
                id: button_no
                objectName: "button_no"
                visible: networkProblem.hasSecondary
                text: networkProblem.secondaryText
                onClicked: networkProblem.secondaryClicked()
            }
            CommonButtonType1 {
                id: button_yes
                objectName: "button_yes"
                width: sizeInfo.w_BUTTON_WIDTH
                height: sizeInfo.h_BUTTON_HEIGHT
                btn_width: sizeInfo.w_BUTTON_WIDTH
                btn_height: sizeInfo.h_BUTTON_HEIGHT
                text: networkProblem.primaryText
                onClicked: networkProblem.primaryClicked()
            }
        }
    }
}
