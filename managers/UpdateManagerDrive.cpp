// The removable drive's preparation before the copy: write protection,
// capacity, network, then the format, retried up to five times. The drive
// work runs on a worker thread; its outcome is handed back to the GUI thread.
#include "managers/UpdateManager.h"

#include "events/ErrorDetail.h"
#include "foundation/Handler.h"
#include "foundation/Log.h"
#include "events/SceneIds.h"
#include "events/HDownloadState.h"
#include "managers/UpdateReadiness.h"
#include "platform/HPlatformInterface.h"
#include "scene/SceneController.h"
#include "scene/UpdateSceneController.h"
#include "server/errorlog/ErrorLogRecord.h"
#include "server/api/VehicleStorage.h"
#include "server/inf/VersionFileControl.h"

#include <QDir>
#include <QMetaObject>
#include <QThread>

#include <chrono>

using namespace sceneid;

namespace {

constexpr int kMaxFormatAttempts = 5;
constexpr int kWriteProtectRetries = 5;

} // namespace

void UpdateManager::postToGui(std::function<void()> work)
{
    QMetaObject::invokeMethod(mGuiContext.get(), std::move(work), Qt::QueuedConnection);
}

void UpdateManager::offGuiThread(std::function<void()> work, std::function<void()> then)
{
    mJournal->post([this, work = std::move(work), then = std::move(then)]() mutable {
        work();
        postToGui(std::move(then));
    });
}

void UpdateManager::joinWorker()
{
    std::lock_guard<std::mutex> lock(mWorkerMutex);
    mWorkerStop = true;
    if (mWorker.joinable())
        mWorker.join();
    mWorkerStop = false;
}

void UpdateManager::consentToFormat()
{
    const StorageDeviceList drives = mScene->getSelectedDriveList();
    if (drives.empty()) {
        mFormatConsent.reset();
        return;
    }
    mFormatConsent = drives.front().second;
    LOG_PRINT(LOG_INFO, "the user agreed to format %s", drives.front().first.c_str());
}

bool UpdateManager::formatConsented() const
{
    const StorageDeviceList drives = mScene->getSelectedDriveList();
    if (!mFormatConsent || drives.empty())
        return false;
    const StorageDeviceInfo& drive = drives.front().second;
    return drive.deviceNumber == mFormatConsent->deviceNumber && drive.volumeName == mFormatConsent->volumeName
           && drive.serialNumber == mFormatConsent->serialNumber;
}

void UpdateManager::prepareDrive()
{
    // Reached from the vehicle hand-over and from the format and network
    // notices: the vehicle is the one selected now.
    mVehicle = mScene->selectedVehicle();
    LOG_PRINT(LOG_INFO, "platform: %s", mVehicle.platform.c_str());
    // Nothing is formatted before the description is in hand (the space
    // the package needs is read from it), and never a drive the user has
    // not agreed to lose the data of: the question names it first.
    if (!updatereadiness::haveDescription(*mPlatform, *mScene))
        return;
    if (!formatConsented()) {
        mScene->sendCurrentViewMode(scene_UPDATE_SD_CARD_FORMAT_INFO);
        return;
    }
    mFormatAttempts = 1;
    mAborted = false;
    mMark = Mark::None;
    joinWorker();
    std::lock_guard<std::mutex> lock(mWorkerMutex);
    mWorker = std::thread([this] { runPreparation(true); });
}

void UpdateManager::startFormat()
{
    // The first attempt takes the user's consent, which is for this format
    // only; its retries format the same drive.
    if (mFormatAttempts <= 1) {
        if (!formatConsented()) {
            mScene->sendCurrentViewMode(scene_UPDATE_SD_CARD_FORMAT_INFO);
            return;
        }
        mFormatConsent.reset();
    }
    mFormatting = true;
    joinWorker();
    std::lock_guard<std::mutex> lock(mWorkerMutex);
    mWorker = std::thread([this] { runPreparation(false); });
}

