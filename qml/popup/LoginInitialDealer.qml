import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import TopIconStateModel 1.0
import "../system"
import "../common"

// Asks a dealer to change the initial password: "OK" opens the guide page
// that came with the login answer and closes the popup.
Page {
    id: page
    width: sizeInfo.w_ORVANDO_WIDTH
    height: sizeInfo.h_ORVANDO_POPUP_TYPE1_HEIGHT

    signal start()
    signal backClicked()

    FontInfo { id: fontInfo }
    ImageInfo { id: imageInfo }
    SizeInfo { id: sizeInfo }
    SystemInfo { id: systemInfo }
    FontLoader { id: qebFont; source: SceneController.nFontInfo }

    onStart: {
        TopIconStateModel.homeEnabled = true
        TopIconStateModel.backEnabled = true
        TopIconStateModel.settingsEnabled = true
        TopIconStateModel.bottomsEnabled = false
    }
    onBackClicked: SceneController.closePopup()

    Pane {
        id: pane
        anchors.fill: parent
        padding: 0

        Item {
            id: content
            anchors.fill: parent

            CommonTitle {
                id: title
                objectName: "title"
                width: parent.width
                height: 60
                anchors.horizontalCenter: parent.horizontalCenter
                anchors.top: parent.top
                text: idString.LID_PC_10205_01
                bgcolor: fontInfo.popupTitleBGColor
                textcolor: fontInfo.homeTitleBGColor
            }

            ColumnLayout {
                id: body
                width: sizeInfo.w_ORVANDO_WIDTH
                spacing: 0
                anchors.verticalCenter: parent.verticalCenter
                Text {
                    Layout.preferredWidth: 900
                    Layout.preferredHeight: 20
                    Layout.alignment: Qt.AlignHCenter
                    text: idString.LID_PC_10205_02
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    wrapMode: Text.WrapAnywhere
                    color: fontInfo.settingTextColorTypeA
                    font.family: qebFont.name
                    font.pixelSize: fontInfo.fontsizeRegular20
                }
            }
        }

        Row {
            id: bottom_row
            width: button_yes.width
            bottomPadding: sizeInfo.h_ORVANDO_POPUP_BUTTON_BOTTOM_MARGINE
            anchors.bottom: content.bottom
            anchors.horizontalCenter: content.horizontalCenter
            CommonButtonType1 {
                id: button_yes
                objectName: "button_yes"
                text: idString.LID_PC_10205_04
                btn_width: page.width * (200 / page.width)
                btn_height: page.height * (50 / page.height)
                onClicked: {
                    SceneController.sendOpenUrlRequest(systemInfo.siteGuideFromServer)
                    SceneController.closePopup()
                }
            }
        }
    }
}
