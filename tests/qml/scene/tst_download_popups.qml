import QtQuick 2.15
import QtTest 1.2
import TopIconStateModel 1.0
import QmlNetworkResponse 1.0
import QmlSceneController 1.0
import "qrc:/qml/system"

// The stop confirmation and the download, unpacking, network and abort
// popups, each reached through its scene: its texts, the top-bar icons it
// frees, and what each of its answers asks of the scene controller and
// hands to the update manager, in order.
TestCase {
    id: testCase
    name: "DownloadPopups"
    when: windowShown
    visible: true
    width: 900
    height: 680

    Item { id: window; width: 900; height: 680 }

    SystemInfo { id: systemInfo }
    // The main window's log, which popups without their own write to.
    DLTLog { id: dltLog }

    // The timeline's entries (see sceneEvents.timeline) by name.
    function scene(id) { return "scene:" + id }
    function page(id, action) { return "page:" + id + ":" + action }
    function update(state, type) { return "update:" + state + ":" + type }
    function event(filter, type) { return "event:" + filter + ":" + type }

    // Opens the document as the shell does: its scene is asked for, the
    // document comes from the address the controller names, start() follows.
    function open(scene, document) {
        SceneController.sendCurrentViewMode(scene)
        var address = SceneController.nSceneQmlAddress
        compare(address, document)
        var component = Qt.createComponent(address)
        compare(component.status, Component.Ready, component.errorString())
        var popup = createTemporaryObject(component, testCase, { width: 900, height: 620 })
        verify(popup)
        popup.title = String(scene)
        TopIconStateModel.homeEnabled = !TopIconStateModel.homeEnabled
        TopIconStateModel.bottomsEnabled = true
        popup.start()
        waitForRendering(popup)
        sceneEvents.clear()
        testProbe.clearLog()
        testProbe.clearOpened()
        return popup
    }

    // The local server of a test is gone before the next one.
    function cleanup() { localServer.stop() }

    function shownTexts(item, out) {
        if (item.text !== undefined && typeof item.text === "string")
            out.push(item.text)
        var kids = item.children
        for (var i = 0; kids && i < kids.length; ++i)
            shownTexts(kids[i], out)
        return out
    }

    function pages() {
        return [
            { tag: "stop confirmation", scene: systemInfo.scene_UPDATE_STOP_CHECK,
              document: "qrc:/qml/scene/UpdateDownloadCancel.qml", icons: [false, false, false],
              texts: ["LID_PC_30100_01", "LID_PC_30100_02", "LID_PC_30100_03", "LID_PC_30100_04"],
              answers: { button_yes: [page(systemInfo.scene_UPDATE_DOWNLOAD, QmlSceneController.UMA_PortableFileCopyAbort), scene(systemInfo.scene_UPDATE_DOWNLOAD_ABORT_INFO)], button_no: [scene(systemInfo.scene_UPDATE_DOWNLOAD)], back: [scene(systemInfo.scene_UPDATE_DOWNLOAD)] } },
            { tag: "download error", scene: systemInfo.scene_UPDATE_ERROR,
              document: "qrc:/qml/popup/UpdateDownloadError.qml", icons: [true, true, true],
              texts: ["LID_PC_30300_01", "LID_PC_30300_02", "LID_PC_30301_08", "LID_PC_10501_05", "LID_PC_10501_04"],
              answers: { button_yes: [scene(systemInfo.scene_UPDATE_DOWNLOAD), page(systemInfo.scene_UPDATE_ERROR, QmlSceneController.UMA_RETRY), update(QmlSceneController.US_StartDownload, QmlSceneController.UST_Page)],
                         button_no: [page(systemInfo.scene_UPDATE_ERROR, QmlSceneController.UMA_CANCEL), scene(systemInfo.scene_VEHICLE_SELECT_INFO)], back: [page(systemInfo.scene_UPDATE_ERROR, QmlSceneController.UMA_CANCEL), scene(systemInfo.scene_VEHICLE_SELECT_INFO)] } },
            { tag: "download information", scene: systemInfo.scene_DOWNLOAD_INFO,
              document: "qrc:/qml/popup/DownloadInfo.qml", icons: [true, true, true],
              texts: ["LID_PC_30300_01", "LID_PC_30300_09", "LID_PC_30300_06", "LID_PC_10501_05", "LID_PC_10501_04"],
              answers: { button_yes: [scene(systemInfo.scene_UPDATE_DOWNLOAD), page(systemInfo.scene_UPDATE_ERROR, QmlSceneController.UMA_RETRY), update(QmlSceneController.US_StartDownload, QmlSceneController.UST_Page)],
                         button_no: [page(systemInfo.scene_UPDATE_ERROR, QmlSceneController.UMA_CANCEL), scene(systemInfo.scene_VEHICLE_SELECT_INFO)], back: [page(systemInfo.scene_UPDATE_ERROR, QmlSceneController.UMA_CANCEL), scene(systemInfo.scene_VEHICLE_SELECT_INFO)] } },
            { tag: "archive does not open", scene: systemInfo.scene_DECOMPRESSION_ERROR3,
              document: "qrc:/qml/popup/DecompressionError3.qml", icons: [true, true, true],
              texts: ["LID_PC_30301_01", "LID_PC_30301_02", "LID_PC_30301_03", "LID_PC_30301_06", "LID_PC_30301_07"],
              code: "3 : ERR_UNZIP_FAIL_MODULE",
              answers: { button_retry: [scene(systemInfo.scene_UPDATE_DOWNLOAD), page(systemInfo.scene_DECOMPRESSION_ERROR3, QmlSceneController.UMA_RETRY), update(QmlSceneController.US_StartDownload, QmlSceneController.UST_Page)],
                         button_cancel: [page(systemInfo.scene_DECOMPRESSION_ERROR3, QmlSceneController.UMA_CANCEL), scene(systemInfo.scene_VEHICLE_SELECT_INFO)], back: [page(systemInfo.scene_DECOMPRESSION_ERROR3, QmlSceneController.UMA_CANCEL), scene(systemInfo.scene_VEHICLE_SELECT_INFO)] } },
            { tag: "no archive formed", scene: systemInfo.scene_DECOMPRESSION_ERROR4,
              document: "qrc:/qml/popup/DecompressionError4.qml", icons: [true, true, true],
              texts: ["LID_PC_30301_01", "LID_PC_30301_02", "LID_PC_30301_03", "LID_PC_30301_06", "LID_PC_30301_07"],
              code: "4 : ERR_UNZIP_FAIL_RENAME",
              answers: { button_retry: [scene(systemInfo.scene_UPDATE_DOWNLOAD), page(systemInfo.scene_DECOMPRESSION_ERROR4, QmlSceneController.UMA_RETRY), update(QmlSceneController.US_StartDownload, QmlSceneController.UST_Page)],
                         button_cancel: [page(systemInfo.scene_DECOMPRESSION_ERROR4, QmlSceneController.UMA_CANCEL), scene(systemInfo.scene_VEHICLE_SELECT_INFO)], back: [page(systemInfo.scene_DECOMPRESSION_ERROR4, QmlSceneController.UMA_CANCEL), scene(systemInfo.scene_VEHICLE_SELECT_INFO)] } },
            { tag: "update stopped", scene: systemInfo.scene_UPDATE_DOWNLOAD_ABORT_INFO,
              document: "qrc:/qml/popup/UpdateDownloadAbortInfo.qml", icons: [true, true, true],
              texts: ["LID_PC_70200_01", "LID_PC_70200_02", "LID_PC_70200_03"],
              answers: { button_yes: [scene(systemInfo.scene_VEHICLE_SELECT_INFO)], back: [scene(systemInfo.scene_UPDATE_STOP_CHECK)] } },
            { tag: "settings without network", scene: systemInfo.scene_NETWORK_ERROR,
              document: "qrc:/qml/popup/NetworkError.qml", icons: [true, true, false],
              texts: ["LID_PC_10501_01", "LID_PC_10501_02", "LID_PC_10501_03", "LID_PC_10507_06", "LID_PC_10507_07",
                      "LID_PC_10501_05", "LID_PC_10501_04"],
              answers: { button_no: [], back: [], button_yes: [] }, closes: true },
        ]
    }

    function test_textsAndTopBar_data() { return pages() }
    function test_textsAndTopBar(data) {
        var popup = open(data.scene, data.document)
        var texts = shownTexts(popup, []).join("\n")
        for (var i = 0; i < data.texts.length; ++i) {
            var wanted = idString[data.texts[i]]
            verify(wanted.length > 0, data.texts[i])
            verify(texts.indexOf(wanted) >= 0, data.texts[i] + " shown")
        }
        if (data.code !== undefined)
            compare(findChild(popup, "codeLine").text, idString.LID_PC_30301_08 + data.code)
        compare([TopIconStateModel.homeEnabled, TopIconStateModel.backEnabled, TopIconStateModel.settingsEnabled],
                data.icons)
        compare(TopIconStateModel.bottomsEnabled, false)
        compare(typeof popup.returnKeyPressed, "undefined", "Return and Enter do nothing here")
    }

    function answers() {
        var rows = []
        var all = pages()
        for (var i = 0; i < all.length; ++i) {
            for (var answer in all[i].answers)
                rows.push({ tag: all[i].tag + ": " + answer, page: all[i], answer: answer,
                            timeline: all[i].answers[answer] })
        }
        return rows
    }
    function test_answers_data() { return answers() }
    function test_answers(data) {
        var popup = open(data.page.scene, data.page.document)
        var closing = data.page.closes === true ? 1 : 0
        var closed = 0
        var onClose = function() { ++closed }
        SceneController.closingPopupRequested.connect(onClose)
        if (data.answer === "back") {
            popup.backClicked()
        } else {
            var button = findChild(popup, data.answer)
            verify(button && button.visible && button.width > 0, data.answer)
            mouseClick(button)
        }
        SceneController.closingPopupRequested.disconnect(onClose)
        compare(sceneEvents.timeline(), data.timeline)
        compare(closed, closing, "closes the popup")
    }

    // The stop confirmation's Yes clears the pause of the copy and writes
    // its error-log record after the scene change.
    function test_stopConfirmationClearsThePause() {
        var page = open(systemInfo.scene_UPDATE_STOP_CHECK, "qrc:/qml/scene/UpdateDownloadCancel.qml")
        UpdateSceneController.setCopyPauseState(true)
        mouseClick(findChild(page, "button_yes"))
        compare(UpdateSceneController.nCopyPauseState, false)
    }

    // The scene ids that share the stop confirmation give the same page.
    function test_stopConfirmationUnderEachOfItsScenes_data() {
        return [ { tag: "12", scene: systemInfo.scene_DEALER_MODE }, { tag: "13", scene: systemInfo.scene_UPDATE_INFO },
                 { tag: "24", scene: systemInfo.scene_INPUT_INFO_ERROR } ]
    }
    function test_stopConfirmationUnderEachOfItsScenes(data) {
        var page = open(data.scene, "qrc:/qml/scene/UpdateDownloadCancel.qml")
        page.backClicked()
        compare(sceneEvents.timeline(), [scene(systemInfo.scene_UPDATE_DOWNLOAD)])
    }

    function test_downloadErrorCode_data() {
        return [
            { tag: "download error", code: "6: ERR_DOWNLOAD" },
            { tag: "span count", code: "5: ERR_AG_NUMSPAN" },
        ]
    }
    function test_downloadErrorCode(data) {
        // The tuning mode's way of setting the code: 26 gives the span count, 49 the download error.
        UpdateSceneController.setValueScene(data.code === "5: ERR_AG_NUMSPAN" ? 26 : 49)
        var popup = open(systemInfo.scene_UPDATE_ERROR, "qrc:/qml/popup/UpdateDownloadError.qml")
        compare(findChild(popup, "codeLine").text, idString.LID_PC_30301_08 + " " + data.code)
    }

    function test_customerServiceLinkLeavesThePopupAsItIs_data() {
        return [
            { tag: "download error", scene: systemInfo.scene_UPDATE_ERROR, document: "qrc:/qml/popup/UpdateDownloadError.qml" },
            { tag: "download information", scene: systemInfo.scene_DOWNLOAD_INFO, document: "qrc:/qml/popup/DownloadInfo.qml" },
        ]
    }
    function test_customerServiceLinkLeavesThePopupAsItIs(data) {
        var popup = open(data.scene, data.document)
        var link = findChild(popup, "link")
        verify(link)
        const keys = ["LustremUpdatePortalHost", "ZolUpdatePortalHost", "PravenuUpdatePortalHost"]
        for (var key of keys)
            testProbe.setDeploymentValue(key, "site.example.invalid")
        try {
            mouseClick(link)
            mouseClick(link)
            // Each click opens the customer service page of the brand's site.
            tryVerify(function() { return testProbe.openedUrls().length === 2 }, 10000, JSON.stringify(testProbe.openedUrls()))
            for (var url of testProbe.openedUrls())
                verify(/^https:\/\/site\.example\.invalid\/.*\/csCenter$/.test(url), url)
        } finally {
            for (var name of keys)
                testProbe.setDeploymentValue(name, "")
        }
        compare(sceneEvents.timeline(), [], "nothing to the update manager, no scene")
    }

    // After the dealer page was shown the download error popup leads back
    // there, offers no icons and records the answer for it; the download
    // information popup knows no dealer mode.
    function test_dealerMode() {
        UpdateSceneController.nDealerModeJoin = true
        var popup = open(systemInfo.scene_UPDATE_ERROR, "qrc:/qml/popup/UpdateDownloadError.qml")
        compare([TopIconStateModel.homeEnabled, TopIconStateModel.backEnabled, TopIconStateModel.settingsEnabled],
                [false, false, false])
        mouseClick(findChild(popup, "button_no"))
        compare(sceneEvents.timeline(), [page(systemInfo.scene_UPDATE_ERROR, QmlSceneController.UMA_CANCEL), scene(systemInfo.scene_VEHICLE_LIST_MULTI_SELECTION)])
        compare(UpdateSceneController.getDealerPlayState()[0], { page: systemInfo.scene_UPDATE_ERROR, action: QmlSceneController.UMA_CANCEL })

        popup = open(systemInfo.scene_UPDATE_ERROR, "qrc:/qml/popup/UpdateDownloadError.qml")
        mouseClick(findChild(popup, "button_yes"))
        compare(sceneEvents.timeline(), [scene(systemInfo.scene_VEHICLE_LIST_MULTI_SELECTION), page(systemInfo.scene_UPDATE_ERROR, QmlSceneController.UMA_RETRY), update(QmlSceneController.US_StartDownload, QmlSceneController.UST_Page)])
        compare(UpdateSceneController.getDealerPlayState()[0], { page: systemInfo.scene_UPDATE_ERROR, action: QmlSceneController.UMA_RETRY })

        popup = open(systemInfo.scene_UPDATE_ERROR, "qrc:/qml/popup/UpdateDownloadError.qml")
        UpdateSceneController.setDealerPlayState(0, 0)
        popup.backClicked()
        compare(sceneEvents.timeline(), [page(systemInfo.scene_UPDATE_ERROR, QmlSceneController.UMA_CANCEL), scene(systemInfo.scene_VEHICLE_LIST_MULTI_SELECTION)])
        compare(UpdateSceneController.getDealerPlayState()[0], { page: 0, action: 0 }, "back records nothing")

        popup = open(systemInfo.scene_DOWNLOAD_INFO, "qrc:/qml/popup/DownloadInfo.qml")
        compare(TopIconStateModel.homeEnabled, true)
        mouseClick(findChild(popup, "button_no"))
        compare(sceneEvents.timeline(), [page(systemInfo.scene_UPDATE_ERROR, QmlSceneController.UMA_CANCEL), scene(systemInfo.scene_VEHICLE_SELECT_INFO)])
        UpdateSceneController.nDealerModeJoin = false
    }

    // Opened from the copy cancel confirmation, back returns there.
    function test_abortInformationBackToTheCopyConfirmation() {
        SceneController.sendCurrentViewMode(systemInfo.scene_PORTABLE_DEVICE_COPY_CANCEL)
        var popup = open(systemInfo.scene_UPDATE_DOWNLOAD_ABORT_INFO, "qrc:/qml/popup/UpdateDownloadAbortInfo.qml")
        compare(SceneController.nBeforeSceneID, systemInfo.scene_PORTABLE_DEVICE_COPY_CANCEL)
        popup.backClicked()
        compare(sceneEvents.timeline(), [scene(systemInfo.scene_PORTABLE_DEVICE_COPY_CANCEL)])
    }

    function test_networkInformationCancel_data() {
        return [
            { tag: "after the format confirmation", before: systemInfo.scene_UPDATE_SD_CARD_FORMAT_INFO, timeline: [scene(systemInfo.scene_UPDATE_SD_CARD_FORMAT_INFO)], closes: 0 },
            { tag: "after a locked drive", before: systemInfo.scene_VEHICLE_REMOVABLE_STORAGE_DRIVER_LOCK, timeline: [scene(systemInfo.scene_UPDATE_SD_CARD_FORMAT_INFO)], closes: 0 },
            { tag: "after NTFS", before: systemInfo.scene_VEHICLE_REMOVABLE_STORAGE_NOT_SUPPORT_NTFS, timeline: [scene(systemInfo.scene_UPDATE_SD_CARD_FORMAT_INFO)], closes: 0 },
            { tag: "after Mac OS Extended", before: systemInfo.scene_VEHICLE_REMOVABLE_STORAGE_NOT_SUPPORT_OS_EXTENTED, timeline: [scene(systemInfo.scene_UPDATE_SD_CARD_FORMAT_INFO)], closes: 0 },
            { tag: "after too little space", before: systemInfo.scene_PORTABLE_DEVICE_LACK_OF_SPACE_INFO, timeline: [scene(systemInfo.scene_UPDATE_SD_CARD_FORMAT_INFO)], closes: 0 },
            { tag: "over the vehicle list", before: systemInfo.scene_VEHICLE_SELECT, timeline: [], closes: 1 },
            { tag: "after the selected vehicle", before: systemInfo.scene_VEHICLE_SELECT_INFO, timeline: [scene(systemInfo.scene_VEHICLE_SELECT)], closes: 0 },
        ]
    }
    function test_networkInformationCancel(data) {
        for (var answer of ["button_no", "back"]) {
            SceneController.sendCurrentViewMode(data.before)
            var popup = open(systemInfo.scene_NETWORK_INFO, "qrc:/qml/popup/NetworkInfo.qml")
            compare([TopIconStateModel.homeEnabled, TopIconStateModel.backEnabled, TopIconStateModel.settingsEnabled],
                    [true, true, true])
            var closed = 0
            var onClose = function() { ++closed }
            SceneController.closingPopupRequested.connect(onClose)
            if (answer === "back")
                popup.backClicked()
            else
                mouseClick(findChild(popup, answer))
            SceneController.closingPopupRequested.disconnect(onClose)
            compare(sceneEvents.timeline(), data.timeline, answer)
            compare(closed, data.closes, answer)
        }
    }

    // Try Again runs the drive preparation again only with a connection.
    function test_networkInformationTryAgain_data() {
        return [
            { tag: "online", network: "online",
              timeline: [event(QmlSceneController.UPDATEM, QmlSceneController.UMS_PrepareDrive)] },
            { tag: "offline", network: "offline", timeline: [] },
        ]
    }
    function test_networkInformationTryAgain(data) {
        testProbe.setNetwork(data.network)
        try {
            var popup = open(systemInfo.scene_NETWORK_INFO, "qrc:/qml/popup/NetworkInfo.qml")
            mouseClick(findChild(popup, "button_yes"))
            compare(sceneEvents.timeline(), data.timeline)
        } finally {
            testProbe.setNetwork("")
        }
    }

    // The download page comes back when the network is reported back.
    function test_networkErrorFollowsTheReportedNetwork() {
        open(systemInfo.scene_UPDATE_NETWORK_ERROR, "qrc:/qml/popup/UpdateNetworkError.qml")
        UpdateSceneController.nUpdateNetworkState = false
        compare(sceneEvents.timeline(), [])
        UpdateSceneController.nUpdateNetworkState = true
        compare(sceneEvents.timeline(), [scene(systemInfo.scene_UPDATE_DOWNLOAD), update(QmlSceneController.US_StartDownload, QmlSceneController.UST_Page)])
    }

    // Without a service region the program cannot go on: no icons, and the
    // one button closes the program (not clicked here); with one, the popup
    // frees home, back and settings and its OK only closes it. Back always
    // only closes it. No server has told a region before the first row; the
    // second asks the local server for it (once known, it stays known).
    function test_networkErrorFollowsTheServiceRegion_data() {
        return [
            { tag: "no service region", served: false },
            { tag: "a service region", served: true },
        ]
    }
    function test_networkErrorFollowsTheServiceRegion(data) {
        if (data.served) {
            verify(localServer.start(), "the local update server runs")
            compare(QmlNetworkResponse.currentServiceRegion, systemInfo.region_KOREA)
        }
        const undefinedRegion = !data.served
        compare(QmlNetworkResponse.currentRegionUndefined, undefinedRegion)
        var popup = open(systemInfo.scene_UPDATE_NETWORK_ERROR, "qrc:/qml/popup/UpdateNetworkError.qml")
        var button = findChild(popup, "button_yes")
        compare(button.text, undefinedRegion ? idString.LID_PC_50620_04 : idString.LID_PC_10502_04)
        verify(!findChild(popup, "button_no").visible, "one answer only")
        compare([TopIconStateModel.homeEnabled, TopIconStateModel.backEnabled, TopIconStateModel.settingsEnabled],
                [!undefinedRegion, !undefinedRegion, !undefinedRegion])
        compare(TopIconStateModel.bottomsEnabled, false)
        var texts = shownTexts(popup, []).join("\n")
        for (var id of ["LID_PC_10501_01", "LID_PC_10501_02", "LID_PC_10501_03", "LID_PC_10507_06", "LID_PC_10507_07"])
            verify(texts.indexOf(idString[id]) >= 0, id + " shown")
        var closed = 0
        var onClose = function() { ++closed }
        SceneController.closingPopupRequested.connect(onClose)
        popup.backClicked()
        if (!undefinedRegion)
            mouseClick(button)
        SceneController.closingPopupRequested.disconnect(onClose)
        compare(closed, undefinedRegion ? 1 : 2)
        compare(sceneEvents.timeline(), [])
    }
}
