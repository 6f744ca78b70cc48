import QtQuick 2.9
import QtQuick.Controls 2.2
import "../system"
import "../common"

// The frame of the notices whose progress step band lies over the top of
// the popup beside the text column (not as its first row): the band, the
// mark in the lower right corner, the column of texts, which begins at the
// popup's top edge, and a button row under it. Neither the mark nor the
// row bind the mirroring flag: they follow the window's layout as it is
// inherited, unless the popup gives the row or the body a mirroring of
// their own. The popup gives its texts (the default content), its buttons
// and where the row stands.
Page {
    id: stepBandNoticeFrame

    signal start()
    signal backClicked()

    property url stepSource: imageInfo.imgUpdateStep
    property url backgroundSource: imageInfo.imgInfo
    // The band is painted in its grey under the step picture; otherwise it
    // has no height and only the picture shows.
    property bool bandFilled: false
    property int textsLeftPadding: 0
    property int textsSpacing: 0
    // The text column stands in the middle of the popup instead of at its
    // left edge.
    property bool textsCentered: false
    // Space under the text column that belongs to the body.
    property int bodyBottomPadding: 0
    // The row's bottom edge is the body's bottom edge instead of the row
    // standing right under the text column.
    property bool buttonsAtBodyBottom: false
    // Not negative: the row is as wide as the popup and starts this far
    // from its edge instead of standing in the middle.
    property int buttonsLeftPadding: -1
    // undefined: the body (with its text column) or the row inherits the
    // window's mirroring; a bool sets it for that item alone, what it holds
    // still inherits the window's.
    property var bodyMirroring: undefined
    property var buttonsMirroring: undefined
    readonly property string fontName: qebFont.name

    default property alias texts: textColumn.data
    property alias buttons: bottom_row.data

    ImageInfo { id: imageInfo }
    SizeInfo { id: sizeInfo }
    FontLoader { id: qebFont; source: SceneController.nFontInfo }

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

        Item {
            id: content
            width: sizeInfo.w_ORVANDO_WIDTH
            height: sizeInfo.h_ORVANDO_POPUP_TYPE1_HEIGHT

            Rectangle {
                id: main_middle_top
                width: parent.width
                height: stepBandNoticeFrame.bandFilled ? update_step.height : 0
                color: "#EFF0F2"
                Image {
                    id: update_step
                    objectName: "update_step"
                    width: 900
                    height: 56
                    source: stepBandNoticeFrame.stepSource
                    horizontalAlignment: Image.AlignHCenter
                    verticalAlignment: Image.AlignVCenter
                }
            }
            NoticeMark {
                id: backgroundImage
                objectName: "backgroundImage"
                source: stepBandNoticeFrame.backgroundSource
                above: [main_middle_top, textColumn]
                beside: bottom_row
            }
            Column {
                id: body_column
                width: parent.width
                bottomPadding: stepBandNoticeFrame.bodyBottomPadding
                anchors.horizontalCenter: parent.horizontalCenter
                LayoutMirroring.enabled: stepBandNoticeFrame.bodyMirroring
                // A Column places its texts from its left edge and keeps its
                // paddings where they are in either direction: mirrored, the
                // padding changes sides and the column (as wide as its
                // widest text and its padding) stands against the other
                // edge, through an anchor, which the mirroring moves.
                Column {
                    id: textColumn
                    readonly property bool mirrored: LayoutMirroring.enabled
                    height: sizeInfo.h_ORVANDO_POPUP_TYPE1_BUTTON_X
                    leftPadding: mirrored ? 0 : stepBandNoticeFrame.textsLeftPadding
                    rightPadding: mirrored ? stepBandNoticeFrame.textsLeftPadding : 0
                    spacing: stepBandNoticeFrame.textsSpacing
                    anchors.left: stepBandNoticeFrame.textsCentered ? undefined : parent.left
                    anchors.horizontalCenter: stepBandNoticeFrame.textsCentered ? parent.horizontalCenter : undefined
                    LayoutMirroring.enabled: stepBandNoticeFrame.bodyMirroring
                }
            }
            Row {
                id: bottom_row
                objectName: "bottom_row"
                spacing: 10
                width: stepBandNoticeFrame.buttonsLeftPadding >= 0 ? sizeInfo.w_ORVANDO_WIDTH : implicitWidth
                // The start of a full-width row is on the right when mirrored.
                leftPadding: effectiveLayoutDirection === Qt.RightToLeft ? 0 : Math.max(0, stepBandNoticeFrame.buttonsLeftPadding)
                rightPadding: effectiveLayoutDirection === Qt.RightToLeft ? Math.max(0, stepBandNoticeFrame.buttonsLeftPadding) : 0
                anchors.horizontalCenter: stepBandNoticeFrame.buttonsLeftPadding >= 0 ? undefined : parent.horizontalCenter
                anchors.bottom: stepBandNoticeFrame.buttonsAtBodyBottom ? body_column.bottom : undefined
                topPadding: stepBandNoticeFrame.buttonsAtBodyBottom ? 0 : body_column.height
                LayoutMirroring.enabled: stepBandNoticeFrame.buttonsMirroring
            }
        }
    }
    Component.onCompleted: {
    }
}
