/*
 * Steers an update from the chosen vehicle to the download, unpacking and copy to a drive, by
 * turning scene events and page buttons into requests to the platform facade. A vehicle selection
 * resets the run, then leads to the save-path page or to the drive's preparation; startDownload
 * sets the folder, the copy service and the download threads in that order. mMark is shared by
 * these paths: once a pause, an abort or an error page has set it, showOnce opens no further page
 * until it is cleared. The helpers at the end compute package sizes from the descriptions and, for
 * the copy, from their journals.
 */
#include "managers/UpdateManager.h"

#include "foundation/Handler.h"
#include "foundation/Log.h"
#include "foundation/settings/IniKey.h"
#include "events/SceneIds.h"
#include "events/HDownloadState.h"
#include "platform/GuiEventDoor.h"
#include "platform/HPlatformInterface.h"
#include "events/PlatformFilter.h"
#include "managers/UpdateReadiness.h"
#include "scene/QmlSceneController.h"
#include "scene/SceneController.h"
#include "scene/UpdateSceneController.h"
#include "server/errorlog/ErrorLogRecord.h"
#include "server/inf/INFFileData.h"
#include "server/inf/JournalChecks.h"

#include <QDir>
#include <QFile>

#include <chrono>
#include <utility>

using namespace sceneid;

namespace {

// Bytes in one GiB (1024 * 1024 * 1024), used to bring package bytes and the drive sizes of
// StorageDeviceInfo to one unit.
constexpr double kGiB = 1073741824.0;

} // namespace

UpdateManager* UpdateManager::getInstance()
{
    static UpdateManager instance(HPlatformInterface::getInstance(), SceneController::getInstance(),
                                  UpdateSceneController::getInstance());
    return &instance;
}

UpdateManager::UpdateManager(HPlatformInterface* platform, SceneController* scene, UpdateSceneController* updateScene)
    : mPlatform(platform)
    , mScene(scene)
    , mUpdateScene(updateScene)
    , mGuiContext(std::make_unique<QObject>())
    , mDoor(std::make_unique<GuiEventDoor>(platform, kUpdateManagerFilter, this, scene,
                                           GuiEventDoor::facadeCounters(platform)))
    , mJournal(std::make_unique<Handler>())
{
    mScene->addSceneListener(this);
    mScene->subscribeEvent(UPDATEM, this);
    mUpdateScene->setEventListener(this);
}

// The wait for the journal has a deadline one minute ahead, so a stuck write is not waited for
// without limit; the worker is joined after it.
UpdateManager::~UpdateManager()
{
    // Journal marks still queued are written: a later start relies on them.
    mJournal->waitForPosted(std::chrono::steady_clock::now() + std::chrono::minutes(1));
    joinWorker();
}

IHPlatformListener* UpdateManager::eventDoor() const
{
    return mDoor.get();
}

// ---- scene events ---------------------------------------------------------------------

void UpdateManager::onSceneState(int nState, int nType)
{
    LOG_PRINT(LOG_INFO, "State[%d] nType[%d] ", nState, nType);
    // Tested as a bit, so UPDATEM may arrive together with others.
    if (!(nState & UPDATEM))
        return;
    switch (nType) {
    case QmlSceneController::UMS_VehicleSelected:
        vehicleSelected();
        break;
    case QmlSceneController::UMS_PrepareDrive:
        // Yes on the format question is the user's consent for the drive
        // it named; the same event from elsewhere (the network notice's Try
        // Again) goes on only with a consent given before.
        if (mScene->getSceneId() == scene_UPDATE_SD_CARD_FORMAT_INFO)
            consentToFormat();
        prepareDrive();
        break;
    case QmlSceneController::UMA_COPY:
        // When no drive is found, the storage kind selects the insert page: exactly "USB" gives
        // the USB one, any other text the SD card one.
        listRemovableDrives(true, mScene->getStorageKind() == QLatin1String("USB") ? scene_USB_INSERT_CONFIRM
                                                                             : scene_SDCARD_INSERT_CONFIRM);
        break;
    default:
        LOG_PRINT(LOG_INFO, "not handled: %d", nType);
        break;
    }
}

