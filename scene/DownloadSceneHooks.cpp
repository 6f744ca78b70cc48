#include "scene/DownloadSceneHooks.h"

#include "foundation/Log.h"
#include "scene/SceneController.h"

#include <QMetaObject>

HPlatformInterface::DownloadSceneHooks downloadSceneHooksOf(SceneController* scene)
{
    HPlatformInterface::DownloadSceneHooks hooks;
    hooks.selectedDiskIndex = [scene] { return scene->getSelectedDiskIndex(); };
    hooks.selectedDrivePath = [scene] {
        std::string path;
        scene->getSelectDrivePath(path);
        return path;
    };
    hooks.showScene = [scene](int sceneId) {
        LOG_PRINT(LOG_INFO, "scene %d asked for", sceneId);
        QMetaObject::invokeMethod(
            scene, [scene, sceneId] { scene->sendCurrentViewMode(sceneId); }, Qt::QueuedConnection);
    };
    return hooks;
}
