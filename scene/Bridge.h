#pragma once
// Everything a QML engine needs of the native side, in one place: the QML
// types and singletons ("LoginConstants", "TopIconStateModel",
// "QmlSceneController", "QmlNetworkResponse", "Screenshot"), the context
// properties ("SceneController", "UpdateSceneController", "idString",
// "QmlLogger") and the "auto" image provider. The program and the QML tests
// both call installBridge before they load a document.
class DefLanguages;
class HPlatformInterface;
class QQmlEngine;
class SceneController;
class UpdateSceneController;

struct BridgeObjects {
    HPlatformInterface* platform = nullptr;
    SceneController* scene = nullptr;
    UpdateSceneController* update = nullptr;
    DefLanguages* texts = nullptr;
};

// Installs `objects` into `engine`. The QML types are registered once per
// process; the singletons of each engine are built on the objects of the
// latest installBridge call.
void installBridge(QQmlEngine* engine, const BridgeObjects& objects);
// The same with the program's own objects (the getInstance ones).
void installBridge(QQmlEngine* engine);

// The objects of the latest installBridge call.
const BridgeObjects& installedBridge();
