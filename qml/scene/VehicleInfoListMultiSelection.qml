import QtQuick 2.15
import QtQuick.Controls 2.15
import QmlSceneController 1.0
import TopIconStateModel 1.0
import "../system"
import "../common"
import "DealerSelection.js" as DealerSelection
import "../common/SizeText.js" as SizeText
import "../popup/PopupTexts.js" as PopupTexts

// The dealer's page: the platforms of the dealer's vehicles and, per
// platform, their models, each with a tick; the totals of the ticked
// models; a search by model name; and Update, which downloads the ticked
// models one after the other on this page, following their progress, and
// ends with the dealer's completion notice.
Page {
    id: vehicleInfoListMultiSlectioin

    property var downloadNeedSize: 0
    property var downloadModelCount: 0
    property var downloadCurrentModelCount: 0
    property var toGB: 1024000000
    property var downloadModelList
    property var downloadListAreaShowHide: false
    property var modelTextColor: "#a4aab1"
    property var platformList: Object.freeze({
        PLATFORM_1: 1, PLATFORM_2: 2, PLATFORM_3: 3, PLATFORM_4: 4, PLATFORM_5: 5, PLATFORM_6: 6, PLATFORM_7: 7,
        PLATFORM_8: 8, PLATFORM_9: 9, PLATFORM_10: 10, PLATFORM_11: 11, PLATFORM_12: 12, PLATFORM_13: 13,
        PLATFORM_14: 14, PLATFORM_15: 15, PLATFORM_16: 16, PLATFORM_17: 17, PLATFORM_18: 18, PLATFORM_19: 19,
        PLATFORM_20: 20 })
    property var platformListName: Object.freeze({
        PLATFORM_1: "1", PLATFORM_2: "2", PLATFORM_3: "3", PLATFORM_4: "4", PLATFORM_5: "5", PLATFORM_6: "6",
        PLATFORM_7: "7", PLATFORM_8: "8", PLATFORM_9: "9", PLATFORM_10: "10", PLATFORM_11: "11", PLATFORM_12: "12",
        PLATFORM_13: "13", PLATFORM_14: "14", PLATFORM_15: "15", PLATFORM_16: "16", PLATFORM_17: "17",
        PLATFORM_18: "18", PLATFORM_19: "19", PLATFORM_20: "20" })

    // While a notice covers the page, the last report of the run waits here.
    property bool _covered: false
    property var _keptProgress: null

    signal start()
    signal pause()

    FontInfo { id: fontInfo }
    ImageInfo { id: imageInfo }
    SizeInfo { id: sizeInfo }
    SystemInfo { id: systemInfo }
    FontLoader { id: qebFont; source: SceneController.nFontInfo }

    ListModel { id: modelListPlatForm20 }
    ListModel { id: modelListPlatForm19 }
    ListModel { id: modelListPlatForm18 }
    ListModel { id: modelListPlatForm17 }
    ListModel { id: modelListPlatForm16 }
    ListModel { id: modelListPlatForm15 }
    ListModel { id: modelListPlatForm14 }
    ListModel { id: modelListPlatForm12 }
    ListModel { id: modelListPlatForm10 }
    ListModel { id: modelListPlatForm8 }
    ListModel { id: modelListPlatForm7 }
    ListModel { id: modelListPlatForm6 }
    ListModel { id: modelListPlatForm5 }
    ListModel { id: modelListPlatForm4 }
    ListModel { id: modelListPlatForm3 }
    ListModel { id: modelListPlatForm2 }

    // The page functions; the list logic lives in DealerSelection.js.
    function getSelectedPlatFormList(driveList) { return DealerSelection.getSelectedPlatFormList(driveList) }
    function isPlatForm(elemnt, name) { return DealerSelection.isPlatForm(elemnt, name) }
    function setVehiclePlatform(list) { DealerSelection.setVehiclePlatform(list) }
    function onDealerDriveNameAllList(list) { DealerSelection.onDealerDriveNameAllList(list) }
    function setVehiclePlatFormModelLists(platform, init) { DealerSelection.setVehiclePlatFormModelLists(platform, init) }
    function getVehiclePlatFormModelList(searchPlatform) { DealerSelection.getVehiclePlatFormModelList(searchPlatform) }
    function getPlatformName(selectPlatForm) { return DealerSelection.getPlatformName(selectPlatForm) }
    function getAllCount() { return DealerSelection.getAllCount() }
    function getAllTotalSize() { return DealerSelection.getAllTotalSize() }
    function setAllCount(count) { DealerSelection.setAllCount(count) }
    function setAllTotalSize(totlSize) { DealerSelection.setAllTotalSize(totlSize) }
    function getSelectDriveNameList() { return DealerSelection.getSelectDriveNameList() }
    function findModelListShowHide(bshow) { DealerSelection.findModelListShowHide(bshow) }
    function getSearchModelList(searchName) { DealerSelection.getSearchModelList(searchName) }

    function imageChange(mapImageName, platform, vehicleName, storageType) {
        deviceText.text = vehicleName
        storageTypeText.text = PopupTexts.labelled(idString.LID_PC_20200_02, storageType)
        platformText.text = getPlatformName(platform) || ""
        selectedVehicleImage.source = mapImageName === "" ? ""
                                                          : "image://auto/" + SceneController.strVehicleImagesPath + mapImageName
    }

    function setRunControlsEnabled(on) {
        listview.enabled = on
        listview2.enabled = on
        findListView.enabled = on
        idControl.enabled = on
    }

    // Back from the download view to the selection: the ticks stay, and the
    // count and size are those of the ticked models again.
    function cancel() {
        _keptProgress = null
        downloadCurrentModelCount = 0
        DealerSelection.recountTicks()
        vehicleInfoArea.visible = true
        button_exit.visible = false
        button_update.visible = true
        downloadListAreaShowHide = false
        showProgress.visible = Qt.binding(function() { return downloadListAreaShowHide })
        setRunControlsEnabled(true)
    }

    function speedText(speed) {
        var r = Math.round(speed * 10) / 10
        if (r < 1)
            return idString.LID_PC_30000_06 + ": " + Math.round(speed * 1000) + " KB/s"
        return idString.LID_PC_30000_06 + ": " + r + " MB/s"
    }
    function capacityText(bytesReceived) {
        return idString.LID_PC_82000_03 + ": " + SizeText.capacity(bytesReceived, UpdateSceneController.nTotalSize, true)
    }

    function onDealerDownLoadProgressBar(state, bytesReceived, bytesTotal, speed, progress) {
        if (_covered) {
            _keptProgress = [state, bytesReceived, bytesTotal, speed, progress]
            return
        }
        showProgress.visible = true
        downloadModelCountText.text = downloadCurrentModelCount + "/" + downloadModelCount
        showProgress.value = parseInt(progress)
        if (state === QmlSceneController.DBS_Download) {
            if (progress > 0)
                donwloading_text.text = idString.LID_PC_82000_01 + "(" + progress + "%)"
            capacity_text.text = capacityText(bytesReceived)
            downloadSpeed_text.text = speedText(speed)
        } else if (state === QmlSceneController.DBS_UnpackOrCopy) {
            donwloading_text.text = idString.LID_PC_30000_31
            downloadSpeed_text.text = idString.LID_PC_30001_03
            if (bytesReceived > 0)
                capacity_text.text = capacityText(bytesReceived)
        } else if (downloadListAreaShowHide === true && downloadModelList !== undefined) {
            // A model is done: the next one, or the end of the run.
            if (downloadModelList.length > downloadCurrentModelCount) {
                downloadCurrentModelCount += 1
                SceneController.setVehiclePlatformModelList(downloadModelList[downloadCurrentModelCount - 1].name)
            } else {
                SceneController.sendCurrentViewMode(systemInfo.scene_DEALER_DOWNLOAD_COMPLETED_INFO)
            }
        }
        if (downloadModelList !== undefined && downloadCurrentModelCount > 0)
            model_text.text = idString.LID_PC_82000_02 + ": " + downloadModelList[downloadCurrentModelCount - 1].name
    }

    Component.onCompleted: {
        findModelListShowHide(false)
        SceneController.getListGeneration()
        var drives = SceneController.getDriveNameAllList()
        var rows = getSelectedPlatFormList(drives)
        setVehiclePlatform(rows)
        onDealerDriveNameAllList(drives)
        for (var i = 0; i < rows.length; ++i)
            setVehiclePlatFormModelLists(rows[i].platform, true)
        if (mymodel.count > 1) {
            listview.currentIndex = 1
            getVehiclePlatFormModelList(listview.model.get(1).platform)
        }
        UpdateSceneController.nDealerModeJoin = true
    }

    onPause: _covered = true

    onStart: {
        _covered = false
        TopIconStateModel.homeEnabled = false
        TopIconStateModel.backEnabled = false
        TopIconStateModel.settingsEnabled = false
        SceneController.nSceneID = systemInfo.scene_VEHICLE_LIST_MULTI_SELECTION
        var before = SceneController.nBeforeSceneID
        if (before === systemInfo.scene_NETWORK_VEHICLE_ERROR || before === systemInfo.scene_INF_DOWNLOAD_ERROR) {
            cancel()
        } else if (before === systemInfo.scene_UPDATE_ERROR) {
            var play = UpdateSceneController.getDealerPlayState()
            if (play.length === 0 || play[0].action !== QmlSceneController.UMA_RETRY)
                cancel()
        }
        if (_keptProgress !== null) {
            var kept = _keptProgress
            _keptProgress = null
            onDealerDownLoadProgressBar(kept[0], kept[1], kept[2], kept[3], kept[4])
        }
    }

    Connections {
        target: SceneController
        function onDealerDownLoadProgressBar(state, bytesReceived, bytesTotal, speed, progress) {
            vehicleInfoListMultiSlectioin.onDealerDownLoadProgressBar(state, bytesReceived, bytesTotal, speed, progress)
        }
        function onDealerDriveNameAllList(driveNameAllList) {
            vehicleInfoListMultiSlectioin.onDealerDriveNameAllList(driveNameAllList)
        }
    }

    Pane {
        id: pane
        width: parent ? parent.width : 0
        leftPadding: 50
        topPadding: 0
        rightPadding: 0
        bottomPadding: 0
        background: null

        ListModel { id: totalVehicleModelList }
        ListModel { id: findModelList }

        Rectangle {
            id: downloadButtonArea
            // At the end of the 800-wide content: its left end in the
            // mirrored layout.
            x: SceneController.nLayoutMirroringEnabled ? 800 - 600 - width : 600
            y: 508
            z: 3
            width: sizeInfo.w_BUTTON_WIDTH
            height: sizeInfo.h_BUTTON_HEIGHT
            color: "transparent"

            CommonButtonType1 {
                id: button_update
                objectName: "button_update"
                text: idString.LID_PC_81000_07
                onClicked: {
                    downloadModelList = getSelectDriveNameList()
                    if (downloadModelList.length === 0)
                        return
                    if (SceneController.getHardDiskFreeSize(getAllTotalSize()) === true) {
                        SceneController.sendCurrentViewMode(systemInfo.scene_DEALER_INSUFFICIENT_HARDDISK_STORAGE_SPACE)
                        return
                    }
                    downloadModelCount = downloadModelList.length
                    downloadCurrentModelCount = 1
                    vehicleInfoArea.visible = false
                    SceneController.setVehiclePlatformModelList(downloadModelList[0].name)
                    button_exit.visible = true
                    button_update.visible = false
                    downloadListAreaShowHide = true
                    idControl.text = ""
                    findModelListShowHide(false)
                    setRunControlsEnabled(false)
                }
            }
            CommonButtonType1 {
                id: button_exit
                objectName: "button_exit"
                visible: false
                text: idString.LID_PC_82000_06
                onClicked: SceneController.sendCurrentViewMode(systemInfo.scene_CLOSE_PROGRAM)
            }
        }

        Column {
            height: 720

            Text {
                id: pc20300
                width: parent.width
                topPadding: 24
                text: (SceneController.nLayoutMirroringEnabled ? qsTr("◀ ") : qsTr("▶ ")) + idString.LID_PC_81000_09
                color: "#5d6369"
                font.family: qebFont.name
                font.pixelSize: 18
                wrapMode: Label.Wrap
                horizontalAlignment: Qt.AlignLeft
            }

            Row {
                spacing: 10
                Column {
                    topPadding: 7
                    ListModel { id: mymodel }
                    Rectangle {
                        width: 260
                        height: 130
                        border.width: 1
                        border.color: "#E0E0E0"
                        DealerRowList {
                            id: listview
                            objectName: "platformListView"
                            model: mymodel
                            rowWidth: 257
                            textWidth: 223
                            onCheckClicked: {
                                var selected = !mymodel.get(index).selected
                                mymodel.setProperty(index, "selected", selected)
                                DealerSelection.setCheckBoxVehiclePlatFormModelList(mymodel.get(index).platform, selected)
                            }
                            onBodyClicked: {
                                listview.currentIndex = index
                                getVehiclePlatFormModelList(mymodel.get(index).platform)
                            }
                        }
                    }
                }
                Column {
                    topPadding: 7
                    ListModel { id: mymodel2 }
                    Rectangle {
                        width: 530
                        height: 130
                        border.width: 1
                        border.color: "#E0E0E0"
                        DealerRowList {
                            id: listview2
                            objectName: "modelListView"
                            model: mymodel2
                            rowWidth: 527
                            textWidth: 502
                            onCheckClicked: {
                                var row = listview2.model.get(index)
                                if (index <= 0)
                                    DealerSelection.toggleSelectModelAll(listview2.model, row.platform, index,
                                                                         row.selected, row.name, row.totalSize)
                                else
                                    DealerSelection.toggleSelectModel(listview2.model, index, row.selected, row.name,
                                                                      row.totalSize)
                            }
                            onBodyClicked: listview2.currentIndex = index
                            onCurrentItemChanged: {
                                if (listview2.currentIndex < 0 || listview2.currentIndex >= listview2.count)
                                    return
                                var r = listview2.model.get(listview2.currentIndex)
                                imageChange(r.mapImageName, r.platform, r.name, r.storageType)
                            }
                        }
                    }
                }
            }

            Column {
                spacing: 2
                topPadding: 13

                Text {
                    id: modelSearchText
                    objectName: "modelSearchText"
                    width: parent.width
                    text: (SceneController.nLayoutMirroringEnabled ? qsTr("◀ ") : qsTr("▶ ")) + idString.LID_PC_81000_10
                    color: "#5e6c7d"
                    font.family: qebFont.name
                    font.pixelSize: 18
                    wrapMode: Label.Wrap
                    horizontalAlignment: Qt.AlignLeft
                    verticalAlignment: Text.AlignVCenter
                    LayoutMirroring.enabled: SceneController.nLayoutMirroringEnabled
                }
                TextField {
                    id: idControl
                    objectName: "idControl"
                    property var searchValidatorKor: RegExpValidator {
                        regExp: /[ㄱ-ㅎ가-힣A-Za-z0-9\s\.\_\(\)\,\-\/\']+/
                    }
                    property var searchValidatorEng: RegExpValidator {
                        regExp: /[A-Za-z0-9\s\.\_\(\)\,\-\/\']+/
                    }
                    width: sizeInfo.w_VEHICLE_INFO_LIST_WIDTH
                    height: 43
                    validator: SceneController.nCurrentLanguage === systemInfo.lan_Korean ? searchValidatorKor
                                                                                          : searchValidatorEng
                    inputMethodHints: Qt.ImhSensitiveData | Qt.ImhNoPredictiveText
                    // Set, so that the mirroring turns it: typing starts at
                    // the right when mirrored.
                    horizontalAlignment: TextInput.AlignLeft
                    selectByMouse: true
                    selectionColor: "#0055ff"
                    selectedTextColor: "white"
                    font.pixelSize: fontInfo.fontsizeRegular16
                    font.capitalization: Font.MixedCase
                    background: Rectangle {
                        implicitWidth: sizeInfo.w_VEHICLE_INFO_LIST_WIDTH
                        implicitHeight: 43
                        radius: 2
                        border.width: 1
                        border.color: "#E9E9E9"
                    }
                    onTextChanged: {
                        dltLog.hlog(systemInfo.iLOG_INFO, "idControl.text :" + idControl.text)
                        getSearchModelList(idControl.text)
                    }
                }
                Rectangle {
                    id: findmodelListviewAera
                    width: 800
                    height: 75
                    border.width: 1
                    border.color: "#E0E0E0"
                    ListView {
                        id: findListView
                        objectName: "findListView"
                        y: 2
                        width: parent.width
                        height: parent.height - 5
                        clip: true
                        focus: true
                        model: findModelList
                        highlightMoveDuration: 0
                        highlight: Rectangle { x: 2; width: 798; height: 37; radius: 5; color: "#E0E0E0" }
                        delegate: Rectangle {
                            property string tempcolor: "transparent"
                            width: 795
                            height: 37
                            radius: 5
                            color: tempcolor
                            Text {
                                width: 795
                                height: 37
                                leftPadding: 10
                                rightPadding: 10
                                text: model.name
                                textFormat: Text.PlainText
                                color: "#5e6c7d"
                                font.family: qebFont.name
                                font.pixelSize: 16
                                elide: Text.ElideRight
                                verticalAlignment: Text.AlignVCenter
                                horizontalAlignment: Text.AlignLeft
                                LayoutMirroring.enabled: SceneController.nLayoutMirroringEnabled
                            }
                            MouseArea {
                                anchors.fill: parent
                                hoverEnabled: true
                                onEntered: parent.tempcolor = "#DBDEE2"
                                onExited: parent.tempcolor = "transparent"
                                onClicked: {
                                    findListView.currentIndex = index
                                    DealerSelection.selectFindVehicleName(model.platform, model.name)
                                }
                            }
                        }
                        ScrollBar.vertical: DealerScrollBar {}
                    }
                }
                Text {
                    id: totalCapaictiy
                    objectName: "totalCapaictiy"
                    width: 800
                    height: 18
                    topPadding: 5
                    color: modelTextColor
                    font.family: qebFont.name
                    font.pixelSize: 16
                    horizontalAlignment: Qt.AlignRight
                    verticalAlignment: Qt.AlignCenter
                    text: idString.LID_PC_81000_03 + ": "
                          + SizeText.total(downloadNeedSize, toGB, idString.LID_PC_81000_04) + " / "
                          + idString.LID_PC_81000_05 + ": " + downloadModelCount
                }
                Text {
                    width: 800
                    height: 18
                    text: idString.LID_PC_81000_06
                    color: modelTextColor
                    font.family: qebFont.name
                    font.pixelSize: 14
                    wrapMode: Label.Wrap
                    horizontalAlignment: Qt.AlignLeft
                    verticalAlignment: Qt.AlignCenter
                }
                // As wide as the content, so that mirrored the picture
                // stands at its right end, as far from the edge as it
                // does from the left one otherwise.
                Row {
                    id: vehicleInfoArea
                    objectName: "vehicleInfoArea"
                    width: 800
                    spacing: 10
                    height: 180
                    topPadding: 12
                    Image {
                        id: selectedVehicleImage
                        objectName: "selectedVehicleImage"
                        width: 216
                        height: 150
                        mipmap: true
                        // A neutral picture of the same size while there is none.
                        MissingPicture {
                            anchors.fill: parent
                            visible: parent.status !== Image.Ready || parent.implicitWidth <= 0
                        }
                    }
                    Column {
                        spacing: 10
                        height: 180
                        Text {
                            id: deviceText
                            objectName: "deviceText"
                            width: 479
                            color: "#5e6c7d"
                            wrapMode: Label.Wrap
                            textFormat: Text.PlainText
                            // Set, so that the mirroring turns it.
                            horizontalAlignment: Text.AlignLeft
                            font.family: qebFont.name
                            font.pixelSize: fontInfo.fontsizeRegular16
                        }
                        DealerInfoText { id: platformText; objectName: "platformText" }
                        DealerInfoText { id: storageTypeText; objectName: "storageTypeText" }
                    }
                }
            }

            Row {
                visible: downloadListAreaShowHide
                topPadding: 90
                Text {
                    id: donwloading_text
                    objectName: "donwloading_text"
                    width: 313
                    text: idString.LID_PC_82000_01 + qsTr(" (0%)")
                    horizontalAlignment: Qt.AlignLeft
                    font.family: qebFont.name
                    font.pixelSize: fontInfo.fontsizeRegular18
                }
                Text {
                    id: model_text
                    objectName: "model_text"
                    width: 473
                    text: idString.LID_PC_82000_02
                    textFormat: Text.PlainText
                    horizontalAlignment: Qt.AlignLeft
                    font.family: qebFont.name
                    font.pixelSize: fontInfo.fontsizeRegular18
                }
            }

            Row {
                height: 50
                ProgressBar {
                    id: showProgress
                    objectName: "showProgress"
                    from: 0
                    to: 100
                    value: 0
                    padding: 2
                    y: 15
                    visible: downloadListAreaShowHide
                    background: Rectangle {
                        radius: 3
                        color: "#e6e6e6"
                        implicitWidth: 530
                        implicitHeight: 16
                    }
                    contentItem: Item {
                        implicitWidth: 530
                        implicitHeight: 16
                        Rectangle {
                            width: showProgress.visualPosition * parent.width
                            height: parent.height
                            radius: 2
                            color: SceneController.nBrandColor
                        }
                    }
                }
                Text {
                    id: downloadModelCountText
                    objectName: "downloadModelCountText"
                    width: 70
                    topPadding: 15
                    leftPadding: 10
                    text: "0/0"
                    font.family: qebFont.name
                    font.pixelSize: 16
                    visible: downloadListAreaShowHide
                    wrapMode: Label.Wrap
                    horizontalAlignment: Qt.AlignCenter
                }
            }

            Row {
                visible: downloadListAreaShowHide
                DealerStatusText { id: capacity_text; objectName: "capacity_text"; width: 200; text: idString.LID_PC_82000_03 }
                DealerStatusText { id: downloadSpeed_text; objectName: "downloadSpeed_text"; width: 250; text: idString.LID_PC_30000_06 }
                DealerStatusText { id: downlaodSpeed_value }
            }
        }
    }
}
