import QtQuick 2.15
import QtQuick.Controls 2.15
import QmlSceneController 1.0
import LoginConstants 1.0
import TopIconStateModel 1.0
import "../system"
import "../common"
import "../popup/PopupTexts.js" as PopupTexts

// The selected vehicle: the device with its pictures, storage type and
// format, and the choice of where the update files go (the hard disk or a
// removable drive). "Next" hands the vehicle to the vehicle logic, after a
// folder test when a removable drive is chosen; "Change Vehicle" goes back
// to the vehicle list through the same logic.
Page {
    id: selectedVehicleinfo

    property string str_pc20000_F: ""
    property string str_pc20000_G: ""
    property int memberLogin: LoginConstants.InMember
    property int nonMemberLogin: LoginConstants.InNonMember

    signal start()
    signal backClicked()

    FontInfo { id: fontInfo }
    ImageInfo { id: imageInfo }
    SizeInfo { id: sizeInfo }
    SystemInfo { id: systemInfo }
    FontLoader { id: qebFont; source: SceneController.nFontInfo }

    // A picture of the vehicle pictures' folder; none without a name.
    function autoImage(name) {
        return name === "" ? "" : "image://auto/" + SceneController.strVehicleImagesPath + name
    }

    function initalize() {
        pc20000_A.text = SceneController.getSelectedDeviceName()
        pc20000_C.text = PopupTexts.labelled(idString.LID_PC_20200_02, SceneController.getStorageType())
        platformFormat.text = idString.LID_PC_20000_05 + " " + SceneController.getPlatformFormat()
        pc20000_3.source = getImageName()
        pc20000_4.source = autoImage(SceneController.getDeviceImageName())
    }

    function getImageName() {
        if (SceneController.nRegionType === systemInfo.region_KOREA)
            return autoImage(SceneController.getVehicleImageName())
        return autoImage(SceneController.getMapImageName())
    }

    function isExitVehicleInfoText() {
        if (SceneController.checkDownloadfileInVersion() === true) {
            str_pc20000_F = idString.LID_PC_20201_02
            str_pc20000_G = idString.LID_PC_20201_03
            pc20000_F.text = str_pc20000_F + "<br>" + str_pc20000_G
        } else {
            str_pc20000_F = idString.LID_PC_20201_01
            str_pc20000_G = ""
            pc20000_F.text = str_pc20000_F
        }
    }

    // Rebuilds the storage location list: the hard disk, then every
    // removable drive; the first removable drive is chosen when there is one.
    // A device that reads DVDs takes the hard disk only.
    function removableDetect() {
        disk_combobox.model.clear()
        var list = SceneController.getStorageFolderList()
        if (SceneController.getStorageKind() === "DVD") {
            disk_combobox.model.append({ name: list[0] })
            disk_combobox.currentIndex = 0
            disk_combobox.enabled = false
            return
        }
        for (var i = 0; i < list.length; ++i)
            disk_combobox.model.append({ name: list[i] })
        disk_combobox.currentIndex = list.length >= 2 ? 1 : 0
        disk_combobox.enabled = true
    }

    function folderErrorScene(result) {
        switch (result) {
        case systemInfo.settingFolderMapSavePathError: return systemInfo.scene_HARDDISK_MAP_SAVEPATH_ERROR
        case systemInfo.settingFolderMapSaveFolderError: return systemInfo.scene_HARDDISK_MAP_SAVEFOLDER_ERROR
        case systemInfo.settingFolderFreeSizeError: return systemInfo.scene_HARDDISK_FREESIZE_ERROR
        case systemInfo.settingFolderSavePathError: return systemInfo.scene_HARDDISK_FOLDER_SAVE_PATH_ERROR
        case systemInfo.settingFolderPathLengthError: return systemInfo.scene_HARDDISK_FOLDER_PATH_LENGTH_ERROR
        }
        return -1
    }

    function requestUpdate() {
        SceneController.onSceneState(QmlSceneController.VEHICLEM,
                                     QmlSceneController.VMSS_SelectedVehicleInfo
                                     + QmlSceneController.VMA_StartRequestUpdateLimited)
    }

    function sceneAfterBack() {
        var loginType = SceneController.nLoginType
        var m
        if (loginType === nonMemberLogin) {
            m = UpdateSceneController.getVehicleMatchInfoState()
            if (m.SameSoftWareState !== 0)
                return systemInfo.scene_LOGIN
            if (SceneController.nRegionType === systemInfo.region_EUROPE)
                return systemInfo.scene_VEHICLE_SELECT
            var before = SceneController.nBeforeSceneID
            if (before === systemInfo.scene_LOGIN || before === systemInfo.scene_HOME
                    || before === systemInfo.scene_REGISTRATION || before === systemInfo.scene_SERCH_VERSION)
                return systemInfo.scene_LOGIN
            return systemInfo.scene_VEHICLE_SELECT
        }
        if (loginType === memberLogin) {
            m = UpdateSceneController.getVehicleMatchInfoState()
            if (m.SameSoftWareState !== 0)
                return systemInfo.scene_LOGIN
            if (m.OtherBrandState !== 0)
                return systemInfo.scene_VEHICLE_SELECT
            if (m.RegisterState === 0) {
                if (SceneController.nBeforeSceneID === systemInfo.scene_VEHICLE_SELECT)
                    return systemInfo.scene_VEHICLE_SELECT
                if (m.MatchState !== 0)
                    return systemInfo.scene_LOGIN
                return systemInfo.scene_VEHICLE_SELECT
            }
            if (m.RegisterState === 3)
                return systemInfo.scene_VEHICLE_SELECT
            return -1
        }
        return systemInfo.scene_LOGIN
    }

    Component.onCompleted: removableDetect()

    onStart: {
        initalize()
        SceneController.nVehicleInfoChangeMode = false
        var saved = disk_combobox.currentIndex
        removableDetect()
        if (disk_combobox.currentIndex <= 0)
            disk_combobox.currentIndex = 0
        else if (disk_combobox.count > saved)
            disk_combobox.currentIndex = saved
        else
            disk_combobox.currentIndex = 1
        isExitVehicleInfoText()
        SceneController.nSceneID = systemInfo.scene_VEHICLE_SELECT_INFO
        TopIconStateModel.homeEnabled = true
        TopIconStateModel.backEnabled = true
        TopIconStateModel.settingsEnabled = true
        TopIconStateModel.bottomsEnabled = false
        SceneController.vehicleTextFieldOff()
    }

    onBackClicked: {
        if (UpdateSceneController.nPortableDeviceCompleteMode === true) {
            SceneController.nVehicleInfoChangeMode = false
            UpdateSceneController.nPortableDeviceCompleteMode = false
            SceneController.sendCurrentViewMode(systemInfo.scene_UPDATE_DOWNLOAD_COMPLETE)
            return
        }
        var scene = sceneAfterBack()
        if (scene >= 0)
            SceneController.sendCurrentViewMode(scene)
    }

    Connections {
        target: SceneController
        function onUpdateSelectedVehicleInfoScreen() {
            initalize()
            isExitVehicleInfoText()
            removableDetect()
        }
        function onRemovableDetect() { removableDetect() }
        function onStorageFolderChanged() {
            var list = SceneController.getStorageFolderList()
            disk_combobox.model.set(0, { name: list[0] })
        }
    }

    Pane {
        id: pane
        width: parent ? parent.width : 0
        padding: 0
        anchors.margins: 0

        Image {
            id: update_step
            width: 900
            height: 56
            source: imageInfo.imgVehicleStep
            horizontalAlignment: Image.AlignHCenter
            verticalAlignment: Image.AlignVCenter
        }

        Rectangle {
            x: 50
            y: 506
            Row {
                spacing: 50
                width: sizeInfo.w_SELECT_VEHICLE_INFO_WIDTH
                LayoutMirroring.enabled: SceneController.nLayoutMirroringEnabled

                Text {
                    id: pc20000_F
                    objectName: "pc20000_F"
                    width: 550
                    height: 50
                    color: "#5d6369"
                    lineHeight: 1.2
                    wrapMode: Label.Wrap
                    horizontalAlignment: Text.AlignLeft
                    verticalAlignment: Text.AlignVCenter
                    font.family: qebFont.name
                    font.pixelSize: fontInfo.fontsizeRegular18
                }
                CommonButtonType3Update {
                    id: button_no
                    objectName: "button_no"
                    btn_width: 200
                    btn_height: 50
                    text: idString.LID_PC_20200_06
                    onClicked: {
                        dltLog.hlog(systemInfo.iLOG_INFO, "CommonButtonType3Update Next ")
                        SceneController.setSelectedDiskIndex(SceneController.nDiskIndex)
                        SceneController.setSelectDiskInfo()
                        UpdateSceneController.setMapFolderError(0, 0)
                        if (SceneController.nDiskIndex === 0) {
                            requestUpdate()
                            SceneController.sendDebugLogD6("HDD")
                            return
                        }
                        var result = SceneController.sendSaveFolderCheck(SceneController.nStorageFolder, false)
                        var scene = folderErrorScene(result)
                        if (scene >= 0) {
                            UpdateSceneController.setMapFolderError(systemInfo.scene_VEHICLE_SELECT_INFO, result)
                            SceneController.sendCurrentViewMode(scene)
                            return
                        }
                        UpdateSceneController.setMapFolderError(systemInfo.scene_VEHICLE_SELECT_INFO, 0)
                        requestUpdate()
                        if (result === systemInfo.settingFolderNormal)
                            SceneController.sendDebugLogD6("USB")
                    }
                }
            }
        }

        Column {
            spacing: 5
            topPadding: 76
            leftPadding: sizeInfo.m_SELECT_VEHICLE_INFO_MARGIN
            rightPadding: sizeInfo.m_SELECT_VEHICLE_INFO_MARGIN
            LayoutMirroring.enabled: SceneController.nLayoutMirroringEnabled

            Row {
                width: 800
                spacing: 20
                LayoutMirroring.enabled: SceneController.nLayoutMirroringEnabled

                Text {
                    id: pc20000_A
                    objectName: "pc20000_A"
                    function getPixelSize() {
                        var size = fontInfo.fontsizeRegular24
                        var length = pc20000_A.text.length
                        if (length > 26)
                            size = fontInfo.fontsizeRegular20
                        if (length > 36)
                            size = fontInfo.fontsizeRegular18
                        dltLog.hlog(systemInfo.iLOG_INFO, "getPixelSize => " + size + " length => " + length)
                        return size
                    }
                    function getWidth() { return button_yes.text.length <= 17 ? 555 : 535 }
                    text: SceneController.getSelectedDeviceName()
                    textFormat: Text.PlainText
                    color: "#5e6c7d"
                    height: 40
                    width: getWidth()
                    wrapMode: Label.Wrap
                    horizontalAlignment: Text.AlignLeft
                    LayoutMirroring.enabled: SceneController.nLayoutMirroringEnabled
                    verticalAlignment: Text.AlignVCenter
                    font.family: qebFont.name
                    font.pixelSize: getPixelSize()
                }
                CommonButtonType3BtnChange {
                    id: button_yes
                    objectName: "button_yes"
                    text: idString.LID_PC_20200_01
                    onClicked: {
                        SceneController.nVehicleInfoChangeMode = true
                        SceneController.onSceneState(QmlSceneController.VEHICLEM,
                                                     QmlSceneController.VMSS_SelectedVehicleInfo
                                                     + QmlSceneController.VMA_VehicleChange)
                    }
                }
            }

            // As wide as the rows above and below: mirrored, the pictures
            // are laid out from its right edge.
            Row {
                width: 800
                spacing: 3
                topPadding: 9
                LayoutMirroring.enabled: SceneController.nLayoutMirroringEnabled
                Image {
                    id: pc20000_3
                    objectName: "pc20000_3"
                    width: 397
                    height: 230
                    horizontalAlignment: Image.AlignHCenter
                    verticalAlignment: Image.AlignVCenter
                    source: getImageName()
                    // A neutral picture of the same size while there is none.
                    MissingPicture {
                        anchors.fill: parent
                        visible: parent.status !== Image.Ready || parent.implicitWidth <= 0
                    }
                }
                Image {
                    id: pc20000_4
                    objectName: "pc20000_4"
                    width: 397
                    height: 230
                    horizontalAlignment: Image.AlignHCenter
                    verticalAlignment: Image.AlignVCenter
                    source: autoImage(SceneController.getDeviceImageName())
                    // A neutral picture of the same size while there is none.
                    MissingPicture {
                        anchors.fill: parent
                        visible: parent.status !== Image.Ready || parent.implicitWidth <= 0
                    }
                }
            }

            Row {
                id: saveMethod
                layoutDirection: Qt.RightToLeft
                spacing: 10
                // The same on both sides: mirrored, the row starts from the left.
                leftPadding: 2
                rightPadding: 2
                topPadding: 10
                height: 16
                width: 800
                LayoutMirroring.enabled: SceneController.nLayoutMirroringEnabled

                Text {
                    id: platformFormat
                    objectName: "platformFormat"
                    text: idString.LID_PC_20000_05 + " " + SceneController.getPlatformFormat()
                    color: "#555555"
                    textFormat: Text.PlainText
                    height: 16
                    // Room for the dot at the start side.
                    leftPadding: SceneController.nLayoutMirroringEnabled ? 0 : 6
                    rightPadding: SceneController.nLayoutMirroringEnabled ? 6 : 0
                    horizontalAlignment: Qt.AlignRight
                    verticalAlignment: Qt.AlignVCenter
                    wrapMode: Label.Wrap
                    font.family: qebFont.name
                    font.pixelSize: fontInfo.fontsizeRegular16
                    LayoutMirroring.enabled: SceneController.nLayoutMirroringEnabled
                    Image {
                        source: imageInfo.imgIconDot
                        anchors.left: parent.left
                        anchors.verticalCenter: parent.verticalCenter
                        LayoutMirroring.enabled: SceneController.nLayoutMirroringEnabled
                    }
                }
                Text {
                    id: pc20000_C
                    objectName: "pc20000_C"
                    text: PopupTexts.labelled(idString.LID_PC_20200_02, SceneController.getStorageType())
                    color: "#555555"
                    textFormat: Text.PlainText
                    height: 16
                    // Room for the dot at the start side.
                    leftPadding: SceneController.nLayoutMirroringEnabled ? 0 : 6
                    rightPadding: SceneController.nLayoutMirroringEnabled ? 6 : 0
                    horizontalAlignment: Qt.AlignRight
                    verticalAlignment: Qt.AlignVCenter
                    wrapMode: Label.Wrap
                    font.family: qebFont.name
                    font.pixelSize: fontInfo.fontsizeRegular16
                    LayoutMirroring.enabled: SceneController.nLayoutMirroringEnabled
                    Image {
                        source: imageInfo.imgIconDot
                        anchors.left: parent.left
                        anchors.verticalCenter: parent.verticalCenter
                        LayoutMirroring.enabled: SceneController.nLayoutMirroringEnabled
                    }
                }
            }

            Row {
                spacing: 2
                width: 800
                topPadding: 10
                LayoutMirroring.enabled: SceneController.nLayoutMirroringEnabled
                Image {
                    source: imageInfo.imgIconForder
                    LayoutMirroring.enabled: SceneController.nLayoutMirroringEnabled
                }
                Text {
                    id: pc20000_D
                    text: idString.LID_PC_20200_03
                    color: fontInfo.homeTitleBGColor
                    height: 20
                    wrapMode: Label.Wrap
                    horizontalAlignment: Qt.AlignLeft
                    verticalAlignment: Qt.AlignVCenter
                    font.family: qebFont.name
                    font.pixelSize: fontInfo.fontsizeRegular16
                    LayoutMirroring.enabled: SceneController.nLayoutMirroringEnabled
                }
            }

            Row {
                topPadding: 10
                CustomVehicleComboBox {
                    id: disk_combobox
                    objectName: "disk_combobox"
                    width: 800
                    height: 43
                    onCurrentIndexChanged: {
                        SceneController.setDiskIndex(disk_combobox.currentIndex)
                        dltLog.hlog(systemInfo.iLOG_INFO, "Disk Combobox Index: [" + disk_combobox.currentIndex
                                    + "] : " + SceneController.getDiskIndex())
                        isExitVehicleInfoText()
                    }
                }
            }
        }
    }

    NoticeBar {
        id: common_notice
        height: 40
        width: parent.width
        anchors.bottom: parent.bottom
        bgcolor: fontInfo.noticeBGColor
        textcolor: fontInfo.whiteColor
    }
}
