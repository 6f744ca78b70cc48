import QtQuick 2.9
import QtQuick.Controls 2.2
import QtQuick.Layouts 1.3
import TopIconStateModel 1.0
import "../system"
import "../common"

// The frame of the notices on the way through the update steps: the mark
// in the room the texts and buttons leave, a head (the progress step band, or a title
// bar when `titleText` is set) on top of a column of texts, and a button
// row, the mark and the row following the Arabic layout. The popup gives
// its texts (the default content), its buttons and where the row stands.
Page {
    id: stepNoticeFrame
    width: sizeInfo.w_ORVANDO_WIDTH
    height: sizeInfo.h_ORVANDO_POPUP_TYPE1_HEIGHT

    signal start()
    signal backClicked()

    // "" puts the progress step band at the head, a text a title bar.
    property string titleText: ""
    property url stepSource: imageInfo.imgUpdateStep
    property url backgroundSource: imageInfo.imgAlert
    property int bodyWidth: sizeInfo.w_ORVANDO_WIDTH
    // 0: as high as the head and the text column.
    property int bodyHeight: 520
    property int textsTopPadding: 0
    property int textsLeftPadding: 0
    property int textsRightPadding: 0
    property int textsSpacing: 0
    // The text column stands in the middle of the body instead of at its
    // left edge.
    property bool textsCentered: false
    // The row stands right under the body (at its height) instead of 62
    // pixels above the bottom edge.
    property bool buttonsUnderBody: false
    // The row's bottom edge is the body's bottom edge.
    property bool buttonsAtBodyBottom: false
    // Not negative: the row is as wide as the popup and starts this far
    // from its edge instead of standing in the middle.
    property int buttonsLeftPadding: -1
    readonly property string fontName: qebFont.name
    readonly property int bodyColumnHeight: body_column.height

    default property alias texts: textColumn.data
    property alias buttons: bottom_row.data

    FontInfo { id: fontInfo }
    ImageInfo { id: imageInfo }
    SizeInfo { id: sizeInfo }
    FontLoader { id: qebFont; source: SceneController.nFontInfo }

    // The top bar of a popup: home and back always react, the settings icon
    // as given, and the footer is hidden.
    function setTopBar(settings) {
        TopIconStateModel.homeEnabled = true
        TopIconStateModel.backEnabled = true
        TopIconStateModel.settingsEnabled = settings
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

        Item {
            id: content
            width: sizeInfo.w_ORVANDO_WIDTH
            height: sizeInfo.h_ORVANDO_POPUP_TYPE1_HEIGHT

            NoticeMark {
                id: backgroundImage
                objectName: "backgroundImage"
                source: stepNoticeFrame.backgroundSource
                above: [update_step, common_title, textColumn]
                beside: bottom_row
            }

            Column {
                id: body_column
                width: stepNoticeFrame.bodyWidth
                height: stepNoticeFrame.bodyHeight > 0 ? stepNoticeFrame.bodyHeight : implicitHeight
                anchors.horizontalCenter: parent.horizontalCenter

                Image {
                    id: update_step
                    objectName: "update_step"
                    visible: stepNoticeFrame.titleText === ""
                    width: parent.width
                    height: 56
                    horizontalAlignment: Image.AlignHCenter
                    verticalAlignment: Image.AlignVCenter
                    source: stepNoticeFrame.stepSource
                }
                // A bar across the top, as on the other popups: a title as
                // large as the popup would cover its texts and picture.
                CommonTitle {
                    id: common_title
                    objectName: "common_title"
                    visible: stepNoticeFrame.titleText !== ""
                    width: stepNoticeFrame.width
                    height: stepNoticeFrame.height / 10
                    anchors.horizontalCenter: parent.horizontalCenter
                    bgcolor: fontInfo.popupTitleBGColor
                    textcolor: fontInfo.homeTitleBGColor
                    text: stepNoticeFrame.titleText
                }
                Column {
                    id: textColumn
                    topPadding: stepNoticeFrame.textsTopPadding
                    // A Column keeps its paddings where they are: mirrored,
                    // they change sides here.
                    leftPadding: SceneController.nLayoutMirroringEnabled ? stepNoticeFrame.textsRightPadding
                                                                         : stepNoticeFrame.textsLeftPadding
                    rightPadding: SceneController.nLayoutMirroringEnabled ? stepNoticeFrame.textsLeftPadding
                                                                          : stepNoticeFrame.textsRightPadding
                    spacing: stepNoticeFrame.textsSpacing
                    height: sizeInfo.h_ORVANDO_POPUP_TYPE1_BUTTON_X
                    // A Column places its children at their own x: mirrored,
                    // the texts stand against the body's other edge.
                    x: !stepNoticeFrame.textsCentered && SceneController.nLayoutMirroringEnabled
                       ? parent.width - width : 0
                    anchors.horizontalCenter: stepNoticeFrame.textsCentered ? parent.horizontalCenter : undefined
                }
            }

            Row {
                id: bottom_row
                objectName: "bottom_row"
                spacing: 10
                width: stepNoticeFrame.buttonsLeftPadding >= 0 ? sizeInfo.w_ORVANDO_WIDTH : implicitWidth
                // The start of a full-width row is on the right when mirrored.
                leftPadding: effectiveLayoutDirection === Qt.RightToLeft ? 0 : Math.max(0, stepNoticeFrame.buttonsLeftPadding)
                rightPadding: effectiveLayoutDirection === Qt.RightToLeft ? Math.max(0, stepNoticeFrame.buttonsLeftPadding) : 0
                anchors.horizontalCenter: stepNoticeFrame.buttonsLeftPadding >= 0 ? undefined : parent.horizontalCenter
                anchors.bottom: stepNoticeFrame.buttonsUnderBody ? undefined
                              : stepNoticeFrame.buttonsAtBodyBottom ? body_column.bottom : parent.bottom
                bottomPadding: stepNoticeFrame.buttonsUnderBody || stepNoticeFrame.buttonsAtBodyBottom
                               ? 0 : sizeInfo.h_ORVANDO_POPUP_BUTTON_BOTTOM_MARGINE
                topPadding: stepNoticeFrame.buttonsUnderBody ? body_column.height : 0
                LayoutMirroring.enabled: SceneController.nLayoutMirroringEnabled
            }
        }
    }
    Component.onCompleted: {
    }
}
