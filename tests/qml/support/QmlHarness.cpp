#include "qml/support/QmlHarness.h"

#include "foundation/QmlLogger.h"
#include "scene/DefLanguages.h"
#include "scene/SceneController.h"
#include "scene/UpdateSceneController.h"

#include <QMutex>
#include <QQmlComponent>
#include <QQmlContext>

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
    QQmlContext* context = engine->rootContext();
    context->setContextProperty(QStringLiteral("SceneController"), SceneController::getInstance());
    context->setContextProperty(QStringLiteral("UpdateSceneController"), UpdateSceneController::getInstance());
    context->setContextProperty(QStringLiteral("idString"), DefLanguages::getInstance());
    context->setContextProperty(QStringLiteral("QmlLogger"), QmlLogger::getInstance());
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
