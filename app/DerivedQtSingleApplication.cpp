/*
 * Turns a close request on macOS into a scene change: the event is swallowed and SceneController
 * is asked for the confirmation scene.
 */
#include "app/DerivedQtSingleApplication.h"

#include "events/SceneIds.h"
#include "foundation/Log.h"
#include "scene/SceneController.h"

#include <QEvent>

DerivedQtSingleApplication::DerivedQtSingleApplication(int& argc, char** argv)
    : QApplication(argc, argv)
{
}

bool DerivedQtSingleApplication::event(QEvent* event)
{
#ifdef Q_OS_MACOS
    if (event->type() == QEvent::Close) {
        const int scene = SceneController::getInstance()->getSceneId();
        using namespace sceneid;
        // In these three scenes the close goes through to QApplication. Were scene_CLOSE_PROGRAM
        // not among them, closing from the confirmation would only ask for it again.
        if (scene != scene_CLOSE_PROGRAM && scene != scene_SETTINGS_REGION_SERVICE_CHANGE_INFO
            && scene != scene_SETTINGS_REGION_SERVICE_DISABLE_INFO) {
            LOG_PRINT(LOG_INFO, "close event");
            SceneController::getInstance()->sendCurrentViewMode(scene_CLOSE_PROGRAM);
            // Returning true ends the handling here, while ignore() marks the close as not
            // accepted.
            event->ignore();
            return true;
        }
    }
#endif
    return QApplication::event(event);
}
