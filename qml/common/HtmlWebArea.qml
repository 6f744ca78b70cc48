import QtQuick 2.15
import QtWebEngine 1.10

// The web engine part of a document view, loaded when the view is first
// shown. Every decision is the view's (`view`); this only reports.
WebEngineView {
    id: webView

    property Item view: null

    url: view ? view.htmlUrl : ""
    LayoutMirroring.enabled: SceneController.nLayoutMirroringEnabled

    onLinkHovered: if (view) view.linkHovered(hoveredUrl)
    onNavigationRequested: {
        const clicked = request.navigationType === WebEngineNavigationRequest.LinkClickedNavigation
        if (!view || !view.navigationAllowed(request.url, clicked))
            request.action = WebEngineNavigationRequest.IgnoreRequest
    }
    onContextMenuRequested: request.accepted = true
    onLoadingChanged: if (view) view.loadingChanged(webView.loadProgress)
    // A link that asks for a window of its own goes the way of any other
    // clicked link; the view never opens a second window.
    onNewViewRequested: if (view && request.userInitiated) view.navigationAllowed(request.requestedUrl, true)
}
