import QtQuick 2.9
import QtQuick.Window 2.0
import QtQuick.Layouts 1.3
import QtQuick.Controls 2.2
import QtQuick.Controls.Material 2.1
import QtQuick.Controls.Universal 2.1
import TopIconStateModel 1.0
import QmlSceneController 1.0
import "../system" as MSystem
import "../common"
import "../popup/PopupTexts.js" as PopupTexts
import "../common/SizeText.js" as SizeText

// The copy of the update package onto the SD card or USB stick: the
// vehicle's system-guide page (or, when it cannot be reached, the vehicle's
// picture and data) over the copy's state, percentage, bar and status
// lines, with Pause, or, once paused, Continue and Cancel. The copy runs in
// the update manager; the page steers it through the update scene
// controller and follows its progress reports. Leaving the main stack ends
// the copy.
Page {
    id: updateDownloadVoew

    property var playState
    property bool prepareJoin: false
    // The guide page's address, taken when the page is created, and
    // whether it has loaded.
    property string guideUrl: SceneController.getSystemInfoUrl()
    property bool guideShown: false

    // The root window's size (900 x 680 in the program).
    readonly property int windowWidth: Window.window ? Window.window.width : sizeInfo.w_ORVANDO_WIDTH
    readonly property int windowHeight: Window.window ? Window.window.height : 680
    readonly property bool mirrorOn: SceneController.nLayoutMirroringEnabled
    readonly property string arrow: mirrorOn ? qsTr("◀ ") : qsTr("▶ ")

    signal backClicked()
    signal start()
    signal restart()

    // A number a status line may show: never NaN, Infinity or below 0.
    function shownNumber(value) {
        var number = Number(value)
        return isFinite(number) && number > 0 ? number : 0
    }

    function statusLine(label, value) {
        return arrow + label + qsTr(": ") + value
    }

    function updateTopIcon() {
        if (UpdateSceneController.nCopyPauseState === true) {
            TopIconStateModel.homeEnabled = true
            TopIconStateModel.backEnabled = true
            TopIconStateModel.settingsEnabled = false
        } else {
            TopIconStateModel.homeEnabled = false
            TopIconStateModel.backEnabled = false
            TopIconStateModel.settingsEnabled = false
        }
        TopIconStateModel.bottomsEnabled = false
    }

    function showRunningLayout() {
        update_stop_btn.visible = true
        showProgressText.visible = true
        update_label.visible = true
        pause_label.visible = false
        update_resume_btn.visible = false
        update_cancel_btn.visible = false
        showReceiveSpeed.visible = true
        showReceiveTime.visible = true
        showReceiveText.visible = true
        showProgress.visible = true
    }

    function showPausedLayout() {
        update_stop_btn.visible = false
        showProgressText.visible = false
        update_label.visible = false
        pause_label.visible = true
        update_resume_btn.visible = true
        update_cancel_btn.visible = true
        showReceiveSpeed.visible = false
        showReceiveTime.visible = false
        showReceiveText.visible = false
    }

    function updateStateChanged(status) {
        playState = status
        UpdateSceneController.nUpdateStatus = status
        if (playState === systemInfo.status_UP_READY) {
            download_label.text = idString.LID_PC_10400_02
            portableFileCopyProgressBar(0, 0, 0, 0, 0)
            update_stop_btn.clickable = false
        } else if (playState === systemInfo.status_UP_PAUSE) {
            download_label.text = idString.LID_PC_30000_27
            showPausedLayout()
        } else if (playState === systemInfo.status_UP_RESUEM) {
            download_label.text = idString.LID_PC_30001_04
            showRunningLayout()
        } else if (playState === systemInfo.status_UP_COPY) {
            download_label.text = idString.LID_PC_30001_04
            showReceiveSpeed.text = statusLine(idString.LID_PC_30000_06, idString.LID_PC_30001_03)
            showReceiveTime.text = statusLine(idString.LID_PC_30000_03, idString.LID_PC_30001_03)
            update_stop_btn.clickable = true
        } else if (playState === systemInfo.status_UP_COPY_DONE) {
            UpdateSceneController.setUpdateStatus(systemInfo.status_UP_COMPLETE)
        }
    }

    // The remaining-time value of the status line, from the controller's
    // remaining seconds.
    function remainText(progress) {
        var seconds = shownNumber(UpdateSceneController.nCopyRemainTime)
        if (seconds <= 0 && progress < 90)
            return idString.LID_PC_30000_09
        var minutes = seconds / 60
        if (minutes >= 30)
            return idString.LID_PC_30000_32
        if (minutes >= 1)
            return Math.round(minutes) + " " + idString.LID_PC_30000_07
        return Math.round(seconds) + " " + idString.LID_PC_30000_08
    }

    // One progress report of the copy: sizes in bytes, progress in
    // percent. Speed and the report's own remaining time are not shown.
    function portableFileCopyProgressBar(bytesReceived, bytesTotal, speed, progress, remain) {
        var received = shownNumber(bytesReceived)
        var total = shownNumber(bytesTotal)
        var percent = Math.min(100, shownNumber(progress))
        showReceiveText.text = statusLine(idString.LID_PC_30000_05, SizeText.capacity(received, total))
        showProgress.value = percent
        if (received > 0) {
            if (playState === systemInfo.status_UP_READY)
                updateStateChanged(systemInfo.status_UP_COPY)
        } else {
            UpdateSceneController.nCopyRemainTime = 0
        }
        download_label.text = idString.LID_PC_30001_04
        showReceiveTime.text = statusLine(idString.LID_PC_30000_03, remainText(percent))
        // Only a report of exactly 100 ends the copy; a larger one is shown
        // as 100 but ends nothing.
        if (Number(progress) === 100) {
            UpdateSceneController.onUpdatePageSceneState(systemInfo.scene_PORTABLE_DEVICE_COPY,
                                                         QmlSceneController.UMA_PortableFileCopyFinish)
            var region = SceneController.nRegionType
            if (region === systemInfo.region_EUROPE || region === systemInfo.region_RUSSIA
                    || region === systemInfo.region_TURKEY)
                SceneController.sendCurrentViewMode(systemInfo.scene_NO_IDLLING)
            else
                SceneController.sendCurrentViewMode(systemInfo.scene_UPDATE_DOWNLOAD_COMPLETE)
        }
    }

    function guideLoadingChanged(progress) {
        dltLog.hlog(systemInfo.iLOG_INFO, "PortableDeviceCopy.qml onLoadingChanged " + progress)
        if (progress === 100) {
            guideShown = true
            webviewLoading.visible = false
        }
    }

    onStart: updateTopIcon()
    onRestart: {
        dltLog.hlog(systemInfo.iLOG_INFO, "PortableDeviceCopy.qml onRestart()")
        SceneController.sendSystemInfoUrl()
        var scheme = /http:\/\/|https:\/\//gi
        var shown = String(guideUrl).replace(scheme, "")
        var wanted = String(SceneController.getSystemInfoUrl()).replace(scheme, "")
        if (shown !== wanted) {
            guideShown = false
            webviewLoading.visible = true
            guideUrl = SceneController.getSystemInfoUrl()
        }
        showReceiveSpeed.text = showReceiveSpeed.defaultText()
        showReceiveTime.text = showReceiveTime.defaultText()
        showReceiveText.text = showReceiveText.defaultText()
        updateStateChanged(UpdateSceneController.nUpdateStatus)
    }
    onBackClicked: SceneController.sendCurrentViewMode(systemInfo.scene_PORTABLE_DEVICE_COPY_CANCEL)

    // Every way off the main stack ends the copy.
    StackView.onRemoved: {
        dltLog.hlog(systemInfo.iLOG_INFO, "PortableDeviceCopy.qml onRemoved")
        UpdateSceneController.nUpdateStatus = systemInfo.status_UP_INIT
        UpdateSceneController.onUpdatePageSceneState(systemInfo.scene_PORTABLE_DEVICE_COPY,
                                                     QmlSceneController.UMA_PortableFileCopyAbort)
    }

    Component.onCompleted: updateStateChanged(systemInfo.status_UP_READY)

    MSystem.FontInfo { id: fontInfo }
    MSystem.ImageInfo { id: imageInfo }
    MSystem.SizeInfo { id: sizeInfo }
    MSystem.SystemInfo { id: systemInfo }
    MSystem.DLTLog { id: dltLog }
    FontLoader {
        id: qebFont
        source: SceneController.nFontInfo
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
            updateDownloadVoew.prepareJoin = false
            if (UpdateSceneController.nUpdateStatus !== systemInfo.status_UP_READY)
                update_stop_btn.clickable = true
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

    // The vehicle's picture and data, over the guide page when that page
    // cannot be reached.
    Rectangle {
        id: main_download_fail
        objectName: "main_download_fail"
        z: 3
        x: update_step.x
        y: update_step.height
        width: updateDownloadVoew.windowWidth
        height: 345
        visible: false

        Row {
            topPadding: 64
            leftPadding: 71
            spacing: 10
            LayoutMirroring.enabled: updateDownloadVoew.mirrorOn

            function loadHtml() {
                var answer = UpdateSceneController.requestUrlResposeStatus()
                dltLog.hlog(systemInfo.iLOG_INFO, "UpdateSceneController.requestUrlResposeStatus()" + answer)
                if (answer === false)
                    main_download_fail.visible = true
            }

            Image {
                id: vehicle_image
                objectName: "vehicle_image"
                width: 330
                height: 229
                fillMode: Image.PreserveAspectFit
                source: getImageName()

                // Nothing to load while the vehicle names no picture.
                function getImageName() {
                    var name = SceneController.nRegionType === systemInfo.region_KOREA
                            ? SceneController.getVehicleImageName() : SceneController.getMapImageName()
                    return name.length > 0 ? "image://auto/" + SceneController.strVehicleImagesPath + name : ""
                }
                // A neutral picture of the same size while there is none.
                MissingPicture {
                    anchors.fill: parent
                    visible: parent.status !== Image.Ready || parent.implicitWidth <= 0
                }
            }
            Column {
                width: 410
                LayoutMirroring.enabled: updateDownloadVoew.mirrorOn
                Text {
                    id: showVehicleInfomation
                    objectName: "showVehicleInfomation"
                    width: 410
                    leftPadding: 15
                    font.bold: true
                    font.family: qebFont.name
                    font.pixelSize: getPixelSize()
                    color: "#5D6369"
                    horizontalAlignment: Text.AlignLeft
                    LayoutMirroring.enabled: SceneController.nLayoutMirroringEnabled
                    text: SceneController.getSelectedDeviceName()

                    function getPixelSize() {
                        var size = fontInfo.fontsizeRegular24
                        var length = showVehicleInfomation.text.length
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
                    font.family: qebFont.name
                    font.pixelSize: fontInfo.fontsizeRegular16
                    color: "#B4B9BE"
                    horizontalAlignment: Text.AlignLeft
                    LayoutMirroring.enabled: SceneController.nLayoutMirroringEnabled
                    text: SceneController.getPlatformName()
                }
                Text {
                    id: showSaveInfomation
                    width: 410
                    topPadding: 3
                    leftPadding: 15
                    font.family: qebFont.name
                    font.pixelSize: fontInfo.fontsizeRegular16
                    color: "#B4B9BE"
                    horizontalAlignment: Text.AlignLeft
                    LayoutMirroring.enabled: SceneController.nLayoutMirroringEnabled
                    text: PopupTexts.labelled(idString.LID_PC_20200_02, SceneController.getStorageType())
                }
            }

            Component.onCompleted: loadHtml()
        }
    }

    Item {
        id: page
        Pane {
            id: pane
            topPadding: 0
            leftPadding: 0
            bottomPadding: 0
            width: parent ? parent.width : 0

            Item {
                Rectangle {
                    id: main_middle_top
                    width: parent.width
                    color: "#EFF0F2"
                    Image {
                        id: update_step
                        width: 900
                        height: 56
                        source: imageInfo.imgUpdateStep
                        horizontalAlignment: Image.AlignHCenter
                        verticalAlignment: Image.AlignVCenter
                        LayoutMirroring.enabled: updateDownloadVoew.mirrorOn
                    }
                }
                Rectangle {
                    id: main_left_top
                    x: update_step.x
                    y: update_step.height
                    width: updateDownloadVoew.windowWidth
                    height: updateDownloadVoew.windowHeight - update_step.height
                    color: fontInfo.whiteColor
                }
                Column {
                    spacing: 10
                    width: 803
                    topPadding: 79
                    leftPadding: 49
                    LayoutMirroring.enabled: updateDownloadVoew.mirrorOn
                    Column {
                        id: systemUpdateimage
                        width: 803
                        height: 310
                        // The web engine comes in only for an https address.
                        Loader {
                            id: webView
                            objectName: "webView"
                            width: systemUpdateimage.width
                            height: systemUpdateimage.height
                            visible: updateDownloadVoew.guideShown
                            active: /^https:\/\//i.test(updateDownloadVoew.guideUrl)
                            source: "../common/GuideWebView.qml"
                            onLoaded: {
                                item.view = updateDownloadVoew
                                item.url = Qt.binding(function() { return updateDownloadVoew.guideUrl })
                            }
                        }
                    }
                }
                Image {
                    id: webviewLoading
                    objectName: "webviewLoading"
                    property int currentImage: 1
                    x: 395
                    y: 191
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

                Rectangle {
                    id: main_right_middle
                    y: 399
                    width: updateDownloadVoew.windowWidth
                    height: updateDownloadVoew.windowHeight - 500
                    color: fontInfo.whiteColor
                    LayoutMirroring.enabled: updateDownloadVoew.mirrorOn

                    Row {
                        leftPadding: 70
                        LayoutMirroring.enabled: updateDownloadVoew.mirrorOn
                        Text {
                            id: download_label
                            objectName: "download_label"
                            y: 6
                            height: 30
                            width: showProgressText.visible ? 380 : 760
                            font.family: qebFont.name
                            font.pixelSize: fontInfo.fontsizeRegular18
                            color: fontInfo.homeTitleBGColor
                            horizontalAlignment: Text.AlignLeft
                            LayoutMirroring.enabled: SceneController.nLayoutMirroringEnabled
                            verticalAlignment: Text.AlignVCenter
                            text: idString.LID_PC_10400_02
                        }
                        Text {
                            id: showProgressText
                            objectName: "showProgressText"
                            width: 380
                            height: 30
                            font.family: qebFont.name
                            font.pixelSize: fontInfo.fontsizeRegular30
                            color: SceneController.nBrandColor
                            horizontalAlignment: Text.AlignRight
                            LayoutMirroring.enabled: SceneController.nLayoutMirroringEnabled
                            text: updateDownloadVoew.mirrorOn ? qsTr("%") + showProgress.value
                                                              : showProgress.value + qsTr("%")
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
                        Layout.fillWidth: true
                        LayoutMirroring.enabled: updateDownloadVoew.mirrorOn
                        StartAlignedText {
                            id: showReceiveText
                            objectName: "showReceiveText"
                            width: 375
                            wrapMode: Text.WrapAtWordBoundaryOrAnywhere
                            font.family: qebFont.name
                            font.pixelSize: fontInfo.fontsizeRegular16
                            color: fontInfo.downloadTextColor2
                            text: defaultText()
                            function defaultText() {
                                return updateDownloadVoew.statusLine(idString.LID_PC_30000_05, idString.LID_PC_30000_09)
                            }
                        }
                        StartAlignedText {
                            id: showReceiveTime
                            objectName: "showReceiveTime"
                            width: 385
                            verticalAlignment: Text.AlignTop
                            wrapMode: Text.WordWrap
                            fontSizeMode: Text.Fit
                            minimumPixelSize: fontInfo.fontsizeRegular14
                            font.family: qebFont.name
                            font.pixelSize: fontInfo.fontsizeRegular16
                            color: fontInfo.downloadTextColor2
                            text: defaultText()
                            function defaultText() {
                                return updateDownloadVoew.statusLine(idString.LID_PC_30000_03, idString.LID_PC_30000_09)
                            }
                        }
                    }
                    Row {
                        y: 87
                        leftPadding: 70
                        Layout.fillWidth: true
                        LayoutMirroring.enabled: updateDownloadVoew.mirrorOn
                        StartAlignedText {
                            id: showReceiveSpeed
                            objectName: "showReceiveSpeed"
                            width: updateDownloadVoew.mirrorOn ? 760 : 380
                            wrapMode: Text.WrapAtWordBoundaryOrAnywhere
                            font.family: qebFont.name
                            font.pixelSize: fontInfo.fontsizeRegular16
                            color: fontInfo.downloadTextColor2
                            text: defaultText()
                            function defaultText() {
                                return updateDownloadVoew.statusLine(idString.LID_PC_30000_06, idString.LID_PC_30000_09)
                            }
                        }
                    }
                    StartAlignedText {
                        id: pause_label
                        objectName: "pause_label"
                        width: 820
                        leftPadding: 70
                        topPadding: 62
                        lineHeight: 1.2
                        wrapMode: Text.WordWrap
                        visible: false
                        font.family: qebFont.name
                        font.pixelSize: fontInfo.fontsizeRegular16
                        color: fontInfo.downloadTextColor
                        text: idString.LID_PC_30001_07
                    }
                }

                Rectangle {
                    id: main_right_buttom
                    x: 70
                    y: 513
                    width: updateDownloadVoew.windowWidth
                    height: updateDownloadVoew.windowHeight - 500
                    color: fontInfo.whiteColor
                    LayoutMirroring.enabled: updateDownloadVoew.mirrorOn

                    Row {
                        LayoutMirroring.enabled: updateDownloadVoew.mirrorOn
                        StartAlignedText {
                            id: update_label
                            objectName: "update_label"
                            width: 560
                            height: update_stop_btn.height
                            verticalAlignment: Text.AlignVCenter
                            font.family: qebFont.name
                            font.pixelSize: fontInfo.fontsizeRegular15
                            color: fontInfo.downloadTextColor
                            text: idString.LID_PC_30000_13
                        }
                        CommonButtonType3 {
                            id: update_stop_btn
                            objectName: "update_stop_btn"
                            btn_width: 200
                            btn_height: 50
                            width: updateDownloadVoew.width * (200 / updateDownloadVoew.width)
                            height: updateDownloadVoew.height * (50 / updateDownloadVoew.height)
                            text: idString.LID_PC_30000_33
                            onClicked: {
                                UpdateSceneController.setCopyPauseState(true)
                                updateDownloadVoew.updateTopIcon()
                                UpdateSceneController.onUpdatePageSceneState(systemInfo.scene_PORTABLE_DEVICE_COPY,
                                                                             QmlSceneController.UMA_PortableFileCopyPause)
                                updateDownloadVoew.updateStateChanged(systemInfo.status_UP_PAUSE)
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
                        LayoutMirroring.enabled: updateDownloadVoew.mirrorOn
                        CommonButtonType1 {
                            id: update_resume_btn
                            objectName: "update_resume_btn"
                            x: 203
                            btn_width: 200
                            btn_height: 50
                            width: updateDownloadVoew.width * (200 / updateDownloadVoew.width)
                            height: updateDownloadVoew.height * (50 / updateDownloadVoew.height)
                            visible: false
                            text: idString.LID_PC_30001_01
                            onClicked: {
                                dltLog.hlog(systemInfo.iLOG_INFO, "update_resume_btn ok")
                                UpdateSceneController.onUpdatePageSceneState(systemInfo.scene_PORTABLE_DEVICE_COPY,
                                                                             QmlSceneController.UMA_PortableFileCopyResume)
                                updateDownloadVoew.updateStateChanged(systemInfo.status_UP_RESUEM)
                                UpdateSceneController.sendDownloadResume()
                                UpdateSceneController.setCopyPauseState(false)
                                updateDownloadVoew.updateTopIcon()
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
                                SceneController.sendCurrentViewMode(systemInfo.scene_PORTABLE_DEVICE_COPY_CANCEL)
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
        width: parent ? parent.width : 0
        anchors.bottom: parent ? parent.bottom : undefined
        textcolor: fontInfo.whiteColor
        bgcolor: fontInfo.noticeBGColor
    }

    Connections {
        target: SceneController
        function onPortableFileCopyProgressBar(bytesReceived, bytesTotal, speed, progress, remain) {
            updateDownloadVoew.portableFileCopyProgressBar(bytesReceived, bytesTotal, speed, progress, remain)
        }
    }
    Connections {
        target: UpdateSceneController
        function onResumeCopyServiceJoin() {
            updateDownloadVoew.updateStateChanged(systemInfo.status_UP_RESUEM)
        }
    }
    Connections {
        target: UpdateSceneController
        function onInitPortableUpdateStatus() {
            updateDownloadVoew.updateStateChanged(systemInfo.status_UP_READY)
        }
    }
    Connections {
        target: UpdateSceneController
    }
}
