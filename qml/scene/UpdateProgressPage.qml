import QtQuick 2.9
import QtQuick.Window 2.0
import QtQuick.Controls 2.2
import TopIconStateModel 1.0
import QmlSceneController 1.0
import "../system"
import "../common"
import "UpdateProgressText.js" as ProgressText
import "../popup/PopupTexts.js" as PopupTexts

// The body of the pages that follow one vehicle's package: the download
// with its unpacking (UpdateDownload.qml) and the copy onto a removable
// drive (PortableDeviceCopy.qml). Above: the page's system-guide area
// (`guideArea`, where the page puts its own web view), or the vehicle panel
// when that guide cannot be reached. Below: the phase, percentage, bar,
// capacity, remaining time and speed, and Pause, or once paused, Continue
// and Cancel. The page fills the lines from what it follows and hands the
// buttons on (`pausing`, `resuming`).
// Pause and Continue lock each other for one second; while a button is
// locked it takes no click.
Page {
    id: progressPage

    // The scene the buttons are reported under, the question Cancel and
    // back open, and the document's name for the log.
    property int sceneId
    property int stopQuestionScene
    property string documentName
    // Continue first makes sure the removable drive chosen is still there.
    property bool resumeNeedsTheDrive: false
    // Whether a locked Pause or Continue is drawn disabled.
    property bool lockedButtonsLookDisabled: true
    // Between the figure and "%" ("45 %" or "45%").
    property string percentGap: " "

    // True for one second after Pause or Continue: progress reports that
    // still arrive from before the click change nothing.
    property bool prepareJoin: false

    // The root window's size (900 x 680 in the program).
    readonly property int windowWidth: Window.window ? Window.window.width : sizeInfo.w_ORVANDO_WIDTH
    readonly property int windowHeight: Window.window ? Window.window.height : 680

    // What the page fills and shows.
    readonly property alias guideArea: systemUpdateimage
    readonly property alias spinner: webviewLoading
    readonly property alias vehiclePanel: main_download_fail
    readonly property alias phaseLabel: download_label
    readonly property alias percentText: showProgressText
    readonly property alias progressBar: showProgress
    readonly property alias capacityText: showReceiveText
    readonly property alias remainingText: showReceiveTime
    readonly property alias speedText: showReceiveSpeed
    readonly property alias pauseButton: update_stop_btn
    readonly property alias resumeButton: update_resume_btn

    signal start()
    signal restart()
    signal backClicked()
    // Pause or Continue clicked: the page hands it on and shows the new
    // status; the locks and the top bar follow here.
    signal pausing()
    signal resuming()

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

    function setVisible(items, shown) {
        for (var i = 0; i < items.length; ++i)
            items[i].visible = shown
    }

    function showPausedLayout() {
        setVisible([update_stop_btn, showProgressText, update_label], false)
        setVisible([pause_label, update_resume_btn, update_cancel_btn], true)
        setVisible([showReceiveSpeed, showReceiveTime, showReceiveText], false)
    }

    function showRunningLayout() {
        setVisible([update_stop_btn, showProgressText, update_label], true)
        setVisible([pause_label, update_resume_btn, update_cancel_btn], false)
        setVisible([showReceiveSpeed, showReceiveTime, showReceiveText, showProgress], true)
    }

    // The three status lines back at "Calculating".
    function resetLines() {
        showReceiveSpeed.text = showReceiveSpeed.defaultText()
        showReceiveTime.text = showReceiveTime.defaultText()
        showReceiveText.text = showReceiveText.defaultText()
    }

    function pauseUpdate() {
        UpdateSceneController.onUpdatePageSceneState(sceneId, QmlSceneController.UMA_PortableFileCopyPause)
        pausing()
        UpdateSceneController.setCopyPauseState(true)
        updateTopIcon()
        prepareJoin = true
        update_resume_btn.clickable = false
        serviceContinueButtonTimer.restart()
        SceneController.sendDebugLogD9()
    }

    function resumeUpdate() {
        if (resumeNeedsTheDrive) {
            const exists = SceneController.existSelectedDrive()
            dltLog.hlog(systemInfo.iLOG_INFO, "update_resume_btn ok: ", exists)
            if (SceneController.nSelectedDiskIndex > 0 && exists === false) {
                SceneController.sendCurrentViewMode(systemInfo.scene_PORTABLE_DEVICE_COPY_REMOVE_ERROR)
                return
            }
        } else {
            dltLog.hlog(systemInfo.iLOG_INFO, "update_resume_btn ok")
        }
        UpdateSceneController.onUpdatePageSceneState(sceneId, QmlSceneController.UMA_PortableFileCopyResume)
        resuming()
        UpdateSceneController.setCopyPauseState(false)
        updateTopIcon()
        prepareJoin = true
        download_label.text = idString.LID_PC_10400_02
        update_stop_btn.clickable = false
        servicePauseButtonTimer.restart()
        SceneController.sendDebugLogD10()
    }

    onStart: updateTopIcon()
    onBackClicked: SceneController.sendCurrentViewMode(stopQuestionScene)

    // Whatever takes the page off the stack stops the update behind it.
    StackView.onRemoved: {
        dltLog.hlog(systemInfo.iLOG_INFO, documentName + " onRemoved")
        UpdateSceneController.nUpdateStatus = systemInfo.status_UP_INIT
        UpdateSceneController.onUpdatePageSceneState(sceneId, QmlSceneController.UMA_PortableFileCopyAbort)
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
            progressPage.prepareJoin = false
        }
    }
    Timer {
        id: serviceContinueButtonTimer
        interval: 1000
        repeat: false
        running: false
        onTriggered: {
            progressPage.prepareJoin = false
            update_resume_btn.clickable = true
        }
    }

    // The vehicle panel, over the guide area once its page proved
    // unreachable; it ends where the progress area begins, so the
    // percentage stays whole.
    Rectangle {
        id: main_download_fail
        objectName: "main_download_fail"
        x: update_step.x
        y: update_step.height
        width: progressPage.windowWidth
        height: main_right_middle.y - y
        z: 3
        visible: false
        color: "white"

        Row {
            anchors.left: parent.left
            anchors.leftMargin: 71
            topPadding: 64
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
                // Nothing to load while the vehicle names no picture.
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
                    leftPadding: SceneController.nLayoutMirroringEnabled ? 0 : 15
                    rightPadding: SceneController.nLayoutMirroringEnabled ? 15 : 0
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
                    leftPadding: SceneController.nLayoutMirroringEnabled ? 0 : 15
                    rightPadding: SceneController.nLayoutMirroringEnabled ? 15 : 0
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
                    leftPadding: SceneController.nLayoutMirroringEnabled ? 0 : 15
                    rightPadding: SceneController.nLayoutMirroringEnabled ? 15 : 0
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
                    width: progressPage.windowWidth
                    height: progressPage.windowHeight - update_step.height
                    color: fontInfo.whiteColor

                    // The page's guide view goes in here.
                    Item {
                        id: systemUpdateimage
                        anchors.left: parent.left
                        anchors.leftMargin: 49
                        y: 79 - main_left_top.y
                        width: 803
                        height: 310
                    }
                    Image {
                        id: webviewLoading
                        objectName: "webviewLoading"
                        property int currentImage: 1
                        anchors.left: parent.left
                        anchors.leftMargin: 395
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
                    width: progressPage.windowWidth
                    height: progressPage.windowHeight - 500
                    color: fontInfo.whiteColor
                    LayoutMirroring.enabled: SceneController.nLayoutMirroringEnabled

                    Row {
                        anchors.left: parent.left
                        anchors.leftMargin: 70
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
                            text: SceneController.nLayoutMirroringEnabled
                                  ? qsTr("%") + progressPage.percentGap + showProgress.value
                                  : showProgress.value + progressPage.percentGap + qsTr("%")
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
                    UpdateProgressBar {
                        id: showProgress
                        objectName: "showProgress"
                        anchors.left: parent.left
                        anchors.leftMargin: 70
                        y: 38
                    }
                    Row {
                        anchors.left: parent.left
                        anchors.leftMargin: 70
                        y: 64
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
                        anchors.left: parent.left
                        anchors.leftMargin: 70
                        y: 87
                        LayoutMirroring.enabled: SceneController.nLayoutMirroringEnabled
                        StartAlignedText {
                            id: showReceiveSpeed
                            objectName: "showReceiveSpeed"
                            width: 380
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
                        anchors.left: parent.left
                        anchors.leftMargin: 70
                        width: 750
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
                    width: 760
                    height: progressPage.windowHeight - 500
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
                            enabled: clickable || !progressPage.lockedButtonsLookDisabled
                            text: idString.LID_PC_30000_33
                            onClicked: {
                                dltLog.hlog(systemInfo.iLOG_INFO, "update_stop_btn ok")
                                progressPage.pauseUpdate()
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
                            enabled: clickable || !progressPage.lockedButtonsLookDisabled
                            text: idString.LID_PC_30001_01
                            onClicked: progressPage.resumeUpdate()
                        }
                        CommonButtonType2 {
                            id: update_cancel_btn
                            objectName: "update_cancel_btn"
                            visible: false
                            text: idString.LID_PC_30001_02
                            onClicked: {
                                dltLog.hlog(systemInfo.iLOG_INFO, "update_cancel_btn ok")
                                SceneController.sendCurrentViewMode(progressPage.stopQuestionScene)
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
        width: progressPage.width
        anchors.bottom: parent ? parent.bottom : undefined
        bgcolor: fontInfo.noticeBGColor
        textcolor: fontInfo.whiteColor
    }
}
