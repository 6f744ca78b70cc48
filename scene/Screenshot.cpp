/*
 * Walks the running program through its scenes and saves a picture of each. start() opens the
 * first round, and from then on takeScreens() drives itself: it saves the picture, asks
 * following() for the next scene, shows it and lets scheduleNext() arm a timer that calls
 * takeScreens() again. mTourScene says which scene the picture belongs to, while mRound selects
 * the sample data, the name prefix and the scene order. When a round has no scene left,
 * beginRound() moves on to the next, and after the last one the stored region is put back before
 * the program quits.
 */
#include "scene/Screenshot.h"

#include "foundation/Log.h"
#include "events/SceneIds.h"
#include "foundation/fileutils/FileUtils.h"
#include "scene/Bridge.h"
#include "scene/SceneController.h"
#include "scene/SceneTable.h"
#include "scene/ScreenTourData.h"
#include "scene/UpdateSceneController.h"

#include <algorithm>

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

// The rounds and the prefix of their pictures' names.
constexpr int kKorea = 0;
constexpr int kEurope = 1;
constexpr int kMirrored = 2;
// Indexed by the round, like the settings in beginRound(), so both must keep the order of the
// constants above. Scene 12 is saved as "12.png", "eu_12.png" and "rtl_12.png"; without the prefix
// a later round would overwrite the pictures of an earlier one.
const char* const kPrefixes[] = {"", "eu_", "rtl_"};

// Scenes a page only shows over another one (the format notice, the second
// login error, the license, the copy page and its pause): their pictures
// come from the page tests (scripts/screens).
bool shownAlone(int sceneId)
{
    using namespace sceneid;
    switch (sceneId) {
    case scene_UPDATE_SD_CARD_FORMAT_INFO:
    case scene_LOGIN_INPUT_INFORMATION_ERROR:
    case scene_LICENSE:
    case scene_PORTABLE_DEVICE_COPY:
    case scene_PORTABLE_DEVICE_PAUSE:
        return false;
    // A new scene joins the tour unless it is listed above.
    default:
        return true;
    }
}

} // namespace

Screenshot::Screenshot(SceneController* scene, UpdateSceneController* update, QObject* parent)
    : QObject(parent)
    , mScene(scene)
    , mUpdate(update)
{
}

void Screenshot::registerOnQML()
{
    // The callback runs when an engine first needs the singleton, so the bridge must be installed
    // by then. The object has no parent because the QML engine takes ownership of it.
    qmlRegisterSingletonType<Screenshot>("Screenshot", 1, 0, "Screenshot", [](QQmlEngine*, QJSEngine*) -> QObject* {
        const BridgeObjects& bridge = installedBridge();
        return new Screenshot(bridge.scene, bridge.update);
    });
}

// Takes the first id above sceneId, which relies on the table being in ascending order. With ids
// 3, 7 and 9, where 7 is not shown alone, the scene after 3 is 9.
int Screenshot::nextScene(int sceneId)
{
    // Every scene with a document, in the order of their ids; the hidden
    // menu's id is the last.
    for (int id : scenetable::sceneIds()) {
        if (id > sceneId && shownAlone(id))
            return id;
    }
    return -1;
}

// Each scene may stand here only once: following() looks up the first match, so a repeated id
// would send the tour round in a loop.
const std::vector<int>& Screenshot::europeScenes()
{
    using namespace sceneid;
    static const std::vector<int> scenes = {
        scene_HOME,          scene_LOGIN,           scene_VEHICLE_SELECT,    scene_VEHICLE_SELECT_INFO,
        scene_SYSTEM_UPDATE_INFO, scene_UPDATE_SD_CARD_INFO, scene_UPDATE_SAVE_PATH, scene_UPDATE_DOWNLOAD,
        scene_UPDATE_DOWNLOAD_COMPLETE, scene_NO_IDLLING, scene_PORTABLE_DEVICE_LACK_OF_SPACE_INFO,
        scene_SETTINGS,      scene_SETTINGS_REGION_CHANGE_INFO,
    };
    return scenes;
}

// In Europe a scene that is not in the list ends the round, just as the last one does.
int Screenshot::following(int sceneId) const
{
    if (mRound != kEurope)
        return nextScene(sceneId);
    const std::vector<int>& scenes = europeScenes();
    const auto at = std::find(scenes.begin(), scenes.end(), sceneId);
    return at == scenes.end() || at + 1 == scenes.end() ? -1 : *(at + 1);
}

