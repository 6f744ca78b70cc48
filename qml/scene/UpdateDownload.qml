import QtQuick 2.9
import QtQuick.Window 2.0
import QtQuick.Layouts 1.3
import QtQuick.Controls 2.2
import TopIconStateModel 1.0
import QmlSceneController 1.0
import "../system"
import "../common"
import "UpdateProgressText.js" as ProgressText
import "../popup/PopupTexts.js" as PopupTexts

// The page that follows one vehicle's package through download, unpacking
// and the copy to a removable drive (the download scene and its pause).
// Above: the device's system-guide web page, or the vehicle panel when that
// page cannot be reached. Below: the phase, percentage, bar, capacity,
// remaining time and speed the update controller publishes, and Pause,
// Continue and Cancel.
// Pause and Continue lock each other for one second; while a button is
// locked it is drawn disabled and takes no click.
Page {
    id: updateDownloadVoew

    // True for one second after Pause or Continue: progress reports that
    // still arrive from before the click change nothing.
    property bool prepareJoin: false
    // The address the web area shows; read once, replaced by restart().
    property string webUrl: SceneController.getSystemInfoUrl()

    signal start()
    signal restart()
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

    function updateTopIcon() {
        const paused = UpdateSceneController.nCopyPauseState === true
        TopIconStateModel.homeEnabled = paused
        TopIconStateModel.backEnabled = paused
        TopIconStateModel.settingsEnabled = false
        TopIconStateModel.bottomsEnabled = false
    }

    function statusLine(caption, value) {
        return ProgressText.line(SceneController.nLayoutMirroringEnabled, caption, value)
    }

    function capacityLine() {
        return statusLine(idString.LID_PC_30000_05,
                          ProgressText.capacity(UpdateSceneController.nReceiveSize, UpdateSceneController.nTotalSize))
    }

    function setVisible(items, shown) {
        for (var i = 0; i < items.length; ++i)
            items[i].visible = shown
    }

    // What each phase shows; a status without a row changes nothing.
    function updateStatusChanged(status) {
        if (status === systemInfo.status_UP_READY) {
            dltLog.hlog(systemInfo.iLOG_INFO, "systemInfo.status_UP_READY ")
            download_label.text = idString.LID_PC_10400_02
            showReceiveText.text = statusLine(idString.LID_PC_30000_05, idString.LID_PC_30000_09)
            showReceiveSpeed.text = statusLine(idString.LID_PC_30000_06, idString.LID_PC_30000_09)
            showReceiveTime.text = statusLine(idString.LID_PC_30000_03, idString.LID_PC_30000_09)
            update_stop_btn.clickable = false
        } else if (status === systemInfo.status_UP_DOWNLOADING) {
            update_stop_btn.clickable = true
        } else if (status === systemInfo.status_UP_PAUSE) {
            download_label.text = idString.LID_PC_30000_27
            setVisible([update_stop_btn, showProgressText, update_label], false)
            setVisible([pause_label, update_resume_btn, update_cancel_btn], true)
            setVisible([showReceiveSpeed, showReceiveTime, showReceiveText], false)
        } else if (status === systemInfo.status_UP_RESUEM) {
            setVisible([update_stop_btn, showProgressText, update_label], true)
            setVisible([pause_label, update_resume_btn, update_cancel_btn], false)
            setVisible([showReceiveSpeed, showReceiveTime, showReceiveText, showProgress], true)
        } else if (status === systemInfo.status_UP_DOWNLOAD_DONE) {
            dltLog.hlog(systemInfo.iLOG_INFO, "systemInfo.status_UP_DOWNLOAD_DONE ")
            showReceiveSpeed.text = statusLine(idString.LID_PC_30000_06, idString.LID_PC_30001_03)
            setVisible([showReceiveText, showReceiveSpeed, showReceiveTime], true)
        } else if (status === systemInfo.status_UP_UNZIP) {
            download_label.text = idString.LID_PC_30001_06
            update_stop_btn.clickable = true
            showReceiveSpeed.text = statusLine(idString.LID_PC_30000_06, idString.LID_PC_30001_03)
            setVisible([download_label, showReceiveSpeed], true)
        } else if (status === systemInfo.status_UP_COPY) {
            download_label.text = idString.LID_PC_30001_04
            update_stop_btn.clickable = true
            showReceiveSpeed.text = statusLine(idString.LID_PC_30000_06, idString.LID_PC_30001_03)
            setVisible([download_label, showReceiveSpeed], true)
        } else if (status === systemInfo.status_UP_COPY_DONE) {
            UpdateSceneController.nUpdateStatus = systemInfo.status_UP_COMPLETE
        }
    }

    onStart: updateTopIcon()

    onRestart: {
        dltLog.hlog(systemInfo.iLOG_INFO, "UpdateDownload.qml onRestart()")
        SceneController.sendSystemInfoUrl()
        const scheme = /http:\/\/|https:\/\//gi
        const shown = String(updateDownloadVoew.webUrl).replace(scheme, "")
        const wanted = String(SceneController.getSystemInfoUrl()).replace(scheme, "")
        if (shown === wanted)
            return
        webArea.shown = false
        webviewLoading.visible = true
        updateDownloadVoew.webUrl = SceneController.getSystemInfoUrl()
        showReceiveSpeed.text = showReceiveSpeed.defaultText()
        showReceiveTime.text = showReceiveTime.defaultText()
        showReceiveText.text = showReceiveText.defaultText()
        updateStatusChanged(UpdateSceneController.nUpdateStatus)
    }

    onBackClicked: SceneController.sendCurrentViewMode(systemInfo.scene_UPDATE_STOP_CHECK)

    // Whatever takes the page off the stack stops the update behind it.
    StackView.onRemoved: {
        dltLog.hlog(systemInfo.iLOG_INFO, "UpdateDownload.qml onRemoved")
        UpdateSceneController.nUpdateStatus = systemInfo.status_UP_INIT
        UpdateSceneController.onUpdatePageSceneState(systemInfo.scene_UPDATE_DOWNLOAD,
                                                     QmlSceneController.UMA_PortableFileCopyAbort)
    }

    MouseArea {
        id: ma
        anchors.fill: parent
        onPressed: dltLog.hlog(systemInfo.iLOG_INFO, "MouseArea onPressed")
    }

    Timer {
        id: servicePauseButtonTimer
        interval: 1000
        repeat: false
        running: false
        onTriggered: {
            if (UpdateSceneController.nUpdateStatus !== systemInfo.status_UP_READY)
                update_stop_btn.clickable = true
            updateDownloadVoew.prepareJoin = false
        }
    }
    Timer {
        id: serviceContinueButtonTimer
        interval: 1000
        repeat: false
        running: false
        onTriggered: {
            updateDownloadVoew.prepareJoin = false
            update_resume_btn.clickable = true
        }
    }

    // The vehicle panel, over the web area once its page proved unreachable;
    // it ends where the progress area begins, so the percentage stays whole.
    Rectangle {
        id: main_download_fail
        objectName: "main_download_fail"
        x: update_step.x
        y: update_step.height
        width: window.width
        height: main_right_middle.y - y
        z: 3
        visible: false
        color: "white"

        Row {
            topPadding: 64
            leftPadding: 71
            spacing: 10
            LayoutMirroring.enabled: SceneController.nLayoutMirroringEnabled

            function loadHtml() {
                const status = UpdateSceneController.requestUrlResposeStatus()
                dltLog.hlog(systemInfo.iLOG_INFO, "UpdateSceneController.requestUrlResposeStatus()" + status)
                if (status === false)
                    main_download_fail.visible = true
            }
            Component.onCompleted: loadHtml()

            Image {
                id: vehicle_image
                objectName: "vehicle_image"
                width: 330
                height: 229
                fillMode: Image.PreserveAspectFit
                sourceSize.width: 330
                sourceSize.height: 229
                source: getImageName()
                function getImageName() {
                    const name = SceneController.nRegionType === systemInfo.region_KOREA
                            ? SceneController.getVehicleImageName() : SceneController.getMapImageName()
                    return name === "" ? "" : "image://auto/" + SceneController.strVehicleImagesPath + name
                }
                // A neutral picture of the same size while there is none.
                MissingPicture {
                    anchors.fill: parent
                    visible: parent.status !== Image.Ready || parent.implicitWidth <= 0
                }
            }
            Column {
                width: 410
                LayoutMirroring.enabled: SceneController.nLayoutMirroringEnabled
                Text {
                    id: showVehicleInfomation
                    objectName: "showVehicleInfomation"
                    width: 410
                    leftPadding: 15
                    wrapMode: Text.WordWrap
                    text: SceneController.getSelectedDeviceName()
                    color: "#5D6369"
                    font.bold: true
                    font.family: qebFont.name
                    font.pixelSize: getPixelSize()
                    horizontalAlignment: Text.AlignLeft
                    LayoutMirroring.enabled: SceneController.nLayoutMirroringEnabled
                    function getPixelSize() {
                        const length = showVehicleInfomation.text.length
                        var size = fontInfo.fontsizeRegular24
                        if (length > 26)
                            size = fontInfo.fontsizeRegular20
                        if (length > 36)
                            size = fontInfo.fontsizeRegular18
                        dltLog.hlog(systemInfo.iLOG_INFO, "getPixelSize => " + size + " length => " + length)
                        return size
                    }
                }
                Text {
                    id: showNaviInfomation
                    width: 410
                    topPadding: 12
                    leftPadding: 15
                    text: SceneController.getPlatformName()
                    color: "#B4B9BE"
                    font.family: qebFont.name
                    font.pixelSize: fontInfo.fontsizeRegular16
                    horizontalAlignment: Text.AlignLeft
                    LayoutMirroring.enabled: SceneController.nLayoutMirroringEnabled
                }
                Text {
                    id: showSaveInfomation
                    width: 410
                    topPadding: 3
                    leftPadding: 15
                    text: PopupTexts.labelled(idString.LID_PC_20200_02, SceneController.getStorageType(), qsTr(": "))
                    color: "#B4B9BE"
                    font.family: qebFont.name
                    font.pixelSize: fontInfo.fontsizeRegular16
                    horizontalAlignment: Text.AlignLeft
                    LayoutMirroring.enabled: SceneController.nLayoutMirroringEnabled
                }
            }
        }
    }

    Item {
        id: page
        Pane {
            id: pane
            leftPadding: 0
            topPadding: 0
            bottomPadding: 0
            width: parent ? parent.width : 0
            background: null

            Item {
                Rectangle {
                    id: main_middle_top
                    color: "#EFF0F2"
                    width: parent.width
                    Image {
                        id: update_step
                        width: 900
                        height: 56
                        source: imageInfo.imgUpdateStep
                        horizontalAlignment: Image.AlignHCenter
                        verticalAlignment: Image.AlignVCenter
                        LayoutMirroring.enabled: SceneController.nLayoutMirroringEnabled
                    }
                }
                Rectangle {
                    id: main_left_top
                    x: update_step.x
                    y: update_step.height
                    width: window.width
                    height: window.height - update_step.height
                    color: fontInfo.whiteColor

                    Column {
                        spacing: 10
                        width: 803
                        topPadding: 79 - main_left_top.y
                        leftPadding: 49
                        LayoutMirroring.enabled: SceneController.nLayoutMirroringEnabled
                        Column {
                            id: systemUpdateimage
                            width: 803
                            height: 310
                            // The web engine comes in only for a page that
                            // answered: an unreachable one stays behind the
                            // vehicle panel for the page's whole life.
                            Loader {
                                id: webArea
                                objectName: "webArea"
                                property bool shown: false
                                width: 803
                                height: 310
                                visible: shown
                                active: !main_download_fail.visible && updateDownloadVoew.webUrl !== ""
                                source: "../common/SystemGuideWebView.qml"
                                onLoaded: {
                                    item.url = Qt.binding(function() { return updateDownloadVoew.webUrl })
                                    item.loadProgressChanged.connect(function() {
                                        const progress = item.loadProgress
                                        dltLog.hlog(systemInfo.iLOG_INFO, "SystemUpdateInfo.qml onLoadingChanged " + progress)
                                        if (progress === 100) {
                                            webArea.shown = true
                                            webviewLoading.visible = false
                                        }
                                    })
                                }
                            }
                        }
                    }
                    Image {
                        id: webviewLoading
                        objectName: "webviewLoading"
                        property int currentImage: 1
                        x: 395
                        y: 191 - main_left_top.y
                        source: currentImage < 10 ? "qrc:/Resource/image/img_loading0" + currentImage + ".png"
                                                  : "qrc:/Resource/image/img_loading" + currentImage + ".png"
                        // Whether it turns: never while hidden or behind the vehicle panel.
                        readonly property alias turning: spinnerTurn.running
                        NumberAnimation on currentImage {
                            id: spinnerTurn
                            // Only while it shows, not behind the vehicle panel either: a
                            // running animation keeps the window drawing.
                            running: webviewLoading.visible && !main_download_fail.visible
                            from: 1
                            to: 12
                            duration: 1000
                            loops: Animation.Infinite
                        }
                    }
                }

                // The progress area.
                Rectangle {
                    id: main_right_middle
                    y: 399
                    width: window.width
                    height: window.height - 500
                    color: fontInfo.whiteColor
                    LayoutMirroring.enabled: SceneController.nLayoutMirroringEnabled

                    Row {
                        leftPadding: 70
                        LayoutMirroring.enabled: SceneController.nLayoutMirroringEnabled
                        Text {
                            id: download_label
                            objectName: "download_label"
                            text: idString.LID_PC_10400_02
                            height: 30
                            width: showProgressText.visible ? 380 : 760
                            color: fontInfo.homeTitleBGColor
                            horizontalAlignment: Text.AlignLeft
                            LayoutMirroring.enabled: SceneController.nLayoutMirroringEnabled
                            verticalAlignment: Text.AlignVCenter
                            elide: Text.ElideRight
                            font.family: qebFont.name
                            font.pixelSize: fontInfo.fontsizeRegular18
                        }
                        Text {
                            id: showProgressText
                            objectName: "showProgressText"
                            text: SceneController.nLayoutMirroringEnabled ? qsTr("% ") + showProgress.value
                                                                          : showProgress.value + qsTr(" %")
                            width: 380
                            height: 30
                            y: Qt.platform.os === "windows" ? 0 : (SceneController.nBrandType === systemInfo.brand_LUSTREM ? -3 : 2)
                            horizontalAlignment: Text.AlignRight
                            LayoutMirroring.enabled: SceneController.nLayoutMirroringEnabled
                            verticalAlignment: Text.AlignVCenter
                            color: SceneController.nBrandColor
                            font.family: qebFont.name
                            font.pixelSize: fontInfo.fontsizeRegular30
                        }
                    }
                    Column {
                        topPadding: 38
                        leftPadding: 70
                        UpdateProgressBar {
                            id: showProgress
                            objectName: "showProgress"
                        }
                    }
                    Row {
                        y: 64
                        leftPadding: 70
                        LayoutMirroring.enabled: SceneController.nLayoutMirroringEnabled
                        StartAlignedText {
                            id: showReceiveText
                            objectName: "showReceiveText"
                            width: 375
                            text: defaultText()
                            color: fontInfo.downloadTextColor2
                            wrapMode: Text.WrapAtWordBoundaryOrAnywhere
                            font.family: qebFont.name
                            font.pixelSize: fontInfo.fontsizeRegular16
                            function defaultText() {
                                return statusLine(idString.LID_PC_30000_05, idString.LID_PC_30000_09)
                            }
                        }
                        StartAlignedText {
                            id: showReceiveTime
                            objectName: "showReceiveTime"
                            width: 385
                            height: 40
                            text: defaultText()
                            color: fontInfo.downloadTextColor2
                            verticalAlignment: Text.AlignTop
                            fontSizeMode: Text.Fit
                            minimumPixelSize: fontInfo.fontsizeRegular14
                            wrapMode: Text.WordWrap
                            font.family: qebFont.name
                            font.pixelSize: fontInfo.fontsizeRegular16
                            function defaultText() {
                                return statusLine(idString.LID_PC_30000_03, idString.LID_PC_30000_09)
                            }
                        }
                    }
                    Row {
                        y: 87
                        leftPadding: 70
                        LayoutMirroring.enabled: SceneController.nLayoutMirroringEnabled
                        StartAlignedText {
                            id: showReceiveSpeed
                            objectName: "showReceiveSpeed"
                            width: SceneController.nLayoutMirroringEnabled ? 760 : 380
                            text: defaultText()
                            color: fontInfo.downloadTextColor2
                            wrapMode: Text.WrapAtWordBoundaryOrAnywhere
                            font.family: qebFont.name
                            font.pixelSize: fontInfo.fontsizeRegular16
                            function defaultText() {
                                return statusLine(idString.LID_PC_30000_06, idString.LID_PC_30000_09)
                            }
                        }
                    }
                    StartAlignedText {
                        id: pause_label
                        objectName: "pause_label"
                        visible: false
                        width: 820
                        leftPadding: 70
                        topPadding: 62
                        lineHeight: 1.2
                        wrapMode: Text.WordWrap
                        text: idString.LID_PC_30001_07
                        color: fontInfo.downloadTextColor
                        font.family: qebFont.name
                        font.pixelSize: fontInfo.fontsizeRegular16
                    }
                }

                // The buttons.
                Rectangle {
                    id: main_right_buttom
                    x: 70
                    y: 513
                    width: window.width
                    height: window.height
                    color: fontInfo.whiteColor
                    LayoutMirroring.enabled: SceneController.nLayoutMirroringEnabled

                    Row {
                        LayoutMirroring.enabled: SceneController.nLayoutMirroringEnabled
                        StartAlignedText {
                            id: update_label
                            objectName: "update_label"
                            width: 560
                            height: update_stop_btn.height
                            verticalAlignment: Text.AlignVCenter
                            wrapMode: Text.WordWrap
                            text: idString.LID_PC_30000_13
                            color: fontInfo.downloadTextColor
                            font.family: qebFont.name
                            font.pixelSize: fontInfo.fontsizeRegular15
                        }
                        CommonButtonType3 {
                            id: update_stop_btn
                            objectName: "update_stop_btn"
                            width: sizeInfo.w_BUTTON_WIDTH
                            height: sizeInfo.h_BUTTON_HEIGHT
                            btn_width: 200
                            btn_height: 50
                            enabled: clickable
                            text: idString.LID_PC_30000_33
                            onClicked: {
                                dltLog.hlog(systemInfo.iLOG_INFO, "update_stop_btn ok")
                                UpdateSceneController.onUpdatePageSceneState(systemInfo.scene_UPDATE_DOWNLOAD,
                                                                             QmlSceneController.UMA_PortableFileCopyPause)
                                UpdateSceneController.sendDownloadPause()
                                UpdateSceneController.nUpdateStatus = systemInfo.status_UP_PAUSE
                                UpdateSceneController.setCopyPauseState(true)
                                updateTopIcon()
                                updateDownloadVoew.prepareJoin = true
                                update_resume_btn.clickable = false
                                serviceContinueButtonTimer.restart()
                                SceneController.sendDebugLogD9()
                            }
                        }
                    }
                    Row {
                        width: 760
                        spacing: 10
                        layoutDirection: Qt.RightToLeft
                        LayoutMirroring.enabled: SceneController.nLayoutMirroringEnabled
                        CommonButtonType1 {
                            id: update_resume_btn
                            objectName: "update_resume_btn"
                            width: sizeInfo.w_BUTTON_WIDTH
                            height: sizeInfo.h_BUTTON_HEIGHT
                            btn_width: 200
                            btn_height: 50
                            visible: false
                            enabled: clickable
                            text: idString.LID_PC_30001_01
                            onClicked: {
                                const exists = SceneController.existSelectedDrive()
                                dltLog.hlog(systemInfo.iLOG_INFO, "update_resume_btn ok: ", exists)
                                if (SceneController.nSelectedDiskIndex > 0 && exists === false) {
                                    SceneController.sendCurrentViewMode(systemInfo.scene_PORTABLE_DEVICE_COPY_REMOVE_ERROR)
                                    return
                                }
                                UpdateSceneController.onUpdatePageSceneState(systemInfo.scene_UPDATE_DOWNLOAD,
                                                                             QmlSceneController.UMA_PortableFileCopyResume)
                                UpdateSceneController.sendDownloadResume()
                                UpdateSceneController.nUpdateStatus = systemInfo.status_UP_RESUEM
                                UpdateSceneController.setCopyPauseState(false)
                                updateTopIcon()
                                updateDownloadVoew.prepareJoin = true
                                download_label.text = idString.LID_PC_10400_02
                                update_stop_btn.clickable = false
                                servicePauseButtonTimer.restart()
                                SceneController.sendDebugLogD10()
                            }
                        }
                        CommonButtonType2 {
                            id: update_cancel_btn
                            objectName: "update_cancel_btn"
                            visible: false
                            text: idString.LID_PC_30001_02
                            onClicked: {
                                dltLog.hlog(systemInfo.iLOG_INFO, "update_cancel_btn ok")
                                SceneController.sendCurrentViewMode(systemInfo.scene_UPDATE_STOP_CHECK)
                            }
                        }
                    }
                }
            }
        }
    }

    NoticeBar {
        id: common_notice
        height: 40
        width: updateDownloadVoew.width
        anchors.bottom: parent.bottom
        bgcolor: fontInfo.noticeBGColor
        textcolor: fontInfo.whiteColor
    }

    // The progress lines as the controller's figures read now.
    function progressChanged() {
        if (updateDownloadVoew.prepareJoin)
            return
        if (UpdateSceneController.nUpdateStatus !== systemInfo.status_UP_PAUSE) {
            showProgressText.visible = true
            showProgress.value = ProgressText.percent(UpdateSceneController.nDownloadPrograss)
        }
    }
    function receiveSizeChanged() {
        if (updateDownloadVoew.prepareJoin)
            return
        const status = UpdateSceneController.nUpdateStatus
        if (status === systemInfo.status_UP_PAUSE)
            return
        if (status === systemInfo.status_UP_COPY)
            download_label.text = idString.LID_PC_30001_04
        else if (status === systemInfo.status_UP_UNZIP)
            download_label.text = idString.LID_PC_30001_06
        else if (UpdateSceneController.nDownloadReconnecting)
            download_label.text = idString.LID_PC_90012_01
        else
            download_label.text = idString.LID_PC_30000_02
        showReceiveText.text = capacityLine()
    }
    function copyProgressChanged() {
        if (updateDownloadVoew.prepareJoin)
            return
        download_label.text = idString.LID_PC_30001_04
        showReceiveText.text = capacityLine()
    }
    function speedChanged() {
        if (updateDownloadVoew.prepareJoin)
            return
        const status = UpdateSceneController.nUpdateStatus
        if (status === systemInfo.status_UP_PAUSE)
            return
        if (status === systemInfo.status_UP_DOWNLOAD_DONE) {
            showReceiveSpeed.text = statusLine(idString.LID_PC_30000_06, idString.LID_PC_30001_03)
            return
        }
        // No byte comes while reconnecting: no speed to show.
        if (UpdateSceneController.nDownloadReconnecting) {
            showReceiveSpeed.text = showReceiveSpeed.defaultText()
            return
        }
        showReceiveSpeed.text = statusLine(idString.LID_PC_30000_06,
                                           ProgressText.speed(UpdateSceneController.nDownloadSpeed,
                                                              qsTr(" KB/s"), qsTr(" MB/s")))
    }
    function remainTimeChanged() {
        if (updateDownloadVoew.prepareJoin)
            return
        if (UpdateSceneController.nUpdateStatus === systemInfo.status_UP_PAUSE)
            return
        if (UpdateSceneController.nDownloadReconnecting) {
            showReceiveTime.text = showReceiveTime.defaultText()
            return
        }
        showReceiveTime.text = statusLine(idString.LID_PC_30000_03,
                                          ProgressText.remaining(UpdateSceneController.nDownRemainTime,
                                                                 showProgress.value, idString))
    }

    // A page under another one on the stack does not follow the figures: a
    // hidden line that changes still has the window drawn again. Shown once
    // more, it takes the figures the controller holds then.
    onVisibleChanged: {
        if (!visible || UpdateSceneController.nUpdateStatus === systemInfo.status_UP_READY)
            return
        progressChanged()
        receiveSizeChanged()
        speedChanged()
        remainTimeChanged()
    }

    Connections {
        target: UpdateSceneController
        function onUpdateStatusChanged() {
            updateStatusChanged(UpdateSceneController.nUpdateStatus)
        }
        function onResumeCopyServiceJoin() {
            updateDownloadVoew.prepareJoin = false
            updateStatusChanged(systemInfo.status_UP_RESUEM)
        }
        function onFormatStateChanged() {
            dltLog.hlog(systemInfo.iLOG_INFO, "nFormatState => " + UpdateSceneController.nFormatState)
        }
    }
    Connections {
        target: UpdateSceneController
        enabled: updateDownloadVoew.visible
        function onDownloadPrograssChanged() { progressChanged() }
        function onReceiveSizeChanged() { receiveSizeChanged() }
        function onCopyPrograssChanged() { copyProgressChanged() }
        function onDownloadSpeedChanged() { speedChanged() }
        function onUnzipProgressChanged(progress) {
            if (!updateDownloadVoew.prepareJoin)
                showProgress.value = ProgressText.percent(progress)
        }
        function onDownRemainTimeChanged() { remainTimeChanged() }
        // Into and out of reconnecting: the label and lines as they read now.
        function onDownloadReconnectingChanged() {
            receiveSizeChanged()
            speedChanged()
            remainTimeChanged()
        }
    }

    Component.onCompleted: {
        dltLog.hlog(systemInfo.iLOG_INFO, "VehicleUpdate Component.onCompleted")
        UpdateSceneController.nUpdateStatus = systemInfo.status_UP_READY
        UpdateSceneController.nDownloadPrograss = 0
    }
}