void UpdateManager::vehicleSelected()
{
    // The vehicle is copied here and used for the later log records; the lines after it clear what
    // an earlier run left behind, so an old abort or pause does not carry over.
    mVehicle = mScene->selectedVehicle();
    mAborted = false;
    mMark = Mark::None;
    mUpdateScene->setCopyPauseState(false);
    LOG_PRINT(LOG_INFO, "device: %s, disk: %d", mVehicle.deviceName.c_str(),
             mScene->getSelectedDiskIndex());
    // A format consent belongs to the drive it was given for, so a new selection has to ask again.
    mFormatConsent.reset();
    // Index 0 is the choice without a drive: startDownload sets up the copy service only for an
    // index above 0. The user then picks a folder instead of preparing a drive.
    if (mScene->getSelectedDiskIndex() == 0)
        mScene->sendCurrentViewMode(scene_UPDATE_SAVE_PATH);
    else
        prepareDrive();
}

void UpdateManager::listRemovableDrives(bool announce, int noneScene)
{
    // The drives the insert confirmations count (those whose space and
    // volume can be read): what enables their OK also decides here.
    const int drives = mUpdateScene->getRemovableExist();
    LOG_PRINT(LOG_INFO, "drives: %d", drives);
    if (drives > 0) {
        mScene->sendCurrentViewMode(scene_VEHICLE_SELECT_INFO);
        if (announce)
            mScene->announceRemovableDetect();
    } else if (noneScene >= 0) {
        // A negative noneScene means that the current page stays when no drive is found.
        mScene->sendCurrentViewMode(noneScene);
    }
}

// ---- update-scene events ------------------------------------------------------------------

void UpdateManager::onUpdateSceneState(int nState, int nType)
{
    LOG_PRINT(LOG_INFO, "State[%d] nType[%d] ", nState, nType);
    // Unlike the scene events, these states are compared as whole values, not as bits.
    switch (nState) {
    case QmlSceneController::US_StartDownload:
        startDownload(false);
        break;
    case QmlSceneController::US_StartDealerDownload:
        startDownload(true);
        break;
    case QmlSceneController::US_StopDownload:
    case QmlSceneController::US_StopDealerDownload:
        stopDownloadThreads();
        break;
    default:
        LOG_PRINT(LOG_INFO, "update scene state %d left to the pages", nState);
        break;
    }
}

void UpdateManager::startDownload(bool dealer)
{
    LOG_PRINT(LOG_INFO, "download asked for");
    // A dealer's run downloads the descriptions its page fetched, model by
    // model; any other needs the selected vehicle's in hand.
    if (!dealer && !dealerRun() && !updatereadiness::haveDescription(*mPlatform, *mScene)) {
        LOG_PRINT(LOG_ERROR, "no description of %s: nothing is downloaded", mScene->selectedVehicle().deviceName.c_str());
        return;
    }
    mAborted = false;
    mMark = Mark::None;
    mStep = Step::None;
    // exchange reads the flag and clears it in one step: a start after a resume on the copy page
    // keeps the progress shown so far, and the next start counts from zero again unless another
    // resume came first.
    if (!std::exchange(mCopyGoesOn, false))
        mCopyShownBytes = 0;
    mUnpackings.clear();
    mFinishAfterUnpacking = false;
    mPendingInner.clear();
    std::string folder;
    mPlatform->getQebINI(toInt(eKeyOfINI::StorageFolder), folder, IniSection::COMMON);
    // Without a stored folder the scene controller's folder is used, converted to the platform's
    // separators.
    if (folder.empty())
        folder = QDir::toNativeSeparators(mScene->getStorageFolder()).toStdString();
    // Must come before copyStartBytes, which reads this path back to find the journals.
    mPlatform->setDownloadSavePath(folder);
    mUpdateScene->setUpdateStatus(UpdateSceneController::status_UP_READY);
    INFFileData entry;
    const bool haveInf = mPlatform->getINFFileDataList(0, entry);
    int diskType = mScene->getSelectedDiskIndex();
    if (diskType > 0) {
        // The copy service writes only below the chosen drive's folder; it
        // checks the copy against every description's journal.
        std::string drive;
        mScene->getSelectDrivePath(drive);
        // The first description's folder holds the version file copied last.
        const std::string package = haveInf ? folder + "/" + entry.getVehicleName() : folder;
        // copyStartBytes reads the journals before the download threads start, so its total
        // reflects what earlier runs finished. It also fills mPendingInner, which stays empty when
        // no drive is chosen.
        mPlatform->initCopyService(package, drive, copyStartBytes(), false);
    }
    mPlatform->startDownloadThreadFunction(diskType);

    ErrorLogRecord record(ErrorLogRecord::Information, 7);
    record.addArguments(errorlog::_DeviceName(mVehicle.deviceName));
    // Without a first description the record holds the device name alone.
    if (haveInf) {
        record.addArguments(errorlog::_InfPath(entry.getFileInfoPath(0)),
                            errorlog::_DeviceMCode(mVehicle.m_code),
                            errorlog::_NewSwVersion(entry.getHeaderValue("SWVersion")),
                            errorlog::_NewMapVersion(entry.getUpdateVersion()));
    }
    mPlatform->addErrorLog(record);
    LOG_PRINT(LOG_INFO, ": start Download");
}

