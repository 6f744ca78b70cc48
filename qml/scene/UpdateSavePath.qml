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

// The hard-disk folder the update files go to, between the choice of the
// vehicle and the download. Change picks another folder (tested at once and
// made current when it passes); OK tests the folder again, stores it,
// prepares the system-guide address and starts the download. A folder that
// fails either test leads to its error page, which returns here.
Page {
    id: updateSavePathView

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

    // The error page of a failed folder check; -1 for an accepted folder.
    function errorScene(code) {
        if (code === systemInfo.settingFolderMapSavePathError)
            return systemInfo.scene_HARDDISK_MAP_SAVEPATH_ERROR
        if (code === systemInfo.settingFolderMapSaveFolderError)
            return systemInfo.scene_HARDDISK_MAP_SAVEFOLDER_ERROR
        if (code === systemInfo.settingFolderFreeSizeError)
            return systemInfo.scene_HARDDISK_FREESIZE_ERROR
        if (code === systemInfo.settingFolderSavePathError)
            return systemInfo.scene_HARDDISK_FOLDER_SAVE_PATH_ERROR
        if (code === systemInfo.settingFolderPathLengthError)
            return systemInfo.scene_HARDDISK_FOLDER_PATH_LENGTH_ERROR
        return -1
    }

    function folderChosen(folder) {
        dltLog.hlog(systemInfo.iLOG_INFO, "Accepted: " + folder)
        SceneController.nTempStorageFolder = String(folder)
        const code = SceneController.sendSaveFolderCheck(String(folder), true)
        const scene = errorScene(code)
        if (scene >= 0) {
            SceneController.sendCurrentViewMode(scene)
            return
        }
        if (code === systemInfo.settingFolderNormal)
            SceneController.sendSaveFolder(String(folder))
    }

    function confirm() {
        UpdateSceneController.setMapFolderError(0, 0)
        const folder = SceneController.nStorageFolder
        const code = SceneController.sendSaveFolderCheck(folder, false)
        const scene = errorScene(code)
        if (scene >= 0) {
            SceneController.sendCurrentViewMode(scene)
            return
        }
        if (code !== systemInfo.settingFolderNormal)
            return
        SceneController.sendSystemInfoUrl()
        SceneController.sendSelectSavePathInfo(folder)
        UpdateSceneController.setLastMode()
        SceneController.sendCurrentViewMode(systemInfo.scene_UPDATE_DOWNLOAD)
        UpdateSceneController.onUpdateSceneState(QmlSceneController.US_StartDownload, QmlSceneController.UST_Page)
    }

    onStart: {
        TopIconStateModel.homeEnabled = true
        TopIconStateModel.backEnabled = true
        TopIconStateModel.settingsEnabled = true
        TopIconStateModel.bottomsEnabled = false
    }
    onBackClicked: SceneController.sendCurrentViewMode(systemInfo.scene_VEHICLE_SELECT_INFO)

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

        Item {
            width: sizeInfo.w_ORVANDO_WIDTH
            height: sizeInfo.h_ORVANDO_POPUP_TYPE1_HEIGHT

            NoticeMark {
                id: backgroundImage
                objectName: "backgroundImage"
                source: imageInfo.imgInfo
                above: [update_step, textColumn]
                beside: bottom_row
            }
            Column {
                id: body_column
                width: parent.width
                height: sizeInfo.h_ORVANDO_POPUP_TYPE1_BUTTON_X
                anchors.horizontalCenter: parent.horizontalCenter

                Image {
                    id: update_step
                    width: 900
                    height: 56
                    source: imageInfo.imgUpdateStep
                    horizontalAlignment: Image.AlignHCenter
                    verticalAlignment: Image.AlignVCenter
                    LayoutMirroring.enabled: SceneController.nLayoutMirroringEnabled
                }
                // The same margin on both sides: mirrored, its texts and the
                // folder row stand where their mirror images would.
                Column {
                    id: textColumn
                    width: parent.width
                    leftPadding: sizeInfo.w_ORVANDO_POPUP_TEXT_MARGIN
                    rightPadding: sizeInfo.w_ORVANDO_POPUP_TEXT_MARGIN
                    height: sizeInfo.h_ORVANDO_POPUP_TYPE1_BUTTON_X
                    Text {
                        topPadding: 167
                        width: sizeInfo.w_ORVANDO_POPUP_TEXT_WIDTH
                        horizontalAlignment: Text.AlignHCenter
                        wrapMode: Text.WordWrap
                        color: fontInfo.settingTextColorTypeA
                        font.family: qebFont.name
                        font.pixelSize: fontInfo.fontsizeRegular30
                        text: idString.LID_PC_20400_06
                    }
                    Text {
                        topPadding: 30
                        lineHeight: 1.4
                        width: sizeInfo.w_ORVANDO_POPUP_TEXT_WIDTH
                        horizontalAlignment: Text.AlignHCenter
                        wrapMode: Text.WordWrap
                        color: fontInfo.settingTextColorTypeA
                        font.family: qebFont.name
                        font.pixelSize: fontInfo.fontsizeRegular20
                        // Names the drive kind of the vehicle chosen.
                        objectName: "savePathExplanation"
                        text: SceneController.getStorageKind() === "SD" ? idString.LID_PC_20400_01
                              : SceneController.getStorageKind() === "USB" ? idString.LID_PC_20400_11
                              : idString.LID_PC_20400_12
                    }
                    // As wide as the texts, indented on both sides: mirrored,
                    // it lays its field and button out from the right.
                    Row {
                        id: showsavepathlist
                        width: sizeInfo.w_ORVANDO_POPUP_TEXT_WIDTH
                        topPadding: sizeInfo.w_ORVANDO_POPUP_TEXT_MARGIN + 10
                        leftPadding: 25
                        rightPadding: 25
                        spacing: 10
                        LayoutMirroring.enabled: SceneController.nLayoutMirroringEnabled
                        SettingStorageFolder {
                            objectName: "storageFolderText"
                            text: SceneController.nStorageFolder
                        }
                        CommonButtonType2 {
                            id: updatesavepathChangebtn
                            objectName: "updatesavepathChangebtn"
                            width: 150
                            height: 40
                            btn_width: 150
                            btn_height: 40
                            text: idString.LID_PC_20400_03
                            onClicked: {
                                folderDialog.folder = FolderUrl.of(SceneController.nStorageFolder)
                                folderDialog.open()
                            }
                        }
                    }
                }
            }
            Row {
                id: bottom_row
                topPadding: body_column.height
                spacing: 10
                anchors.horizontalCenter: parent.horizontalCenter
                LayoutMirroring.enabled: SceneController.nLayoutMirroringEnabled
                CommonButtonType2 {
                    id: updatesavepathcancelbtn
                    objectName: "updatesavepathcancelbtn"
                    text: idString.LID_PC_20400_05
                    onClicked: {
                        dltLog.hlog(systemInfo.iLOG_INFO, "updatesavepathcancelbtn ok")
                        SceneController.sendCurrentViewMode(systemInfo.scene_VEHICLE_SELECT_INFO)
                    }
                }
                CommonButtonType1 {
                    id: updatesavepathConfirmbtn
                    objectName: "updatesavepathConfirmbtn"
                    width: sizeInfo.w_BUTTON_WIDTH
                    height: sizeInfo.h_BUTTON_HEIGHT
                    btn_width: sizeInfo.w_BUTTON_WIDTH
                    btn_height: sizeInfo.h_BUTTON_HEIGHT
                    text: idString.LID_PC_20400_04
                    onClicked: updateSavePathView.confirm()
                }
            }
        }
    }

    FolderPicker {
        id: folderDialog
        objectName: "folderDialog"
        title: idString.LID_PI_10104_12
        // The current folder; the user's choice once accepted.
        folder: FolderUrl.of(SceneController.nStorageFolder)
        onAccepted: updateSavePathView.folderChosen(folderDialog.folder)
        onRejected: dltLog.hlog(systemInfo.iLOG_INFO, "Rejected")
    }

    Component.onCompleted: {
    }
}
