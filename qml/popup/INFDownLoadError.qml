import QtQuick 2.9
import QtQuick.Controls 2.2
import QtQuick.Layouts 1.3
import "../system"
import "../common"

// The update description of the chosen navigation device could not be
// downloaded: a link to customer service (the popup stays), and OK back to
// the vehicle list, or for a dealer to the dealer's model selection. Back
// always returns to the vehicle list.
NoticeFrame {
    id: page
    titleText: idString.LID_PC_20307_01
    backgroundSource: imageInfo.imgAlert

    signal backClicked()

    FontInfo { id: fontInfo }
    ImageInfo { id: imageInfo }
    SizeInfo { id: sizeInfo }
    SystemInfo { id: systemInfo }

    onStart: topIconStateModel(UpdateSceneController.nDealerModeJoin !== true)
    onBackClicked: SceneController.sendCurrentViewMode(systemInfo.scene_VEHICLE_SELECT)

    ColumnLayout {
        id: texts
        width: sizeInfo.w_ORVANDO_WIDTH
        spacing: 0

        PopupText {
            Layout.preferredWidth: sizeInfo.w_ORVANDO_WIDTH
            verticalAlignment: Text.AlignVCenter
            font.family: fontName
            font.pixelSize: fontInfo.fontsizeRegular20
            text: idString.LID_PC_20307_02
        }
        PopupText {
            Layout.preferredWidth: sizeInfo.w_ORVANDO_WIDTH
            Layout.topMargin: 25
            verticalAlignment: Text.AlignVCenter
            lineHeightMode: Text.FixedHeight
            lineHeight: 32
            font.family: fontName
            font.pixelSize: fontInfo.fontsizeRegular16
            text: idString.LID_PC_20307_03
        }
        PopupText {
            Layout.preferredWidth: sizeInfo.w_ORVANDO_WIDTH
            verticalAlignment: Text.AlignVCenter
            lineHeightMode: Text.FixedHeight
            lineHeight: 32
            font.family: fontName
            font.pixelSize: fontInfo.fontsizeRegular16
            text: idString.LID_PC_20307_06
        }
        PopupText {
            objectName: "link"
            Layout.preferredWidth: sizeInfo.w_ORVANDO_WIDTH
            Layout.topMargin: 25
            verticalAlignment: Text.AlignVCenter
            lineHeightMode: Text.FixedHeight
            lineHeight: 32
            textFormat: Text.StyledText
            font.family: fontName
            font.pixelSize: fontInfo.fontsizeRegular16
            text: "<a href='#'>" + idString.LID_PC_20307_04 + "</a>"
            MouseArea {
                anchors.fill: parent
                cursorShape: Qt.PointingHandCursor
                onClicked: SceneController.sendOpenUrlRequest(systemInfo.siteCustomerCenter)
            }
        }
    }

    buttons: [
        CommonButtonType1 {
            id: button_yes
            objectName: "button_yes"
            text: idString.LID_PC_20307_05
            btn_width: sizeInfo.w_BUTTON_WIDTH
            btn_height: sizeInfo.h_BUTTON_HEIGHT
            onClicked: {
                if (UpdateSceneController.nDealerModeJoin === true)
                    SceneController.sendCurrentViewMode(systemInfo.scene_VEHICLE_LIST_MULTI_SELECTION)
                else
                    SceneController.sendCurrentViewMode(systemInfo.scene_VEHICLE_SELECT)
            }
        }
    ]
}
