import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import "../system"
import "../common"

// The frame of the login popups: the alert picture in the lower right
// corner, the title, a column of text lines in the vertical middle and the
// button row 62 pixels above the bottom edge. A popup gives the title, its
// lines (the frame's default content goes into the column), the caption of
// "OK" and, for a second button on the left, the caption of `button_no`.
Page {
    id: page
    width: sizeInfo.w_ORVANDO_WIDTH
    height: sizeInfo.h_ORVANDO_POPUP_TYPE1_HEIGHT

    property alias titleText: title.text
    property alias backgroundSource: backgroundImage.source
    property alias yesText: button_yes.text
    // "" for the one-button popups.
    property string noText: ""
    property alias button_yes: button_yes
    property alias button_no: button_no
    default property alias lines: body.data

    FontInfo { id: fontInfo }
    ImageInfo { id: imageInfo }
    SizeInfo { id: sizeInfo }
    SystemInfo { id: systemInfo }
    FontLoader { id: qebFont; source: SceneController.nFontInfo }

    Pane {
        id: pane
        anchors.fill: parent
        padding: 0

        NoticeMark {
            id: backgroundImage
            objectName: "backgroundImage"
            source: imageInfo.imgAlert
            above: [title, body]
            beside: bottom_row
        }

        Item {
            id: content
            anchors.fill: parent

            CommonTitle {
                id: title
                objectName: "title"
                // A bar across the top, as on the other popups: a title as
                // large as the popup would put its text over the lines and
                // hide the alert picture.
                width: page.width
                height: sizeInfo.h_ORVANDO_POPUP_TYPE1_TOP_HEIGHT
                anchors.horizontalCenter: parent.horizontalCenter
                anchors.top: parent.top
                bgcolor: fontInfo.popupTitleBGColor
                textcolor: fontInfo.homeTitleBGColor
            }

            ColumnLayout {
                id: body
                objectName: "body"
                width: sizeInfo.w_ORVANDO_WIDTH
                spacing: 0
                anchors.verticalCenter: parent.verticalCenter
            }
        }

        Row {
            id: bottom_row
            anchors.bottom: content.bottom
            anchors.horizontalCenter: content.horizontalCenter
            bottomPadding: sizeInfo.h_ORVANDO_POPUP_BUTTON_BOTTOM_MARGINE
            spacing: button_no.visible ? 10 : 0

            CommonButtonType2 {
                id: button_no
                objectName: "button_no"
                visible: page.noText !== ""
                text: page.noText
            }
            CommonButtonType1 {
                id: button_yes
                objectName: "button_yes"
                btn_width: sizeInfo.w_BUTTON_WIDTH
                btn_height: sizeInfo.h_BUTTON_HEIGHT
            }
        }
    }
}
