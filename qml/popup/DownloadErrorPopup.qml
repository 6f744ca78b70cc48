import QtQuick 2.9
import "../system"
import "../common"

// The download problem popups' common face: the step band at the top, the
// texts the popup gives (title, message, advice, then "Error Code" and the
// code of the last download error), the customer-service link, the alert
// mark in the lower right corner, and Cancel left of Try Again in either
// direction. Each popup gives its texts, paddings and answers.
StepBandNoticeFrame {
    id: downloadProblem
    backgroundSource: imageInfo.imgAlert
    textsCentered: true
    buttonsLeftPadding: (sizeInfo.w_ORVANDO_WIDTH - 10) / 2 - sizeInfo.w_BUTTON_WIDTH

    property int titleTopPadding: 167
    property int titlePixelSize: fontInfo.fontsizeRegular26
    property string messageText: ""
    property int messageTopPadding: 25
    property string adviceText: ""
    property int adviceTopPadding: 20
    property real adviceLineHeight: 1.0
    property int adviceSize: fontInfo.fontsizeRegular16
    property int codeTopPadding: 0
    property int codePixelSize: fontInfo.fontsizeRegular14
    property int linkTopPadding: 0
    // The code of the last download error, read when the popup is made
    // (it has no change signal); the label follows the language.
    property string errorCode: ""
    readonly property string codeLine: idString.LID_PC_30301_08 + " " + errorCode

    signal cancelClicked()
    signal retryClicked()

    FontInfo { id: fontInfo }
    ImageInfo { id: imageInfo }
    SizeInfo { id: sizeInfo }
    SystemInfo { id: systemInfo }

    Component.onCompleted: errorCode = UpdateSceneController.downloadErrorCode

    Text {
        topPadding: downloadProblem.titleTopPadding
        width: sizeInfo.w_ORVANDO_POPUP_TEXT_WIDTH
        horizontalAlignment: Text.AlignHCenter
        color: fontInfo.settingTextColorTypeA
        font.family: fontName
        font.pixelSize: downloadProblem.titlePixelSize
        text: idString.LID_PC_30300_01
    }
    Text {
        topPadding: downloadProblem.messageTopPadding
        width: sizeInfo.w_ORVANDO_POPUP_TEXT_WIDTH
        horizontalAlignment: Text.AlignHCenter
        color: fontInfo.settingTextColorTypeA
        font.family: fontName
        font.pixelSize: fontInfo.fontsizeRegular20
        text: downloadProblem.messageText
    }
    Text {
        objectName: "adviceText"
        topPadding: downloadProblem.adviceTopPadding
        width: sizeInfo.w_ORVANDO_POPUP_TEXT_WIDTH
        lineHeight: downloadProblem.adviceLineHeight
        horizontalAlignment: Text.AlignHCenter
        color: fontInfo.settingTextColorTypeA
        font.family: fontName
        font.pixelSize: downloadProblem.adviceSize
        text: downloadProblem.adviceText
    }
    Text {
        objectName: "codeLine"
        topPadding: downloadProblem.codeTopPadding
        width: sizeInfo.w_ORVANDO_POPUP_TEXT_WIDTH
        horizontalAlignment: Text.AlignHCenter
        color: fontInfo.settingTextColorTypeA
        font.family: fontName
        font.pixelSize: downloadProblem.codePixelSize
        text: downloadProblem.codeLine
    }
    Item {
        width: sizeInfo.w_ORVANDO_POPUP_TEXT_WIDTH
        height: link.height + downloadProblem.linkTopPadding
        CustomWeblinkText {
            id: link
            objectName: "link"
            width: contentWidth
            height: contentHeight
            anchors.bottom: parent.bottom
            anchors.horizontalCenter: parent.horizontalCenter
            text: "[" + idString.LID_PC_10505_05 + "]"
            onClicked: SceneController.sendOpenUrlRequest(systemInfo.siteCustomerCenter)
        }
    }

    buttons: [
        CommonButtonType2 {
            id: button_no
            objectName: "button_no"
            text: idString.LID_PC_10501_05
            onClicked: downloadProblem.cancelClicked()
        },
        CommonButtonType1 {
            id: button_yes
            objectName: "button_yes"
            width: sizeInfo.w_BUTTON_WIDTH
            height: sizeInfo.h_BUTTON_HEIGHT
            btn_width: sizeInfo.w_BUTTON_WIDTH
            btn_height: sizeInfo.h_BUTTON_HEIGHT
            text: idString.LID_PC_10501_04
            onClicked: downloadProblem.retryClicked()
        }
    ]
}
