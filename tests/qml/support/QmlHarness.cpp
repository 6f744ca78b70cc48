#include "qml/support/QmlHarness.h"

#include "scene/Bridge.h"

#include <QMutex>
#include <QQmlComponent>

static void registerResources()
{
    Q_INIT_RESOURCE(qml);
    Q_INIT_RESOURCE(resources);
}

namespace qmltest {

namespace {

QMutex gMutex;
QStringList gWarnings;
QStringList gLines;
QtMessageHandler gPrevious = nullptr;

void catchMessage(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    {
        QMutexLocker lock(&gMutex);
        (type == QtDebugMsg || type == QtInfoMsg ? gLines : gWarnings) << text;
    }
    if (gPrevious)
        gPrevious(type, context, text);
}

} // namespace

void initResources()
{
    registerResources();
}

MessageCatcher::MessageCatcher()
{
    clear();
    gPrevious = qInstallMessageHandler(catchMessage);
}

MessageCatcher::~MessageCatcher()
{
    qInstallMessageHandler(gPrevious);
    gPrevious = nullptr;
}

QStringList MessageCatcher::warnings() const
{
    QMutexLocker lock(&gMutex);
    return gWarnings;
}

QStringList MessageCatcher::lines() const
{
    QMutexLocker lock(&gMutex);
    return gLines;
}

void MessageCatcher::clear()
{
    QMutexLocker lock(&gMutex);
    gWarnings.clear();
    gLines.clear();
}

std::unique_ptr<QQmlEngine> makeEngine()
{
    initResources();
    auto engine = std::make_unique<QQmlEngine>();
    installBridge(engine.get());
    return engine;
}

QObject* create(QQmlEngine& engine, const QString& url, QString* error)
{
    QQmlComponent component(&engine, QUrl(url));
    QObject* object = component.create();
    if (!object && error)
        *error = component.errorString();
    return object;
}

} // namespace qmltest
