/*
 * Waits for a drawn frame after something may have read fonts, then releases their pages once.
 * Font and scene signals only set a flag; the next frameSwapped clears it and does the work, so
 * several changes before one frame cost a single release.
 */
#include "app/IdlePages.h"

#include "app/FontPages.h"
#include "scene/SceneController.h"

#include <QGuiApplication>
#include <QQuickWindow>

namespace {

class IdlePageRelease : public QObject {
public:
    explicit IdlePageRelease(QQuickWindow* window) : QObject(window)
    {
        // Passing this as context runs the lambdas in this object's thread, so mPending needs no
        // lock.
        connect(qGuiApp, &QGuiApplication::fontDatabaseChanged, this, [this] { mPending = true; });
        connect(SceneController::getInstance(), &SceneController::sceneIdChanged, this, [this] { mPending = true; });
        // Emitted where the window renders; queued to this object's thread then.
        connect(window, &QQuickWindow::frameSwapped, this, [this] {
            if (!mPending)
                return;
            mPending = false;
            releaseFontPages();
        });
    }

private:
    bool mPending = true; // the first page's
};

} // namespace

void releaseIdlePagesAfterUse(QQuickWindow* window)
{
    // The window is the parent and deletes the helper with itself.
    if (window)
        new IdlePageRelease(window);
}
