/*
 * Keeps the states and figures the update pages show, and carries the pages' requests to the event
 * listener and the platform. Progress that arrives as text goes through the send methods, which
 * parse it with numberOf() and hand it to the matching setter; the setter stores it and emits the
 * change signal. Setters that pass EveryWrite announce a repeated value too, because the pages
 * react to the report and not only to a new figure. The platform and the scene controller may both
 * be null, so methods check them before use.
 */
#include "scene/UpdateSceneController.h"
#include "scene/GuiThread.h"
#include "scene/WorkerWait.h"

#include "events/SceneIds.h"
#include "foundation/Brand.h"
#include "foundation/Log.h"
#include "foundation/fileutils/ProcessUtils.h"
#include "foundation/settings/IniKey.h"
#include "platform/HPlatformInterface.h"
#include "scene/QmlSceneController.h"
#include "scene/SceneController.h"
#include "server/errorlog/ErrorLogRecord.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

namespace {

// Accepts a whole number with blanks around it: " 42 " gives 42, while "42%" fails. On failure
// value is overwritten with 0, so callers must look at the result before they use it.
bool numberOf(const QString& text, int& value)
{
    bool ok = false;
    value = text.trimmed().toInt(&ok);
    return ok;
}

} // namespace

UpdateSceneController* UpdateSceneController::getInstance()
{
    // Built on the first call and kept for the rest of the run; later calls return the same
    // object.
    static UpdateSceneController* const instance =
        onGuiThread(new UpdateSceneController(HPlatformInterface::getInstance(), SceneController::getInstance()));
    return instance;
}

UpdateSceneController::UpdateSceneController(HPlatformInterface* platform, SceneController* scene, QObject* parent)
    : QObject(parent)
    , mPlatform(platform)
    , mScene(scene)
{
    // Every key starts at 0, so a reader of the map finds each entry before a match has been made.
    for (const char* key : {"RemovableState", "MatchState", "RegisterState", "RepresentativeState", "LastModeState",
                            "OtherBrandState", "SameSoftWareState", "StoragePathState"})
        mVehicleMatchInfo.insert(QLatin1String(key), 0);
    if (mScene) {
        mScene->setUpdateSceneController(this);
        // The dealer page counts as joined from the moment it is shown.
        connect(mScene, &SceneController::sceneIdChanged, this, [this] {
            if (mScene->getSceneId() == sceneid::scene_VEHICLE_LIST_MULTI_SELECTION)
                setDealerModeJoin(true);
        });
    }
}

// Without a listener the request is only logged.
void UpdateSceneController::onUpdatePageSceneState(int page, int action)
{
    LOG_PRINT(LOG_INFO, "State[%d] Type[%d]", page, action);
    if (mEventListener)
        mEventListener->onUpdatePageSceneState(page, action);
}

void UpdateSceneController::onUpdateSceneState(int nState, int nType)
{
    LOG_PRINT(LOG_INFO, "State[%d] Type[%d]", nState, nType);
    if (mEventListener)
        mEventListener->onUpdateSceneState(nState, nType);
}

// The new status is announced before the listener is told to stop, so the pages have it by the
// time the listener acts. sendDownloadResume() keeps the same order.
void UpdateSceneController::sendDownloadPause()
{
    setUpdateStatus(status_UP_PAUSE);
    onUpdateSceneState(QmlSceneController::US_StopDownload, QmlSceneController::UST_PauseResume);
}

void UpdateSceneController::sendDownloadResume()
{
    setUpdateStatus(status_UP_RESUEM);
    onUpdateSceneState(QmlSceneController::US_StartDownload, QmlSceneController::UST_PauseResume);
}

bool UpdateSceneController::requestUrlResposeStatus()
{
    const std::string url = mScene ? mScene->getSystemInfoUrl().toStdString() : std::string();
    if (!mPlatform)
        return false;
    // The address was read above on the calling thread, and the worker gets its own copies of it
    // and of the platform pointer, so it touches neither this object nor the scene controller.
    HPlatformInterface* platform = mPlatform;
    return waitOnWorker<bool>([platform, url] { return platform->requestUrlResposeStatus(url); });
}

void UpdateSceneController::setMapFolderError(int page, int action)
{
    mMapFolderError = QVariantMap{{QStringLiteral("page"), page}, {QStringLiteral("action"), action}};
}

QVariantList UpdateSceneController::getMapFolderError() const
{
    return QVariantList{mMapFolderError};
}

void UpdateSceneController::setDealerPlayState(int page, int action)
{
    mDealerPlayState = QVariantMap{{QStringLiteral("page"), page}, {QStringLiteral("action"), action}};
}

