import QtQuick 2.15
import QtQuick.Controls 2.15
import "../system"

// Says that the system could not open a folder or a web page, and shows
// its path or address, selected, for the user to copy. It lies over the
// whole window until OK.
Popup {
    id: notice
    objectName: "openFailedNotice"

    property string target: ""
    property bool folder: true

    function show(what, isFolder) {
        target = what
        folder = isFolder
        open()
        targetText.forceActiveFocus()
        targetText.selectAll()
    }

    width: 640
    height: 280
    anchors.centerIn: Overlay.overlay
    modal: true
    focus: true
    padding: 0
    closePolicy: Popup.CloseOnEscape

    FontInfo { id: fontInfo }
    SizeInfo { id: sizeInfo }
    FontLoader { id: qebFont; source: SceneController.nFontInfo }

    background: Rectangle {
        color: "#ffffff"
        border.color: "#DFDFDF"
        border.width: 1
    }

    Column {
        anchors.fill: parent
        spacing: 16

        Rectangle {
            width: parent.width
            height: 50
            color: fontInfo.popupTitleBGColor
            Text {
                objectName: "openFailedTitle"
                anchors.centerIn: parent
                text: idString.LID_PC_90001_01
                color: fontInfo.homeTitleBGColor
                font.family: qebFont.name
                font.pixelSize: fontInfo.fontsizeRegular20
            }
        }
        Text {
            objectName: "openFailedText"
            x: 30
            width: parent.width - 60
            wrapMode: Text.WordWrap
            text: notice.folder ? idString.LID_PC_90001_02 : idString.LID_PC_90001_03
            color: fontInfo.settingTextColorTypeA
            font.family: qebFont.name
            font.pixelSize: fontInfo.fontsizeRegular16
        }
        Rectangle {
            x: 30
            width: parent.width - 60
            height: 56
            color: "#F4F5F6"
            border.color: "#E0E0E0"
            TextEdit {
                id: targetText
                objectName: "openFailedTarget"
                anchors.fill: parent
                anchors.margins: 8
                text: notice.target
                readOnly: true
                selectByMouse: true
                selectByKeyboard: true
                wrapMode: TextEdit.WrapAnywhere
                color: fontInfo.settingTextColorTypeA
                font.pixelSize: fontInfo.fontsizeRegular16
                // The path or address read as it is, left to right.
                horizontalAlignment: TextEdit.AlignLeft
                LayoutMirroring.enabled: false
            }
        }
        CommonButtonType1 {
            objectName: "openFailedOk"
            anchors.horizontalCenter: parent.horizontalCenter
            text: idString.LID_PC_10504_03
            onClicked: notice.close()
        }
    }
}
