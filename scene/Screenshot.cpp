#include "scene/Screenshot.h"

#include "foundation/Log.h"
#include "events/SceneIds.h"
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

constexpr int kLastScene = sceneid::scene_SETTINGS_REGION_TERMS_CHANGE_INFO;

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
    using namespace sceneid;
    // The tour steps over the scene after each of the first five, and from
    // the end of each block of ids to the start of the next.
    switch (sceneId) {
    case scene_UPDATE_SD_CARD_INFO:
    case scene_LOGIN_PASSWORD_ERROR:
    case scene_STORAGE_PATH:
    case scene_VEHICLE_LIST_MULTI_SELECTION:
    case 78: // the id between the lack-of-space info and the copy pause, with no document
        return sceneId + 2;
    case scene_CLOSE_PROGRAM:
        return scene_HARDDISK_FOLDER_SAVE_PATH_ERROR;
    case scene_HARDDISK_FOLDER_PATH_LENGTH_ERROR:
        return scene_SETTING_FOLDER_SAVE_PATH_ERROR;
    case scene_SETTING_FOLDER_PATH_LENGTH_ERROR:
        return scene_UPDATE_COMPLETE_SAVE_PATH_ERROR;
    case scene_UPDATE_COMPLETE_DOWNLOAD_FOLDERNAME_ERROR:
        return scene_SETTINGS_REGION_SERVICE_CHANGE_INFO;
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
            LOG_PRINT(LOG_WARN, "cannot save %s (%dx%d)", qUtf8Printable(path), picture.width(), picture.height());
        break;
    }
    const int next = nextScene(current);
    if (next > kLastScene) {
        LOG_PRINT(LOG_INFO, "tour complete");
        QCoreApplication::quit();
        return;
    }
    if (mUpdate)
        mUpdate->setValueScene(next);
    mTourScene = next;
    mScene->sendCurrentViewMode(next);
    QTimer::singleShot(1000, this, &Screenshot::takeScreens);
}
