import QtQuick 2.9
import QtQuick.Window 2.0
import QtQuick.Layouts 1.3
import QtQuick.Controls 2.2
import FolderPicker 1.0
import TopIconStateModel 1.0
import QmlSceneController 1.0
import "../system"
import "../common"
import "../common/FolderUrl.js" as FolderUrl

// Where the update files are stored, told once in the vehicle flow after
// login: the hard-disk folder, which Change Folder replaces at once (and in
// the settings file) when the new one passes the folder check. OK hands the
// flow back to the vehicle manager.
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
    DLTLog { id: dltLog }
    FontLoader {
        id: qebFont
        source: SceneController.nFontInfo
    }
    FontLoader {
        id: qebFolderBandFont
        source: getBrandFont()
    }

    function getBrandFont() {
        dltLog.hlog(systemInfo.iLOG_INFO, "Notification StoragePath getBrandFont => " + SceneController.nBrandType)
        if (SceneController.nBrandType === systemInfo.brand_ZOL)
            return fontInfo.fZolFontRegular
        if (SceneController.nBrandType === systemInfo.brand_PRAVENU)
            return fontInfo.fPravenuFontRegular
        return fontInfo.fLustremFont
    }

    function folderChosen(folder) {
        dltLog.hlog(systemInfo.iLOG_INFO, "Accepted: " + folder)
        SceneController.nTempStorageFolder = String(folder)
        const code = SceneController.sendSaveFolderCheck(String(folder), true, true)
        if (code === systemInfo.settingFolderMapSavePathError) {
            SceneController.sendCurrentViewMode(systemInfo.scene_SETTING_HARDDISK_MAP_SAVEPATH_ERROR)
        } else if (code === systemInfo.settingFolderMapSaveFolderError) {
            SceneController.sendCurrentViewMode(systemInfo.scene_SETTING_HARDDISK_MAP_SAVEFOLDER_ERROR)
        } else if (code === systemInfo.settingFolderSavePathError) {
            SceneController.sendCurrentViewMode(systemInfo.scene_SETTING_FOLDER_SAVE_PATH_ERROR)
        } else if (code === systemInfo.settingFolderPathLengthError) {
            SceneController.sendCurrentViewMode(systemInfo.scene_SETTING_FOLDER_PATH_LENGTH_ERROR)
        } else if (code === systemInfo.settingFolderNormal) {
            SceneController.sendSaveFolder(String(folder))
            SceneController.sendSaveFolderINI()
        } else {
            dltLog.hlog(systemInfo.iLOG_INFO, "sendSaveFolderCheck Fail : " + folder)
        }
    }

    onStart: {
        TopIconStateModel.homeEnabled = !SceneController.isNonMemberRegion()
        TopIconStateModel.backEnabled = !SceneController.isNonMemberRegion()
        TopIconStateModel.settingsEnabled = true
        TopIconStateModel.bottomsEnabled = false
    }
    onBackClicked: SceneController.sendCurrentViewMode(systemInfo.scene_LOGIN)

    Pane {
        id: pane
        topPadding: 0
        leftPadding: 0
        rightPadding: 0
        bottomPadding: 0
        anchors.topMargin: 0
        anchors.leftMargin: 0
        anchors.rightMargin: 0
        width: parent.width
        height: parent.height

        Item {
            id: content
            width: parent.width
            height: parent.height
            anchors.horizontalCenter: parent.horizontalCenter

            CommonTitle {
                id: common_title
                text: idString.LID_PC_10700_01
                bgcolor: fontInfo.popupTitleBGColor
                textcolor: fontInfo.homeTitleBGColor
                width: page.width
                height: page.height / 10
                anchors.horizontalCenter: parent.horizontalCenter
            }
            Column {
                spacing: 15
                width: sizeInfo.w_ORVANDO_POPUP_TEXT_WIDTH
                anchors.centerIn: parent
                Text {
                    width: sizeInfo.w_ORVANDO_POPUP_TEXT_WIDTH - 50
                    anchors.horizontalCenter: parent.horizontalCenter
                    lineHeight: 1.2
                    wrapMode: Text.Wrap
                    horizontalAlignment: Text.AlignHCenter
                    color: fontInfo.settingTextColorTypeA
                    font.family: qebFont.name
                    font.pixelSize: fontInfo.fontsizeRegular20
                    text: idString.LID_PC_10700_02
                }
                Text {
                    anchors.horizontalCenter: parent.horizontalCenter
                    horizontalAlignment: Text.AlignHCenter
                    color: fontInfo.settingTextColorTypeA
                    font.family: qebFont.name
                    font.pixelSize: fontInfo.fontsizeRegular20
                    text: idString.LID_PC_10700_06
                }
                Row {
                    id: path
                    spacing: 5
                    width: showsavepathlist.contentWidth + 35
                    anchors.horizontalCenter: parent.horizontalCenter
                    Image {
                        width: 30
                        height: 32
                        source: imageInfo.imgIconDocuments
                    }
                    Text {
                        id: showsavepathlist
                        objectName: "showsavepathlist"
                        width: sizeInfo.w_ORVANDO_POPUP_TEXT_WIDTH - 85
                        anchors.verticalCenter: parent.verticalCenter
                        horizontalAlignment: Text.AlignLeft
                        elide: Text.ElideMiddle
                        color: fontInfo.settingTextColorTypeB
                        font.family: qebFolderBandFont.name
                        font.pixelSize: fontInfo.fontsizeRegular16
                        font.capitalization: Font.MixedCase
                        text: SceneController.nStorageFolder
                    }
                }
                Text {
                    anchors.horizontalCenter: parent.horizontalCenter
                    horizontalAlignment: Text.AlignHCenter
                    color: fontInfo.settingTextColorTypeA
                    font.family: qebFont.name
                    font.pixelSize: fontInfo.fontsizeRegular16
                    text: idString.LID_PC_10700_03
                }
            }
        }
        Row {
            id: bottom_row
            spacing: 10
            bottomPadding: sizeInfo.h_ORVANDO_POPUP_BUTTON_BOTTOM_MARGINE
            anchors.bottom: parent.bottom
            anchors.horizontalCenter: parent.horizontalCenter
            CommonButtonType2 {
                id: updatesavepathcancelbtn
                objectName: "updatesavepathcancelbtn"
                text: idString.LID_PC_10700_05
                onClicked: {
                    folderDialog.folder = FolderUrl.of(SceneController.nStorageFolder)
                    folderDialog.open()
                }
            }
            CommonButtonType1 {
                id: updatesavepathConfirmbtn
                objectName: "updatesavepathConfirmbtn"
                btn_width: page.width * 200 / page.width
                btn_height: page.height * 50 / page.height
                text: idString.LID_PC_10700_04
                onClicked: SceneController.onSceneState(QmlSceneController.VEHICLEM,
                                                        QmlSceneController.VMSS_NotificationLicense
                                                        + QmlSceneController.VMA_OK)
            }
        }
    }

    FolderPicker {
        id: folderDialog
        objectName: "folderDialog"
        title: idString.LID_PC_10700_05
        // The current folder; the user's choice once accepted.
        folder: FolderUrl.of(SceneController.nStorageFolder)
        onAccepted: page.folderChosen(folderDialog.folder)
        onRejected: dltLog.hlog(systemInfo.iLOG_INFO, "Rejected")
    }
}
