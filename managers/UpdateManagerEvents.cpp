// What the update manager does with the services' events: the update
// status, the progress of the running step, the completion scene and the
// error popups.
#include "managers/UpdateManager.h"

#include "foundation/Log.h"
#include "events/SceneIds.h"
#include "events/HDownloadState.h"
#include "platform/HPlatformInterface.h"
#include "scene/SceneController.h"
#include "scene/UpdateSceneController.h"
#include "server/download/DownloadErrorInfo.h"
#include "server/inf/INFFileData.h"
#include "server/inf/PackagePath.h"

#include <algorithm>

using namespace sceneid;

namespace {

bool isDealerScene(int scene)
{
    return scene == scene_VEHICLE_LIST_MULTI_SELECTION;
}

// What the download error popup tells of a failed download. A file the
// server does not have (404, or no answer at all to its request) is the
// server's fault, as is any answer other than the one asked for.
int transferFaultOf(const DownloadErrorInfo& error)
{
    if (error.hasDetail(ErrorDetail::Certificate))
        return SceneController::FaultCertificate;
    if (error.hasDetail(ErrorDetail::ServerFault) || error.hasDetail(ErrorDetail::Redirect)
        || error.hasDetail(ErrorDetail::NotFound))
        return SceneController::FaultServer;
    return SceneController::FaultNoNetwork;
}

bool isCopyErrorScene(int scene)
{
    return scene == scene_PORTABLE_DEVICE_COPY_ERROR || scene == scene_PORTABLE_DEVICE_COPY_FILESIZE_ERROR
        || scene == scene_PORTABLE_DEVICE_COPY_CRC_ERROR || scene == scene_PORTABLE_DEVICE_COPY_REMOVE_ERROR;
}

} // namespace

void UpdateManager::onDownloadState(int& state, std::uint64_t bytesReceived, std::uint64_t bytesTotal, float speed,
                                    int progress, int remainTime)
{
    // The event's line was logged on the service's thread (the event door).
    // After an abort the service's late reports change nothing.
    if (mAborted)
        return;
    const bool dealer = dealerRun();
    // The download's reports already under way when the user paused (its
    // start, its last bytes) leave the page paused until the user continues.
    const bool paused = mUpdateScene->getUpdateStatus() == UpdateSceneController::status_UP_PAUSE;
    // A report of bytes that came, or of another step, ends the reconnect;
    // a volume set found whole comes from bytes that came before it.
    if (state != UpdateStateDownloadReconnecting && state != UpdateStateDownloading
        && state != UpdateStateDownloadComplete)
        mUpdateScene->setDownloadReconnecting(false);
    switch (state) {
    case UpdateStateDownloadCalcDatas:
        if (!paused)
            mUpdateScene->setUpdateStatus(UpdateSceneController::status_UP_READY);
        break;
    case UpdateStateDownloadStart:
        if (!paused)
            mUpdateScene->setUpdateStatus(UpdateSceneController::status_UP_READY);
        mDownloadTotalBytes = bytesTotal;
        break;
    case UpdateStateDownloading:
        if (paused)
            break;
        mUpdateScene->setUpdateStatus(UpdateSceneController::status_UP_DOWNLOADING);
        reportProgress(Step::Download, bytesReceived, mDownloadTotalBytes, speed, progress, remainTime);
        // After the new figures: the page shows them, not those of before.
        mUpdateScene->setDownloadReconnecting(false);
        break;
    case UpdateStateDownloadReconnecting:
        if (paused)
            break;
        mUpdateScene->setDownloadReconnecting(true);
        mUpdateScene->setUpdateStatus(UpdateSceneController::status_UP_DOWNLOADING);
        // What is there and the share done; no speed, the time left kept.
        reportProgress(Step::Download, bytesReceived, mDownloadTotalBytes, 0.0f, progress, -1);
        break;
    case UpdateStateDownloadComplete:
        // Every volume of entry `bytesReceived` of description `bytesTotal`
        // is there: unpack it.
        requestUnpack(static_cast<int>(bytesReceived), static_cast<int>(bytesTotal));
        break;
    case kReservedInfDownloadError:
        // The run had no description to download: the page says so (on the
        // dealer's page the vehicle manager does).
        if (!dealer)
            showOnce(scene_INF_DOWNLOAD_ERROR);
        break;
    case UpdateStateAllDownloadComplete:
        if (!dealer)
            mUpdateScene->setUpdateStatus(UpdateSceneController::status_UP_DOWNLOAD_DONE);
        break;
    case ArchiveStateProgress:
        mUpdateScene->setUpdateStatus(UpdateSceneController::status_UP_UNZIP);
        reportProgress(Step::Unpack, bytesReceived, bytesTotal, speed, progress, remainTime);
        break;
    case UpdateStateAllUnZipComplete:
        mUpdateScene->setUpdateStatus(UpdateSceneController::status_UP_UNZIP_DONE);
        break;
    case FileCopyStateStarted:
        mUpdateScene->setUpdateStatus(UpdateSceneController::status_UP_COPY);
        mCopyTotalBytes = bytesTotal;
        break;
    case FileCopyStateProgress:
        // The copy's last report can come after its end was announced:
        // the update stays complete.
        if (mUpdateScene->getUpdateStatus() < UpdateSceneController::status_UP_COPY_DONE)
            mUpdateScene->setUpdateStatus(UpdateSceneController::status_UP_COPY);
        reportProgress(Step::Copy, bytesReceived, mCopyTotalBytes, speed, progress, remainTime);
        mUpdateScene->setCopyRemainTime(remainTime);
        mCopyShownBytes = std::max(mCopyShownBytes, bytesReceived);
        mScene->showPortableCopyProgress(static_cast<qlonglong>(mCopyShownBytes), static_cast<qlonglong>(mCopyTotalBytes),
                                         speed, std::max(progress, mLastProgress), remainTime);
        break;
    case FileCopyStateFinish:
        // The copy check counts the unpacked bytes as they come, so it can
        // end before the end of the last unpacking has been handled here:
        // the update is complete once that end is in the journal.
        if (unpackingEndsToCome()) {
            mFinishAfterUnpacking = true;
            break;
        }
        copyFinished(dealer);
        break;
    default:
        break;
    }
}

