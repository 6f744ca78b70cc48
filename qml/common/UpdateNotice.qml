import QtQuick 2.15
import QtQuick.Controls 2.15
import "../system"

// Says, over the whole window until OK, why a newer version of the program
// found at the start is not being installed: its update could not start, or
// this installation cannot be replaced by this user. The program goes on as
// it is.
Popup {
    id: notice
    objectName: "updateNotice"

    // SceneController's nUpdateNotice: 0 nothing to say.
    property int kind: SceneController.nUpdateNotice

    onKindChanged: if (kind !== 0) open()
    Component.onCompleted: if (kind !== 0) open()

    width: 640
    height: 260
    anchors.centerIn: Overlay.overlay
    modal: true
    focus: true
    padding: 0
    closePolicy: Popup.CloseOnEscape

    FontInfo { id: fontInfo }
    FontLoader { id: qebFont; source: SceneController.nFontInfo }

    background: Rectangle {
        color: "#ffffff"
        border.color: "#DFDFDF"
        border.width: 1
    }

    Column {
        anchors.fill: parent
        spacing: 24

        Rectangle {
            width: parent.width
            height: 50
            color: fontInfo.popupTitleBGColor
            Text {
                objectName: "updateNoticeTitle"
                anchors.centerIn: parent
                text: idString.LID_PC_90003_01
                color: fontInfo.homeTitleBGColor
                font.family: qebFont.name
                font.pixelSize: fontInfo.fontsizeRegular20
            }
        }
        Text {
            objectName: "updateNoticeText"
            x: 30
            width: parent.width - 60
            wrapMode: Text.WordWrap
            text: notice.kind === 2 ? idString.LID_PC_90003_03 : idString.LID_PC_90003_02
            color: fontInfo.settingTextColorTypeA
            font.family: qebFont.name
            font.pixelSize: fontInfo.fontsizeRegular16
        }
        CommonButtonType1 {
            objectName: "updateNoticeOk"
            anchors.horizontalCenter: parent.horizontalCenter
            text: idString.LID_PC_10504_03
            onClicked: notice.close()
        }
    }
}
