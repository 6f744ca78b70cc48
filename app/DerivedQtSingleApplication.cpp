#include "app/DerivedQtSingleApplication.h"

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
        if (scene != 99 && scene != 50620 && scene != 50621) {
            logPrint(LOG_INFO, "DerivedQtSingleApplication::event", "close event");
            SceneController::getInstance()->sendCurrentViewMode(99);
            event->ignore();
            return true;
        }
    }
#endif
    return QApplication::event(event);
}