void UpdateManager::reportProgress(Step step, std::uint64_t doneBytes, std::uint64_t totalBytes, float speedMiB,
                                   int progress, int remain)
{
    if (step != mStep) {
        mStep = step;
        mLastProgress = 0;
        mLastDone = 0;
    }
    mLastProgress = std::clamp(std::max(progress, mLastProgress), 0, 100);
    mLastDone = std::max(doneBytes, mLastDone);
    mUpdateScene->setDownloadPrograss(mLastProgress);
    mUpdateScene->setReceiveSize(mLastDone);
    mUpdateScene->setTotalSize(std::max(totalBytes, mLastDone));
    mUpdateScene->setDownloadSpeed(speedMiB);
    if (remain >= 0)
        mUpdateScene->setDownRemainTime(remain);
}

bool UpdateManager::dealerRun() const
{
    // Also while a notice covers the dealer page.
    return isDealerScene(mScene->getSceneId()) || mUpdateScene->getDealerModeJoin();
}

void UpdateManager::copyFinished(bool dealer)
{
    mFinishAfterUnpacking = false;
    if (!dealer)
        mUpdateScene->setUpdateStatus(UpdateSceneController::status_UP_COPY_DONE);
    downloadFinished();
}

void UpdateManager::downloadFinished()
{
    mUpdateScene->setUpdateCompleteData();
    const int scene = mScene->getSceneId();
    if (scene == scene_VEHICLE_LIST_MULTI_SELECTION || scene == scene_DEALER_DOWNLOAD_COMPLETED_INFO
        || mUpdateScene->getDealerModeJoin())
        return;
    mScene->sendCurrentViewMode(SceneController::isEuropeanRegionType(mScene->getRegionType())
                                    ? scene_NO_IDLLING
                                    : scene_UPDATE_DOWNLOAD_COMPLETE);
}

