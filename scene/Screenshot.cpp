#include "scene/Screenshot.h"

#include "foundation/Log.h"
#include "foundation/fileutils/FileUtils.h"
#include "scene/Bridge.h"
#include "scene/SceneController.h"
#include "scene/UpdateSceneController.h"

#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QQmlEngine>
#include <QPixmap>
#include <QQuickWindow>
#include <QScreen>
#include <QTimer>

namespace {

constexpr int kLastScene = 50622;

} // namespace

Screenshot::Screenshot(SceneController* scene, UpdateSceneController* update, QObject* parent)
    : QObject(parent)
    , mScene(scene)
    , mUpdate(update)
{
}

void Screenshot::registerOnQML()
{
    qmlRegisterSingletonType<Screenshot>("Screenshot", 1, 0, "Screenshot", [](QQmlEngine*, QJSEngine*) -> QObject* {
        const BridgeObjects& bridge = installedBridge();
        return new Screenshot(bridge.scene, bridge.update);
    });
}

int Screenshot::nextScene(int sceneId)
{
    switch (sceneId) {
    case 4:
    case 16:
    case 42:
    case 64:
    case 78:
        return sceneId + 2;
    case 99:
        return 200;
    case 201:
        return 500;
    case 501:
        return 40106;
    case 40107:
        return 50620;
    default:
        return sceneId + 1;
    }
}

QString Screenshot::folder()
{
    return QString::fromStdString(FileUtils::appDataPath()) + QStringLiteral("/Screenshots");
}

void Screenshot::takeScreens()
{
    const char* tag = "Screenshot::takeScreens";
    if (!mScene)
        return;
    const int current = mTourScene >= 0 ? mTourScene : mScene->getSceneId();
    QDir().mkpath(folder());
    for (QWindow* window : QGuiApplication::topLevelWindows()) {
        auto* quick = qobject_cast<QQuickWindow*>(window);
        if (!quick || !quick->isVisible())
            continue;
        const QString path = folder() + QLatin1Char('/') + QString::number(current) + QStringLiteral(".png");
        QImage picture = quick->grabWindow();
        // Some platforms only give the picture through the screen.
        if (picture.isNull() && quick->screen())
            picture = quick->screen()->grabWindow(quick->winId()).toImage();
        if (picture.isNull() || !picture.save(path, "PNG"))
            logPrint(LOG_WARN, tag, "cannot save %s (%dx%d)", qUtf8Printable(path), picture.width(), picture.height());
        break;
    }
    const int next = nextScene(current);
    if (next > kLastScene) {
        logPrint(LOG_INFO, tag, "tour complete");
        QCoreApplication::quit();
        return;
    }
    if (mUpdate)
        mUpdate->setValueScene(next);
    mTourScene = next;
    mScene->sendCurrentViewMode(next);
    QTimer::singleShot(1000, this, &Screenshot::takeScreens);
}
