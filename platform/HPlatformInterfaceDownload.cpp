// The facade's download forwarders, and what the download service asks of
// the services behind the facade.
#include "platform/HPlatformInterface.h"

#include "foundation/Log.h"
#include "foundation/settings/IniKey.h"
#include "platform/copy/CopyService.h"
#include "server/api/VehicleInfo.h"
#include "server/download/DownloadService.h"

DownloadHost HPlatformInterface::downloadHostOf(HPlatformInterface* facade)
{
    DownloadHost host;
    // The selected target, its drive and the scene requests come from the
    // scene side through the hooks the program sets at start-up.
    host.selectedDiskIndex = [facade] {
        const auto hooks = facade->downloadSceneHooks();
        return hooks->selectedDiskIndex ? hooks->selectedDiskIndex() : 0;
    };
    host.selectedDrivePath = [facade] {
        const auto hooks = facade->downloadSceneHooks();
        return hooks->selectedDrivePath ? hooks->selectedDrivePath() : std::string();
    };
    host.showScene = [facade](int sceneId) {
        const auto hooks = facade->downloadSceneHooks();
        if (hooks->showScene)
            hooks->showScene(sceneId);
        else
            logPrint(LOG_WARN, "HPlatformInterface::showScene", "no scene side for scene %d", sceneId);
    };
    host.removableDriveValid = [facade](const std::string& drive) {
        StorageDeviceInfo info;
        return facade->getRemovableDriveInfo(drive, &info);
    };
    host.storageFolder = [facade] {
        std::string folder;
        facade->getQebINI(static_cast<int>(eKeyOfINI::StorageFolder), folder, IniSection::COMMON);
        return folder.empty() ? facade->getDownloadSavePath() : folder;
    };
    host.freeSpace = [facade](const std::string& path, double& totalGb, double& freeGb) {
        facade->getFreeSpace(path, &totalGb, &freeGb);
    };
    host.selectedDiskType = [facade] { return facade->getSelectedDiskType(); };
    host.isDblDecomFile = [facade](const std::string& name) { return facade->isDblDecomFile(name); };
    host.unzipFinished = [facade] { facade->requestUnZipArchivedFinish(); };
    host.copyHandOver = [facade](const CopyHandOverItem& item) {
        CopyBlockInfo* block = facade->newCopyBlockInfo();
        if (!block)
            return false;
        const bool pushed = item.inf && item.index >= 0
            ? facade->pushCopyFileInfo(block, item.source, item.destination, *item.inf, item.index)
            : facade->pushCopyFileInfo(block, item.source, item.destination, item.size, item.crc, 0);
        // The copy service takes the block over (and frees an empty one).
        const bool queued = facade->requestFileCopy(block);
        return pushed && queued;
    };
    return host;
}

void HPlatformInterface::setDownloadSceneHooks(DownloadSceneHooks hooks)
{
    auto next = std::make_shared<const DownloadSceneHooks>(std::move(hooks));
    std::atomic_store(&mDownloadSceneHooks, std::move(next));
}

std::shared_ptr<const HPlatformInterface::DownloadSceneHooks> HPlatformInterface::downloadSceneHooks() const
{
    return std::atomic_load(&mDownloadSceneHooks);
}

void HPlatformInterface::startDownloadThreadFunction(int& selectedDiskType)
{
    logPrint(LOG_INFO, "HPlatformInterface::startDownloadThreadFunction", "%d", selectedDiskType);
    forward(mDownloadService, &DownloadService::startDownloadThreadFunction, selectedDiskType);
}

void HPlatformInterface::stopDownloadThreadFunction()
{
    logPrint(LOG_INFO, "HPlatformInterface::stopDownloadThreadFunction", "...");
    forward(mDownloadService, &DownloadService::stopDownloadThreadFunction);
}

void HPlatformInterface::setDownloadSavePath(std::string path)
{
    logPrint(LOG_INFO, "HPlatformInterface::setDownloadSavePath", "%s", path.c_str());
    forward(mDownloadService, &DownloadService::setDownloadSavePath, std::move(path));
}

std::string HPlatformInterface::getDownloadSavePath()
{
    return forward(mDownloadService, std::string(), &DownloadService::getDownloadSavePath);
}