void UpdateManager::onDownloadError(DownloadErrorInfo& error)
{
    const int state = error.getState();
    LOG_PRINT(LOG_INFO, "state[%d] detail[%s]", state, error.getDetail().c_str());
    if (mAborted)
        return;
    mUpdateScene->setDownloadReconnecting(false);
    switch (state) {
    case UpdateStateNetworkError:
        mScene->setTransferFault(SceneController::FaultNoNetwork);
        mUpdateScene->setUpdateStatus(UpdateSceneController::status_UP_PAUSE);
        mUpdateScene->setCopyPauseState(true);
        if (mMark == Mark::None && mScene->getSceneId() != scene_UPDATE_NETWORK_ERROR) {
            mMark = Mark::Paused;
            mScene->sendCurrentViewMode(scene_UPDATE_NETWORK_ERROR);
        }
        break;
    case UpdateStateDownloadError:
        if (error.hasDetail(ErrorDetail::DiskFull)) {
            // The disk filled while the download ran: the free-size popup,
            // with the space the start's check asked for.
            const double needed = mPlatform->getNeededSpace();
            stopDownloadThreads();
            mPlatform->requestPauseFileCopy();
            if (mMark == Mark::None) {
                mMark = Mark::Aborted;
                mScene->showLackOfSpace(needed);
            }
            break;
        }
        [[fallthrough]];
    case UpdateStateDownloadFileSizeError:
    case UpdateStateDownloadRenameError:
        stopDownloadThreads();
        mPlatform->requestPauseFileCopy();
        // The popup says whether the server's certificate or its answer
        // was at fault; its code line names the error.
        mScene->setTransferFault(transferFaultOf(error));
        mUpdateScene->setDownloadErrorCode(state == UpdateStateDownloadFileSizeError
                                               ? QStringLiteral("1: ERR_FILE_SIZE")
                                               : QStringLiteral("6: ERR_DOWNLOAD"));
        showOnce(scene_UPDATE_ERROR);
        break;
    case UpdateStateDownloadNumSpanError:
        stopDownloadThreads();
        mPlatform->requestPauseFileCopy();
        mUpdateScene->setDownloadErrorCode(QStringLiteral("5: ERR_AG_NUMSPAN"));
        showOnce(scene_DOWNLOAD_INFO);
        break;
    default:
        break;
    }
}

void UpdateManager::onFileArchiveState(int& state, int& index, std::uint64_t& unzippedBytes, std::uint64_t& totalBytes)
{
    // The unpacked bytes reached the download service's counter, and the
    // event's line the log, on the archive service's thread (the event door).
    if (state != ArchiveStateFinish || mAborted)
        return;
    unpackFinished(index, unzippedBytes, totalBytes);
    finishAfterUnpacking();
}

bool UpdateManager::unpackingEndsToCome() const
{
    return !mUnpackings.empty() || mUnpackEndsInWork > 0;
}

void UpdateManager::finishAfterUnpacking()
{
    if (mFinishAfterUnpacking && !unpackingEndsToCome())
        copyFinished(dealerRun());
}

std::optional<std::string> UpdateManager::entryFolder(const INFFileData& inf, int index) const
{
    return entryFolder(mPlatform->getDownloadSavePath(), inf, index);
}

std::optional<std::string> UpdateManager::entryFolder(const std::string& savePath, const INFFileData& inf, int index)
{
    return packagepath::joinInside(savePath, inf.getVehicleName() + "/" + inf.getDestPath(index));
}

void UpdateManager::requestUnpack(int index, int description, int pass)
{
    if (mAborted)
        return;
    // The run's own description, shared rather than copied: a package of
    // many entries has many unpackings waiting at once.
    const PackageSnapshotPtr package = mPlatform->getCurrentPackage();
    std::shared_ptr<const INFFileData> inf = package ? package->description(description) : nullptr;
    if (!inf) {
        INFFileData copy;
        if (!mPlatform->getINFFileDataList(description, copy))
            return;
        inf = std::make_shared<const INFFileData>(std::move(copy));
    }
    requestUnpack(std::move(inf), index, description, pass);
}

void UpdateManager::requestUnpack(std::shared_ptr<const INFFileData> description, int index, int descriptionIndex,
                                  int pass)
{
    const INFFileData& inf = *description;
    if (mAborted || index < 0 || index >= inf.getEntryCount())
        return;
    const auto folder = entryFolder(inf, index);
    const auto archive = folder ? packagepath::joinInside(*folder, inf.getAgZipName(index)) : std::nullopt;
    if (!archive) {
        LOG_PRINT(LOG_ERROR, "entry %d names a path outside the download", index);
        showOnce(scene_DECOMPRESSION_ERROR3);
        return;
    }
    LOG_PRINT(LOG_INFO, "entry %d: %s (pass %d)", index, archive->c_str(), pass);
    // The archive service unpacks one request after the other: its reports
    // come in this order.
    mPlatform->requestUnZipArChivedFile(*archive, *folder + "/", description, index);
    mUnpackings.push_back({descriptionIndex, pass, std::move(description)});
}

