import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Window 2.15
import TopIconStateModel 1.0
import Screenshot 1.0
import "./system" as MSystem
import "./common"

// The main window: a frameless 900 x 680 window with the top bar, the page
// stack and, while the pages ask for it, the footer with the version. It
// shows the scene the scene controller publishes, answers the controller's
// signals and holds the keyboard shortcuts.
ApplicationWindow {
    id: window
    width: sizeInfo.w_ORVANDO_WIDTH
    height: sizeInfo.h_ORVANDO_HEIGHT
    minimumWidth: width
    maximumWidth: width
    minimumHeight: height
    maximumHeight: height
    flags: Qt.Window | Qt.FramelessWindowHint
    visible: true
    color: "#FFFFFF"
    font.family: qebFont.name

    LayoutMirroring.enabled: SceneController.nLayoutMirroringEnabled
    LayoutMirroring.childrenInherit: true

    // The hidden menu's key sequence so far (bits of the keys pressed).
    property int hiddenMenuEnterKey: 0
    // Scene stepping with Page Down and Page Up while on (Ctrl+Shift+F12).
    property bool tuningMode: false
    property int sceneNum: 0

    MSystem.SystemInfo {
        id: systemInfo
    }
    MSystem.DLTLog {
        id: dltLog
    }
    MSystem.SizeInfo {
        id: sizeInfo
    }
    MSystem.ImageInfo {
        id: imageInfo
    }
    MSystem.FontInfo {
        id: fontInfo
    }
    FontLoader {
        id: qebFont
        source: SceneController.nFontInfo
    }

    header: ToolBar {
        id: header
        height: sizeInfo.h_ORVANDO_TOP_HEIGHT
        padding: 0
        background: Rectangle {
            color: fontInfo.topBGColor
        }

        // The program's logo on the first page, the brand's logotype
        // beside it once a brand leads the way; mirrored for right-to-left.
        Image {
            id: topLogo
            objectName: "topLogo"
            anchors.left: parent.left
            anchors.leftMargin: sizeInfo.w_TOP_LEFT_MARGIN
            anchors.verticalCenter: parent.verticalCenter
            width: sizeInfo.w_TOP_LOGO_WIDTH
            fillMode: Image.PreserveAspectFit
            source: topLogoSource(SceneController.nBrandType, stackView.depth, SceneController.nLayoutMirroringEnabled)
        }

        // The region, in the room between the logo and the account (or,
        // without an account, the icon row).
        TopLocation {
            id: locationRow
            objectName: "locationRow"
            anchors.left: parent.left
            anchors.leftMargin: sizeInfo.w_TOP_LEFT_WIDTH
            height: parent.height
            // Mirrored, the header runs from the right: the room ends at
            // the account's (or icon row's) right edge.
            room: SceneController.nLayoutMirroringEnabled
                  ? header.width - sizeInfo.w_TOP_LEFT_WIDTH - sizeInfo.w_TOP_LEFT_MARGIN
                    - (accountRow.visible ? accountRow.x + accountRow.width : toptypeNormal.x + toptypeNormal.width)
                  : (accountRow.visible ? accountRow.x : toptypeNormal.x) - sizeInfo.w_TOP_LEFT_MARGIN
                    - sizeInfo.w_TOP_LEFT_WIDTH
            location: SceneController.nLocation
            fontFamily: qebFont.name
        }

        Row {
            id: accountRow
            anchors.right: toptypeNormal.left
            anchors.rightMargin: sizeInfo.w_TOP_LEFT_MARGIN
            height: parent.height
            width: sizeInfo.w_TOP_ACCOUNT_WIDTH
            spacing: 6
            // Icon first, from the right in the mirrored window.
            layoutDirection: Qt.LeftToRight
            visible: SceneController.nAccountEMail !== ""
            Image {
                anchors.verticalCenter: parent.verticalCenter
                source: imageInfo.imgIconUser
            }
            Text {
                objectName: "accountName"
                anchors.verticalCenter: parent.verticalCenter
                width: sizeInfo.w_TOP_ACCOUNT_WIDTH - 20
                elide: Text.ElideMiddle
                // Declared, so that mirrored it stands against the icon.
                horizontalAlignment: Text.AlignLeft
                color: fontInfo.topTextColor
                font.family: qebFont.name
                font.pixelSize: fontInfo.fontsizeRegular12
                text: SceneController.nAccountEMail
            }
        }

        CustomTopType {
            id: toptypeNormal
            anchors.right: parent.right
            anchors.rightMargin: sizeInfo.w_TOP_SPACE_MARGIN
            anchors.top: parent.top
            anchors.bottom: parent.bottom
            // At least the icon row's own width, so that its last icon
            // ends at the window's edge.
            width: Math.max(sizeInfo.w_TOP_ICON_RIGHT_TYPE1, childrenRect.width,
                            children.length > 0 ? children[0].implicitWidth : 0)
            homeEnabled: TopIconStateModel.homeEnabled
            backEnabled: TopIconStateModel.backEnabled
            settingsEnabled: TopIconStateModel.settingsEnabled
        }
    }

    // The header's logo: the program's own on the first page (and without a
    // brand), the brand's logotype on the pages after it.
    function topLogoSource(brand, depth, mirrored) {
        var names = ["Lustrem", "Zol", "Pravenu"]
        if (brand !== systemInfo.brand_LUSTREM && brand !== systemInfo.brand_ZOL && brand !== systemInfo.brand_PRAVENU)
            return mirrored ? imageInfo.imgTopLogoRe : imageInfo.imgTopLogo
        var name = names[brand]
        if (depth <= 1)
            return imageInfo["imgTopLogo" + name + (mirrored ? "Re" : "")]
        if (mirrored)
            return brand === systemInfo.brand_ZOL ? imageInfo.imgTopTypeTypeZolRe : imageInfo["imgTopType" + name + "Re"]
        return imageInfo["imgTopType" + name]
    }

    footer: ToolBar {
        id: footer
        objectName: "footer"
        visible: TopIconStateModel.bottomsEnabled
        height: sizeInfo.h_ORVANDO_BOTTOM_HEIGHT
        padding: 0
        background: Rectangle {
            color: fontInfo.bottomBGColor
        }
        Text {
            id: versionText
            anchors.fill: parent
            anchors.leftMargin: sizeInfo.w_BOTTOM_COPYRIGHT_MARGIN
            anchors.rightMargin: sizeInfo.w_BOTTOM_COPYRIGHT_MARGIN
            horizontalAlignment: Text.AlignRight
            verticalAlignment: Text.AlignVCenter
            color: fontInfo.bottomTextColor
            font.family: qebFont.name
            font.pixelSize: fontInfo.fontsizeRegular12
            text: "Ver " + SceneController.nAppVersion
        }
    }

    MainStackView {
        id: stackView
        objectName: "stackView"
        anchors.fill: parent
    }

    // --- showing the published scene -----------------------------------

    // Set while the home scene is being shown: the scene controller's
    // return to the scene before re-enters with that scene's id and the
    // home document's address, which must not become a page.
    property bool __goingHome: false

    // The folder a document lies in: "popup" for ".../qml/popup/Loading.qml".
    // Only that folder decides the layer, never a folder further up the path.
    function documentFolder(address) {
        var parts = address.split("/")
        return parts.length >= 2 ? parts[parts.length - 2] : ""
    }

    function setSceneQMLLoad(address) {
        var id = SceneController.nSceneID
        dltLog.hlog(systemInfo.iLOG_INFO, "nSceneID => " + id + " nBeforeSceneID => " + SceneController.nBeforeSceneID)
        dltLog.hlog(systemInfo.iLOG_INFO, "QMLViewAddress => " + address)
        if (__goingHome)
            return
        if (id === systemInfo.scene_HOME || address === systemInfo.qSCENE_HOME_QML) {
            dltLog.hlog(systemInfo.iLOG_INFO, "systemInfo.scene_HOME => " + id)
            __goingHome = true
            SceneController.sendBeforeSceneViewMode(systemInfo.scene_HOME)
            __goingHome = false
            stackView.clear()
            return
        }
        if (address === "") {
            dltLog.hlog(systemInfo.iLOG_WARN, "no document for scene " + id)
            return
        }
        var shown = null
        if (address.indexOf("Settings.qml") >= 0) {
            shown = stackView.pushToSettings(address)
        } else if (documentFolder(address) === "popup") {
            if (stackView.settings.visible) {
                dltLog.hlog(systemInfo.iLOG_INFO, "popup not pouplayer push => " + address)
                shown = stackView.pushToSettings(address)
            } else {
                dltLog.hlog(systemInfo.iLOG_INFO, "Popup")
                dltLog.hlog(systemInfo.iLOG_INFO, "popup push => " + address)
                shown = stackView.push(address)
            }
        } else {
            dltLog.hlog(systemInfo.iLOG_INFO, "push average page")
            shown = stackView.extendedPush(address)
        }
        // The shown item carries its scene id; a document that failed to
        // load leaves the item below it as it was.
        if (shown && shown.title !== undefined)
            shown.title = SceneController.nSceneID
    }

    // The settings page is open and its region choice differs from the
    // region it was opened with.
    function regionChangedInternal() {
        return stackView.settings.regionChangedInternal()
    }

    // Before each step of the scene stepping.
    function setValueScene(number) {
        if (number === systemInfo.scene_UPDATE_ERROR || number === systemInfo.scene_DOWNLOAD_INFO)
            UpdateSceneController.setValueScene(number)
    }

    // Every scene id of the table, in order.
    function __sceneIds() {
        var ids = []
        for (var name in systemInfo) {
            if (name.indexOf("scene_") === 0 && ids.indexOf(systemInfo[name]) < 0)
                ids.push(systemInfo[name])
        }
        ids.sort(function (a, b) { return a - b })
        return ids
    }

    // The next scene id of the table after `from` (direction +1) or before
    // it (-1); `from` itself when there is none.
    function nextSceneId(from, direction) {
        var ids = __sceneIds()
        if (direction > 0) {
            for (var i = 0; i < ids.length; ++i) {
                if (ids[i] > from)
                    return Math.min(ids[i], 99999)
            }
        } else {
            for (var j = ids.length - 1; j >= 0; --j) {
                if (ids[j] < from)
                    return Math.max(ids[j], 0)
            }
        }
        return from
    }

    function __stepScene(direction) {
        var next = nextSceneId(sceneNum, direction)
        if (next === sceneNum)
            return
        sceneNum = next
        dltLog.hlog(systemInfo.iLOG_INFO, "tuning sceneNum: ", sceneNum)
        setValueScene(sceneNum)
        SceneController.sendCurrentViewMode(sceneNum)
    }

    // One key of the hidden-menu sequence: F2, F4, F8, F6 in this order,
    // from the home scene only.
    function __hiddenMenuKey(name, bit, keepAt) {
        hiddenMenuEnterKey = hiddenMenuEnterKey | bit
        dltLog.hlog(systemInfo.iLOG_INFO, name + ": " + hiddenMenuEnterKey)
        if (keepAt !== 0) {
            if (hiddenMenuEnterKey !== keepAt)
                hiddenMenuEnterKey = 0
            return
        }
        if (hiddenMenuEnterKey === 340) {
            if (SceneController.nSceneID === systemInfo.scene_HOME) {
                dltLog.hlog(systemInfo.iLOG_INFO, "enter hidden menu")
                SceneController.sendCurrentViewMode(systemInfo.scene_HIDDEN_MENU)
            } else {
                dltLog.hlog(systemInfo.iLOG_INFO, "nBeforeSceneID not scene_HOME: " + SceneController.nSceneID)
            }
        }
        hiddenMenuEnterKey = 0
    }

    // Where the system cannot open a folder or a page: said, with the path
    // or address to copy.
    OpenFailedNotice {
        id: openFailedNotice
    }
    // A newer version found at the start that is not being installed: said.
    UpdateNotice {
        id: updateNotice
    }
    Connections {
        target: UpdateSceneController
        function onOpenFailed(target, folder) { openFailedNotice.show(target, folder) }
    }

    Connections {
        target: SceneController
        function onOpenFailed(target, folder) { openFailedNotice.show(target, folder) }
        function onSceneIdChanged() {
            setSceneQMLLoad(SceneController.nSceneQmlAddress)
        }
        function onBackClicked() {
            var top = stackView.currentItem
            dltLog.hlog(systemInfo.iLOG_INFO, "onBackClicked: ", top ? top.objectName : "")
            if (top && typeof top.backClicked === "function") {
                top.backClicked()
                return
            }
            var id = SceneController.nSceneID
            if (id === systemInfo.scene_CLOSE_PROGRAM) {
                if (SceneController.nBeforeSceneID === systemInfo.scene_HOME)
                    stackView.clear()
                else
                    stackView.pop()
            } else if (id === systemInfo.scene_TEMPFILE_DELETE || id === systemInfo.scene_TEMPFILE_DELETE_INFO) {
                stackView.pop()
            } else {
                SceneController.sendGotoBack(id)
            }
        }
        function onClosingPopupRequested() {
            stackView.closePopup()
        }
        function onNetworkStateChanged() {
            dltLog.hlog(systemInfo.iLOG_INFO, "onNetworkStateChanged stackView.depth => " + stackView.depth)
            UpdateSceneController.getBTID()
            if (SceneController.nNetworkState === 1) {
                SceneController.sendCurrentViewMode(systemInfo.scene_SETTINGS)
            } else {
                SceneController.settingErrorLogE1()
                SceneController.sendCurrentViewMode(systemInfo.scene_NETWORK_ERROR)
            }
        }
        function onStoragePathChanged() {
            dltLog.hlog(systemInfo.iLOG_INFO, "onstoragePathChanged => [ " + SceneController.nStoragePath + " ]")
            SceneController.sendCurrentViewMode(systemInfo.scene_STORAGE_PATH)
        }
        function onSearchVersionChanged() {
            dltLog.hlog(systemInfo.iLOG_INFO, "onSearchVersionChanged => [ " + SceneController.nSearchVersion + " ]")
            SceneController.sendCurrentViewMode(systemInfo.scene_SERCH_VERSION)
        }
        function onNewMapChanged() {
            dltLog.hlog(systemInfo.iLOG_INFO, "onNewMapChanged => [ " + SceneController.nNewMap + " ]")
            SceneController.sendCurrentViewMode(systemInfo.scene_NEW_MAP)
        }
        function onAuthenticatedVehicleChanged() {
            dltLog.hlog(systemInfo.iLOG_INFO,
                        "onAuthenticatedVehicleChanged => [ " + SceneController.nAuthenticatedVehicle + " ]")
            SceneController.sendCurrentViewMode(systemInfo.scene_AUTHENTICATED_VEHICLE)
        }
        function onNetworkInfoChanged() {
            dltLog.hlog(systemInfo.iLOG_INFO, "onNetworkInfoChanged")
            SceneController.sendCurrentViewMode(systemInfo.scene_NETWORK_INFO)
        }
        function onDownloadInfoChanged() {
            dltLog.hlog(systemInfo.iLOG_INFO, "onDownloadInfoChanged")
            SceneController.sendCurrentViewMode(systemInfo.scene_DOWNLOAD_INFO)
        }
        function onRegionChanged() {
            stackView.checkToHaveBrandSelection()
        }
    }

    onClosing: function (close) {
        var id = SceneController.nSceneID
        dltLog.hlog(systemInfo.iLOG_INFO, "onClosing nSceneID [ " + id + " ]")
        if (id !== systemInfo.scene_CLOSE_PROGRAM && id !== systemInfo.scene_SETTINGS_REGION_SERVICE_CHANGE_INFO
                && id !== systemInfo.scene_SETTINGS_REGION_SERVICE_DISABLE_INFO) {
            close.accepted = false
            SceneController.sendCurrentViewMode(systemInfo.scene_CLOSE_PROGRAM)
        }
    }

    // Started with --screen-tour: every scene in turn with sample data, a
    // picture of each (a development aid, like the tuning mode).
    Timer {
        id: screenTourStart
        interval: 1000
        onTriggered: Screenshot.start()
    }
    // The tour opens the hidden menu with its key sequence.
    Connections {
        target: Qt.application.arguments.indexOf("--screen-tour") >= 0 ? Screenshot : null
        function onHiddenMenuKeysWanted() {
            __hiddenMenuKey("Ctrl+Shift+Alt+F2", 4, 4)
            __hiddenMenuKey("Ctrl+Shift+Alt+F4", 16, 20)
            __hiddenMenuKey("Ctrl+Shift+Alt+F8", 256, 276)
            __hiddenMenuKey("Ctrl+Shift+Alt+F6", 64, 0)
        }
    }
    Component.onCompleted: {
        if (Qt.application.arguments.indexOf("--screen-tour") >= 0) {
            dltLog.hlog(systemInfo.iLOG_INFO, "screen tour")
            screenTourStart.start()
        }
    }

    // --- keys ---------------------------------------------------------

    function __returnKey(text) {
        dltLog.hlog(systemInfo.iLOG_INFO, text)
        var top = stackView.currentItem
        if (top && typeof top.returnKeyPressed === "function")
            top.returnKeyPressed()
    }

    Shortcut {
        sequence: "Return"
        onActivated: __returnKey("return pressed")
    }
    Shortcut {
        sequence: "Enter"
        onActivated: __returnKey("enter pressed")
    }
    Shortcut {
        sequence: "Ctrl+Shift+F5"
        onActivated: {
            dltLog.hlog(systemInfo.iLOG_INFO, "Ctrl+Shift+F5 nSceneID: ", SceneController.nSceneID)
            if (SceneController.nSceneID === systemInfo.scene_VEHICLE_SELECT
                    || SceneController.nSceneID === systemInfo.scene_VEHICLE_SELECT_INFO)
                SceneController.sendCurrentViewMode(systemInfo.scene_AUTOTEST_LOGIN)
        }
    }
    Shortcut {
        sequence: "Ctrl+Shift+F12"
        onActivated: {
            tuningMode = !tuningMode
            if (tuningMode) {
                dltLog.hlog(systemInfo.iLOG_INFO, "popup tuning")
                sceneNum = SceneController.nSceneID
            } else {
                stackView.clear()
            }
        }
    }
    Shortcut {
        sequence: StandardKey.MoveToNextPage
        enabled: tuningMode
        onActivated: __stepScene(1)
    }
    Shortcut {
        sequence: StandardKey.MoveToPreviousPage
        enabled: tuningMode
        onActivated: __stepScene(-1)
    }
    Shortcut {
        sequence: "Ctrl+Shift+Alt+F2"
        onActivated: __hiddenMenuKey("Ctrl+Shift+Alt+F2", 4, 4)
    }
    Shortcut {
        sequence: "Ctrl+Shift+Alt+F4"
        onActivated: __hiddenMenuKey("Ctrl+Shift+Alt+F4", 16, 20)
    }
    Shortcut {
        sequence: "Ctrl+Shift+Alt+F8"
        onActivated: __hiddenMenuKey("Ctrl+Shift+Alt+F8", 256, 276)
    }
    Shortcut {
        sequence: "Ctrl+Shift+Alt+F6"
        onActivated: __hiddenMenuKey("Ctrl+Shift+Alt+F6", 64, 0)
    }
}