void HPlatformInterface::setDownloadOneBinary(bool oneBinary)
{
    logPrint(LOG_INFO, "HPlatformInterface::setDownloadOneBinary", "isOneBinary: %s", oneBinary ? "treu" : "false");
    forward(mDownloadService, &DownloadService::setDownloadOneBinary, oneBinary);
}

bool HPlatformInterface::requestINFFileDownload(VehicleInfo vehicle)
{
    logPrint(LOG_INFO, "HPlatformInterface::requestINFFileDownload", "...");
    return forward(mDownloadService, false, &DownloadService::requestINFFileDownload, vehicle);
}

bool HPlatformInterface::requestUrlResposeStatus(std::string url)
{
    return forward(mDownloadService, false, &DownloadService::requestUrlResposeStatus, std::move(url));
}

bool HPlatformInterface::reqeustDealerINFFileParser(std::string path, INFFileData* inf, std::int64_t& total)
{
    (void)inf;
    return forward(mDownloadService, false, &DownloadService::reqeustDealerINFFileParser, path, nullptr, total);
}

void HPlatformInterface::removeOldDownladedData(INFFileData& inf, const std::string& folder)
{
    logPrint(LOG_INFO, "HPlatformInterface::removeOldDownladedData", "...");
    forward(mDownloadService, &DownloadService::removeOldDownladedData, inf, folder);
}

bool HPlatformInterface::checkDownloadArchiveLast(INFFileData& inf, const std::string& verFilePath)
{
    logPrint(LOG_INFO, "HPlatformInterface::checkDownloadArchiveLast", "...");
    return forward(mDownloadService, false, &DownloadService::checkDownloadArchiveLast, inf, verFilePath);
}

bool HPlatformInterface::isArchiveFinished()
{
    return forward(mDownloadService, false, &DownloadService::isDownloadArchiveFinished);
}

bool HPlatformInterface::getINFFileDataList(int index, INFFileData& out)
{
    logPrint(LOG_INFO, "HPlatformInterface::getINFFileDataList", "%d", index);
    return forward(
        mDownloadService, false, [&](DownloadService& service) { return service.getINFFileDataList(index, out); });
}

std::vector<INFFileData> HPlatformInterface::getINFFileDataList()
{
    std::vector<INFFileData> copies;
    auto service = mDownloadService.lease();
    if (!service)
        return copies;
    for (int index = 0;; ++index) {
        INFFileData copy;
        if (!service->getINFFileDataList(index, copy))
            break;
        copies.push_back(std::move(copy));
    }
    return copies;
}

PackageSnapshotPtr HPlatformInterface::getCurrentPackage()
{
    return forward(mDownloadService, PackageSnapshotPtr(), &DownloadService::getCurrentPackage);
}

std::int64_t HPlatformInterface::getArchiveTotalBytes()
{
    return forward(mDownloadService, -1, &DownloadService::getArchiveTotalBytes);
}

void HPlatformInterface::setArchiveTotalBytes(std::int64_t bytes)
{
    forward(mDownloadService, &DownloadService::setArchiveTotalBytes, bytes);
}

void HPlatformInterface::setArchiveBytes(std::int64_t delta)
{
    logPrint(LOG_INFO, "HPlatformInterface::setArchiveBytes", "%lld", static_cast<long long>(delta));
    forward(mDownloadService, &DownloadService::setArchiveBytes, delta);
}

void HPlatformInterface::informCopyedBytes(std::int64_t bytes)
{
    forward(mDownloadService, &DownloadService::informCopyedBytes, bytes);
}

void HPlatformInterface::setCopySpeed(std::int64_t bytes)
{
    forward(mDownloadService, &DownloadService::setCopySpeed, bytes);
}

void HPlatformInterface::setCopyFileIndex(std::int64_t index)
{
    forward(mDownloadService, &DownloadService::setCopyFileIndex, index);
}

void HPlatformInterface::setCopyRemainTime(std::int64_t seconds)
{
    forward(mDownloadService, &DownloadService::setCopyRemainTime, seconds);
}

std::int64_t HPlatformInterface::getCopyRemainTime()
{
    return forward(mDownloadService, -1, &DownloadService::getCopyRemainTime);
}

double HPlatformInterface::getNeededSpace()
{
    return forward(mDownloadService, 0.0, &DownloadService::getNeededSpace);
}