QVariantList UpdateSceneController::getDealerPlayState() const
{
    return QVariantList{mDealerPlayState};
}

// Remembers the code of the vehicle selected at this moment in the common section of the settings.
void UpdateSceneController::setLastMode()
{
    if (!mPlatform || !mScene)
        return;
    const std::string code = mScene->selectedVehicle().m_code;
    LOG_PRINT(LOG_INFO, "[ %s ]", code.c_str());
    mPlatform->setQebINI(toInt(eKeyOfINI::LastMode), code, IniSection::COMMON);
}

// Takes a snapshot of the drive selection; choosing another drive later does not change it until
// this is called again.
void UpdateSceneController::setUpdateCompleteData()
{
    if (!mScene)
        return;
    nUpdateCompleteData = QVariantMap{
        {QStringLiteral("selectedDiskIndex"), mScene->getSelectedDiskIndex()},
        {QStringLiteral("storageType"), mScene->getStorageType()},
        {QStringLiteral("storageKind"), mScene->getStorageKind()},
        {QStringLiteral("selectedDeviceDeviceName"), mScene->getSelectedDeviceName()},
    };
}

void UpdateSceneController::sendDebugLogD4(const QString& deviceName)
{
    if (!mPlatform)
        return;
    ErrorLogRecord record(ErrorLogRecord::Information, 4);
    record.addArguments(errorlog::_DeviceName(deviceName.toStdString()));
    mPlatform->addErrorLog(record);
}

void UpdateSceneController::setGuideModeJoin()
{
    emit guideModeJoin();
}

bool UpdateSceneController::getNetWorkState()
{
    // Without a platform the answer is false, the same as for a missing connection.
    const bool connected = mPlatform && mPlatform->requestNetworkState();
    LOG_PRINT(LOG_INFO, "[ %d ]", connected ? 1 : 0);
    return connected;
}

// Answers 0 when no removable drive is present, 1 when the selected drive is among those present
// and 2 when only other drives are. Only the first selected drive counts, and it is recognised by
// its serial number.
int UpdateSceneController::getStorageDeviceInfoRemoveState()
{
    StorageDeviceList present;
    if (mPlatform)
        mPlatform->getRemovableDriveInfo(present);
    if (present.empty()) {
        LOG_PRINT(LOG_INFO, "no removable drive present");
        return 0;
    }
    const StorageDeviceList selected = mScene ? mScene->getSelectedDriveList() : StorageDeviceList();
    const std::string serial = selected.empty() ? std::string() : selected.front().second.serialNumber;
    for (const auto& entry : present) {
        LOG_PRINT(LOG_INFO, "selected [%s] present [%s]", serial.c_str(), entry.second.serialNumber.c_str());
        // A drive without a serial number must not match: otherwise, with nothing selected, a
        // present drive that reports none would pass for the selected one.
        if (!serial.empty() && entry.second.serialNumber == serial) {
            LOG_PRINT(LOG_INFO, "the selected drive is still present");
            return 1;
        }
    }
    LOG_PRINT(LOG_INFO, "the selected drive is gone; other drives are present");
    return 2;
}

int UpdateSceneController::getRemovableExist()
{
    StorageDeviceList present;
    if (mPlatform)
        mPlatform->getRemovableDriveInfo(present);
    int count = 0;
    for (const auto& entry : present) {
        // Entries without a size or a volume path are not counted: of three entries, one of them
        // with size 0, two remain.
        if (entry.second.totalSize > 0.0 && !entry.second.volumePath.empty())
            ++count;
    }
    return count;
}

// Only these two scenes set the error text; for others the last one stays.
void UpdateSceneController::setValueScene(int scene)
{
    if (scene == sceneid::scene_UPDATE_ERROR)
        downloadErrorCode = QStringLiteral("5: ERR_AG_NUMSPAN");
    else if (scene == sceneid::scene_DOWNLOAD_INFO)
        downloadErrorCode = QStringLiteral("6: ERR_DOWNLOAD");
}

// Climbs from the path to the nearest folder that exists and opens it. For "/a/b/c.txt" with
// "/a/b" missing it tries "/a/b", then "/a". A path without a separator gives false.
bool UpdateSceneController::sendOpenParentFolder(const QString& path)
{
    QString folder = QDir::fromNativeSeparators(path);
    if (!folder.contains(QLatin1Char('/')))
        return false;
    while (true) {
        const int cut = folder.lastIndexOf(QLatin1Char('/'));
        if (cut < 0)
            return false;
        folder = folder.left(cut);
        // Cutting "/a" at its only slash leaves nothing, which stands for the root.
        const QString candidate = folder.isEmpty() ? QStringLiteral("/") : folder;
        if (QFileInfo(candidate).isDir()) {
            const QString existing = QFileInfo(candidate).absoluteFilePath();
            // The result tells that a folder was found, not that it opened; a failure to open is
            // reported by the signal alone.
            if (!ProcessUtils::openFolder(existing.toStdString()))
                emit openFailed(existing, true);
            return true;
        }
        if (folder.isEmpty())
            return false;
    }
}

