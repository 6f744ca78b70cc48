// The facade's download forwarders, and what the download service asks of
// the services behind the facade.
#include "platform/HPlatformInterface.h"

#include "foundation/Log.h"
#include "foundation/settings/IniKey.h"
#include "platform/copy/CopyService.h"
#include "server/api/VehicleInfo.h"
#include "server/download/DownloadService.h"

// Builds the table of callbacks through which the download service reaches the other services.
// Each lambda looks its answer up when it is called, so building the table asks nothing of
// services that may not be made yet. All of them capture the raw facade pointer, so the facade
// must outlive the returned host.
DownloadHost HPlatformInterface::downloadHostOf(HPlatformInterface* facade)
{
    DownloadHost host;
    // The selected target, its drive and the scene requests come from the
    // scene side through the hooks the program sets at start-up.
    host.selectedDiskIndex = [facade] {
        // The shared pointer keeps this set of hooks alive until the lambda returns, even if
        // setDownloadSceneHooks swaps in another set meanwhile.
        const auto hooks = facade->downloadSceneHooks();
        // Each hook may be unset. Index 0 is the answer as long as the scene side has given none.
        return hooks->selectedDiskIndex ? hooks->selectedDiskIndex() : 0;
    };
    host.selectedDrivePath = [facade] {
        const auto hooks = facade->downloadSceneHooks();
        // An empty path stands for no selected drive while the hook is unset.
        return hooks->selectedDrivePath ? hooks->selectedDrivePath() : std::string();
    };
    host.showLackOfSpace = [facade](double neededGb) {
        const auto hooks = facade->downloadSceneHooks();
        // With no scene to show the message, the shortage is only logged and the download service
        // carries on without an error from here.
        if (hooks->showLackOfSpace)
            hooks->showLackOfSpace(neededGb);
        else
            LOG_PRINT(LOG_WARN, "no scene side for the lack of %0.2f GB", neededGb);
    };
    host.removableDriveValid = [facade](const std::string& drive) {
        StorageDeviceInfo info;
        // Only the yes or no matters here; the details filled into info are dropped.
        return facade->getRemovableDriveInfo(drive, &info);
    };
    host.storageFolder = [facade] {
        std::string folder;
        facade->getQebINI(static_cast<int>(eKeyOfINI::StorageFolder), folder, IniSection::COMMON);
        // An empty setting falls back to the path given through setDownloadSavePath, which can
        // itself be empty, so callers may still receive an empty folder.
        return folder.empty() ? facade->getDownloadSavePath() : folder;
    };
    host.freeSpace = [facade](const std::string& path, double& totalGb, double& freeGb) {
        // The host hands out references while the facade wants pointers, so the addresses of the
        // caller's two variables are passed straight through.
        facade->getFreeSpace(path, &totalGb, &freeGb);
    };
    host.selectedDiskType = [facade] { return facade->getSelectedDiskType(); };
    host.isDblDecomFile = [facade](const std::string& name) { return facade->isDblDecomFile(name); };
    host.unzipFinished = [facade] { facade->requestUnZipArchivedFinish(); };
    host.copyHandOver = [facade](const CopyHandOverItem& item) {
        // Without a block there is nothing to queue, and the item is refused at once.
        CopyBlockInfo* block = facade->newCopyBlockInfo();
        if (!block)
            return false;
        // An item that belongs to a package names its description and entry, and the copy is
        // described by that entry. With no description, or with an index such as -1, the item's
        // own size and crc are used instead.
        const bool pushed = item.inf && item.index >= 0
            ? facade->pushCopyFileInfo(block, item.source, item.destination, *item.inf, item.index)
            : facade->pushCopyFileInfo(block, item.source, item.destination, item.size, item.crc, 0);
        // The copy service takes the block over (and frees an empty one).
        const bool queued = facade->requestFileCopy(block);
        // The block is queued even when the push failed, because it has to be handed over to be
        // freed. The two results are therefore joined only here: a failed push with a successful
        // queueing still gives false.
        return pushed && queued;
    };
    return host;
}

// Replaces all hooks as one unit. A callback that fetched the previous set finishes with it, so
// whatever the old hooks refer to must stay valid until such calls have returned.
void HPlatformInterface::setDownloadSceneHooks(DownloadSceneHooks hooks)
{
    auto next = std::make_shared<const DownloadSceneHooks>(std::move(hooks));
    // Pairs with the atomic_load in downloadSceneHooks. A plain assignment would race with
    // download threads that copy the pointer at the same moment.
    std::atomic_store(&mDownloadSceneHooks, std::move(next));
}

std::shared_ptr<const HPlatformInterface::DownloadSceneHooks> HPlatformInterface::downloadSceneHooks() const
{
    return std::atomic_load(&mDownloadSceneHooks);
}

void HPlatformInterface::startDownloadThreadFunction(int& selectedDiskType)
{
    LOG_PRINT(LOG_INFO, "the download threads start, disk type %d", selectedDiskType);
    forward(mDownloadService, &DownloadService::startDownloadThreadFunction, selectedDiskType);
}

void HPlatformInterface::stopDownloadThreadFunction()
{
    LOG_PRINT(LOG_INFO, "the download threads are asked to stop");
    forward(mDownloadService, &DownloadService::stopDownloadThreadFunction);
}

