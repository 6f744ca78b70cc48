import QtQuick 2.15

// The document view of the smaller popups, with the smaller loading frames
// (see HtmlDocumentView).
HtmlDocumentView {
    id: control
    logName: "HtmlViewSmall.qml"
    loadingPrefix: "qrc:/Resource/image/img_loading_s_"
}