void UpdateManager::unpackFinished(int index, std::uint64_t unzippedBytes, std::uint64_t totalBytes)
{
    Unpacking unpacking;
    if (!mUnpackings.empty()) {
        unpacking = std::move(mUnpackings.front());
        mUnpackings.pop_front();
    }
    const int description = unpacking.description;
    UnpackEnd end;
    end.inf = std::move(unpacking.inf);
    if (!end.inf) {
        INFFileData copy;
        if (!mPlatform->getINFFileDataList(description, copy))
            return;
        end.inf = std::make_shared<const INFFileData>(std::move(copy));
    }
    if (index < 0 || index >= end.inf->getEntryCount())
        return;
    end.description = description;
    end.index = index;
    end.savePath = mPlatform->getDownloadSavePath();
    end.toDrive = mScene->getSelectedDiskIndex() != 0;
    mScene->getSelectDrivePath(end.drive);
    if (!mPlatform->isDblDecomFile(end.inf->getAgFileName(index))) {
        end.kind = UnpackEnd::Plain;
    } else if (unpacking.pass == 1 && unzippedBytes == 0 && totalBytes == 0) {
        // The first pass reports its end with zeros: it has made the inner
        // archive, which the same request then unpacks (the unzip sees the
        // inner archive and opens it). A package resumed after its first
        // pass goes straight to the second.
        end.kind = UnpackEnd::InnerArchiveMade;
    } else {
        end.kind = UnpackEnd::InnerArchiveUnpacked;
    }
    // The journal and the inner archive are on the disk: they are read and
    // written on the journal worker; the rest follows on the GUI thread.
    auto shared = std::make_shared<UnpackEnd>(std::move(end));
    const bool listInner = shared->kind == UnpackEnd::InnerArchiveUnpacked
                           || (shared->toDrive && mPendingInner.count({description, index}) > 0);
    ++mUnpackEndsInWork;
    offGuiThread([this, shared, listInner] { recordUnpacked(*shared, listInner); },
                 [this, shared] {
                     --mUnpackEndsInWork;
                     // After an abort the journal is still marked, but
                     // nothing more is shown or copied.
                     if (!mAborted)
                         afterUnpack(*shared);
                     finishAfterUnpacking();
                 });
}

void UpdateManager::recordUnpacked(UnpackEnd& end, bool listInner) const
{
    if (listInner)
        end.listed = innerFiles(end, end.innerFiles);
    if (end.kind == UnpackEnd::InnerArchiveMade)
        return;
    if (end.kind == UnpackEnd::InnerArchiveUnpacked && !end.listed)
        return;
    markUnpacked(*end.inf, end.index, end.savePath);
    // The entry is complete; the journal lists the inner files after the
    // entry lines, for the copy check and for a later start.
    if (end.kind == UnpackEnd::InnerArchiveUnpacked)
        end.inf->addVerFileDblDecomRecords(end.savePath, end.innerFiles);
}

void UpdateManager::afterUnpack(const UnpackEnd& end)
{
    const int index = end.index;
    switch (end.kind) {
    case UnpackEnd::InnerArchiveMade:
        innerArchiveFound(end);
        requestUnpack(end.inf, index, end.description, 2);
        return;
    case UnpackEnd::InnerArchiveUnpacked:
        if (!end.listed) {
            showOnce(scene_DECOMPRESSION_ERROR3);
            return;
        }
        innerArchiveFound(end);
        LOG_PRINT(LOG_INFO, "entry %d: %zu inner files", index,
                 end.innerFiles.size());
        if (mScene->getSelectedDiskIndex() != 0)
            copyInnerFiles(end);
        return;
    case UnpackEnd::Plain:
        break;
    }
    if (mScene->getSelectedDiskIndex() == 0)
        return;
    // A removable target: the unpacked file goes to the copy service.
    const INFFileData& inf = *end.inf;
    const auto folder = entryFolder(inf, index);
    const auto source = folder ? packagepath::joinInside(*folder, inf.getAgFileName(index)) : std::nullopt;
    copyToDrive(inf, index, source.value_or(std::string()), inf.getDestPath(index) + "/" + inf.getAgFileName(index));
}

