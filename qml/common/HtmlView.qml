import QtQuick 2.15

// A framed HTML document of the program's resources (see HtmlDocumentView).
HtmlDocumentView {
    id: control
    logName: "HtmlView.qml"
    loadingPrefix: "qrc:/Resource/image/img_loading"
}
