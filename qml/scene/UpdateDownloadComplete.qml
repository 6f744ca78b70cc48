import QtQuick 2.9
import QtQuick.Window 2.0
import QtQuick.Layouts 1.3
import QtQuick.Controls 2.2
import TopIconStateModel 1.0
import QmlSceneController 1.0
import "../system"
import "../common"

// The last page of an update: where the package files are, two help links,
// and what to do next: copy the package to an SD card or USB stick, close
// the program (deleting the temporary files or not), open the folder that
// holds the package, or update another vehicle. In hard-disk mode (save
// location 0) the package still has to go onto a portable device; in
// drive mode it already lies on the chosen drive.
Page {
    id: updateCompleteView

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

    // Read once, when the page is made (neither has a change signal): the
    // data the update manager left for this page, and the save location.
    property var completeData: ({})
    property int selectedDiskIndex: -1
    readonly property bool hardDiskMode: completeData.selectedDiskIndex === 0
    // Hard-disk mode with a DVD, or drive mode: the first button closes the
    // program after deleting the temporary files instead of copying.
    readonly property bool copyClosesProgram: !hardDiskMode || completeData.storageKind === "DVD"

    function getBrandFont() {
        dltLog.hlog(systemInfo.iLOG_INFO, "getBrandFont => " + SceneController.nBrandType)
        if (SceneController.nBrandType === systemInfo.brand_ZOL)
            return fontInfo.fZolFontRegular
        if (SceneController.nBrandType === systemInfo.brand_PRAVENU)
            return fontInfo.fPravenuFontRegular
        return fontInfo.fLustremFont
    }

    function copyButtonText() {
        if (copyClosesProgram)
            return idString.LID_PC_40101_10
        if (completeData.storageKind === "SD")
            return idString.LID_PC_40102_01
        return idString.LID_PC_40102_05
    }

    function openFolder() {
        var path
        if (SceneController.getSelectedDiskIndex() !== 0) {
            path = SceneController.getSelectDrivePathInfo()
        } else {
            const name = String(SceneController.strSelectedVehicleNameEng)
            const dot = name.indexOf(".")
            path = SceneController.nStorageFolder + "/" + (dot < 0 ? "" : name.substring(0, dot))
        }
        if (SceneController.sendDownloadFolderOpen(path) === false) {
            SceneController.sendCurrentViewMode(systemInfo.scene_UPDATE_COMPLETE_SAVE_PATH_ERROR)
            UpdateSceneController.updateCompleteOpenFolder()
        }
    }

    function closeProgram(deleteTemporaryFiles) {
        UpdateSceneController.nTempFileDeleteCheck = deleteTemporaryFiles
        dltLog.hlog(systemInfo.iLOG_INFO, "exit button click nTempFileDeleteCheck :" + UpdateSceneController.nTempFileDeleteCheck)
        SceneController.sendCurrentViewMode(systemInfo.scene_CLOSE_PROGRAM)
    }

    onStart: {
        TopIconStateModel.homeEnabled = true
        TopIconStateModel.backEnabled = true
        TopIconStateModel.settingsEnabled = true
        TopIconStateModel.bottomsEnabled = false
        dltLog.hlog(systemInfo.iLOG_INFO, "UpdateDownloadComplete onStart nTempFileDeleteCheck :" + UpdateSceneController.nTempFileDeleteCheck)
        UpdateSceneController.nTempFileDeleteCheck = false
    }
    onBackClicked: {
        const region = SceneController.nRegionType
        if (region === systemInfo.region_EUROPE || region === systemInfo.region_RUSSIA || region === systemInfo.region_TURKEY)
            SceneController.sendCurrentViewMode(systemInfo.scene_NO_IDLLING)
        else if (SceneController.getSelectedDiskIndex() !== 0)
            SceneController.sendCurrentViewMode(systemInfo.scene_UPDATE_SD_CARD_FORMAT_INFO)
        else
            SceneController.sendCurrentViewMode(systemInfo.scene_UPDATE_SAVE_PATH)
    }

    Pane {
        id: page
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
            LayoutMirroring.enabled: SceneController.nLayoutMirroringEnabled

            Rectangle {
                id: main_middle_top
                anchors.fill: parent
                color: fontInfo.whiteColor
                Image {
                    id: update_step
                    width: 900
                    height: 56
                    source: imageInfo.imgUpdateComplateStep
                    horizontalAlignment: Image.AlignHCenter
                    verticalAlignment: Image.AlignVCenter
                    LayoutMirroring.enabled: SceneController.nLayoutMirroringEnabled
                }
            }
            Column {
                height: sizeInfo.h_ORVANDO_POPUP_TYPE1_BUTTON_X
                spacing: complete_body.contentHeight >= 75 ? 10 : 25
                Text {
                    width: 900
                    topPadding: 90
                    horizontalAlignment: Text.AlignHCenter
                    color: fontInfo.settingTextColorTypeA
                    font.family: qebFont.name
                    font.pixelSize: fontInfo.fontsizeRegular22
                    text: idString.LID_PC_40100_01
                    LayoutMirroring.enabled: SceneController.nLayoutMirroringEnabled
                }
                // As wide as the page: its picture and text are centred in it.
                Column {
                    width: 900
                    spacing: 16
                    Image {
                        id: update_complete
                        x: 325
                        objectName: "update_complete"
                        source: imageInfo.imgDownloadComplete
                        horizontalAlignment: Image.AlignHCenter
                        verticalAlignment: Image.AlignVCenter
                        mirror: SceneController.nLayoutMirroringEnabled
                        LayoutMirroring.enabled: SceneController.nLayoutMirroringEnabled
                    }
                    Text {
                        id: complete_body
                        objectName: "complete_body"
                        x: 105
                        width: 690
                        topPadding: 0
                        lineHeight: 1
                        wrapMode: Text.WordWrap
                        horizontalAlignment: Text.AlignHCenter
                        color: fontInfo.settingTextColorTypeA
                        font.family: qebFont.name
                        font.pixelSize: fontInfo.fontsizeRegular20
                        text: updateCompleteView.selectedDiskIndex === 0 ? idString.LID_PC_40100_09 : idString.LID_PC_40100_02
                        LayoutMirroring.enabled: SceneController.nLayoutMirroringEnabled
                    }
                }
            }
            Column {
                objectName: "savePathColumn"
                // As wide as the page with the same margin on both sides, so
                // that mirrored its texts stand at their mirror places.
                width: 900
                topPadding: 330
                leftPadding: 60
                rightPadding: 60
                spacing: 10
                // Only where the buttons below leave it room.
                visible: updateCompleteView.hardDiskMode
                LayoutMirroring.enabled: SceneController.nLayoutMirroringEnabled
                Text {
                    id: savepathInfo
                    width: 780
                    color: fontInfo.settingTextColorTypeA
                    font.family: qebFont.name
                    font.pixelSize: fontInfo.fontsizeRegular18
                    horizontalAlignment: Text.AlignLeft
                    LayoutMirroring.enabled: SceneController.nLayoutMirroringEnabled
                    text: (SceneController.nLayoutMirroringEnabled ? qsTr("◀ ") : qsTr("▶ ")) + idString.LID_PC_40100_08
                }
                Text {
                    id: savepath
                    objectName: "savepath"
                    width: 780
                    topPadding: -5
                    elide: Text.ElideMiddle
                    horizontalAlignment: Text.AlignLeft
                    LayoutMirroring.enabled: SceneController.nLayoutMirroringEnabled
                    color: fontInfo.settingTextColorTypeA
                    font.family: qebFolderBandFont.name
                    font.pixelSize: fontInfo.fontsizeRegular18
                    text: SceneController.nStorageFolder
                }
            }
        }
        Row {
            width: 900
            leftPadding: 60
            rightPadding: 60
            LayoutMirroring.enabled: SceneController.nLayoutMirroringEnabled
            Column {
                objectName: "linkColumn"
                width: 380
                spacing: 10
                topPadding: updateCompleteView.hardDiskMode ? 390 : 351
                leftPadding: SceneController.nLayoutMirroringEnabled ? 60 : 0
                LayoutMirroring.enabled: SceneController.nLayoutMirroringEnabled
                CommonButtonType3BtnLink {
                    id: sd_usb_Info
                    objectName: "sd_usb_Info"
                    width: 320
                    text: idString.LID_PC_40101_03
                    onClicked: SceneController.sendSdUsbHelpUrl()
                }
                CommonButtonType3BtnLink {
                    id: install_guide
                    objectName: "install_guide"
                    width: 320
                    text: idString.LID_PC_40101_04
                    onClicked: SceneController.sendSetupDetailUrl()
                }
            }
            // As wide as its padding and its 220-pixel buttons, so that
            // mirrored it ends where the mirror image of its start lies.
            Column {
                width: 390
                spacing: 10
                topPadding: updateCompleteView.hardDiskMode ? 390 : 351
                leftPadding: SceneController.nLayoutMirroringEnabled ? 0 : 170
                LayoutMirroring.enabled: SceneController.nLayoutMirroringEnabled
                CommonButtonType3BtnEnd {
                    id: button_copy
                    objectName: "button_copy"
                    text: updateCompleteView.copyButtonText()
                    onClicked: {
                        if (updateCompleteView.copyClosesProgram) {
                            updateCompleteView.closeProgram(true)
                            return
                        }
                        UpdateSceneController.nPortableDeviceCompleteMode = true
                        UpdateSceneController.nOtherVehicleCompleteMode = false
                        SceneController.onSceneState(QmlSceneController.UPDATEM, QmlSceneController.UMA_COPY)
                    }
                }
                CommonButtonType3BtnSelect {
                    id: button_close
                    objectName: "button_close"
                    visible: !updateCompleteView.hardDiskMode
                    text: idString.LID_PC_40101_05
                    onClicked: updateCompleteView.closeProgram(false)
                }
                CommonButtonType3BtnSelect {
                    id: button_folderOpen
                    objectName: "button_folderOpen"
                    text: idString.LID_PC_40101_07
                    onClicked: updateCompleteView.openFolder()
                }
                CommonButtonType3BtnSelect {
                    id: button_vehicle
                    objectName: "button_vehicle"
                    text: idString.LID_PC_40101_06
                    onClicked: {
                        UpdateSceneController.nPortableDeviceCompleteMode = false
                        UpdateSceneController.nOtherVehicleCompleteMode = true
                        SceneController.sendCurrentViewMode(systemInfo.scene_VEHICLE_SELECT)
                    }
                }
            }
        }
    }

    NoticeBar {
        id: common_notice
        height: 40
        width: updateCompleteView.width
        anchors.bottom: parent.bottom
        bgcolor: fontInfo.noticeBGColor
        textcolor: fontInfo.whiteColor
    }

    Component.onCompleted: {
        completeData = UpdateSceneController.nUpdateCompleteData
        selectedDiskIndex = SceneController.nSelectedDiskIndex
        dltLog.hlog(systemInfo.iLOG_INFO, "VehicleUpdate Component.onCompleted")
    }
}
