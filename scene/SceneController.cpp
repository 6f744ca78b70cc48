// SceneController: life cycle, scene switching, the window's requests and
// the scene listeners.
#include "scene/SceneController.h"

#include "foundation/fileutils/FileUtils.h"
#include "scene/GuiThread.h"

#include "foundation/Log.h"
#include "foundation/Region.h"
#include "foundation/settings/IniKey.h"
#include "platform/HPlatformInterface.h"
#include "scene/SceneTable.h"
#include "scene/UpdateSceneController.h"
#include "server/api/ServerResponse.h"
#include "events/PlatformFilter.h"
#include "events/SceneIds.h"

#include <QCoreApplication>

#include <algorithm>

SceneController* SceneController::getInstance()
{
    // A function-local static is built exactly once, also when several
    // threads make the first call together; it lives on the GUI thread.
    static SceneController* const instance = onGuiThread(new SceneController(HPlatformInterface::getInstance()));
    return instance;
}

SceneController::SceneController(HPlatformInterface* platform, QObject* parent)
    : QObject(parent)
    , mPlatform(platform)
{
    // The members are set directly, without store: nothing can be connected to the notify signals
    // while the object is still being built.
    nFontInfo = QStringLiteral("qrc:/Resource/fonts/LustremSansTextGlobal-Regular.otf");
    nBoldFontInfo = QStringLiteral("qrc:/Resource/fonts/LustremSansTextGlobal-Medium.otf");
    // Same order as the two fonts above: the regular file first, then the Medium file used as
    // bold.
    fontStyle = QStringList{QStringLiteral("Regular"), QStringLiteral("Medium")};
    // Where the vehicle pictures are downloaded to and the pages read them
    // from (the "auto" image provider's folder).
    strVehicleImagesPath = QString::fromStdString(FileUtils::vehicleImagesPath());
}

SceneController::~SceneController()
{
    // A std::thread that is still joinable when it is destroyed ends the program, so the deletion
    // thread has to be joined before the members go.
    stopTempFileDeletion();
}

void SceneController::initialize()
{
    LOG_PRINT(LOG_INFO, "controller set up");
}

// ---- scene listeners ------------------------------------------------------------

void SceneController::addSceneListener(IHSceneListener* listener)
{
    // The pointer is kept but not owned: a listener must be removed before it is destroyed. Null
    // is refused here because onSceneState calls through each entry without a check.
    if (!listener)
        return;
    std::lock_guard<std::mutex> lock(mListenerMutex);
    const auto known = std::find_if(mSceneListeners.begin(), mSceneListeners.end(),
                                    [listener](const auto& entry) { return entry.first == listener; });
    // A second registration keeps the existing entry and its filter, so one event never reaches a
    // listener twice. The starting filter 0 shares no bit with any state and keeps the listener
    // silent until subscribeEvent.
    if (known == mSceneListeners.end())
        mSceneListeners.emplace_back(listener, 0);
}

void SceneController::subscribeEvent(int filter, IHSceneListener* listener)
{
    std::lock_guard<std::mutex> lock(mListenerMutex);
    for (auto& entry : mSceneListeners) {
        // The filter is replaced, not added to: subscribing with LOGINM and then with UPDATEM
        // leaves UPDATEM alone. Pass LOGINM | UPDATEM to hear both. A listener that was not added
        // first is ignored.
        if (entry.first == listener)
            entry.second = filter;
    }
}

void SceneController::removeSceneListener(IHSceneListener* listener)
{
    std::lock_guard<std::mutex> lock(mListenerMutex);
    // The other listeners keep their order, which is the order they are called in; an unknown
    // pointer changes nothing.
    mSceneListeners.erase(std::remove_if(mSceneListeners.begin(), mSceneListeners.end(),
                                         [listener](const auto& entry) { return entry.first == listener; }),
                          mSceneListeners.end());
}