namespace {

// The search-version key of a brand; 0 for other brands.
int searchVersionKey(int brand)
{
    switch (brand) {
    case Brand::Lustrem:
        return toInt(eKeyOfINI::NotificationSearchVersionRetryShowLustrem);
    case Brand::Zol:
        return toInt(eKeyOfINI::NotificationSearchVersionRetryShowZol);
    case Brand::Pravenu:
        return toInt(eKeyOfINI::NotificationSearchVersionRetryShowPravenu);
    default:
        // Callers take 0 to mean that there is no key and leave the settings alone.
        return 0;
    }
}

} // namespace

// Only the exact text "checked" reads as on, so this word must stay the same as the one
// setSearchVersionCheckBoxState() writes. Brands without a key read as off.
bool UpdateSceneController::getSearchVersionCheckBoxState()
{
    const int key = searchVersionKey(mScene ? mScene->getBrandType() : 3);
    if (!key || !mPlatform)
        return false;
    std::string value;
    mPlatform->getQebINI(key, value, IniSection::COMMON);
    return value == "checked";
}

void UpdateSceneController::setSearchVersionCheckBoxState(bool isCheck)
{
    // The key is chosen by the current brand, so each of the three brands keeps its own choice.
    const int key = searchVersionKey(mScene ? mScene->getBrandType() : 3);
    if (!key || !mPlatform)
        return;
    mPlatform->setQebINI(key, isCheck ? "checked" : "", IniSection::COMMON);
}

// Looks through the removable drives in turn and keeps the first identifier it finds. If no drive
// has one, an empty identifier is stored, so that of a removed drive does not linger.
void UpdateSceneController::getBTID()
{
    QString identifier;
    StorageDeviceList present;
    if (mPlatform)
        mPlatform->getRemovableDriveInfo(present);
    for (const auto& entry : present) {
        QFile file(QString::fromStdString(entry.second.volumePath) + QStringLiteral("/Data/Common/Configuration"));
        // A drive without a readable configuration is passed over, and the search goes on.
        if (!file.open(QIODevice::ReadOnly))
            continue;
        // The identifier is the file's first line; a file of more than a
        // few kilobytes is not a configuration file.
        const QByteArray head = file.read(4096);
        // Trimming also removes the carriage return of a Windows line end: "AB12\r\n" gives
        // "AB12".
        const QString first = QString::fromUtf8(head).section(QLatin1Char('\n'), 0, 0).trimmed();
        if (!first.isEmpty()) {
            identifier = first;
            break;
        }
    }
    store(nBTIDString, identifier, &UpdateSceneController::bTIDStringChanged);
}

// ---- progress written by the update manager -------------------------------------------------

void UpdateSceneController::setUpdateStatus(int status)
{
    // The download page runs a step's actions on each announcement: the
    // manager writes a step again (ready, copy) to start it over.
    store(nUpdateStatus, status, &UpdateSceneController::updateStatusChanged, EveryWrite);
}

void UpdateSceneController::setDownloadPrograss(int progress)
{
    // A report of the figures: the download page redraws its phase line
    // on each, also when the figure stays (a slow download stays at 0 MB).
    store(nDownloadPrograss, progress, &UpdateSceneController::downloadPrograssChanged, EveryWrite);
}

// Lets the figure only rise: after 40, a late "38" is dropped, and so is text that is no number.
// To start again from 0, call setDownloadPrograss(), which takes any value.
void UpdateSceneController::sendDownloadPrograss(const QString& progress)
{
    int value = 0;
    if (numberOf(progress, value) && value > nDownloadPrograss)
        setDownloadPrograss(value);
}

void UpdateSceneController::sendDownloadSpeed(qlonglong bytesPerSecond)
{
    // The division is between integers, so the pages get whole megabytes: 5767168 bytes a second
    // become 5, and anything below 1048576 becomes 0.
    setDownloadSpeed(static_cast<float>(bytesPerSecond / 1048576));
}

void UpdateSceneController::setDownloadSpeed(float megabytesPerSecond)
{
    // A report of the figures: the download page redraws its phase line
    // on each, also when the figure stays (a slow download stays at 0 MB).
    store(nDownloadSpeed, megabytesPerSecond, &UpdateSceneController::downloadSpeedChanged, EveryWrite);
}

