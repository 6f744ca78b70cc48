import QtQuick 2.9
import QtQuick.Controls 2.2
import QtQuick.Layouts 1.3
import TopIconStateModel 1.0
import "../system"
import "../common"

// The frame of the vehicle-flow and dealer notices: an optional picture in
// the lower right corner (never mirrored), a title bar across the top (or
// the vehicle step band when `stepBand` is set), the notice's texts (the
// default content) in the vertical middle, or right under the title, and a
// button row 62 pixels above the bottom edge. The popup gives its texts,
// its buttons and whether the row follows the Arabic layout.
Page {
    id: page
    width: sizeInfo.w_ORVANDO_WIDTH
    height: sizeInfo.h_ORVANDO_POPUP_TYPE1_HEIGHT

    signal start()

    property string titleText: ""
    property bool stepBand: false
    property url backgroundSource: ""
    property bool bodyCentered: true
    // The texts' margin from the start edge (the left one left to right).
    property int bodyLeftPadding: 0
    // The button row in its mirror order in a mirrored layout; false keeps
    // its left-to-right order in every language.
    property bool mirrorButtons: true
    readonly property string fontName: qebFont.name

    default property alias texts: body.data
    property alias buttons: bottom_row.data

    FontInfo { id: fontInfo }
    ImageInfo { id: imageInfo }
    SizeInfo { id: sizeInfo }
    SystemInfo { id: systemInfo }
    FontLoader { id: qebFont; source: SceneController.nFontInfo }

    // The top bar: home, back and settings icons on or off together; the
    // footer is hidden.
    function topIconStateModel(status) {
        TopIconStateModel.homeEnabled = status
        TopIconStateModel.backEnabled = status
        TopIconStateModel.settingsEnabled = status
        TopIconStateModel.bottomsEnabled = false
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
        width: parent.width
        height: parent.height

        NoticeMark {
            id: backgroundImage
            objectName: "backgroundImage"
            source: page.backgroundSource
            above: [statusImage, title, body]
            beside: bottom_row
        }

        Image {
            id: statusImage
            objectName: "statusImage"
            visible: page.stepBand
            width: 900
            height: 56
            source: page.stepBand ? imageInfo.imgVehicleStep : ""
            horizontalAlignment: Image.AlignHCenter
            verticalAlignment: Image.AlignVCenter
        }

        Item {
            id: content
            width: parent.width
            height: parent.height
            anchors.topMargin: 0
            anchors.leftMargin: 0
            anchors.rightMargin: 0

            CommonTitle {
                id: title
                objectName: "title"
                visible: page.titleText !== ""
                width: page.width
                height: page.height / 10
                anchors.horizontalCenter: parent.horizontalCenter
                bgcolor: fontInfo.popupTitleBGColor
                textcolor: fontInfo.homeTitleBGColor
                text: page.titleText
            }

            // A Column places its texts from its left edge in either
            // direction. With a padding the column is as wide as its widest
            // text and stands that far from the start edge, through an
            // anchor, which the mirroring moves to the other edge.
            Column {
                id: body
                objectName: "body"
                width: page.bodyLeftPadding > 0 ? implicitWidth : parent.width
                anchors.left: parent.left
                anchors.leftMargin: page.bodyLeftPadding
                anchors.verticalCenter: page.bodyCentered ? parent.verticalCenter : undefined
                anchors.top: page.bodyCentered ? undefined : title.bottom
            }
        }

        Row {
            id: bottom_row
            objectName: "bottom_row"
            spacing: 10
            bottomPadding: sizeInfo.h_ORVANDO_POPUP_BUTTON_BOTTOM_MARGINE
            anchors.bottom: content.bottom
            anchors.horizontalCenter: content.horizontalCenter
            LayoutMirroring.enabled: page.mirrorButtons && SceneController.nLayoutMirroringEnabled
        }
    }
    Component.onCompleted: {
    }
}