void UpdateManager::runPreparation(bool checkDrive)
{
    const StorageDeviceList drives = mScene->getSelectedDriveList();
    if (drives.empty()) {
        LOG_PRINT(LOG_ERROR, "no drive selected");
        int state = FormatStateError;
        postToGui([this, state]() mutable { onFormatState(state); });
        return;
    }
    const std::string drive = drives.front().first;
    if (checkDrive) {
        const std::string platform = mVehicle.platform;
        if (platform == "9" || platform == "11" || platform == "12") {
            VersionFileControl version;
            mPlatform->getRemovableStorageNavigationVersionInfo(version, drive);
            LOG_PRINT(LOG_INFO, "version on the drive: %s", version.getSoftwareVersion().c_str());
        }
        // The car's data files go to the vehicle-data upload.
        const QDir configuration(QString::fromStdString(drive + "/Data/Common/Configuration"));
        for (const QFileInfo& file : configuration.entryInfoList(QDir::Files | QDir::NoSymLinks))
            mPlatform->requestToSendVCRM(file.absoluteFilePath().toStdString(), file.fileName().toStdString());

        bool readOnly = drives.front().second.readOnly || mPlatform->checkReadOnly(drive);
        for (int retry = 0; readOnly && retry < kWriteProtectRetries && !mWorkerStop; ++retry) {
            std::this_thread::sleep_for(std::chrono::milliseconds(mRetryDelayMs));
            readOnly = mPlatform->checkReadOnly(drive);
        }
        if (mWorkerStop)
            return;
        if (readOnly) {
            LOG_PRINT(LOG_INFO, "the drive is write protected: %s", drive.c_str());
            postToGui([this] {
                ErrorLogRecord record(ErrorLogRecord::Error, 8);
                record.addArguments(errorlog::_ErrorDetail(ErrorDetail::Lock));
                mPlatform->addErrorLog(record);
                mScene->sendCurrentViewMode(scene_VEHICLE_REMOVABLE_STORAGE_DRIVER_LOCK);
            });
            return;
        }
        if (!mPlatform->requestNetworkState()) {
            postToGui([this] {
                if (mScene->getSceneId() != scene_NETWORK_INFO)
                    mScene->sendCurrentViewMode(scene_NETWORK_INFO);
            });
            return;
        }
        // The download folder must have room for the package before the
        // drive loses its data to the format: the download would stop there.
        double neededGb = 0;
        if (!mPlatform->hasRoomForPackage(neededGb)) {
            postToGui([this, neededGb] { mScene->showLackOfSpace(neededGb); });
            return;
        }
        postToGui([this] {
            if (driveTooSmall()) {
                mScene->sendCurrentViewMode(scene_PORTABLE_DEVICE_LACK_OF_SPACE_INFO);
                return;
            }
            startFormat();
        });
        return;
    }
    requestDoFormat();
}

void UpdateManager::requestDoFormat()
{
    StorageDeviceList drives = mScene->getSelectedDriveList();
    StorageDeviceInfo info;
    if (drives.empty() || !mPlatform->getRemovableDriveInfo(drives.front().first, &info)) {
        LOG_PRINT(LOG_ERROR, "removable drive %s is not valid", drives.empty() ? "" : drives.front().first.c_str());
        int state = FormatStateError;
        mPlatform->onFormatState(state);
        return;
    }
    info.fileSystemName = vehicle::fileSystemOf(mVehicle);
    drives.front().second.fileSystemName = info.fileSystemName;
    if (!mPlatform->requestDoFormat(drives, &info)) {
        LOG_PRINT(LOG_ERROR, "Fail requestDoFormat");
        return;
    }
    // The format may mount the drive elsewhere: the update writes to where
    // it is now.
    postToGui([this, info] {
        StorageDeviceList selected = mScene->getSelectedDriveList();
        if (selected.empty() || selected.front().second.deviceNumber != info.deviceNumber)
            return;
        selected.front() = {info.volumeName, info};
        mScene->setSelectedDriveList(selected);
    });
}

void UpdateManager::onFormatState(int& state)
{
    if (QThread::currentThread() != mGuiContext->thread()) {
        // Reported from the format itself: decided on the GUI thread.
        int reported = state;
        postToGui([this, reported]() mutable { onFormatState(reported); });
        return;
    }
    switch (state) {
    case FormatStateStarted:
        LOG_PRINT(LOG_INFO, "the format started");
        mUpdateScene->setFormatState(false);
        break;
    case FormatStateFinish:
        LOG_PRINT(LOG_INFO, "the format finished");
        onFormatResult(true);
        break;
    case FormatStateNotRemovable:
    case FormatStateError:
        LOG_PRINT(LOG_INFO, "the format failed (state %d)", state);
        onFormatResult(false);
        break;
    case RemovableDiskError:
        LOG_PRINT(LOG_INFO, "the drive to format is not a removable disk");
        break;
    default:
        LOG_PRINT(LOG_INFO, "State[%d] ", state);
        break;
    }
}

void UpdateManager::onFormatResult(bool finished)
{
    mFormatting = false;
    if (finished) {
        mUpdateScene->setFormatState(true);
        mUpdateScene->announceInitPortableUpdateStatus();
        // Package files still to download: the download page; else the copy.
        const bool pending = !mPlatform->isArchiveFinished();
        mScene->sendCurrentViewMode(pending ? scene_UPDATE_DOWNLOAD : scene_PORTABLE_DEVICE_COPY);
        // Neither page starts anything itself (on the hard-disk road the save
        // path's OK does): the download, each file copied onto the drive as
        // it is ready, or the copy of a package already on the hard disk
        // starts here.
        startDownload(false);
        return;
    }
    ++mFormatAttempts;
    if (mFormatAttempts <= kMaxFormatAttempts) {
        startFormat();
        return;
    }
    // The fifth failure: shown whatever the scene (during a format it is 5).
    const StorageDeviceList drives = mScene->getSelectedDriveList();
    ErrorLogRecord record(ErrorLogRecord::Error, 9);
    if (!drives.empty()) {
        const StorageDeviceInfo& info = drives.front().second;
        record.addArguments(errorlog::_VolumnName(info.volumeLabel.empty() ? info.volumeName : info.volumeLabel),
                            errorlog::_UsbFormat(vehicle::fileSystemOf(mVehicle)),
                            errorlog::_UsbClusterSize(std::to_string(mPlatform->getFormatClusterSize())),
                            errorlog::_ErrorDetail(ErrorDetail::FormatFailed));
    }
    mPlatform->addErrorLog(record);
    mScene->sendCurrentViewMode(scene_PORTABLE_DEVICE_FORMAT_ERROR);
}
