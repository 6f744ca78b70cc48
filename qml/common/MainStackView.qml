import QtQuick 2.15
import QtQuick.Controls 2.15
import QmlSceneController 1.0
import LoginConstants 1.0
import QmlNetworkResponse 1.0
import "../system"

// The page stack of the main window, in three layers: the main stack of
// pages; above it the popup layer, one popup at a time; above that the
// settings layer, which holds the settings page and the popups shown over
// it. After every change the item on top is told: the one that left gets
// pause(), a page pushed gets start(), a page on top again gets restart()
// (or start() when it has no restart()), and its title, the scene id,
// becomes the current scene.
Item {
    id: stackView
    width: 900
    visible: false

    SystemInfo {
        id: systemInfo
    }
    DLTLog {
        id: dltLog
    }

    // Pages on the main stack, plus one for a popup, plus one for a shown
    // settings layer.
    readonly property int depth: mainStack.depth + (popupLayer.active ? 1 : 0) + (settings.visible ? 1 : 0)
    // The item on top of everything.
    readonly property var currentItem: __top()
    // The scene id of the popup in the popup layer; -1 without one.
    readonly property int currentPopupID: popupLayer.active && popupLayer.item && popupLayer.item.title !== undefined
                                          && String(popupLayer.item.title) !== "" ? Number(popupLayer.item.title) : -1
    // True until the login page has read it on its first start.
    property var isFirstLoginScene: true
    property alias settings: settings
    property alias popupLayer: popupLayer

    // The answers given on a terms page in consent mode. The close
    // confirmation takes that page's place in the popup layer, and No makes
    // the page again: it shows these answers, so none is lost. Emptied when
    // consent mode begins or ends.
    property var consentAnswers: ({})
    Connections {
        target: SceneController
        function onRegionInfoShowChanged() { stackView.consentAnswers = ({}) }
    }

    // The state the first page was built for.
    property bool __brandSelection: false
    property int __firstPageRegion: -1

    StackView {
        id: mainStack
        anchors.fill: parent
        // Pages change at once: no animation between them.
        pushEnter: null
        pushExit: null
        popEnter: null
        popExit: null
        replaceEnter: null
        replaceExit: null
    }

    Loader {
        id: popupLayer
        anchors.fill: mainStack
        z: 1
        active: false
        asynchronous: false
        visible: status === Loader.Ready
        onLoaded: item.objectName = source.toString()
    }

    StackView {
        id: settings
        anchors.fill: mainStack
        z: 2
        visible: false

        // The settings page in this layer has a region chosen that differs
        // from the one it was opened with.
        function regionChangedInternal() {
            for (var i = 0; i < settings.depth; ++i) {
                var page = settings.get(i, StackView.ForceLoad)
                if (page && page.objectName.indexOf("Settings.qml") >= 0)
                    return page.initialRegion !== SceneController.nRegionType
            }
            return false
        }
        pushEnter: null
        pushExit: null
        popEnter: null
        popExit: null
        replaceEnter: null
        replaceExit: null
    }

    function get(index) {
        if (index < 0 || index >= mainStack.depth)
            return null
        return mainStack.get(index, StackView.ForceLoad)
    }

    function __top() {
        // Reads the layers' changing state so that currentItem follows them.
        if (settings.visible && settings.currentItem)
            return settings.currentItem
        if (popupLayer.active && popupLayer.item)
            return popupLayer.item
        return mainStack.currentItem
    }

    function __declares(item, name) {
        return item !== null && item !== undefined && typeof item[name] === "function"
    }

    // Tells the item on top that it is leaving, before the change that
    // removes or covers it (a removed page is gone right after).
    function __pauseTop() {
        var top = __top()
        if (top !== null && top !== undefined && __declares(top, "pause"))
            top.pause()
    }

    // Tells the top item it is on top; `returning`: it was there before.
    function __postProcess(returning) {
        var top = __top()
        if (top === null || top === undefined)
            return
        // The page's scene first: a page that stands for another scene
        // (the brand selection is the home scene) says so when it starts.
        if (top.title !== undefined && top.title !== null && String(top.title) !== "")
            SceneController.nSceneID = Number(top.title)
        if (returning && __declares(top, "restart")) {
            top.restart()
        } else if (__declares(top, "start")) {
            dltLog.hlog(systemInfo.iLOG_INFO, "page start: ", top.objectName)
            top.start()
        }
    }

    function __indexOf(view, url) {
        for (var i = 0; i < view.depth; ++i) {
            var page = view.get(i, StackView.ForceLoad)
            if (page && page.objectName === url)
                return i
        }
        return -1
    }

    // The page of a document, or null (with the document's errors as a
    // warning) when it does not load: a failed push must leave the stack
    // as it was.
    function __component(url) {
        var component = Qt.createComponent(url)
        if (component.status !== Component.Ready) {
            console.warn(component.errorString())
            dltLog.hlog(systemInfo.iLOG_ERROR, "MainStackView cannot load: ", url)
            return null
        }
        return component
    }

    function __pushPage(view, url) {
        var component = __component(url)
        if (component === null)
            return null
        var page = view.push(component, {}, StackView.Immediate)
        if (page)
            page.objectName = url
        return page
    }

    function __replacePage(view, target, url) {
        var component = __component(url)
        if (component === null)
            return null
        var page = view.replace(target, component, {}, StackView.Immediate)
        if (page)
            page.objectName = url
        return page
    }

    function __closePopupLayer() {
        if (!popupLayer.active)
            return
        popupLayer.active = false
        popupLayer.source = ""
    }

    function __hideSettings() {
        if (settings.visible || settings.depth > 0) {
            settings.visible = false
            settings.clear(StackView.Immediate)
        }
    }

    // The page address of the login scene depends on the region.
    function __resolvePage(url) {
        if (url === systemInfo.qSCENE_LOGIN_QML) {
            if (SceneController.nRegionType === systemInfo.region_KOREA)
                return systemInfo.qSCENE_BRAND_SELECTION_QML
            if (SceneController.isNonMemberRegion())
                return systemInfo.qSCENE_BRAND_SELECTION_WITHOUT_LOGIN_QML
        }
        return url
    }

    function __firstPageUrl() {
        return SceneController.nRegionType === systemInfo.region_KOREA
                ? Qt.resolvedUrl(systemInfo.qSCENE_BRAND_SELECTION_QML).toString()
                : Qt.resolvedUrl(systemInfo.qSCENE_BRAND_SELECTION_WITHOUT_LOGIN_QML).toString()
    }

    // A page of the main stack; a page already on it comes back to the top
    // as it was (items above it removed) instead of being made again.
    function extendedPush(url) {
        url = Qt.resolvedUrl(__resolvePage(String(url))).toString()
        dltLog.hlog(systemInfo.iLOG_INFO, "extendedPush: ", url)
        var index = __indexOf(mainStack, url)
        if (index < 0 || mainStack.get(index, StackView.ForceLoad) !== __top())
            __pauseTop()
        __closePopupLayer()
        __hideSettings()
        if (index >= 0) {
            dltLog.hlog(systemInfo.iLOG_INFO, "found URL ", url)
            mainStack.pop(mainStack.get(index, StackView.ForceLoad), StackView.Immediate)
            // One document may serve several scenes (the download page is
            // also its pause): the page comes back as the scene asked for.
            if (mainStack.currentItem && mainStack.currentItem.title !== undefined)
                mainStack.currentItem.title = SceneController.nSceneID
            __postProcess(true)
            return mainStack.currentItem
        }
        var page = __pushPage(mainStack, url)
        __postProcess(false)
        return page
    }

    // A popup into the popup layer, replacing the one shown.
    function push(targetURL) {
        var url = Qt.resolvedUrl(String(targetURL)).toString()
        dltLog.hlog(systemInfo.iLOG_INFO, "push: ", url)
        __pauseTop()
        settings.visible = false
        popupLayer.active = false
        popupLayer.source = ""
        popupLayer.active = true
        popupLayer.source = url
        if (popupLayer.status !== Loader.Ready) {
            // The loader has reported why; no empty layer stays behind.
            dltLog.hlog(systemInfo.iLOG_ERROR, "MainStackView cannot load: ", url)
            __closePopupLayer()
        }
        __postProcess(false)
        return popupLayer.item
    }

    // The settings page, or a popup shown over it.
    function pushToSettings(url) {
        url = Qt.resolvedUrl(String(url)).toString()
        dltLog.hlog(systemInfo.iLOG_INFO, "pushToSettings: ", url)
        var index = __indexOf(settings, url)
        if (index < 0 || !settings.visible || settings.get(index, StackView.ForceLoad) !== __top())
            __pauseTop()
        settings.visible = true
        if (index >= 0) {
            settings.pop(settings.get(index, StackView.ForceLoad), StackView.Immediate)
            __postProcess(true)
            return settings.currentItem
        }
        var page
        if (settings.depth > 1) {
            page = __replacePage(settings, settings.currentItem, url)
        } else {
            page = __pushPage(settings, url)
        }
        // A document that does not load leaves no empty layer over the pages.
        if (page === null && settings.depth === 0)
            settings.visible = false
        __postProcess(false)
        return page
    }

    // Closes the popup on top: over the settings page, or in the popup layer.
    function closePopup() {
        dltLog.hlog(systemInfo.iLOG_INFO, "closePopup: settings.visible: ", settings.visible)
        if (settings.visible && settings.depth > 1) {
            __pauseTop()
            settings.pop(StackView.Immediate)
        } else {
            if (!settings.visible && popupLayer.active)
                __pauseTop()
            __closePopupLayer()
        }
        __postProcess(true)
    }

    function pop() {
        dltLog.hlog(systemInfo.iLOG_INFO, "pop: settingsLayer.visible: ", settings.visible)
        dltLog.hlog(systemInfo.iLOG_INFO, "pop: settingsLayer.depth: ", settings.depth)
        if (settings.visible || popupLayer.active || mainStack.depth > 1)
            __pauseTop()
        if (settings.visible) {
            if (settings.depth <= 1)
                __hideSettings()
            else
                settings.pop(StackView.Immediate)
        } else if (popupLayer.active) {
            __closePopupLayer()
        } else if (mainStack.depth > 1) {
            mainStack.pop(StackView.Immediate)
        }
        __postProcess(true)
    }

    // Back to the first page: logged out, layers closed, the first page
    // rebuilt when the region or the brand-selection state has changed.
    function clear() {
        dltLog.hlog(systemInfo.iLOG_INFO, "clear")
        var paused = __top() !== get(0)
        if (paused)
            __pauseTop()
        SceneController.nSceneID = systemInfo.scene_HOME
        __closePopupLayer()
        __hideSettings()
        SceneController.onSceneState(QmlSceneController.LOGINM, LoginConstants.Logout)
        __brandSelection = SceneController.hasBrandSelection()
        if (mainStack.depth > 1)
            mainStack.pop(mainStack.get(0, StackView.ForceLoad), StackView.Immediate)
        if (!settings.visible && SceneController.nRegionType !== __firstPageRegion) {
            if (!paused)
                __pauseTop()
            __rebuildFirstPage()
            // A first page built afresh has its first start before the
            // brand is chosen: the brand's answer then brings it back to
            // its later start (its tab, icons and footer), as at the
            // program's start, however soon that answer comes.
            __postProcess(true)
        }
        if (__brandSelection)
            SceneController.selectBrand(SceneController.nBrandType)
        __postProcess(true)
    }

    function __rebuildFirstPage() {
        __firstPageRegion = SceneController.nRegionType
        var url = __firstPageUrl()
        dltLog.hlog(systemInfo.iLOG_INFO, "first page: ", url)
        if (mainStack.depth > 0) {
            __replacePage(mainStack, mainStack.get(0, StackView.ForceLoad), url)
        } else {
            __pushPage(mainStack, url)
        }
    }

    // The brand-selection state changed since the first page was built:
    // build it again.
    function checkToHaveBrandSelection() {
        var now = SceneController.hasBrandSelection()
        dltLog.hlog(systemInfo.iLOG_INFO, "checkToHaveBrandSelection: ", now)
        if (now === __brandSelection)
            return
        __brandSelection = now
        if (mainStack.depth === 1 && !settings.visible && !popupLayer.active) {
            __pauseTop()
            __rebuildFirstPage()
            __postProcess(false)
        } else {
            // Rebuilt when the stack next returns to its first page.
            __firstPageRegion = -1
        }
    }

    Component.onCompleted: {
        __brandSelection = SceneController.hasBrandSelection()
        __firstPageRegion = SceneController.nRegionType
        __pushPage(mainStack, __firstPageUrl())
        __postProcess(false)
        var region = SceneController.nRegionType
        if (!QmlNetworkResponse.isServiceSupportedRegion(region)) {
            if (QmlNetworkResponse.currentRegionUndefined) {
                push(systemInfo.qSCENE_UPDATE_NETWORK_ERROR_QML)
                SceneController.nSceneID = systemInfo.scene_SETTINGS_REGION_SERVICE_CHANGE_INFO
            } else {
                push(systemInfo.qSCENE_SETTINGS_REGION_SERVICE_DISABLE_INFO)
            }
        } else if (!SceneController.nNaviSoftwareLicenseCheck) {
            SceneController.nRegionInfoShow = true
            SceneController.sendCurrentViewMode(systemInfo.scene_SETTINGS_TERMS)
        } else if (region === systemInfo.region_KOREA) {
            SceneController.selectBrand(SceneController.nBrandType)
        }
        visible = true
        dltLog.hlog(systemInfo.iLOG_INFO, "page stack ready: ", mainStack.depth)
    }
}