void UpdateManager::stopDownloadThreads()
{
    LOG_PRINT(LOG_INFO, "stopping the download threads");
    // This stops the downloads only; the copy and the unpacking have requests of their own, which
    // abortUpdate and the copy page's pause make as well.
    mPlatform->stopDownloadThreadFunction();
}

void UpdateManager::abortUpdate()
{
    mAborted = true;
    // Set ahead of the stop requests: while it stands, showOnce opens no page for a failure that
    // the stopping itself brings about.
    mMark = Mark::Aborted;
    mCopyGoesOn = false;
    mPlatform->requestAbortFileCopy();
    stopDownloadThreads();
    mPlatform->requestUnZipArchivedFinish();
    // The list is emptied together with the request to end unpacking, so the next run does not
    // wait for unpackings that were given up.
    mUnpackings.clear();
    mFinishAfterUnpacking = false;
}

// ---- page events -------------------------------------------------------------------------

void UpdateManager::onUpdatePageSceneState(int page, int action)
{
    LOG_PRINT(LOG_INFO, "page[%d] action[%d]", page, action);
    // Each page event clears the mark first, whatever its action, so a later failure can be shown
    // again; the pause and abort branches then set their own.
    mMark = Mark::None;
    const bool downloadPage = page == scene_UPDATE_DOWNLOAD || page == scene_PORTABLE_DEVICE_COPY;
    switch (action) {
    case QmlSceneController::UMA_PortableFileCopyPause:
        // On the copy page a pause halts copy, download and unpacking together and sets the mark.
        // On the download page only the copy pauses, and the mark stays None.
        if (page == scene_PORTABLE_DEVICE_COPY) {
            mMark = Mark::Paused;
            mPlatform->requestPauseFileCopy();
            stopDownloadThreads();
            mPlatform->requestUnZipArchivedFinish();
            mUnpackings.clear();
            mFinishAfterUnpacking = false;
        } else if (page == scene_UPDATE_DOWNLOAD) {
            mPlatform->requestPauseFileCopy();
        }
        return;
    case QmlSceneController::UMA_PortableFileCopyResume:
        if (downloadPage) {
            // Remembers for the next startDownload whether the shown copy progress goes on: true
            // from the copy page, false from the download page.
            mCopyGoesOn = page == scene_PORTABLE_DEVICE_COPY;
            mPlatform->requestResumeFileCopy();
        }
        return;
    case QmlSceneController::UMA_PortableFileCopyAbort:
        if (downloadPage || page == scene_PORTABLE_DEVICE_COPY_ERROR || page == scene_PORTABLE_DEVICE_COPY_FILESIZE_ERROR
            || page == scene_PORTABLE_DEVICE_COPY_CRC_ERROR || page == scene_PORTABLE_DEVICE_COPY_REMOVE_ERROR)
            abortUpdate();
        return;
    case QmlSceneController::UMA_PortableFileCopyFinish:
        return;
    case QmlSceneController::UMA_RETRY:
        if (page == scene_UPDATE_ERROR || page == scene_DECOMPRESSION_ERROR3 || page == scene_DECOMPRESSION_ERROR4)
            mPlatform->requestResumeFileCopy();
        return;
    case QmlSceneController::UMA_CANCEL:
        if (page == scene_UPDATE_ERROR || page == scene_DECOMPRESSION_ERROR3 || page == scene_DECOMPRESSION_ERROR4)
            mPlatform->requestAbortFileCopy();
        return;
    case QmlSceneController::UMA_PortableFileCopyRetry:
        if (page == scene_PORTABLE_DEVICE_COPY_ERROR || page == scene_PORTABLE_DEVICE_COPY_FILESIZE_ERROR
            || page == scene_PORTABLE_DEVICE_COPY_CRC_ERROR || page == scene_PORTABLE_DEVICE_COPY_REMOVE_ERROR) {
            // The size is checked before a retry because a copy to a drive smaller than the
            // package cannot complete; the run is then stopped and the lack of space shown
            // instead.
            if (driveTooSmall()) {
                stopDownloadThreads();
                mPlatform->requestAbortFileCopy();
                mScene->sendCurrentViewMode(scene_PORTABLE_DEVICE_LACK_OF_SPACE_INFO);
            } else {
                mPlatform->requestResumeFileCopy();
            }
        }
        return;
    case QmlSceneController::UMA_OK:
        // On the first insert page, OK without a drive changes nothing. On the after-insert pages
        // it leads back to the insert page, and the SD card one does not announce the drives it
        // finds.
        if (page == scene_SDCARD_INSERT_CONFIRM || page == scene_USB_INSERT_CONFIRM)
            listRemovableDrives(true, -1);
        else if (page == scene_SDCARD_AFTER_INSERT_CONFIRM)
            listRemovableDrives(false, scene_SDCARD_INSERT_CONFIRM);
        else if (page == scene_USB_AFTER_INSERT_CONFIRM)
            listRemovableDrives(true, scene_USB_INSERT_CONFIRM);
        return;
    case QmlSceneController::UMA_CLOSE:
        if (page == scene_CLOSE_PROGRAM) {
            stopDownloadThreads();
            mPlatform->closeCopyService();
        }
        return;
    default:
        return;
    }
}