void SceneController::onSceneState(int nState, int nType)
{
    LOG_PRINT(LOG_INFO, " nState : %d , %d", nState, nType);
    // The type has a meaning only together with its filter bit: 6 is Logout under LOGINM, while
    // VEHICLEM and UPDATEM events take their types from other enumerations. This runs before the
    // listeners, so they react to a logout with the dealer flag already reset.
    if ((nState & LOGINM) && nType == LoginConstants::Logout && mUpdateScene)
        mUpdateScene->setDealerModeJoin(false);
    // The loop walks a copy because a listener may add, subscribe or remove listeners while it
    // reacts, which would invalidate iterators into the live list. A filter changed or a listener
    // added meanwhile counts from the next event on.
    std::vector<std::pair<IHSceneListener*, int>> listeners;
    {
        std::lock_guard<std::mutex> lock(mListenerMutex);
        listeners = mSceneListeners;
    }
    for (const auto& entry : listeners) {
        // One shared bit is enough: a filter of LOGINM | UPDATEM receives events of either kind.
        if (!(entry.second & nState))
            continue;
        // A listener removed by an earlier one's reaction gets nothing.
        {
            // The lock covers the lookup only and is released before the call below. The mutex is
            // not recursive, so a listener that called removeSceneListener from its reaction would
            // otherwise block on itself.
            std::lock_guard<std::mutex> lock(mListenerMutex);
            const bool present = std::any_of(mSceneListeners.begin(), mSceneListeners.end(),
                                             [&entry](const auto& e) { return e.first == entry.first; });
            if (!present)
                continue;
        }
        entry.first->onSceneState(nState, nType);
    }
}

// ---- scenes -----------------------------------------------------------------------

namespace {

// Scenes that leave the scene before as it is: moving away from the
// settings page or the loading popup, and the popups that sit on top of
// the settings page.
bool recordsBeforeScene(int current, int next)
{
    using namespace sceneid;
    // Together with the list below, this keeps the remembered scene through a visit to the
    // settings: going from home to the settings and back to home leaves nBeforeSceneID untouched.
    if (current == scene_SETTINGS || current == scene_LOADING)
        return false;
    static const int kOverlays[] = {scene_SETTINGS,
                                    scene_SETTINGS_LICENSE,
                                    scene_SETTINGS_TERMS,
                                    scene_TEMPFILE_DELETE,
                                    scene_TEMPFILE_DELETE_INFO,
                                    scene_SETTING_HARDDISK_MAP_SAVEFOLDER_ERROR,
                                    scene_SETTING_HARDDISK_MAP_SAVEPATH_ERROR,
                                    scene_SETTING_HARDDISK_FREESIZE_ERROR,
                                    scene_SETTING_FOLDER_SAVE_PATH_ERROR,
                                    scene_SETTING_FOLDER_PATH_LENGTH_ERROR};
    if (std::find(std::begin(kOverlays), std::end(kOverlays), next) != std::end(kOverlays))
        return false;
    return !(next == scene_CLOSE_PROGRAM && current == scene_SETTINGS);
}

} // namespace

void SceneController::sendCurrentViewMode(int sceneID)
{
    LOG_PRINT(LOG_INFO, " => sceneid [ %d ], beforee_sceneID [ %d ]", sceneID,
             nSceneID);
    // Must come before nSceneID is overwritten at the end, since it still holds the scene being
    // left.
    if (recordsBeforeScene(nSceneID, sceneID))
        store(nBeforeSceneID, nSceneID, &SceneController::beforeSceneIdChanged);
    // The documents are asked for before the page that shows them is announced.
    if (sceneID == sceneid::scene_SETTINGS_TERMS)
        sendSettingDocReadeRequest();
    // A scene asked for again is shown again: the window loads the page on
    // each announcement of the id, and the address is announced with it.
    store(nSceneQmlAddress, scenetable::documentOf(sceneID, nRegionType == region_KOREA),
          &SceneController::sceneQmlAddressChanged, EveryWrite);
    if (sceneID == sceneid::scene_HOME)
        setAccountEMail(QString());
    // The id is stored last, so a slot called directly by sceneIdChanged already finds the
    // matching address and the scene before.
    store(nSceneID, sceneID, &SceneController::sceneIdChanged, EveryWrite);
}

void SceneController::sendBeforeSceneViewMode(int sceneID)
{
    // The argument is only compared, never shown: the scene opened is nBeforeSceneID. A caller
    // already on that scene gets no announcement, so the page is not loaded again.
    if (sceneID == nBeforeSceneID) {
        LOG_PRINT(LOG_INFO, " => sceneid beforee_sceneID Same");
        return;
    }
    LOG_PRINT(LOG_INFO, " => sceneid [ %d ], beforee_sceneID [ %d ]", sceneID, nBeforeSceneID);
    // The id goes first here because the address is looked up from nSceneID. nBeforeSceneID itself
    // stays as it is.
    store(nSceneID, nBeforeSceneID, &SceneController::sceneIdChanged, EveryWrite);
    store(nSceneQmlAddress, scenetable::documentOf(nSceneID, nRegionType == region_KOREA),
          &SceneController::sceneQmlAddressChanged, EveryWrite);
}

void SceneController::setSceneIdFromQml(int sceneId)
{
    // The page stack records the id of the page on top; nothing follows
    // (an announcement would load the page again).
    nSceneID = sceneId;
}

