/*
 * Wraps a scene controller in callbacks for the download service. They capture the bare pointer,
 * so the controller must outlive the hooks. The two getters run directly in the calling thread.
 */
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
    hooks.showLackOfSpace = [scene](double neededGb) {
        LOG_PRINT(LOG_INFO, "the download needs %0.2f GB", neededGb);
        // With scene as the context object, a queued call is dropped if the controller is
        // destroyed before it runs.
        QMetaObject::invokeMethod(
            scene, [scene, neededGb] { scene->showLackOfSpace(neededGb); }, Qt::QueuedConnection);
    };
    return hooks;
}
