import QtQuick 2.9
import QtQuick.Window 2.0
import QtQuick.Layouts 1.3
import QtQuick.Controls 2.2
import QtQuick.Controls.Material 2.1
import QtQuick.Controls.Universal 2.1
import QtQuick.Dialogs 1.1
import TopIconStateModel 1.0
import "../system"
import "../common"

// Which SD card to use for an SD-card vehicle: an official card of the
// stated capacity in the file system the vehicle reads (FAT32 or exFAT,
// from SceneController.getPlatformFormat), speed class 10 or greater, the capacity phrase
// in red; a "Do Not Show Again" box and OK, which leads to the save path
// page for the hard disk and to the format confirmation for a removable
// drive. Ticking the box saves the choice and goes on at once.
Page {
    id: sdcardInfoView

    property var sdCardTextType: "#5e6c7d"
    property var sdCardTextType01: "#AFB0B1"
    property var sdCardTextType02: "#7A7F85"

    signal start()
    signal returnKeyPressed()

    FontInfo { id: fontInfo }
    ImageInfo { id: imageInfo }
    SizeInfo { id: sizeInfo }
    SystemInfo { id: systemInfo }
    FontLoader {
        id: qebFont
        source: SceneController.nFontInfo
    }

    function initialize() {
        TopIconStateModel.homeEnabled = true
        TopIconStateModel.backEnabled = true
        TopIconStateModel.settingsEnabled = true
        TopIconStateModel.bottomsEnabled = false
        SceneController.nAllowSDCardInfo = false
        setTextWidth()
    }

    function setTextWidth() {
        var speedCount = speedClassID.text.length
        var systemCount = fileSystemID.text.length
        var count = speedCount > systemCount ? speedCount : systemCount
        var labelWidth = count >= 15 ? 150 : 140
        var valueWidth = count >= 15 ? 130 : 140
        speedClassID.width = labelWidth
        fileSystemID.width = labelWidth
        formatID.width = valueWidth
        speedID.width = valueWidth
    }

    function btnConfirm() {
        if (SceneController.nAllowSDCardInfo === true)
            SceneController.sendSaveAllowSDCardInfo()
        if (SceneController.getSelectedDiskIndex() === 0)
            SceneController.sendCurrentViewMode(systemInfo.scene_UPDATE_SAVE_PATH)
        else
            SceneController.sendCurrentViewMode(systemInfo.scene_UPDATE_SD_CARD_FORMAT_INFO)
    }

    function nl2br(str) {
        return String(str).replace(/(?:\r\n|\r|\n)/g, "<br>")
    }

    // A text with the file system it names made the vehicle's own.
    function withVehicleFormat(str) {
        return String(str).split("FAT32").join(SceneController.getPlatformFormat())
    }

    function isLongInfoText() {
        return sdcardInfotext.contentHeight >= 120
    }

    // How far the card's detail labels (capacity, format) start from the
    // picture's start edge.
    function detailInset() {
        return isLongInfoText() ? 370 : 400
    }

    // The information text, its capacity phrase in red; sets the text's
    // line height and top padding for the language as it goes.
    function getSdCardInfoText() {
        var template = "<font color=\"red\">%1</font>"
        if (SceneController.nRegionType === systemInfo.region_UNITED_STATES) {
            var usHighlight = template.replace("%1", idString.LID_PC_20800_14)
            var usText = withVehicleFormat(nl2br(idString.LID_PC_20800_06))
            return usText.replace(idString.LID_PC_20800_14, usHighlight)
        }
        var highlight = template.replace("%1", idString.LID_PC_20800_15)
        var language = SceneController.nCurrentLanguage
        if (language === systemInfo.lan_French_CA || language === systemInfo.lan_French_EU
                || language === systemInfo.lan_Italian) {
            sdcardInfotext.lineHeight = 1
            sdcardInfotext.topPadding = 15
        } else if (language === systemInfo.lan_Portuguese || language === systemInfo.lan_German) {
            sdcardInfotext.lineHeight = 1.1
            sdcardInfotext.topPadding = 10
        } else if (language === "hu_HU" || language === "pl_PL") {
            sdcardInfotext.lineHeight = 1
            sdcardInfotext.topPadding = 5
        } else {
            sdcardInfotext.lineHeight = 1.1
            sdcardInfotext.topPadding = 0
        }
        highlight = nl2br(highlight)
        var text = withVehicleFormat(nl2br(idString.LID_PC_20800_03))
        var phrase = nl2br(idString.LID_PC_20800_15)
        return text.replace(phrase, highlight)
    }

    onStart: initialize()
    onReturnKeyPressed: buttonSDCardInfoConfirm.clicked()

    Component.onCompleted: dltLog.hlog(systemInfo.iLOG_INFO, "SDCardInfo.qml sdcardInfotext.contentHeight = "
                                       + sdcardInfotext.contentHeight)

    Rectangle {
        id: popup2bg
        implicitWidth: 900
        implicitHeight: sizeInfo.h_ORVANDO_POPUP_TYPE1_HEIGHT
        color: fontInfo.blackColor
        opacity: 0.5
    }

    MouseArea {
        id: ma
        anchors.fill: parent
        onPressed: dltLog.hlog(systemInfo.iLOG_INFO, "MouseArea onPressed")
    }

    Pane {
        id: pane
        objectName: "pane"
        width: 750
        height: 520
        topPadding: 0
        leftPadding: 0
        rightPadding: 0
        bottomPadding: 0
        anchors.centerIn: parent
        anchors.leftMargin: 75
        anchors.topMargin: 35
        anchors.rightMargin: 0
        background: Rectangle {
            width: 750
            height: 520
            color: "white"
        }

        Column {
            id: body_column
            width: pane.width
            height: 570

            CommonTitle {
                id: common_title
                objectName: "common_title"
                width: pane.width
                height: 60
                anchors.horizontalCenter: parent.horizontalCenter
                text: idString.LID_PC_20800_01
                textcolor: "#868B8F"
                bgcolor: "#DFDFDF"
                onClicked: buttonSDCardInfoConfirm.clicked()
            }
            Rectangle {
                width: body_column.width
                height: 390
                color: "white"

                Column {
                    id: sdcardInfoBody
                    width: pane.width
                    LayoutMirroring.enabled: SceneController.nLayoutMirroringEnabled

                    Column {
                        leftPadding: 17
                        rightPadding: 17
                        Text {
                            id: sdcardInfotext
                            objectName: "sdcardInfotext"
                            width: pane.width - 34
                            height: sdcardInfoView.isLongInfoText() ? 160 : 120
                            lineHeight: 1.2
                            textFormat: Text.RichText
                            wrapMode: Text.WordWrap
                            horizontalAlignment: Text.AlignHCenter
                            verticalAlignment: Text.AlignVCenter
                            font.family: qebFont.name
                            font.pixelSize: fontInfo.fontsizeRegular15
                            color: sdcardInfoView.sdCardTextType
                            LayoutMirroring.enabled: SceneController.nLayoutMirroringEnabled
                            text: sdcardInfoView.getSdCardInfoText()
                        }
                    }
                    Column {
                        leftPadding: 17
                        rightPadding: 17
                        Text {
                            objectName: "specHeading"
                            width: pane.width - 34
                            height: 20
                            lineHeight: 1.2
                            wrapMode: Text.WrapAnywhere
                            horizontalAlignment: Text.AlignHCenter
                            verticalAlignment: Text.AlignVCenter
                            font.family: qebFont.name
                            font.pixelSize: fontInfo.fontsizeRegular18
                            color: sdcardInfoView.sdCardTextType
                            LayoutMirroring.enabled: SceneController.nLayoutMirroringEnabled
                            text: SceneController.nLayoutMirroringEnabled
                                  ? idString.LID_PC_20800_07.replace("▶", "◀") : idString.LID_PC_20800_07
                        }
                    }
                    Row {
                        width: pane.width
                        leftPadding: 35
                        rightPadding: 35
                        topPadding: 5
                        LayoutMirroring.enabled: SceneController.nLayoutMirroringEnabled
                        Image {
                            id: sdcardInfoimage
                            objectName: "sdcardInfoimage"
                            width: 680
                            height: sdcardInfoView.isLongInfoText() ? 213 : 253
                            source: SceneController.nLayoutMirroringEnabled ? imageInfo.imgSDCardInfoAb
                                    : (sdcardInfoView.isLongInfoText() ? imageInfo.imgSDCardSmallInfo
                                                                         : imageInfo.imgSDCardInfo)
                            Rectangle {
                                width: 680
                                color: "transparent"
                                anchors.horizontalCenter: parent.horizontalCenter
                                y: sdcardInfoView.isLongInfoText() ? 80 : 100
                                // Mirrored, the row (which inherits the
                                // window's mirroring) starts its labels as
                                // far from the picture's right edge.
                                Row {
                                    objectName: "fileSystemRow"
                                    spacing: 5
                                    width: parent.width
                                    leftPadding: SceneController.nLayoutMirroringEnabled ? 0 : sdcardInfoView.detailInset()
                                    rightPadding: SceneController.nLayoutMirroringEnabled ? sdcardInfoView.detailInset() : 0
                                    Text {
                                        id: fileSystemID
                                        objectName: "fileSystemID"
                                        horizontalAlignment: Text.AlignLeft
                                        LayoutMirroring.enabled: SceneController.nLayoutMirroringEnabled
                                        width: 140
                                        wrapMode: Text.WordWrap
                                        font.family: qebFont.name
                                        font.pixelSize: fontInfo.fontsizeRegular16
                                        color: sdcardInfoView.sdCardTextType01
                                        text: idString.LID_PC_20800_08
                                    }
                                    Text {
                                        id: formatID
                                        objectName: "formatID"
                                        width: 140
                                        wrapMode: Text.WordWrap
                                        horizontalAlignment: Text.AlignLeft
                                        LayoutMirroring.enabled: SceneController.nLayoutMirroringEnabled
                                        font.family: qebFont.name
                                        font.pixelSize: fontInfo.fontsizeRegular16
                                        color: sdcardInfoView.sdCardTextType02
                                        text: sdcardInfoView.withVehicleFormat(idString.LID_PC_20800_09)
                                    }
                                }
                                Row {
                                    spacing: 5
                                    width: parent.width
                                    topPadding: 40
                                    leftPadding: SceneController.nLayoutMirroringEnabled ? 0 : sdcardInfoView.detailInset()
                                    rightPadding: SceneController.nLayoutMirroringEnabled ? sdcardInfoView.detailInset() : 0
                                    Text {
                                        id: speedClassID
                                        objectName: "speedClassID"
                                        horizontalAlignment: Text.AlignLeft
                                        LayoutMirroring.enabled: SceneController.nLayoutMirroringEnabled
                                        width: 140
                                        wrapMode: Text.WordWrap
                                        font.family: qebFont.name
                                        font.pixelSize: fontInfo.fontsizeRegular16
                                        color: sdcardInfoView.sdCardTextType01
                                        text: idString.LID_PC_20800_10
                                    }
                                    Text {
                                        id: speedID
                                        objectName: "speedID"
                                        width: 140
                                        wrapMode: Text.WordWrap
                                        horizontalAlignment: Text.AlignLeft
                                        LayoutMirroring.enabled: SceneController.nLayoutMirroringEnabled
                                        font.family: qebFont.name
                                        font.pixelSize: fontInfo.fontsizeRegular16
                                        color: sdcardInfoView.sdCardTextType02
                                        text: idString.LID_PC_20800_11
                                    }
                                }
                            }
                        }
                    }
                }
            }
            Column {
                Row {
                    id: bottom_row
                    width: pane.width
                    leftPadding: 35
                    rightPadding: 35
                    topPadding: 10
                    spacing: 160
                    LayoutMirroring.enabled: SceneController.nLayoutMirroringEnabled
                    // Empty holders, which the row leaves where they are:
                    // the box goes to the row's other end when mirrored, its
                    // text then before it on the left. Mirrored, the box
                    // draws its tick and label at the far end of its button,
                    // which then holds both, so that a click on the label
                    // ticks it as left to right.
                    Rectangle {
                        x: SceneController.nLayoutMirroringEnabled ? bottom_row.width - 35 - check30DaysNoShow.width
                                                                   : 35
                        y: 30
                        CustomCheckBoxText {
                            id: check30DaysNoShow
                            objectName: "check30DaysNoShow"
                            checkTextWidth: labelWidth
                            checkTextHeight: 20
                            width: checkTextWidth
                            text: idString.LID_PC_20800_04
                            isCheck: SceneController.nAllowSDCardInfo
                            onClicked: {
                                if (isCheck === true) {
                                    dltLog.hlog(systemInfo.iLOG_INFO, "SceneController => " + SceneController.nAllowSDCardInfo)
                                    SceneController.sendAllowSDCardInfo(false)
                                } else {
                                    dltLog.hlog(systemInfo.iLOG_INFO, "SceneController => " + SceneController.nAllowSDCardInfo)
                                    SceneController.sendAllowSDCardInfo(true)
                                    sdcardInfoView.btnConfirm()
                                }
                            }
                        }
                    }
                    Rectangle {
                        x: 275
                        y: 15
                        CommonButtonType1 {
                            id: buttonSDCardInfoConfirm
                            objectName: "buttonSDCardInfoConfirm"
                            text: idString.LID_PC_20800_05
                            onClicked: sdcardInfoView.btnConfirm()
                        }
                    }
                }
            }
        }
    }
}
