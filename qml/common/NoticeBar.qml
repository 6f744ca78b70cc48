import QtQuick 2.15
import QtQuick.Controls 2.15
import "../system"
import "WebLink.js" as WebLink

// The strip of server notices at the bottom of the vehicle, download and
// copy pages: one notice at a time, seven seconds each, without end. A
// click on the text opens the notice's page, the plus button the list of
// all notices. Without notices it says so and nothing can be clicked.
Item {
    id: notie_bar

    property string focus_text: fontInfo.whiteColor
    property string select_bg: fontInfo.noticeBGColor
    property alias bgcolor: btn_bg.color
    property alias textcolor: btn_txt.color
    property alias text: innerText.text

    signal clicked()

    readonly property int noticeCount: SceneController.notices.length

    // Field `field` of the notice shown; empty while there is none.
    function noticeField(index, field) {
        const list = SceneController.notices
        if (index < 0 || index >= list.length || !list[index] || list[index].length <= field)
            return ""
        return String(list[index][field])
    }
    function openNoticePage(address) {
        if (WebLink.isOpenable(address))
            SceneController.sendOpenUrlRequest(address)
        else
            dltLog.hlog(systemInfo.iLOG_INFO, "NoticeBar not opened: not a web address")
    }

    width: 900
    height: sizeInfo.h_NOTICE_TITLE_HEIGHT

    FontInfo { id: fontInfo }
    ImageInfo { id: imageInfo }
    SizeInfo { id: sizeInfo }
    SystemInfo { id: systemInfo }

    Row {
        id: noticeRow
        objectName: "noticeRow"
        spacing: 0
        property int currentNotice: 0
        LayoutMirroring.enabled: SceneController.nLayoutMirroringEnabled

        // One step of 7 s per notice, round and round; with no notice there
        // is nothing to turn. A timer, not an animation: an animation keeps
        // the window drawing every frame for as long as it runs, which cost
        // the progress pages several per cent of a core for a change once
        // every 7 s.
        Timer {
            id: animation
            interval: 7000
            repeat: true
            running: notie_bar.noticeCount > 0
            onTriggered: noticeRow.currentNotice = (noticeRow.currentNotice + 1) % Math.max(1, notie_bar.noticeCount)
        }

        Connections {
            target: SceneController
            function onNoticesChanged() {
                dltLog.hlog(systemInfo.iLOG_INFO, "onNoticesChanged")
                noticeRow.currentNotice = 0
                if (notie_bar.noticeCount > 0) {
                    animation.restart()
                } else {
                    animation.stop()
                    noticeRow.currentNotice = 0
                }
            }
        }

        Button {
            id: innerTitle
            width: 110
            height: sizeInfo.h_NOTICE_TITLE_HEIGHT
            padding: 0
            text: idString.LID_PC_20002_01
            font.pixelSize: fontInfo.fontsizeRegular14
            background: Rectangle {
                id: title_bg
                color: notie_bar.select_bg
                opacity: 1
                implicitWidth: 110
                implicitHeight: sizeInfo.h_NOTICE_TITLE_HEIGHT
            }
            contentItem: Text {
                id: btn_Title
                text: idString.LID_PC_20002_01
                font: innerText.font
                color: notie_bar.focus_text
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
            }
        }

        Button {
            id: innerText
            objectName: "noticeText"
            property int currentNotice: noticeRow.currentNotice
            width: 630
            height: sizeInfo.h_NOTICE_TITLE_HEIGHT
            padding: 0
            text: ""
            enabled: notie_bar.noticeCount > 0
            font.pixelSize: fontInfo.fontsizeRegular14
            font.capitalization: Font.MixedCase
            background: Rectangle {
                id: btn_bg
                color: notie_bar.select_bg
                opacity: 1
                implicitWidth: 630
                implicitHeight: sizeInfo.h_NOTICE_TITLE_HEIGHT
            }
            contentItem: Text {
                id: btn_txt
                text: notie_bar.noticeCount > 0 ? notie_bar.noticeField(innerText.currentNotice, 0) : idString.LID_PC_20002_02
                font: innerText.font
                color: notie_bar.focus_text
                horizontalAlignment: Text.AlignLeft
                verticalAlignment: Text.AlignVCenter
                width: 630
                // Clear of the title, on its side of the text.
                leftPadding: SceneController.nLayoutMirroringEnabled ? 0 : 30
                rightPadding: SceneController.nLayoutMirroringEnabled ? 30 : 0
                LayoutMirroring.enabled: SceneController.nLayoutMirroringEnabled
            }

            MouseArea {
                anchors.fill: parent
                hoverEnabled: innerText.enabled
                cursorShape: Qt.PointingHandCursor
                onPressed: {}
                onReleased: {}
                onEntered: {}
                onExited: {}
                onClicked: {
                    dltLog.hlog(systemInfo.iLOG_INFO, "NotiBar onClicked")
                    if (notie_bar.noticeCount > 0)
                        notie_bar.openNoticePage(notie_bar.noticeField(innerText.currentNotice, 2))
                }
            }
        }

        Button {
            id: innerDate
            property int currentNotice: noticeRow.currentNotice
            width: 110
            height: sizeInfo.h_NOTICE_TITLE_HEIGHT
            padding: 0
            text: qsTr("")
            font.pixelSize: fontInfo.fontsizeRegular14
            background: Rectangle {
                id: inner_bg
                color: notie_bar.select_bg
                opacity: 1
                implicitWidth: 110
                implicitHeight: sizeInfo.h_NOTICE_TITLE_HEIGHT
            }
            contentItem: Text {
                id: inner_Date
                text: notie_bar.noticeCount > 0 ? notie_bar.noticeField(innerDate.currentNotice, 1) : ""
                font: innerText.font
                color: notie_bar.focus_text
                horizontalAlignment: Text.AlignRight
                verticalAlignment: Text.AlignVCenter
                // Clear of the separator at the plus button's near edge.
                leftPadding: SceneController.nLayoutMirroringEnabled ? 12 : 0
                rightPadding: SceneController.nLayoutMirroringEnabled ? 0 : 12
            }
        }

        NoticeMoreButton {
            id: notice_plus_btn
            objectName: "noticePlus"
            width: 51
            height: sizeInfo.h_NOTICE_TITLE_HEIGHT
            enabled: notie_bar.noticeCount > 0
            text: ""
            onClicked: {
                const address = notie_bar.noticeField(noticeRow.currentNotice, 3)
                dltLog.hlog(systemInfo.iLOG_INFO, "Notice Open SceneController.nNoticeLtUrl => " + address)
                if (notie_bar.noticeCount > 0)
                    notie_bar.openNoticePage(address)
            }
        }
    }
}
