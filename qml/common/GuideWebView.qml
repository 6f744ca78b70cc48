import QtQuick 2.15
import QtWebEngine 1.10

// The vehicle's system update guide page inside a page of the copy flow,
// loaded only when the page has an https address to show (so the web
// engine comes into the program only then). The page (`view`) decides what
// a load means; this only reports the progress of each loading change.
WebEngineView {
    id: webView

    property Item view: null

    onLoadingChanged: if (view) view.guideLoadingChanged(webView.loadProgress)
    onContextMenuRequested: request.accepted = true
}