void SceneController::resetBeforeSceneId()
{
    // 0 is also the value the controller starts with; pages are notified only if another scene was
    // remembered.
    store(nBeforeSceneID, 0, &SceneController::beforeSceneIdChanged);
}

void SceneController::clickBack()
{
    emit backClicked();
}

void SceneController::closePopup()
{
    emit closingPopupRequested();
}

void SceneController::sendGotoBack(int sceneID)
{
    LOG_PRINT(LOG_INFO, "sceneid [ %d ]", sceneID);
    // The target is fixed by the scene given, not taken from nBeforeSceneID: the two insert
    // confirmations go on to their follow-up scenes, anything else goes home. The switch runs
    // through sendCurrentViewMode, so its rules for the remembered scene apply here too.
    switch (sceneID) {
    case sceneid::scene_SDCARD_INSERT_CONFIRM:
        sendCurrentViewMode(sceneid::scene_SDCARD_AFTER_INSERT_CONFIRM);
        break;
    case sceneid::scene_USB_INSERT_CONFIRM:
        sendCurrentViewMode(sceneid::scene_USB_AFTER_INSERT_CONFIRM);
        break;
    default:
        sendCurrentViewMode(sceneid::scene_HOME);
        break;
    }
}

void SceneController::sendFinishComplete()
{
    LOG_PRINT(LOG_INFO, "the program closes; the region stays");
    // quit only ends the event loop, so control returns to the caller first. mRestartRequested is
    // not touched in this form.
    QCoreApplication::quit();
}

void SceneController::sendFinishComplete(int region)
{
    LOG_PRINT(LOG_INFO, "restart asked for region %d", region);
    const Region chosen(region);
    // The choice is written before the loop ends, so that the next start can read it. A region
    // without a default language keeps the language stored so far.
    if (!chosen.isEmpty()) {
        writeIni(toInt(eKeyOfINI::Region), chosen.code(), IniSection::COMMON);
        const std::string language = chosen.defaultLanguage();
        if (!language.empty())
            writeIni(toInt(eKeyOfINI::CurrentLanguage), language, IniSection::COMMON);
        mRestartRequested = true;
    } else {
        LOG_PRINT(LOG_WARN, "unknown region %d: not stored, no restart", region);
    }
    // Reached for an unknown region as well: the program closes either way, and only
    // restartRequested tells the two cases apart.
    QCoreApplication::quit();
}

void SceneController::sendNetworkChecking()
{
    // Without a platform the check counts as not connected and announces 0.
    const bool connected = mPlatform && mPlatform->requestNetworkState();
    LOG_PRINT(LOG_INFO, "network state: %d", connected ? 1 : 0);
    // Each check's answer is shown: the window opens the settings or the
    // network error page on each announcement.
    store(nNetworkState, connected ? 1 : 0, &SceneController::networkStateChanged, EveryWrite);
}

void SceneController::executeVantrelForTuning()
{
    LOG_PRINT(LOG_INFO, "Vantrel asked to start in the screen tuning mode");
    if (mPlatform)
        mPlatform->executeVantrelApp("999.999.999.999", 1);
}

// ---- settings access --------------------------------------------------------------------

std::string SceneController::readIni(int key, int section) const
{
    std::string value;
    // The platform fills the string by reference. Without one it stays empty, so callers must
    // treat empty text as "no value" rather than expect an error.
    if (mPlatform)
        mPlatform->getQebINI(key, value, section);
    return value;
}

std::string SceneController::readRegionIni(int key, int section) const
{
    std::string value;
    if (mPlatform)
        mPlatform->getQebINIRegion(key, value, section);
    return value;
}

void SceneController::writeIni(int key, const std::string& value, int section)
{
    // Without a platform the value is dropped silently, and a later readIni returns empty text.
    if (mPlatform)
        mPlatform->setQebINI(key, value, section);
}

void SceneController::writeRegionIni(int key, const std::string& value, int section)
{
    // Takes the same keys and sections as writeIni but goes to the current region's file, so a
    // value written here has to be read back with readRegionIni.
    if (mPlatform)
        mPlatform->setQebINIRegion(key, value, section);
}

int SceneController::transferFaultOfCode(int resultCode)
{
    switch (resultCode) {
    case apicodes::kCertificateRefused:
        return FaultCertificate;
    case apicodes::kWrongAnswer:
        return FaultServer;
    // Takes every remaining code, a success code included, so the result means something only for
    // a transfer already known to have failed.
    default:
        return FaultNoNetwork;
    }
}
