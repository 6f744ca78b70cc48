import QtQuick 2.9
import QtQuick.Controls 2.2
import QmlSceneController 1.0
import "../system"
import "UpdateProgressText.js" as ProgressText
import "../common/SizeText.js" as SizeText

// The copy of the update package onto the SD card or USB stick, on the body
// it shares with the download page (UpdateProgressPage.qml): the vehicle's
// system-guide page (or, when it cannot be reached, the vehicle's picture
// and data) over the copy's state, percentage, bar and status lines. The
// copy runs in the update manager; the page steers it through the update
// scene controller and follows its progress reports. Leaving the main stack
// ends the copy.
UpdateProgressPage {
    id: updateDownloadVoew

    property var playState
    // The guide page's address, taken when the page is created, and
    // whether it has loaded.
    property string guideUrl: SceneController.getSystemInfoUrl()
    property bool guideShown: false

    sceneId: systemInfo.scene_PORTABLE_DEVICE_COPY
    stopQuestionScene: systemInfo.scene_PORTABLE_DEVICE_COPY_CANCEL
    documentName: "PortableDeviceCopy.qml"
    lockedButtonsLookDisabled: false
    percentGap: ""
    // The phase stands a little lower than on the download page.
    phaseLabel.y: 6

    SystemInfo { id: systemInfo }
    DLTLog { id: dltLog }

    function updateStateChanged(status) {
        playState = status
        UpdateSceneController.nUpdateStatus = status
        if (playState === systemInfo.status_UP_READY) {
            phaseLabel.text = idString.LID_PC_10400_02
            portableFileCopyProgressBar(0, 0, 0, 0, 0)
            pauseButton.clickable = false
        } else if (playState === systemInfo.status_UP_PAUSE) {
            phaseLabel.text = idString.LID_PC_30000_27
            showPausedLayout()
        } else if (playState === systemInfo.status_UP_RESUEM) {
            phaseLabel.text = idString.LID_PC_30001_04
            showRunningLayout()
        } else if (playState === systemInfo.status_UP_COPY) {
            phaseLabel.text = idString.LID_PC_30001_04
            speedText.text = statusLine(idString.LID_PC_30000_06, idString.LID_PC_30001_03)
            remainingText.text = statusLine(idString.LID_PC_30000_03, idString.LID_PC_30001_03)
            pauseButton.clickable = true
        } else if (playState === systemInfo.status_UP_COPY_DONE) {
            UpdateSceneController.setUpdateStatus(systemInfo.status_UP_COMPLETE)
        }
    }

    // One progress report of the copy: sizes in bytes, progress in
    // percent. Speed and the report's own remaining time are not shown.
    function portableFileCopyProgressBar(bytesReceived, bytesTotal, speed, progress, remain) {
        var received = ProgressText.finiteOrZero(bytesReceived)
        var total = ProgressText.finiteOrZero(bytesTotal)
        var percent = ProgressText.percent(progress)
        capacityText.text = statusLine(idString.LID_PC_30000_05, SizeText.capacity(received, total))
        progressBar.value = percent
        if (received > 0) {
            if (playState === systemInfo.status_UP_READY)
                updateStateChanged(systemInfo.status_UP_COPY)
        } else {
            UpdateSceneController.nCopyRemainTime = 0
        }
        phaseLabel.text = idString.LID_PC_30001_04
        remainingText.text = statusLine(idString.LID_PC_30000_03,
                                        ProgressText.remaining(UpdateSceneController.nCopyRemainTime, percent, idString))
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
            spinner.visible = false
        }
    }

    onPausing: updateStateChanged(systemInfo.status_UP_PAUSE)
    onResuming: {
        updateStateChanged(systemInfo.status_UP_RESUEM)
        UpdateSceneController.sendDownloadResume()
    }

    onRestart: {
        dltLog.hlog(systemInfo.iLOG_INFO, "PortableDeviceCopy.qml onRestart()")
        SceneController.sendSystemInfoUrl()
        var scheme = /http:\/\/|https:\/\//gi
        var shown = String(guideUrl).replace(scheme, "")
        var wanted = String(SceneController.getSystemInfoUrl()).replace(scheme, "")
        if (shown !== wanted) {
            guideShown = false
            spinner.visible = true
            guideUrl = SceneController.getSystemInfoUrl()
        }
        resetLines()
        updateStateChanged(UpdateSceneController.nUpdateStatus)
    }

    Component.onCompleted: updateStateChanged(systemInfo.status_UP_READY)

    // The web engine comes in only for an https address.
    Loader {
        id: webView
        objectName: "webView"
        parent: updateDownloadVoew.guideArea
        width: 803
        height: 310
        visible: updateDownloadVoew.guideShown
        active: /^https:\/\//i.test(updateDownloadVoew.guideUrl)
        source: "../common/GuideWebView.qml"
        onLoaded: {
            item.view = updateDownloadVoew
            item.url = Qt.binding(function() { return updateDownloadVoew.guideUrl })
        }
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
        function onInitPortableUpdateStatus() {
            updateDownloadVoew.updateStateChanged(systemInfo.status_UP_READY)
        }
    }
}