void UpdateManager::markUnpacked(const INFFileData& inf, int index, const std::string& savePath)
{
    // The journal notes the entry as unpacked, so a later start skips it
    // (each description keeps its own journal). The download may have seen
    // the unpacking's last bytes before this: the journal is then marked
    // complete here.
    inf.setVerFileVectorFlag(savePath, inf.getVerFileDestination(index), inf.getAgFileName(index), '1');
    if (inf.getVerFileHeaderFlag(savePath) != '1' && inf.checkVerFileVectorFlagStatus(inf.getVerFilePath(savePath)) == 0)
        inf.setVerFileHeaderFlag(savePath, '1');
}

void UpdateManager::copyToDrive(const INFFileData& inf, int index, const std::string& source,
                                const std::string& relative)
{
    std::string drive;
    mScene->getSelectDrivePath(drive);
    const auto destination = drive.empty() || source.empty()
                                 ? std::nullopt
                                 : packagepath::joinInside(drive, packagepath::belowBase(relative));
    CopyBlockInfo* block = destination ? mPlatform->newCopyBlockInfo() : nullptr;
    const bool pushed = block && mPlatform->pushCopyFileInfo(block, source, *destination, inf, index);
    // The copy service takes the block over, an empty one too.
    const bool queued = block && mPlatform->requestFileCopy(block);
    if (!pushed || !queued) {
        LOG_PRINT(LOG_ERROR, "entry %d not handed to the copy", index);
        copyErrorPopup(scene_PORTABLE_DEVICE_COPY_ERROR, inf.getAgFileName(index));
    }
}

bool UpdateManager::innerFiles(const UnpackEnd& end, std::vector<DblDecomCopyFileInfo>& files) const
{
    const INFFileData& inf = *end.inf;
    const int index = end.index;
    const std::string name = inf.getAgFileName(index);
    const auto folder = entryFolder(end.savePath, inf, index);
    const auto inner = folder ? packagepath::joinInside(*folder, name) : std::nullopt;
    // The second pass unpacks into the entry's folder followed directly by
    // the package's own folder name (which may be empty).
    const std::string innerFolder = mPlatform->getDblDecomFolderName(name);
    const auto source = folder ? packagepath::joinInside(*folder, innerFolder) : std::nullopt;
    const std::string below = packagepath::belowBase(inf.getDestPath(index) + "/" + innerFolder);
    const auto destination = end.drive.empty() ? std::optional<std::string>(std::string())
                                               : packagepath::joinInside(end.drive, below);
    if (!inner || !source || !destination
        || !mPlatform->makeDblDecomCopyFileInfo(*inner, *source, *destination, files)) {
        LOG_PRINT(LOG_ERROR, "the inner archive of entry %d cannot be listed", index);
        return false;
    }
    return true;
}

void UpdateManager::innerArchiveFound(const UnpackEnd& end)
{
    // Onto a drive the copy totals take the inner files now, before they
    // exist, so the copy cannot be called finished without them; the copy
    // service gives back the size it held for them.
    const auto pending = mPendingInner.find({end.description, end.index});
    if (mScene->getSelectedDiskIndex() == 0 || pending == mPendingInner.end() || !end.listed)
        return;
    std::int64_t bytes = 0;
    for (const auto& file : end.innerFiles)
        bytes += file.fileTotalBytes;
    mPlatform->addCopyTotalBytes(bytes);
    mPlatform->addCopyServiceTotalBytes(-pending->second);
    mPendingInner.erase(pending);
}

void UpdateManager::copyInnerFiles(const UnpackEnd& end)
{
    CopyBlockInfo* block = mPlatform->newCopyBlockInfo();
    bool pushed = block != nullptr;
    for (const auto& file : end.innerFiles)
        pushed = pushed && mPlatform->pushCopyFileInfo(block, file.sourcePath, file.destPath, file.fileTotalBytes, 0, 0);
    const bool queued = block && mPlatform->requestFileCopy(block);
    if (!pushed || !queued) {
        LOG_PRINT(LOG_ERROR, "entry %d: inner files not handed to the copy",
                 end.index);
        copyErrorPopup(scene_PORTABLE_DEVICE_COPY_ERROR, end.inf->getAgFileName(end.index));
    }
}

void UpdateManager::onFileArchiveError(DownloadErrorInfo& error)
{
    LOG_PRINT(LOG_INFO, "state[%d] detail[%s]", error.getState(),
             error.getDetail().c_str());
    // The failed unpacking reports no end of its own.
    if (!mUnpackings.empty())
        mUnpackings.pop_front();
    if (mAborted)
        return;
    stopDownloadThreads();
    mPlatform->requestPauseFileCopy();
    showOnce(error.hasDetail(ErrorDetail::ZipRename) ? scene_DECOMPRESSION_ERROR4 : scene_DECOMPRESSION_ERROR3);
}