void UpdateSceneController::setDownloadReconnecting(bool reconnecting)
{
    store(nDownloadReconnecting, reconnecting, &UpdateSceneController::downloadReconnectingChanged);
}

void UpdateSceneController::setReceiveSize(qulonglong bytes)
{
    // A report of the figures: the download page redraws its phase line
    // on each, also when the figure stays (a slow download stays at 0 MB).
    store(nReceiveSize, bytes, &UpdateSceneController::receiveSizeChanged, EveryWrite);
}

void UpdateSceneController::setTotalSize(qulonglong bytes)
{
    store(nTotalSize, bytes, &UpdateSceneController::totalSizeChanged);
}

void UpdateSceneController::setDownRemainTime(int seconds)
{
    // A negative time is ignored and the last estimate stays.
    if (seconds < 0)
        return;
    // A report of the figures: the download page redraws its phase line
    // on each, also when the figure stays (a slow download stays at 0 MB).
    store(nRemainTime, seconds, &UpdateSceneController::downRemainTimeChanged, EveryWrite);
}

void UpdateSceneController::setCopyRemainTime(int seconds)
{
    if (seconds < 0)
        return;
    // The field is shared with setDownRemainTime(), so whichever phase reports last sets it; the
    // separate signal tells the pages that the time belongs to the copy.
    nRemainTime = seconds;
    emit copyRemainTimeChanged(seconds);
}

void UpdateSceneController::setCopyPrograss(int progress)
{
    // A report of the figures: the download page redraws its phase line
    // on each, also when the figure stays (a slow download stays at 0 MB).
    store(nCopyPrograss, progress, &UpdateSceneController::copyPrograssChanged, EveryWrite);
}

// Unlike sendDownloadPrograss(), this accepts a lower figure too, so the copy progress can fall
// back.
void UpdateSceneController::sendCopyPrograss(const QString& progress)
{
    int value = 0;
    if (numberOf(progress, value))
        setCopyPrograss(value);
}

void UpdateSceneController::setUnzipProgress(int progress)
{
    // The figure is not kept here: a page that connects later learns it only from the next report.
    emit unzipProgressChanged(progress);
}

void UpdateSceneController::sendUnzipProgress(const QString& progress)
{
    int value = 0;
    if (numberOf(progress, value))
        setUnzipProgress(value);
}

// The status goes first, so the pages have entered the unzip step when its progress of 0 arrives.
void UpdateSceneController::sendUnzipRequest()
{
    setUpdateStatus(status_UP_UNZIP);
    setUnzipProgress(0);
}

void UpdateSceneController::sendDownloadStatus(int status)
{
    // A finished download leads straight to unzipping, so the pages are given the unzip status
    // with a progress of 0 in place of the done status. Other statuses pass through unchanged.
    if (status == status_UP_DOWNLOAD_DONE) {
        setUpdateStatus(status_UP_UNZIP);
        setUnzipProgress(0);
        return;
    }
    setUpdateStatus(status);
}

void UpdateSceneController::setFormatState(bool finished)
{
    store(nFormatState, finished, &UpdateSceneController::formatStateChanged);
}

void UpdateSceneController::setTempFileDeleteCheck(bool on)
{
    LOG_PRINT(LOG_INFO, "delete the temporary files after the update: %d", on ? 1 : 0);
    store(nTempFileDeleteCheck, on, &UpdateSceneController::tempFileDeleteCheckChanged);
}

// Any state other than 0 counts as connected; the log keeps the raw number.
void UpdateSceneController::setUpdateNetworkState(int state)
{
    LOG_PRINT(LOG_INFO, "network state of the update pages: %d", state);
    // Each check's answer is announced: "Try Again" on the network error
    // popup goes on to the download on each answer that the network is back.
    store(nUpdateNetworkState, state != 0, &UpdateSceneController::updateNetworkStateChanged, EveryWrite);
}

void UpdateSceneController::setRemovableSpace(double driveTotalBytes, double requiredBytes)
{
    // Both sizes become text with two decimals, counting 1073741824 bytes to the GB: 5368709120
    // bytes read as "5.00GB", with a trailing blank for the remaining space.
    nRemovableSpaece = QVariantMap{
        {QStringLiteral("remainingSpace"), QString::asprintf("%0.2f", driveTotalBytes / 1073741824.0) + "GB "},
        {QStringLiteral("requiredSpace"), QString::asprintf("%0.2f", requiredBytes / 1073741824.0) + "GB"},
    };
}

// The handler in the constructor only passes true when the dealer page is shown, so leaving that
// page does not clear the state; a caller has to pass false.
void UpdateSceneController::setDealerModeJoin(bool on)
{
    store(nDealerModeJoin, on, &UpdateSceneController::dealerModeJoinChanged);
}
