import QtQuick 2.15
import "WebLink.js" as WebLink

// One HTML document of the program's resources in a frame, with a loading
// animation over it until the document has loaded. A click on a web link
// hands the address to the browser; the view itself never leaves the
// program's own documents. The web engine is brought in only when the
// view is first shown. `HtmlView` and `HtmlViewSmall` are this view with
// their own log name and loading frames.
Item {
    id: control

    property string htmlUrl: ""
    property string sLinkUrl: ""
    property bool sLinkDuplcate: false
    property alias sWidth: control.width
    property alias sHeight: control.height

    // Set by the two document view types.
    property string logName: "HtmlView.qml"
    property string loadingPrefix: "qrc:/Resource/image/img_loading"

    readonly property string documentFolder: "qrc:/Resource/doc/"
    readonly property alias webView: webArea.item
    property bool shownOnce: false

    function linkHovered(hoveredUrl) {
        control.sLinkUrl = String(hoveredUrl)
        dltLog.hlog(systemInfo.iLOG_INFO, control.logName + " onLinkHovered -> " + control.sLinkUrl)
        control.sLinkDuplcate = control.sLinkUrl.length !== 0
    }
    // Whether `address` names a document of the program's own folder; a
    // path that climbs out of it ("..", also written as %2e) is not one.
    function isOwnDocument(address) {
        const text = String(address)
        if (text.indexOf(control.documentFolder) !== 0)
            return false
        const path = text.substring(control.documentFolder.length).split(/[?#]/)[0]
        return path.toLowerCase().indexOf("%2e") < 0 && !/(^|\/)\.\.?(\/|$)/.test(path)
    }
    // Whether the view may follow a navigation to `address`; a clicked web
    // link is handed to the browser instead.
    function navigationAllowed(address, linkClicked) {
        dltLog.hlog(systemInfo.iLOG_INFO, control.logName + " onNavigationRequested ")
        if (linkClicked && control.sLinkDuplcate === true) {
            control.sLinkDuplcate = false
            if (isOwnDocument(address))
                return true
            if (WebLink.isOpenable(control.sLinkUrl))
                SceneController.sendOpenUrlRequest(control.sLinkUrl)
            return false
        }
        return isOwnDocument(address)
    }
    function loadingChanged(loadProgress) {
        dltLog.hlog(systemInfo.iLOG_INFO, control.logName + " onLoadingChanged " + loadProgress)
        if (loadProgress === 100) {
            if (webArea.item)
                webArea.item.visible = true
            webviewLoading.visible = false
        }
    }
    function frameSource(frame, webHeight) {
        const prefix = webHeight < 65 ? "qrc:/Resource/image/img_update" : control.loadingPrefix
        return (frame < 10 ? prefix + "0" + frame : prefix + frame) + ".png"
    }

    x: 0
    y: 0
    width: 680
    height: 400
    visible: true

    onVisibleChanged: if (visible) shownOnce = true
    Component.onCompleted: if (visible) shownOnce = true

    FontLoader { id: qebFont; source: SceneController.nFontInfo }

    Rectangle {
        width: control.sWidth
        height: control.sHeight
        border.color: fontInfo.popupTitleBGColor
    }

    Loader {
        id: webArea
        x: 2
        y: 2
        width: control.sWidth - 4
        height: control.sHeight - 4
        active: control.shownOnce
        source: "HtmlWebArea.qml"
        onLoaded: item.view = control
    }

    Image {
        id: webviewLoading
        objectName: "webviewLoading"
        property int currentImage: 1
        // Over the web area, inside the frame's border.
        x: 2
        y: 2
        width: control.sWidth - 4
        height: control.sHeight - 4
        fillMode: Image.Pad
        source: control.frameSource(currentImage, control.sHeight - 4)

        NumberAnimation on currentImage {
            // Only while it shows: a running animation keeps the window drawing.
            running: webviewLoading.visible
            from: 1
            to: 12
            duration: 1000
            loops: Animation.Infinite
        }
    }
}
