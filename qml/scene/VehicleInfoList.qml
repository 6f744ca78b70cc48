import QtQuick 2.15
import QtQuick.Controls 2.15
import QmlSceneController 1.0
import LoginConstants 1.0
import TopIconStateModel 1.0
import "../system"
import "../common"
import "VehicleSearch.js" as VehicleSearch
import "../popup/PopupTexts.js" as PopupTexts

// The vehicle list: the user picks a vehicle and then its navigation device
// (or finds it by model name or software version); the panel shows the
// device, and OK hands it to the vehicle logic, which opens the selected
// vehicle page. The selection itself lives in the scene controller.
Page {
    id: vehicleInfoList

    property var deviceNameInit
    property var modelSwSearch: ""
    property var modelname
    property int listViewX: 5
    property var hightlightBar: 1
    property var vehicleTextTypeA: "#5d6369"
    property int memberLogin: LoginConstants.InMember
    property int nonMemberLogin: LoginConstants.InNonMember
    readonly property int rowFontSize: fontInfo.fontsizeRegular16

    signal start()
    signal pause()
    signal backClicked()

    FontInfo { id: fontInfo }
    ImageInfo { id: imageInfo }
    SizeInfo { id: sizeInfo }
    SystemInfo { id: systemInfo }
    FontLoader { id: qebFont; source: SceneController.nFontInfo }

    // The name shown for a vehicle: everything after its first "_".
    function shownName(vehicleName) {
        var at = vehicleName.indexOf("_")
        return at < 0 ? vehicleName : vehicleName.substring(at + 1)
    }
    function appendNoResult() {
        selectVehicleInfomodel.append({ name: idString.LID_PC_20303_07, value: idString.LID_PC_20303_07,
                                        isRegister: false })
    }

    function initialize() {
        deviceNameInit = SceneController.getSelectedDeviceName()
        dltLog.hlog(systemInfo.iLOG_INFO, "initialize " + deviceNameInit)
        if (deviceNameInit === "") {
            getVehicleNameList()
            deviceNameInit = selectVehicleInfomodel.count > 0 ? selectVehicleInfomodel.get(0).value : ""
            getDeviceNameList(deviceNameInit)
        } else {
            getAllVehicleNameList(deviceNameInit)
        }
    }

    function vehicleInfoChanged() {
        findmodelListview.visible = false
        idControl.text = ""
        initialize()
    }

    function getVehicleNameList(vehicleList) {
        selectVehicleInfomodel.clear()
        var list = idControl.text !== "" && vehicleList !== undefined ? vehicleList
                                                                      : SceneController.getVehicleNameList(idControl.text)
        if (list.length === 0) {
            appendNoResult()
        } else {
            for (var i = 0; i < list.length; ++i)
                selectVehicleInfomodel.append({ name: shownName(list[i].vehicleName), value: list[i].vehicleName,
                                                isRegister: list[i].isRegister === true })
        }
        selectVehicleInfoListView.forceLayout()
        getDeviceNameList(selectVehicleInfomodel.get(0).value)
    }

    function getDeviceNameList(vehiclename) {
        deviceInfomodel.clear()
        var list = SceneController.getDeviceNameList(vehiclename, modelSwSearch)
        for (var i = 0; i < list.length; ++i)
            deviceInfomodel.append({ name: list[i].deviceName, isRegister: list[i].isRegister === true })
        deviceInfoListView.forceLayout()
    }

    function getAllVehicleNameList(selectDeviceName) {
        selectVehicleInfomodel.clear()
        deviceInfomodel.clear()
        var vehicles = SceneController.getVehicleNameList("")
        var owners = SceneController.getOnlyVehicleNameList(selectDeviceName)
        var owner = owners.length > 0 ? owners[0] : ""
        var devices = SceneController.getDeviceNameList(owner, "")
        if (vehicles.length === 0) {
            appendNoResult()
            return
        }
        for (var i = 0; i < vehicles.length; ++i) {
            selectVehicleInfomodel.append({ name: shownName(vehicles[i].vehicleName), value: vehicles[i].vehicleName,
                                            isRegister: vehicles[i].isRegister === true })
            if (owner === vehicles[i].vehicleName)
                selectVehicleInfoListView.currentIndex = i
            selectVehicleInfoListView.forceLayout()
        }
        for (var j = 0; j < devices.length; ++j) {
            deviceInfomodel.append({ name: devices[j].deviceName, isRegister: devices[j].isRegister === true })
            if (devices[j].deviceName === selectDeviceName)
                deviceInfoListView.currentIndex = j
            deviceInfoListView.forceLayout()
        }
    }

    // The picture of the selected device's vehicle (Korea) or map; none
    // without a name.
    function getImageName() {
        var name = SceneController.nRegionType === systemInfo.region_KOREA ? SceneController.getVehicleImageName()
                                                                            : SceneController.getMapImageName()
        return name === "" ? "" : "image://auto/" + SceneController.strVehicleImagesPath + name
    }

    function getBrandPositon() {
        switch (SceneController.nBrandType) {
        case systemInfo.brand_LUSTREM: return 5
        case systemInfo.brand_ZOL: return 3
        case systemInfo.brand_PRAVENU: return 2
        }
        return 10
    }

    function getBrandImgLogoSource() {
        dltLog.hlog(systemInfo.iLOG_INFO, "getBrandImgLogoSource brand => " + SceneController.nBrandType)
        var source = ""
        switch (SceneController.nBrandType) {
        case systemInfo.brand_LUSTREM: source = imageInfo.imgLogoLustrem; break
        case systemInfo.brand_ZOL: source = imageInfo.imgLogoZol; break
        case systemInfo.brand_PRAVENU: source = imageInfo.imgLogoPravenu; break
        }
        dltLog.hlog(systemInfo.iLOG_INFO, "getBrandImgLogoSource => " + source)
        return source
    }

    // The device that became current is the selection; the panel shows it.
    function showCurrentDevice() {
        if (deviceInfoListView.currentIndex < 0 || deviceInfoListView.currentIndex >= deviceInfomodel.count)
            return
        var name = deviceInfomodel.get(deviceInfoListView.currentIndex).name
        SceneController.setSelectedDeviceName(name)
        pc20300_H.text = name
        pc20300_I1.text = SceneController.getPlatformName()
        pc20300_I2.text = PopupTexts.labelled(idString.LID_PC_20200_02, SceneController.getStorageType())
        platformFormat.text = idString.LID_PC_20303_15 + " " + SceneController.getPlatformFormat()
        vehicle_image.source = getImageName()
    }

    function textFieldFocusDisable() { VehicleSearch.textFieldFocusDisable() }
    function findViewListHide() { VehicleSearch.findViewListHide() }
    function getBorderColor() { return VehicleSearch.getBorderColor() }
    function checkSpace(str) { return VehicleSearch.checkSpace(str) }
    function modelListSwView(swList, modelList, vehicleList) { VehicleSearch.modelListSwView(swList, modelList, vehicleList) }
    function selectFindVehicleNameList(index) { VehicleSearch.selectFindVehicleNameList(index) }
    function getSelectVehicleNameList(selectVehicle) { VehicleSearch.getSelectVehicleNameList(selectVehicle) }
    function vehicleModeSwListChanged(swModelList, deviceList, vehicleList) {
        modelListSwView(swModelList, deviceList, vehicleList)
    }

    // Emptying a search field refills the lists from their first rows; the
    // device chosen before stays the selection.
    function clearSearchKeepingSelection() {
        if (idControl.text === "")
            return
        var chosen = SceneController.getSelectedDeviceName()
        idControl.text = ""
        if (chosen !== "")
            SceneController.setSelectedDeviceName(chosen)
    }

    onStart: {
        dltLog.hlog(systemInfo.iLOG_INFO, "VehicleInfoList.qml onStart ")
        initialize()
        SceneController.nSceneID = systemInfo.scene_VEHICLE_SELECT
        var korea = SceneController.nRegionType === systemInfo.region_KOREA
        TopIconStateModel.homeEnabled = korea
        TopIconStateModel.backEnabled = korea
        TopIconStateModel.settingsEnabled = true
        TopIconStateModel.bottomsEnabled = false
    }

    onPause: {
        vehicleInfoList.focus = false
        clearSearchKeepingSelection()
    }

    onBackClicked: {
        if (UpdateSceneController.nOtherVehicleCompleteMode === true) {
            UpdateSceneController.nOtherVehicleCompleteMode = false
            SceneController.sendCurrentViewMode(systemInfo.scene_UPDATE_DOWNLOAD_COMPLETE)
        } else if (SceneController.nVehicleInfoChangeMode === true) {
            SceneController.setSelectedDeviceName(deviceNameInit)
            SceneController.nVehicleInfoChangeMode = false
            SceneController.sendCurrentViewMode(systemInfo.scene_VEHICLE_SELECT_INFO)
        } else if (SceneController.nLoginType === memberLogin || SceneController.nLoginType === nonMemberLogin) {
            SceneController.sendCurrentViewMode(systemInfo.scene_LOGIN)
        }
    }

    Connections {
        target: SceneController
        function onVehicleInfoChanged() {
            findmodelListview.visible = false
            idControl.text = ""
            deviceNameInit = SceneController.getSelectedDeviceName()
        }
        function onVehicleInfoSetting() {
            if (SceneController.nRegionType === systemInfo.region_RUSSIA)
                initialize()
        }
        function onVehicleTextFieldOff() { idControl.focus = false }
        function onVehicleModeSwListChanged(swModelList, deviceList, vehicleList) {
            vehicleModeSwListChanged(swModelList, deviceList, vehicleList)
        }
        function onRegionChanged() { if (idControl.text !== "") idControl.text = "" }
        function onCurrentLanguageChanged() { if (idControl.text !== "") idControl.text = "" }
    }

    ListModel { id: selectVehicleInfomodel }
    ListModel { id: deviceInfomodel }
    ListModel { id: mymodel }

    MouseArea {
        anchors.fill: parent
        onClicked: textFieldFocusDisable()
    }

    Pane {
        id: pane
        width: parent ? parent.width : 0
        padding: 0
        background: null

        Image {
            id: update_step
            width: 900
            height: 56
            source: imageInfo.imgUpdateReady
            horizontalAlignment: Image.AlignHCenter
            verticalAlignment: Image.AlignVCenter
        }

        Item {
            x: 50
            y: 376
            Row {
                width: sizeInfo.w_VEHICLE_INFO_LIST_WIDTH
                spacing: 10
                LayoutMirroring.enabled: SceneController.nLayoutMirroringEnabled

                Image {
                    id: vehicle_image
                    objectName: "vehicle_image"
                    width: 311
                    height: 180
                    mipmap: true
                    // A neutral picture of the same size while there is none.
                    MissingPicture {
                        anchors.fill: parent
                        visible: parent.status !== Image.Ready || parent.implicitWidth <= 0
                    }
                }
                Column {
                    width: 479
                    VehiclePanelText { id: pc20300_H; objectName: "pc20300_H"; color: "#5e6c7d" }
                    VehiclePanelText { id: pc20300_I1; objectName: "pc20300_I1" }
                    VehiclePanelText { id: pc20300_I2; objectName: "pc20300_I2" }
                    VehiclePanelText { id: platformFormat; objectName: "platformFormat" }
                    Row {
                        width: 479
                        topPadding: 10
                        layoutDirection: Qt.RightToLeft
                        LayoutMirroring.enabled: SceneController.nLayoutMirroringEnabled
                        CommonButtonType1 {
                            id: button_ok
                            objectName: "button_ok"
                            text: idString.LID_PC_20303_04
                            onClicked: {
                                if (deviceInfoListView.currentIndex < 0
                                        || deviceInfoListView.currentIndex >= deviceInfomodel.count)
                                    return
                                var name = deviceInfomodel.get(deviceInfoListView.currentIndex).name
                                SceneController.setSelectedDeviceName(name)
                                UpdateSceneController.sendDebugLogD4(name)
                                if (SceneController.sendSelectVehicleInfo() !== true)
                                    return
                                if (idControl.text !== "") {
                                    vehicleInfoChanged()
                                    // The refill made another device current: the
                                    // one whose description is on its way goes on.
                                    SceneController.setSelectedDeviceName(name)
                                }
                                SceneController.onSceneState(QmlSceneController.VEHICLEM,
                                                             QmlSceneController.VMSS_VehicleInfoList
                                                             + QmlSceneController.VMA_OK)
                            }
                        }
                    }
                }
            }
        }

        // As wide as the page, with the same margin on both sides, so that
        // mirrored its rows stand where their mirror images would.
        Column {
            width: parent.width
            topPadding: 89
            leftPadding: 50
            rightPadding: 50
            height: 720

            Row {
                width: 800
                LayoutMirroring.enabled: SceneController.nLayoutMirroringEnabled
                Text {
                    id: pc20300
                    width: 800
                    text: idString.LID_PC_20303_11
                    color: vehicleTextTypeA
                    font.family: qebFont.name
                    font.pixelSize: fontInfo.fontsizeRegular18
                    horizontalAlignment: Text.AlignLeft
                    wrapMode: Label.Wrap
                }
            }

            Row {
                width: 800
                spacing: 10
                topPadding: 10
                LayoutMirroring.enabled: SceneController.nLayoutMirroringEnabled

                Rectangle {
                    id: selectVehicleInfoRect
                    width: 260
                    height: 140
                    border.width: 1
                    border.color: "#E0E0E0"
                    VehicleRowList {
                        id: selectVehicleInfoListView
                        objectName: "selectVehicleInfoListView"
                        model: selectVehicleInfomodel
                        rowWidth: 258
                        onRowClicked: {
                            textFieldFocusDisable()
                            findViewListHide()
                            selectVehicleInfoListView.currentIndex = index
                            deviceInfoListView.currentIndex = 0
                            getDeviceNameList(selectVehicleInfomodel.get(index).value)
                        }
                    }
                }
                Rectangle {
                    id: deviceInfoRect
                    width: 530
                    height: 140
                    border.width: 1
                    border.color: "#E0E0E0"
                    VehicleRowList {
                        id: deviceInfoListView
                        objectName: "deviceInfoListView"
                        model: deviceInfomodel
                        rowWidth: 530
                        onRowClicked: {
                            textFieldFocusDisable()
                            findViewListHide()
                            deviceInfoListView.currentIndex = index
                        }
                        onCurrentItemChanged: showCurrentDevice()
                    }
                }
            }

            Row {
                id: findmodelSwVersion
                width: 800
                topPadding: 22
                // The gap before the help mark, on whichever side it stands.
                spacing: 5
                LayoutMirroring.enabled: SceneController.nLayoutMirroringEnabled
                Text {
                    id: pc20300_E
                    text: idString.LID_PC_20303_01
                    height: 21
                    color: vehicleTextTypeA
                    font.family: qebFont.name
                    font.pixelSize: fontInfo.fontsizeRegular18
                    horizontalAlignment: Text.AlignLeft
                    verticalAlignment: Text.AlignVCenter
                    wrapMode: Label.Wrap
                    LayoutMirroring.enabled: SceneController.nLayoutMirroringEnabled
                }
                Image {
                    id: checktheModel
                    width: 21
                    height: 21
                    y: 0
                    source: imageInfo.imgIconQ
                    MouseArea {
                        objectName: "checktheModelArea"
                        anchors.fill: parent
                        cursorShape: Qt.PointingHandCursor
                        onClicked: {
                            SceneController.sendCurrentViewMode(systemInfo.scene_SERCH_VERSION)
                            UpdateSceneController.setGuideModeJoin()
                        }
                    }
                }
            }

            Row {
                width: 800
                topPadding: 10
                TextField {
                    id: idControl
                    // Mirrored, typing and the placeholder start at the right (the
                    // placeholder follows only the alignment declared here).
                    horizontalAlignment: SceneController.nLayoutMirroringEnabled ? TextInput.AlignRight : TextInput.AlignLeft
                    LayoutMirroring.enabled: false
                    LayoutMirroring.childrenInherit: true
                    objectName: "idControl"
                    width: sizeInfo.w_VEHICLE_INFO_LIST_WIDTH
                    height: 43
                    placeholderText: idString.LID_PC_20303_03
                    validator: RegExpValidator { regExp: /[\w. ]+/ }
                    inputMethodHints: Qt.ImhHiddenText | Qt.ImhSensitiveData | Qt.ImhNoPredictiveText
                    selectByMouse: true
                    selectionColor: "#0055ff"
                    selectedTextColor: "white"
                    font.family: qebFont.name
                    font.pixelSize: fontInfo.fontsizeRegular16
                    font.capitalization: Font.MixedCase
                    background: Rectangle {
                        implicitWidth: sizeInfo.w_VEHICLE_INFO_LIST_WIDTH
                        implicitHeight: 43
                        radius: 2
                        border.width: 1
                        border.color: getBorderColor()
                    }
                    onTextChanged: VehicleSearch.onTextChanged()
                    onActiveFocusChanged: VehicleSearch.onActiveFocusChanged()
                    Keys.onPressed: VehicleSearch.onKeyPressed(event)
                }
            }
        }

        Column {
            id: findmodelListview
            objectName: "findmodelListview"
            x: 50
            y: 360 - getBrandPositon()
            z: 1
            spacing: 1
            visible: false

            Rectangle {
                id: findmodelListviewAera
                width: 800
                height: 90
                border.width: 1
                border.color: "#E0E0E0"
                ListView {
                    id: listview
                    objectName: "findListView"
                    y: 2
                    width: parent.width
                    height: parent.height - 5
                    clip: true
                    focus: true
                    highlightMoveDuration: 0
                    model: mymodel
                    // The view sets only the rows' heights and places: their
                    // inset from the start edge is mirrored here.
                    highlight: Rectangle {
                        x: SceneController.nLayoutMirroringEnabled ? listview.width - width - 2 : 2
                        width: 798
                        height: 43
                        radius: 5
                        color: hightlightBar ? "#E0E0E0" : "white"
                    }
                    delegate: Rectangle {
                        property string tempcolor: "transparent"
                        x: SceneController.nLayoutMirroringEnabled ? listview.width - width - listViewX : listViewX
                        width: 795
                        height: 43
                        radius: 5
                        color: tempcolor
                        Text {
                            width: 795
                            height: 43
                            leftPadding: 10
                            rightPadding: 10
                            color: "#5e6c7d"
                            text: qsTr(name)
                            textFormat: Text.RichText
                            elide: Text.ElideRight
                            verticalAlignment: Text.AlignVCenter
                            // Rich text keeps its declared alignment under a
                            // mirrored layout: the mirrored one is declared.
                            horizontalAlignment: SceneController.nLayoutMirroringEnabled ? Text.AlignRight : Text.AlignLeft
                            LayoutMirroring.enabled: false
                            font.family: qebFont.name
                            font.pixelSize: vehicleInfoList.rowFontSize
                        }
                        MouseArea {
                            anchors.fill: parent
                            hoverEnabled: true
                            onEntered: parent.tempcolor = "#EAEAEA"
                            onExited: parent.tempcolor = "transparent"
                            onClicked: selectFindVehicleNameList(index)
                        }
                    }
                    ScrollBar.vertical: ScrollBar {
                        width: 14
                        policy: ScrollBar.AlwaysOn
                        LayoutMirroring.enabled: SceneController.nLayoutMirroringEnabled
                        contentItem: Rectangle { color: SceneController.nBrandColor }
                    }
                }
            }
            Image {
                id: findmodelListviewImage
                objectName: "findmodelListviewImage"
                width: 288
                height: 45
                visible: false
                source: getBrandImgLogoSource()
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