// ---- helpers --------------------------------------------------------------------------------

void UpdateManager::showOnce(int scene)
{
    // Only the first failure gets its page; a paused or aborted run gets none.
    if (mMark != Mark::None)
        return;
    // Aborted serves here as "already shown". It lasts until the next page event, vehicle
    // selection or download start resets the mark.
    mMark = Mark::Aborted;
    mScene->sendCurrentViewMode(scene);
}

bool UpdateManager::driveTooSmall()
{
    const StorageDeviceList drives = mScene->getSelectedDriveList();
    // With no drive selected there is nothing to compare, and the answer is "not too small".
    if (drives.empty())
        return false;
    StorageDeviceInfo info = drives.front().second;
    // The listed values are handed in as a start and the facade is asked for the drive's present
    // ones; its result is not checked.
    mPlatform->getRemovableDriveInfo(drives.front().first, &info);
    const std::int64_t needed = packageBytes();
    const double neededGB = static_cast<double>(needed) / kGiB;
    // The whole package is compared with the drive's total size, not with its free space. A
    // package of 34359738368 bytes needs 32.0: a drive of 29.8 is too small, one of 32.0 is
    // enough.
    if (info.totalSize >= neededGB)
        return false;
    // The scene takes both numbers in bytes, so the drive's size is multiplied back.
    mUpdateScene->setRemovableSpace(info.totalSize * kGiB, static_cast<double>(needed));
    ErrorLogRecord record(ErrorLogRecord::Error, 8);
    char text[96];
    // snprintf cuts a longer text to 95 characters and its end mark, so the buffer cannot overrun.
    std::snprintf(text, sizeof text, "URS:%0.2f,UTS:%0.2f,UFS:%0.2f", neededGB, info.totalSize, info.freeSize);
    record.addArguments(errorlog::_ErrorDetail(text));
    mPlatform->addErrorLog(record);
    return true;
}

