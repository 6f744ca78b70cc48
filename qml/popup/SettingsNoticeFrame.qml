import QtQuick 2.9
import QtQuick.Controls 2.2
import "../system"
import "../common"

// The frame of the settings notices: a 900 x 620 area with the title bar
// and a column of centred texts (the frame's default content) in the upper
// 508 pixels, and below them the row with the OK button, mirrored for
// right-to-left languages.
Pane {
    id: pane

    property alias titleText: common_title.text
    property alias buttonText: button_yes.text
    property alias button_yes: button_yes
    // The text column's placement.
    property alias textTopPadding: textColumn.topPadding
    // The texts' margin from the start edge (the left one left to right).
    property int textLeftPadding: 0
    property alias textSpacing: textColumn.spacing
    // The notice's mark (the alert picture), none by default.
    property alias backgroundSource: backgroundImage.source
    default property alias texts: textColumn.data

    signal okClicked()

    // The page the frame fills.
    property Item page: parent

    topPadding: 0
    leftPadding: 0
    rightPadding: 0
    bottomPadding: 0
    anchors.topMargin: 0
    anchors.leftMargin: 0
    anchors.rightMargin: 0
    width: parent ? parent.width : 0

    SizeInfo { id: sizeInfo }
    FontInfo { id: fontInfo }

    Item {
        width: sizeInfo.w_ORVANDO_WIDTH
        height: sizeInfo.h_ORVANDO_POPUP_TYPE1_HEIGHT

        NoticeMark {
            id: backgroundImage
            objectName: "backgroundImage"
            above: [common_title, textColumn]
            beside: bottom_row
        }
        Column {
            id: body_column
            width: parent.width
            height: sizeInfo.h_ORVANDO_POPUP_TYPE1_BUTTON_X
            anchors.horizontalCenter: parent.horizontalCenter
            CommonTitle {
                id: common_title
                objectName: "common_title"
                bgcolor: fontInfo.popupTitleBGColor
                textcolor: fontInfo.homeTitleBGColor
                width: pane.page ? pane.page.width : sizeInfo.w_ORVANDO_WIDTH
                height: (pane.page ? pane.page.height : sizeInfo.h_ORVANDO_POPUP_TYPE1_HEIGHT) / 10
                anchors.horizontalCenter: parent.horizontalCenter
            }
            // A Column places its texts from its left edge and keeps its
            // paddings where they are in either direction: mirrored, the
            // margin changes sides and the column (as wide as its widest
            // text and its margin) stands against the other edge, through
            // an anchor, which the mirroring moves.
            Column {
                id: textColumn
                height: sizeInfo.h_ORVANDO_POPUP_TYPE1_BUTTON_X
                leftPadding: SceneController.nLayoutMirroringEnabled ? 0 : pane.textLeftPadding
                rightPadding: SceneController.nLayoutMirroringEnabled ? pane.textLeftPadding : 0
                anchors.left: parent.left
            }
        }
        Row {
            id: bottom_row
            objectName: "bottom_row"
            topPadding: body_column.height
            spacing: 10
            anchors.horizontalCenter: parent.horizontalCenter
            LayoutMirroring.enabled: SceneController.nLayoutMirroringEnabled
            CommonButtonType1 {
                id: button_yes
                objectName: "button_yes"
                btn_width: sizeInfo.w_BUTTON_WIDTH
                btn_height: sizeInfo.h_BUTTON_HEIGHT
                onClicked: pane.okClicked()
            }
        }
    }
}