void UpdateManager::onFileCopyState(int& state, int& /*index*/, std::uint64_t& copiedBytes,
                                    std::uint64_t& /*totalBytes*/, std::uint64_t& /*speed*/, int& /*progress*/,
                                    int& /*remainTime*/, std::string& fileName)
{
    // The event's line was logged on the copy service's thread (the event door).
    switch (state) {
    case FileCopyStateCopying:
        // Index, remaining time and speed reached the download service's
        // counters on the copy service's thread (the event door). The bytes
        // on the drive so far: the state loop ends the copy step when they
        // reach the copy total.
        mPlatform->informCopyedBytes(static_cast<std::int64_t>(copiedBytes));
        return;
    case FileCopyStateDriveInvalid:
    case FileCopyStateDriveRemoved:
        if (selectedDriveGone()) {
            driveRemoved();
            return;
        }
        copyErrorPopup(scene_PORTABLE_DEVICE_COPY_ERROR, fileName);
        return;
    case FileCopyStateCopyError:
    case FileCopyStateSourceMissing:
    case FileCopyStateVerifyError:
        copyErrorPopup(scene_PORTABLE_DEVICE_COPY_ERROR, fileName);
        return;
    case FileCopyStateSizeError:
        copyErrorPopup(scene_PORTABLE_DEVICE_COPY_FILESIZE_ERROR, fileName);
        return;
    case kReservedCopyCrcError:
        copyErrorPopup(scene_PORTABLE_DEVICE_COPY_CRC_ERROR, fileName);
        return;
    default:
        return;
    }
}

void UpdateManager::copyErrorPopup(int scene, const std::string& fileName)
{
    if (mAborted || mMark != Mark::None || isCopyErrorScene(mScene->getSceneId()))
        return;
    stopDownloadThreads();
    mUpdateScene->setCopyErrorFileName(QString::fromStdString(fileName));
    showOnce(scene);
}

void UpdateManager::onDetectDriverInfo(StorageDeviceList& drives, int& eventType)
{
    LOG_PRINT(LOG_INFO, "drives[%zu] event[%d]", drives.size(), eventType);
    // The insert confirmations count the drives again on every change.
    if (eventType == DriveInserted || eventType == DriveRemoved)
        mUpdateScene->announceRemovableDetectState();
    const int scene = mScene->getSceneId();
    if (eventType != DriveRemoved || mFormatting || (scene != scene_UPDATE_DOWNLOAD && scene != scene_PORTABLE_DEVICE_COPY))
        return;
    if (mScene->getSelectedDiskIndex() == 0 || mUpdateScene->getCopyPauseState())
        return;
    const StorageDeviceList selected = mScene->getSelectedDriveList();
    if (selected.empty())
        return;
    // The event names the drive that went; only the update's own counts,
    // and only when it has not come back (a format mounts it again).
    const StorageDeviceInfo& mine = selected.front().second;
    const bool ours = std::any_of(drives.begin(), drives.end(), [&](const auto& d) {
        return mine.deviceNumber != 0 ? d.second.deviceNumber == mine.deviceNumber : d.first == selected.front().first;
    });
    if (ours && selectedDriveGone())
        driveRemoved();
}

bool UpdateManager::selectedDriveGone()
{
    const StorageDeviceList selected = mScene->getSelectedDriveList();
    if (selected.empty() || mScene->getSelectedDiskIndex() == 0)
        return false;
    const StorageDeviceInfo& mine = selected.front().second;
    StorageDeviceList drives;
    mPlatform->getRemovableDriveInfo(drives);
    return std::none_of(drives.begin(), drives.end(), [&](const auto& d) {
        return mine.deviceNumber != 0 ? d.second.deviceNumber == mine.deviceNumber : d.first == selected.front().first;
    });
}

void UpdateManager::driveRemoved()
{
    if (mAborted)
        return;
    mPlatform->requestPauseFileCopy();
    stopDownloadThreads();
    mUpdateScene->setCopyPauseState(true);
    showOnce(scene_PORTABLE_DEVICE_COPY_REMOVE_ERROR);
}