void HPlatformInterface::setDownloadSavePath(std::string path)
{
    // Logged first, because the path is moved from in the next statement.
    LOG_PRINT(LOG_INFO, "downloads are saved below %s", path.c_str());
    forward(mDownloadService, &DownloadService::setDownloadSavePath, std::move(path));
}

std::string HPlatformInterface::getDownloadSavePath()
{
    // An empty string is the fallback when there is no download service.
    return forward(mDownloadService, std::string(), &DownloadService::getDownloadSavePath);
}

void HPlatformInterface::setDownloadOneBinary(bool oneBinary)
{
    LOG_PRINT(LOG_INFO, "isOneBinary: %s", oneBinary ? "treu" : "false");
    forward(mDownloadService, &DownloadService::setDownloadOneBinary, oneBinary);
}

bool HPlatformInterface::requestINFFileDownload(VehicleInfo vehicle)
{
    LOG_PRINT(LOG_INFO, "the INF files of the vehicle are asked for");
    return forward(mDownloadService, false, &DownloadService::requestINFFileDownload, vehicle);
}

bool HPlatformInterface::requestUrlResposeStatus(std::string url)
{
    return forward(mDownloadService, false, &DownloadService::requestUrlResposeStatus, std::move(url));
}

bool HPlatformInterface::reqeustDealerINFFileParser(std::string path, INFFileData* inf, std::int64_t& total)
{
    (void)inf;
    // The service is given nullptr in place of the caller's description, so inf stays untouched
    // and only total can carry something back besides the result.
    return forward(mDownloadService, false, &DownloadService::reqeustDealerINFFileParser, path, nullptr, total);
}

void HPlatformInterface::removeOldDownladedData(INFFileData& inf, const std::string& folder)
{
    LOG_PRINT(LOG_INFO, "old downloaded data of the package is removed");
    forward(mDownloadService, &DownloadService::removeOldDownladedData, inf, folder);
}

bool HPlatformInterface::checkDownloadArchiveLast(INFFileData& inf, const std::string& verFilePath)
{
    LOG_PRINT(LOG_INFO, "the journal is checked for the last archive");
    return forward(mDownloadService, false, &DownloadService::checkDownloadArchiveLast, inf, verFilePath);
}

bool HPlatformInterface::isArchiveFinished()
{
    return forward(mDownloadService, false, &DownloadService::isDownloadArchiveFinished);
}

// The loop in the list overload below relies on the false result to find the end of the
// descriptions.
bool HPlatformInterface::getINFFileDataList(int index, INFFileData& out)
{
    LOG_PRINT(LOG_INFO, "INF description %d is asked for", index);
    return forward(
        mDownloadService, false, [&](DownloadService& service) { return service.getINFFileDataList(index, out); });
}

std::vector<INFFileData> HPlatformInterface::getINFFileDataList()
{
    std::vector<INFFileData> copies;
    // One lease covers the whole loop. ServiceSlot::reset waits for it to end, so the service
    // cannot be destroyed between two indices.
    auto service = mDownloadService.lease();
    if (!service)
        return copies;
    // No count is asked for; the first refused index ends the loop. With two descriptions, 0 and 1
    // are copied and 2 breaks out.
    for (int index = 0;; ++index) {
        // Made anew in each round, since the one before was moved into the list.
        INFFileData copy;
        if (!service->getINFFileDataList(index, copy))
            break;
        copies.push_back(std::move(copy));
    }
    return copies;
}

PackageSnapshotPtr HPlatformInterface::getCurrentPackage()
{
    // May be null, and callers have to test for it: runDescriptions then turns to the last parse.
    return forward(mDownloadService, PackageSnapshotPtr(), &DownloadService::getCurrentPackage);
}

PackageSnapshotPtr HPlatformInterface::getRunPackage()
{
    return forward(mDownloadService, PackageSnapshotPtr(), &DownloadService::runPackage);
}

std::int64_t HPlatformInterface::getArchiveTotalBytes()
{
    // The fallback -1 can be told apart from a total of 0 bytes.
    return forward(mDownloadService, -1, &DownloadService::getArchiveTotalBytes);
}

// Takes the new total, not an increase. To add 200 bytes to a total of 1000, the archive service's
// growth callback reads 1000 and sets 1200.
void HPlatformInterface::setArchiveTotalBytes(std::int64_t bytes)
{
    forward(mDownloadService, &DownloadService::setArchiveTotalBytes, bytes);
}

// Unlike setArchiveTotalBytes, this takes an increment: the bytes unpacked since the last call.
void HPlatformInterface::setArchiveBytes(std::int64_t delta)
{
    LOG_PRINT(LOG_INFO, "%lld bytes more are unpacked", static_cast<long long>(delta));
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
    // Here -1 means that no service could answer, while 0 is a valid number of seconds.
    return forward(mDownloadService, -1, &DownloadService::getCopyRemainTime);
}

double HPlatformInterface::getNeededSpace()
{
    // Without a service the answer is 0.0, which reads the same as no space needed.
    return forward(mDownloadService, 0.0, &DownloadService::getNeededSpace);
}

bool HPlatformInterface::hasRoomForPackage(double& neededGb)
{
    return forward(mDownloadService, false, &DownloadService::hasRoomForPackage, neededGb);
}
