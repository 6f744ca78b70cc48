// Loads one web page in a web view the way the program's pages do, after
// the program's start-up trust step for a CA file, and prints what the view
// met as one JSON line:
//   web_page_probe URL [CA_FILE]
//   {"trusted": N, "trustError": "...", "status": "loaded"|"failed",
//    "title": "...", "pictures": N, "certificateError": bool,
//    "errorDomain": N, "errorCode": N}
// "pictures" counts the page's pictures that loaded. Exit status 0 once the
// load has ended either way, 2 when it did not end in time, 1 on bad use.
// A program of its own: the certificate store is one per process.
#include "app/WebPageTrust.h"

#include <QGuiApplication>
#include <QJSValue>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QTimer>
#include <QVariant>

#include <cstdio>
#include <memory>

namespace {

const char* const kView = R"(
import QtQuick 2.15
import QtQuick.Window 2.15
import QtWebEngine 1.10

Window {
    id: window
    width: 803
    height: 310
    visible: true
    property var outcome: null
    property bool certificateError: false

    function finish(result) {
        result.certificateError = window.certificateError
        window.outcome = result
        Qt.quit()
    }
    function load(address) { view.url = address }

    WebEngineView {
        id: view
        anchors.fill: parent
        onCertificateError: window.certificateError = true
        onLoadingChanged: {
            if (loadRequest.status === WebEngineView.LoadSucceededStatus) {
                view.runJavaScript("Array.prototype.filter.call(document.images, "
                                   + "function(i) { return i.complete && i.naturalWidth > 0 }).length",
                                   function(pictures) {
                                       finish({ status: "loaded", title: view.title, pictures: pictures })
                                   })
            } else if (loadRequest.status === WebEngineView.LoadFailedStatus) {
                finish({ status: "failed", title: view.title, pictures: 0,
                         errorDomain: loadRequest.errorDomain, errorCode: loadRequest.errorCode })
            }
        }
    }
}
)";

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: web_page_probe URL [CA_FILE]\n");
        return 1;
    }
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    const WebPageTrustResult trust = trustCaFileForWebPages(argc == 3 ? argv[2] : "");
    QGuiApplication application(argc, argv);

    QQmlEngine engine;
    QObject::connect(&engine, &QQmlEngine::quit, &application, &QCoreApplication::quit, Qt::QueuedConnection);
    QQmlComponent component(&engine);
    component.setData(kView, QUrl());
    std::unique_ptr<QObject> window(component.create());
    if (!window) {
        std::fprintf(stderr, "%s\n", qUtf8Printable(component.errorString()));
        return 1;
    }
    QMetaObject::invokeMethod(window.get(), "load", Q_ARG(QVariant, QString::fromLocal8Bit(argv[1])));
    // Far beyond any load on a busy machine; a page that never ends is a fault.
    QTimer::singleShot(120000, &application, &QCoreApplication::quit);
    application.exec();

    QVariant outcome = window->property("outcome");
    if (outcome.userType() == qMetaTypeId<QJSValue>())
        outcome = outcome.value<QJSValue>().toVariant();
    QJsonObject out = QJsonObject::fromVariantMap(outcome.toMap());
    out.insert(QStringLiteral("trusted"), trust.added);
    out.insert(QStringLiteral("trustError"), QString::fromStdString(trust.error));
    std::printf("%s\n", QJsonDocument(out).toJson(QJsonDocument::Compact).constData());
    return outcome.isValid() && !outcome.isNull() ? 0 : 2;
}
