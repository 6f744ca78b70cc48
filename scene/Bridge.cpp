/*
 * Connects the native objects to a QML engine. installBridge registers the QML types on its first
 * call, remembers the given objects in gInstalled, then sets the context properties and the image
 * provider on the engine. The overload without objects gathers the getInstance ones and runs the
 * same code.
 */
#include "scene/Bridge.h"

#include "foundation/QmlLogger.h"
#include "platform/HPlatformInterface.h"
#include "scene/AutoImageProvider.h"
#include "scene/DefLanguages.h"
#include "scene/FolderPicker.h"
#include "scene/LoginConstants.h"
#include "scene/QmlNetworkResponse.h"
#include "scene/QmlSceneController.h"
#include "scene/SceneController.h"
#include "scene/Screenshot.h"
#include "scene/TopIconStateModel.h"
#include "scene/UpdateSceneController.h"

#include <QQmlContext>
#include <QQmlEngine>

#include <mutex>

namespace {

// Bare pointers that are not owned here; null until the first installBridge call and replaced as a
// whole by each later one.
BridgeObjects gInstalled;

void registerTypes()
{
    qmlRegisterType<LoginConstants>("LoginConstants", 1, 0, "LoginConstants");
    qmlRegisterUncreatableType<QmlSceneController>("QmlSceneController", 1, 0, "QmlSceneController",
                                                   QStringLiteral("QmlSceneController holds enumerations only"));
    qmlRegisterSingletonType<TopIconStateModel>("TopIconStateModel", 1, 0, "TopIconStateModel",
                                                [](QQmlEngine*, QJSEngine*) -> QObject* {
                                                    // Runs when an engine first needs the singleton;
                                                    // that engine then owns the object.
                                                    return new TopIconStateModel();
                                                });
    QmlNetworkResponse::registerOnQML();
    Screenshot::registerOnQML();
    FolderPicker::registerOnQML();
}

} // namespace

void installBridge(QQmlEngine* engine, const BridgeObjects& objects)
{
    // Type registration is process-wide, while the properties and the provider below belong to one
    // engine, so only the registration is guarded.
    static std::once_flag registered;
    std::call_once(registered, registerTypes);
    gInstalled = objects;

    QQmlContext* context = engine->rootContext();
    context->setContextProperty(QStringLiteral("SceneController"), objects.scene);
    context->setContextProperty(QStringLiteral("UpdateSceneController"), objects.update);
    context->setContextProperty(QStringLiteral("idString"), objects.texts);
    context->setContextProperty(QStringLiteral("QmlLogger"), QmlLogger::getInstance());
    // The engine takes ownership of the provider, and a second call for the same engine keeps the
    // one it has.
    if (!engine->imageProvider(QStringLiteral("auto")))
        engine->addImageProvider(QStringLiteral("auto"), new AutoImageProvider());
}

void installBridge(QQmlEngine* engine)
{
    BridgeObjects objects;
    objects.platform = HPlatformInterface::getInstance();
    objects.scene = SceneController::getInstance();
    objects.update = UpdateSceneController::getInstance();
    objects.texts = DefLanguages::getInstance();
    installBridge(engine, objects);
}

const BridgeObjects& installedBridge()
{
    return gInstalled;
}
