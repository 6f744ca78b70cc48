import QtQuick 2.15
import QtWebEngine 1.10

// The system-guide web page of the selected device, as the download and
// copy pages show it; the page decides what to show and when. The view
// opens no window of its own and offers no context menu.
WebEngineView {
    id: webView
    objectName: "webView"

    LayoutMirroring.enabled: SceneController.nLayoutMirroringEnabled
    onContextMenuRequested: request.accepted = true
}