void Screenshot::show(int sceneId)
{
    mTourScene = sceneId;
    if (sceneId == sceneid::scene_HIDDEN_MENU) {
        // As a user opens it: the key sequence on the home page.
        mScene->sendCurrentViewMode(sceneid::scene_HOME);
        // A directly connected handler runs inside the emit, so the check below already sees
        // whether the keys opened the menu.
        emit hiddenMenuKeysWanted();
        // Where the home scene shows another page the keys are refused; the
        // menu's picture is still wanted.
        if (mScene->getSceneId() != sceneid::scene_HIDDEN_MENU)
            mScene->sendCurrentViewMode(sceneid::scene_HIDDEN_MENU);
        return;
    }
    // Set before the switch, so that an error page finds its error text when it appears.
    if (mUpdate)
        mUpdate->setValueScene(sceneId);
    mScene->sendCurrentViewMode(sceneId);
}

void Screenshot::beginRound(int round)
{
    mRound = round;
    const screentour::Setting settings[] = {screentour::Setting::Korea, screentour::Setting::Europe,
                                            screentour::Setting::Mirrored};
    if (mUpdate)
        screentour::stage(*mScene, *mUpdate, settings[round]);
    const QStringList added = screentour::addedLanguages(settings[round]);
    // Korea and Europe both add no language, so the change is announced only on entering the
    // mirrored round.
    if (added != mAddedLanguages) {
        mAddedLanguages = added;
        emit addedLanguagesChanged();
    }
    LOG_PRINT(LOG_INFO, "round %d", round);
}

void Screenshot::start()
{
    if (!mScene)
        return;
    // Must be read before beginRound(), which stores the sample region over it.
    mStoredRegion = screentour::storedRegion(*mScene);
    beginRound(kKorea);
    show(sceneid::scene_HOME);
    scheduleNext(sceneid::scene_HOME);
}

QString Screenshot::folder()
{
    return QString::fromStdString(FileUtils::appDataPath()) + QStringLiteral("/Screenshots");
}

void Screenshot::takeScreens()
{
    if (!mScene)
        return;
    // Outside a tour mTourScene is -1 and the controller's current scene names the picture.
    const int current = mTourScene >= 0 ? mTourScene : mScene->getSceneId();
    QDir().mkpath(folder());
    for (QWindow* window : QGuiApplication::topLevelWindows()) {
        auto* quick = qobject_cast<QQuickWindow*>(window);
        if (!quick || !quick->isVisible())
            continue;
        const QString path = folder() + QLatin1Char('/') + QLatin1String(kPrefixes[mRound]) + QString::number(current)
            + QStringLiteral(".png");
        QImage picture = quick->grabWindow();
        // Some platforms only give the picture through the screen.
        if (picture.isNull() && quick->screen())
            picture = quick->screen()->grabWindow(quick->winId()).toImage();
        // A picture that cannot be saved is only logged; the tour goes on with the next scene.
        if (picture.isNull() || !picture.save(path, "PNG"))
            LOG_PRINT(LOG_WARN, "cannot save %s (%dx%d)", qUtf8Printable(path), picture.width(), picture.height());
        break;
    }
    int next = following(current);
    if (next < 0) {
        if (mRound == kMirrored) {
            screentour::storeRegion(*mScene, mStoredRegion);
            LOG_PRINT(LOG_INFO, "tour complete");
            QCoreApplication::quit();
            return;
        }
        beginRound(mRound + 1);
        // beginRound() has already advanced mRound, so this tests the new round: Europe starts
        // with its own list, the mirrored round with the home page.
        next = mRound == kEurope ? europeScenes().front() : static_cast<int>(sceneid::scene_HOME);
    }
    show(next);
    scheduleNext(next);
}

void Screenshot::scheduleNext(int sceneId)
{
    // The download page passes over the reports of its first second.
    const bool downloadPage = sceneId == sceneid::scene_UPDATE_DOWNLOAD || sceneId == sceneid::scene_UPDATE_PAUSE;
    if (downloadPage && mUpdate) {
        const bool paused = sceneId == sceneid::scene_UPDATE_PAUSE;
        // The figures arrive 1.3 seconds after the page was shown, past the second it ignores, and
        // the picture follows half a second later so that they can be drawn. Both timers are tied
        // to this object and lapse if it is destroyed.
        QTimer::singleShot(1300, this, [this, paused] { screentour::publishDownload(*mUpdate, paused); });
        QTimer::singleShot(1800, this, &Screenshot::takeScreens);
        return;
    }
    QTimer::singleShot(1000, this, &Screenshot::takeScreens);
}
