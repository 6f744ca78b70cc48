import QtQuick 2.9
import QtQuick.Window 2.0
import QtQuick.Layouts 1.3
import QtQuick.Controls 2.2
import QtQuick.Controls.Material 2.1
import QtQuick.Controls.Universal 2.1
import QtQuick.Dialogs 1.1
import TopIconStateModel 1.0
import QmlSceneController 1.0
import "../system"
import "../common"

// The precaution of Europe, Russia and Turkey once the package is on its
// way to the car: updating while the engine idles may break traffic rules.
// OK goes on to the download complete page; back returns to where the
// target was confirmed (the format confirmation for a removable drive, the
// save path page for the hard disk).
Page {
    id: formatInfoView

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
        TopIconStateModel.homeEnabled = true
        TopIconStateModel.backEnabled = true
        TopIconStateModel.settingsEnabled = true
        TopIconStateModel.bottomsEnabled = false
    }
    onBackClicked: {
        if (SceneController.getSelectedDiskIndex() !== 0)
            SceneController.sendCurrentViewMode(systemInfo.scene_UPDATE_SD_CARD_FORMAT_INFO)
        else
            SceneController.sendCurrentViewMode(systemInfo.scene_UPDATE_SAVE_PATH)
    }

    Pane {
        id: pane
        topPadding: 0
        leftPadding: 0
        rightPadding: 0
        bottomPadding: 0
        width: parent ? parent.width : 0

        Item {
            width: sizeInfo.w_ORVANDO_WIDTH
            height: sizeInfo.h_ORVANDO_POPUP_TYPE1_HEIGHT

            Image {
                id: backgroundImage
                objectName: "backgroundImage"
                source: imageInfo.imgAlert
                fillMode: Image.PreserveAspectFit
                anchors.bottom: parent.bottom
                anchors.right: parent.right
                LayoutMirroring.enabled: SceneController.nLayoutMirroringEnabled
            }
            Column {
                id: body_column
                width: parent.width
                anchors.horizontalCenter: parent.horizontalCenter
                Image {
                    id: update_step
                    width: parent.width
                    height: 56
                    source: imageInfo.imgUpdateComplateStep
                    horizontalAlignment: Image.AlignHCenter
                    verticalAlignment: Image.AlignVCenter
                }
                Column {
                    width: sizeInfo.w_ORVANDO_POPUP_TYPE1_WIDTH
                    height: sizeInfo.h_ORVANDO_POPUP_TYPE1_BUTTON_X
                    Text {
                        objectName: "titleText"
                        width: sizeInfo.w_ORVANDO_POPUP_TEXT_WIDTH
                        leftPadding: 25
                        topPadding: 88
                        horizontalAlignment: Text.AlignHCenter
                        wrapMode: Label.WrapAtWordBoundaryOrAnywhere
                        lineHeight: 1.4
                        color: fontInfo.settingTextColorTypeA
                        font.family: qebFont.name
                        font.pixelSize: fontInfo.fontsizeRegular30
                        text: idString.LID_PC_40105_01
                    }
                    Text {
                        objectName: "bodyText"
                        width: sizeInfo.w_ORVANDO_POPUP_TEXT_WIDTH
                        leftPadding: 25
                        topPadding: 83
                        horizontalAlignment: Text.AlignHCenter
                        wrapMode: Label.WrapAtWordBoundaryOrAnywhere
                        lineHeight: 1.4
                        color: fontInfo.settingTextColorTypeA
                        font.family: qebFont.name
                        font.pixelSize: fontInfo.fontsizeRegular18
                        text: idString.LID_PC_40105_02
                    }
                }
            }
            Row {
                id: bottom_row
                width: formatInfoView.width
                spacing: 10
                leftPadding: (sizeInfo.w_ORVANDO_WIDTH - bottom_row.spacing) / 2 - sizeInfo.w_BUTTON_WIDTH / 2
                anchors.bottom: body_column.bottom
                CommonButtonType1 {
                    id: button_yes
                    objectName: "button_yes"
                    btn_width: sizeInfo.w_BUTTON_WIDTH
                    btn_height: sizeInfo.h_BUTTON_HEIGHT
                    text: idString.LID_PC_70100_04
                    onClicked: SceneController.sendCurrentViewMode(systemInfo.scene_UPDATE_DOWNLOAD_COMPLETE)
                }
            }
        }
    }
    Component.onCompleted: {
    }
}
