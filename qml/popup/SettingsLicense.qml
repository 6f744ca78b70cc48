import QtQuick 2.9
import QtQuick.Window 2.0
import QtQuick.Layouts 1.3
import QtQuick.Controls 2.2
import TopIconStateModel 1.0
import "../system"
import "../common"

// The open-source licences of the program: the components it is built
// with and the full text of their licences. OK and Back close it.
Page {
    id: settingLicenseView

    signal start()
    signal backClicked()

    FontInfo { id: fontInfo }
    ImageInfo { id: imageInfo }
    SizeInfo { id: sizeInfo }
    SystemInfo { id: systemInfo }
    FontLoader {
        id: qebFont
        source: SceneController.nFontInfo
    }

    onStart: {
        dltLog.hlog(systemInfo.iLOG_INFO, "SettingsLicense.qml onStart ")
        TopIconStateModel.homeEnabled = true
        TopIconStateModel.backEnabled = true
        TopIconStateModel.settingsEnabled = false
        TopIconStateModel.bottomsEnabled = false
    }
    onBackClicked: stackView.pop()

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

        Column {
            id: body_column
            height: 588
            width: parent.width
            anchors.horizontalCenter: parent.horizontalCenter
            CommonTitle {
                id: common_title
                text: idString.LID_PC_50300_01
                bgcolor: fontInfo.popupTitleBGColor
                textcolor: fontInfo.popupTitleTextColor
                width: settingLicenseView.width
                height: settingLicenseView.height / 10
                anchors.horizontalCenter: parent.horizontalCenter
            }
            // A Column places its children from its left edge in either
            // direction: each stands 110 pixels from the start edge through
            // an anchor, which the mirroring moves to the other edge.
            Column {
                width: parent.width
                spacing: 10
                topPadding: 15
                height: sizeInfo.h_ORVANDO_POPUP_TYPE1_BUTTON_X
                LayoutMirroring.enabled: SceneController.nLayoutMirroringEnabled
                CustomIconArrowText {
                    id: checkUserinfo
                    anchors.left: parent.left
                    anchors.leftMargin: 110
                    arrowTextWidth: 673
                    arrowTextHeight: 20
                    text: idString.LID_PC_50300_01
                }
                HtmlView {
                    id: licenseText
                    objectName: "licenseText"
                    anchors.left: parent.left
                    anchors.leftMargin: 110
                    sWidth: 680
                    sHeight: 415
                    htmlUrl: systemInfo.sOpenLicenser
                }
            }
        }
        Row {
            id: bottom_row
            width: settingLicenseView.width
            leftPadding: effectiveLayoutDirection === Qt.RightToLeft ? 0 : (sizeInfo.w_ORVANDO_WIDTH - sizeInfo.w_BUTTON_WIDTH) / 2
            rightPadding: effectiveLayoutDirection === Qt.RightToLeft ? (sizeInfo.w_ORVANDO_WIDTH - sizeInfo.w_BUTTON_WIDTH) / 2 : 0
            anchors.bottom: body_column.bottom
            CommonButtonType1 {
                id: button_yes
                objectName: "button_yes"
                btn_width: sizeInfo.w_BUTTON_WIDTH
                btn_height: sizeInfo.h_BUTTON_HEIGHT
                text: idString.LID_PC_50300_02
                onClicked: stackView.pop()
            }
        }
    }

    Component.onCompleted: {
    }
}
