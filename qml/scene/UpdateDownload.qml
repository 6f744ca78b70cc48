import QtQuick 2.9
import QtQuick.Controls 2.2
import QmlSceneController 1.0
import "../system"
import "UpdateProgressText.js" as ProgressText
import "../common/SizeText.js" as SizeText

// The page that follows one vehicle's package through download, unpacking
// and the copy to a removable drive (the download scene and its pause), on
// the body it shares with the copy page (UpdateProgressPage.qml): the phase,
// percentage, bar, capacity, remaining time and speed the update controller
// publishes. Above, the device's system-guide web page from any address the
// controller names, once the vehicle panel is not in front of it.
UpdateProgressPage {
    id: updateDownloadVoew

    // The address the web area shows; read once, replaced by restart().
    property string webUrl: SceneController.getSystemInfoUrl()

    sceneId: systemInfo.scene_UPDATE_DOWNLOAD
    stopQuestionScene: systemInfo.scene_UPDATE_STOP_CHECK
    documentName: "UpdateDownload.qml"
    resumeNeedsTheDrive: true

    SystemInfo { id: systemInfo }
    DLTLog { id: dltLog }

    function capacityLine() {
        return statusLine(idString.LID_PC_30000_05,
                          SizeText.capacity(UpdateSceneController.nReceiveSize, UpdateSceneController.nTotalSize))
    }

    // What each phase shows; a status without a row changes nothing.
    function updateStatusChanged(status) {
        if (status === systemInfo.status_UP_READY) {
            dltLog.hlog(systemInfo.iLOG_INFO, "systemInfo.status_UP_READY ")
            phaseLabel.text = idString.LID_PC_10400_02
            capacityText.text = statusLine(idString.LID_PC_30000_05, idString.LID_PC_30000_09)
            speedText.text = statusLine(idString.LID_PC_30000_06, idString.LID_PC_30000_09)
            remainingText.text = statusLine(idString.LID_PC_30000_03, idString.LID_PC_30000_09)
            pauseButton.clickable = false
        } else if (status === systemInfo.status_UP_DOWNLOADING) {
            pauseButton.clickable = true
        } else if (status === systemInfo.status_UP_PAUSE) {
            phaseLabel.text = idString.LID_PC_30000_27
            showPausedLayout()
        } else if (status === systemInfo.status_UP_RESUEM) {
            showRunningLayout()
        } else if (status === systemInfo.status_UP_DOWNLOAD_DONE) {
            dltLog.hlog(systemInfo.iLOG_INFO, "systemInfo.status_UP_DOWNLOAD_DONE ")
            speedText.text = statusLine(idString.LID_PC_30000_06, idString.LID_PC_30001_03)
            setVisible([capacityText, speedText, remainingText], true)
        } else if (status === systemInfo.status_UP_UNZIP) {
            phaseLabel.text = idString.LID_PC_30001_06
            pauseButton.clickable = true
            speedText.text = statusLine(idString.LID_PC_30000_06, idString.LID_PC_30001_03)
            setVisible([phaseLabel, speedText], true)
        } else if (status === systemInfo.status_UP_COPY) {
            phaseLabel.text = idString.LID_PC_30001_04
            pauseButton.clickable = true
            speedText.text = statusLine(idString.LID_PC_30000_06, idString.LID_PC_30001_03)
            setVisible([phaseLabel, speedText], true)
        } else if (status === systemInfo.status_UP_COPY_DONE) {
            UpdateSceneController.nUpdateStatus = systemInfo.status_UP_COMPLETE
        }
    }

    onPausing: {
        UpdateSceneController.sendDownloadPause()
        UpdateSceneController.nUpdateStatus = systemInfo.status_UP_PAUSE
    }
    onResuming: {
        UpdateSceneController.sendDownloadResume()
        UpdateSceneController.nUpdateStatus = systemInfo.status_UP_RESUEM
    }

    onRestart: {
        dltLog.hlog(systemInfo.iLOG_INFO, "UpdateDownload.qml onRestart()")
        SceneController.sendSystemInfoUrl()
        const scheme = /http:\/\/|https:\/\//gi
        const shown = String(updateDownloadVoew.webUrl).replace(scheme, "")
        const wanted = String(SceneController.getSystemInfoUrl()).replace(scheme, "")
        if (shown === wanted)
            return
        webArea.shown = false
        spinner.visible = true
        updateDownloadVoew.webUrl = SceneController.getSystemInfoUrl()
        resetLines()
        updateStatusChanged(UpdateSceneController.nUpdateStatus)
    }

    // The web engine comes in only for a page that answered: an unreachable
    // one stays behind the vehicle panel for the page's whole life.
    Loader {
        id: webArea
        objectName: "webArea"
        property bool shown: false
        parent: updateDownloadVoew.guideArea
        width: 803
        height: 310
        visible: shown
        active: !updateDownloadVoew.vehiclePanel.visible && updateDownloadVoew.webUrl !== ""
        source: "../common/SystemGuideWebView.qml"
        onLoaded: {
            item.url = Qt.binding(function() { return updateDownloadVoew.webUrl })
            item.loadProgressChanged.connect(function() {
                const progress = item.loadProgress
                dltLog.hlog(systemInfo.iLOG_INFO, "SystemUpdateInfo.qml onLoadingChanged " + progress)
                if (progress === 100) {
                    webArea.shown = true
                    updateDownloadVoew.spinner.visible = false
                }
            })
        }
    }

    // The progress lines as the controller's figures read now.
    function progressChanged() {
        if (updateDownloadVoew.prepareJoin)
            return
        if (UpdateSceneController.nUpdateStatus !== systemInfo.status_UP_PAUSE) {
            percentText.visible = true
            progressBar.value = ProgressText.percent(UpdateSceneController.nDownloadPrograss)
        }
    }
    function receiveSizeChanged() {
        if (updateDownloadVoew.prepareJoin)
            return
        const status = UpdateSceneController.nUpdateStatus
        if (status === systemInfo.status_UP_PAUSE)
            return
        if (status === systemInfo.status_UP_COPY)
            phaseLabel.text = idString.LID_PC_30001_04
        else if (status === systemInfo.status_UP_UNZIP)
            phaseLabel.text = idString.LID_PC_30001_06
        else if (UpdateSceneController.nDownloadReconnecting)
            phaseLabel.text = idString.LID_PC_90012_01
        else
            phaseLabel.text = idString.LID_PC_30000_02
        capacityText.text = capacityLine()
    }
    function copyProgressChanged() {
        if (updateDownloadVoew.prepareJoin)
            return
        phaseLabel.text = idString.LID_PC_30001_04
        capacityText.text = capacityLine()
    }
    function speedChanged() {
        if (updateDownloadVoew.prepareJoin)
            return
        const status = UpdateSceneController.nUpdateStatus
        if (status === systemInfo.status_UP_PAUSE)
            return
        if (status === systemInfo.status_UP_DOWNLOAD_DONE) {
            speedText.text = statusLine(idString.LID_PC_30000_06, idString.LID_PC_30001_03)
            return
        }
        // No byte comes while reconnecting: no speed to show.
        if (UpdateSceneController.nDownloadReconnecting) {
            speedText.text = speedText.defaultText()
            return
        }
        speedText.text = statusLine(idString.LID_PC_30000_06,
                                    ProgressText.speed(UpdateSceneController.nDownloadSpeed,
                                                       qsTr(" KB/s"), qsTr(" MB/s")))
    }
    function remainTimeChanged() {
        if (updateDownloadVoew.prepareJoin)
            return
        if (UpdateSceneController.nUpdateStatus === systemInfo.status_UP_PAUSE)
            return
        if (UpdateSceneController.nDownloadReconnecting) {
            remainingText.text = remainingText.defaultText()
            return
        }
        remainingText.text = statusLine(idString.LID_PC_30000_03,
                                        ProgressText.remaining(UpdateSceneController.nDownRemainTime,
                                                               progressBar.value, idString))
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
                progressBar.value = ProgressText.percent(progress)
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
