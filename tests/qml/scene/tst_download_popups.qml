import QtQuick 2.15
import QtTest 1.2
import TopIconStateModel 1.0
import QmlNetworkResponse 1.0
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
              answers: { button_yes: ["page:7:43", "scene:76"], button_no: ["scene:7"], back: ["scene:7"] } },
            { tag: "download error", scene: systemInfo.scene_UPDATE_ERROR,
              document: "qrc:/qml/popup/UpdateDownloadError.qml", icons: [true, true, true],
              texts: ["LID_PC_30300_01", "LID_PC_30300_02", "LID_PC_30301_08", "LID_PC_10501_05", "LID_PC_10501_04"],
              answers: { button_yes: ["scene:7", "page:26:47", "update:5:20"],
                         button_no: ["page:26:49", "scene:3"], back: ["page:26:49", "scene:3"] } },
            { tag: "download information", scene: systemInfo.scene_DOWNLOAD_INFO,
              document: "qrc:/qml/popup/DownloadInfo.qml", icons: [true, true, true],
              texts: ["LID_PC_30300_01", "LID_PC_30300_09", "LID_PC_30300_06", "LID_PC_10501_05", "LID_PC_10501_04"],
              answers: { button_yes: ["scene:7", "page:26:47", "update:5:20"],
                         button_no: ["page:26:49", "scene:3"], back: ["page:26:49", "scene:3"] } },
            { tag: "archive does not open", scene: systemInfo.scene_DECOMPRESSION_ERROR3,
              document: "qrc:/qml/popup/DecompressionError3.qml", icons: [true, true, true],
              texts: ["LID_PC_30301_01", "LID_PC_30301_02", "LID_PC_30301_03", "LID_PC_30301_06", "LID_PC_30301_07"],
              code: "3 : ERR_UNZIP_FAIL_MODULE",
              answers: { button_retry: ["scene:7", "page:52:47", "update:5:20"],
                         button_cancel: ["page:52:49", "scene:3"], back: ["page:52:49", "scene:3"] } },
            { tag: "no archive formed", scene: systemInfo.scene_DECOMPRESSION_ERROR4,
              document: "qrc:/qml/popup/DecompressionError4.qml", icons: [true, true, true],
              texts: ["LID_PC_30301_01", "LID_PC_30301_02", "LID_PC_30301_03", "LID_PC_30301_06", "LID_PC_30301_07"],
              code: "4 : ERR_UNZIP_FAIL_RENAME",
              answers: { button_retry: ["scene:7", "page:53:47", "update:5:20"],
                         button_cancel: ["page:53:49", "scene:3"], back: ["page:53:49", "scene:3"] } },
            { tag: "update stopped", scene: systemInfo.scene_UPDATE_DOWNLOAD_ABORT_INFO,
              document: "qrc:/qml/popup/UpdateDownloadAbortInfo.qml", icons: [true, true, true],
              texts: ["LID_PC_70200_01", "LID_PC_70200_02", "LID_PC_70200_03"],
              answers: { button_yes: ["scene:3"], back: ["scene:25"] } },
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
        return [ { tag: "12", scene: 12 }, { tag: "13", scene: 13 }, { tag: "24", scene: 24 } ]
    }
    function test_stopConfirmationUnderEachOfItsScenes(data) {
        var page = open(data.scene, "qrc:/qml/scene/UpdateDownloadCancel.qml")
        page.backClicked()
        compare(sceneEvents.timeline(), ["scene:7"])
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
        mouseClick(link)
        mouseClick(link)
        tryVerify(function() { return testProbe.logHas("sendOpenUrlRequestInternal type: 4") }, 10000)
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
        compare(sceneEvents.timeline(), ["page:26:49", "scene:64"])
        compare(UpdateSceneController.getDealerPlayState()[0], { page: 26, action: 49 })

        popup = open(systemInfo.scene_UPDATE_ERROR, "qrc:/qml/popup/UpdateDownloadError.qml")
        mouseClick(findChild(popup, "button_yes"))
        compare(sceneEvents.timeline(), ["scene:64", "page:26:47", "update:5:20"])
        compare(UpdateSceneController.getDealerPlayState()[0], { page: 26, action: 47 })

        popup = open(systemInfo.scene_UPDATE_ERROR, "qrc:/qml/popup/UpdateDownloadError.qml")
        UpdateSceneController.setDealerPlayState(0, 0)
        popup.backClicked()
        compare(sceneEvents.timeline(), ["page:26:49", "scene:64"])
        compare(UpdateSceneController.getDealerPlayState()[0], { page: 0, action: 0 }, "back records nothing")

        popup = open(systemInfo.scene_DOWNLOAD_INFO, "qrc:/qml/popup/DownloadInfo.qml")
        compare(TopIconStateModel.homeEnabled, true)
        mouseClick(findChild(popup, "button_no"))
        compare(sceneEvents.timeline(), ["page:26:49", "scene:3"])
        UpdateSceneController.nDealerModeJoin = false
    }

    // Opened from the copy cancel confirmation, back returns there.
    function test_abortInformationBackToTheCopyConfirmation() {
        SceneController.sendCurrentViewMode(systemInfo.scene_PORTABLE_DEVICE_COPY_CANCEL)
        var popup = open(systemInfo.scene_UPDATE_DOWNLOAD_ABORT_INFO, "qrc:/qml/popup/UpdateDownloadAbortInfo.qml")
        compare(SceneController.nBeforeSceneID, systemInfo.scene_PORTABLE_DEVICE_COPY_CANCEL)
        popup.backClicked()
        compare(sceneEvents.timeline(), ["scene:70"])
    }

    function test_networkInformationCancel_data() {
        return [
            { tag: "after the format confirmation", before: 5, timeline: ["scene:5"], closes: 0 },
            { tag: "after a locked drive", before: 61, timeline: ["scene:5"], closes: 0 },
            { tag: "after NTFS", before: 62, timeline: ["scene:5"], closes: 0 },
            { tag: "after Mac OS Extended", before: 63, timeline: ["scene:5"], closes: 0 },
            { tag: "after too little space", before: 77, timeline: ["scene:5"], closes: 0 },
            { tag: "over the vehicle list", before: 2, timeline: [], closes: 1 },
            { tag: "after the selected vehicle", before: 3, timeline: ["scene:2"], closes: 0 },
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

    // Try Again runs the drive preparation again only with a connection;
    // the test machine's answer decides which.
    function test_networkInformationTryAgain() {
        var popup = open(systemInfo.scene_NETWORK_INFO, "qrc:/qml/popup/NetworkInfo.qml")
        const connected = UpdateSceneController.getNetWorkState()
        mouseClick(findChild(popup, "button_yes"))
        compare(sceneEvents.timeline(), connected ? ["event:16:13"] : [])
    }

    // The download page comes back when the network is reported back.
    function test_networkErrorFollowsTheReportedNetwork() {
        open(systemInfo.scene_UPDATE_NETWORK_ERROR, "qrc:/qml/popup/UpdateNetworkError.qml")
        UpdateSceneController.nUpdateNetworkState = false
        compare(sceneEvents.timeline(), [])
        UpdateSceneController.nUpdateNetworkState = true
        compare(sceneEvents.timeline(), ["scene:7", "update:5:20"])
    }

    // Without a service region the program cannot go on: no icons, and the
    // one button closes the program (not clicked here); with one, the popup
    // frees home, back and settings and its OK only closes it. Back always
    // only closes it.
    function test_networkErrorFollowsTheServiceRegion() {
        var popup = open(systemInfo.scene_UPDATE_NETWORK_ERROR, "qrc:/qml/popup/UpdateNetworkError.qml")
        const undefinedRegion = QmlNetworkResponse.currentRegionUndefined === true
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