namespace {

void addSaturated(std::int64_t& total, std::int64_t bytes)
{
    // Sizes no 64-bit total holds are refused by the download itself; the
    // totals here only saturate.
    if (__builtin_add_overflow(total, bytes, &total))
        total = INT64_MAX;
}

std::vector<std::string> journalLines(const std::string& path)
{
    std::vector<std::string> lines;
    QFile file(QString::fromStdString(path));
    // An empty path or a file that cannot be opened gives no lines, which copyStartBytes reads as
    // nothing unpacked yet.
    if (path.empty() || !file.open(QIODevice::ReadOnly))
        return lines;
    while (!file.atEnd()) {
        QByteArray line = file.readLine();
        // Handles both "\n" and "\r\n" endings. Blank lines are kept as empty texts, because
        // copyStartBytes finds its lines by index and stops at an empty one.
        while (line.endsWith('\n') || line.endsWith('\r'))
            line.chop(1);
        lines.push_back(line.toStdString());
    }
    return lines;
}

} // namespace

std::int64_t UpdateManager::packageBytes() const
{
    std::int64_t total = 0;
    for (const INFFileData& inf : mPlatform->getINFFileDataList()) {
        // Sums the listed archive sizes of every description, whether or not an archive is
        // unpacked for the copy.
        for (int i = 0; i < inf.getEntryCount(); ++i)
            addSaturated(total, inf.getAgFileSize(i));
    }
    return total;
}

std::int64_t UpdateManager::copyStartBytes()
{
    const std::string savePath = mPlatform->getDownloadSavePath();
    const std::vector<INFFileData> descriptions = mPlatform->getINFFileDataList();
    // For example, a plain file of 100 bytes, an archive of 50 not yet unpacked and one of 40
    // unpacked into files of 60 and 30 give 100 + 50 + 60 + 30 = 240; the 50 is also noted in
    // mPendingInner.
    std::int64_t total = 0;
    mPendingInner.clear();
    for (int d = 0; d < static_cast<int>(descriptions.size()); ++d) {
        const INFFileData& inf = descriptions[d];
        const std::vector<std::string> lines = journalLines(inf.getVerFilePath(savePath));
        const int entries = inf.getEntryCount();
        bool innerListed = false;
        for (int i = 0; i < entries; ++i) {
            // A file that is not unpacked counts with its listed size, without a look at the
            // journal.
            if (!mPlatform->isDblDecomFile(inf.getAgFileName(i))) {
                addSaturated(total, inf.getAgFileSize(i));
                continue;
            }
            journalchecks::JournalEntryLine line;
            // Entry i stands on journal line i + 1. The bounds test comes first, so a missing or
            // short journal makes the entry incomplete instead of reading past the end.
            const bool complete = i + 1 < static_cast<int>(lines.size())
                                  && journalchecks::readJournalEntryLine(lines[i + 1], line)
                                         == journalchecks::JournalLineRead::Entry
                                  && line.flag == '1';
            if (complete) {
                innerListed = true;
            } else {
                addSaturated(total, inf.getAgFileSize(i));
                // The archive's own size stands in for its files, which the journal does not yet
                // give as complete; the key is the description's and the entry's index.
                mPendingInner[{d, i}] = inf.getAgFileSize(i);
            }
        }
        // An unpacked one's files are listed after the entry lines and the
        // empty line that separates them, as the download reads them.
        for (std::size_t k = static_cast<std::size_t>(entries) + 2; innerListed && k < lines.size(); ++k) {
            journalchecks::JournalEntryLine line;
            if (lines[k].empty())
                break;
            if (journalchecks::readJournalEntryLine(lines[k], line) == journalchecks::JournalLineRead::Entry)
                addSaturated(total, line.size);
        }
    }
    return total;
}
