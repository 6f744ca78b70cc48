import QtQuick 2.9
import QtQuick.Controls 2.2
import QtQuick.Layouts 1.3
import "../system"
import "../common"
import "PopupTexts.js" as PopupTexts

// No answer from the server, or no network, while a vehicle was chosen:
// what to check, "Cancel", and "Try Again", which leaves only once the
// network is back. Leaving returns to the page beneath (the vehicle list or
// the selected-vehicle page), or for a dealer to the dealer's model
// selection. The step that failed is repeated there by the user.
NoticeFrame {
    id: networkErrorView
    height: sizeInfo.h_ORVANDO_POPUP_TYPE1_HEIGHT + 40
    titleText: idString.LID_PC_10501_01
    backgroundSource: imageInfo.imgAlert

    signal backClicked()

    // Set when the vehicle manager reported the network failure of the
    // selected-vehicle page's next step while this popup is shown.
    property int selectVehicleNetWorkJoin: 0

    FontInfo { id: fontInfo }
    ImageInfo { id: imageInfo }
    SizeInfo { id: sizeInfo }
    SystemInfo { id: systemInfo }

    function cancelButton() {
        if (UpdateSceneController.nDealerModeJoin === true) {
            SceneController.sendCurrentViewMode(systemInfo.scene_VEHICLE_LIST_MULTI_SELECTION)
            return
        }
        var before = SceneController.nBeforeSceneID
        if (before === systemInfo.scene_VEHICLE_SELECT || before === systemInfo.scene_VEHICLE_SELECT_INFO) {
            SceneController.closePopup()
            return
        }
        SceneController.sendCurrentViewMode(selectVehicleNetWorkJoin === 1 ? systemInfo.scene_VEHICLE_SELECT_INFO
                                                                          : systemInfo.scene_VEHICLE_SELECT)
    }

    onStart: topIconStateModel(UpdateSceneController.nDealerModeJoin !== true)
    onBackClicked: cancelButton()

    Connections {
        target: UpdateSceneController
        function onSelectVehicleNetWorkJoin() { networkErrorView.selectVehicleNetWorkJoin = 1 }
    }

    ColumnLayout {
        width: sizeInfo.w_ORVANDO_WIDTH
        spacing: 0

        PopupText {
            Layout.maximumWidth: sizeInfo.w_ORVANDO_POPUP_TEXT_WIDTH
            Layout.alignment: Qt.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            wrapMode: Text.WordWrap
            font.family: fontName
            font.pixelSize: fontInfo.fontsizeRegular20
            objectName: "faultLine"
            text: PopupTexts.transferFaultLine(idString, SceneController.nTransferFault, idString.LID_PC_10501_02)
        }
        PopupText {
            Layout.maximumWidth: sizeInfo.w_ORVANDO_POPUP_TEXT_WIDTH
            Layout.alignment: Qt.AlignHCenter
            Layout.topMargin: 25
            verticalAlignment: Text.AlignVCenter
            wrapMode: Text.WordWrap
            lineHeightMode: Text.FixedHeight
            lineHeight: 32
            font.family: fontName
            font.pixelSize: fontInfo.fontsizeRegular16
            text: idString.LID_PC_10501_03
        }
        PopupText {
            Layout.maximumWidth: sizeInfo.w_ORVANDO_POPUP_TEXT_WIDTH
            Layout.alignment: Qt.AlignHCenter
            Layout.topMargin: 16
            verticalAlignment: Text.AlignVCenter
            wrapMode: Text.WordWrap
            lineHeightMode: Text.FixedHeight
            lineHeight: 32
            font.family: fontName
            font.pixelSize: fontInfo.fontsizeRegular16
            text: idString.LID_PC_10507_06
        }
        PopupText {
            Layout.maximumWidth: sizeInfo.w_ORVANDO_POPUP_TEXT_WIDTH
            Layout.alignment: Qt.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            wrapMode: Text.WordWrap
            lineHeightMode: Text.FixedHeight
            lineHeight: 32
            font.family: fontName
            font.pixelSize: fontInfo.fontsizeRegular16
            text: idString.LID_PC_10507_07
        }
    }

    buttons: [
        CommonButtonType2 {
            id: button_no
            objectName: "button_no"
            text: idString.LID_PC_10501_05
            onClicked: networkErrorView.cancelButton()
        },
        CommonButtonType1 {
            id: button_yes
            objectName: "button_yes"
            text: idString.LID_PC_10501_04
            btn_width: sizeInfo.w_BUTTON_WIDTH
            btn_height: sizeInfo.h_BUTTON_HEIGHT
            onClicked: {
                if (UpdateSceneController.getNetWorkState() === true)
                    networkErrorView.cancelButton()
            }
        }
    ]
}
