// The facade's forwarders to the removable drives and the disks.
#include "platform/HPlatformInterface.h"

#include "foundation/Log.h"
#include "platform/storage/StorageService.h"

// --- removable drives -------------------------------------------------------------------

void HPlatformInterface::getRemovableDriveInfo(StorageDeviceList& drives)
{
    LOG_PRINT(LOG_INFO, "the removable drives are listed");
    // The lambda picks the overload that fills a list; the one below looks up a single drive by
    // name.
    forward(mStorageService, [&](StorageService& service) { service.getRemovableDriveInfo(drives); });
}

bool HPlatformInterface::getRemovableDriveInfo(std::string drive, StorageDeviceInfo* info)
{
    // The name has to be logged before the lambda moves it away. For the same reason the lambda
    // can be run only once.
    LOG_PRINT(LOG_INFO, "the removable drive %s is asked for", drive.c_str());
    return forward(mStorageService, false,
        [&](StorageService& service) { return service.getRemovableDriveInfo(std::move(drive), info); });
}

void HPlatformInterface::getFreeSpace(const std::string& path, double* total, double* free)
{
    // Both results come back through the pointers. Without a storage service they are not written,
    // so callers should set them beforehand.
    forward(mStorageService, &StorageService::getFreeSpace, path, total, free);
}

bool HPlatformInterface::requestDoFormat(StorageDeviceList& drives, StorageDeviceInfo* info)
{
    LOG_PRINT(LOG_INFO, "the format of a removable drive is asked for");
    return forward(mStorageService, false, &StorageService::doFormat, drives, info);
}

int HPlatformInterface::getFormatClusterSize()
{
    LOG_PRINT(LOG_INFO, "the cluster size of the last format is read");
    // 0 is the fallback without a storage service.
    return forward(mStorageService, 0, &StorageService::getFormatClusterSize);
}

bool HPlatformInterface::getSecurityStatus(const std::string& folder)
{
    return forward(mStorageService, false, &StorageService::getSecurityStatus, folder);
}

bool HPlatformInterface::checkReadOnly(const std::string& drive)
{
    // False is also the answer without a storage service, so it does not prove that the drive can
    // be written.
    return forward(mStorageService, false, &StorageService::checkReadOnly, drive);
}

bool HPlatformInterface::getWriteAccessAndEnoughDriverSpace(const std::string& drive, double requiredGB)
{
    LOG_PRINT(LOG_INFO, "the drive is checked for write access and space");
    return forward(mStorageService, false, &StorageService::getWriteAccessAndEnoughDriverSpace, drive, requiredGB);
}

// Gives no result itself. The answer is fetched later with getSelectedDiskType, so this has to run
// first whenever the folder changes.
void HPlatformInterface::setDiskInfo(const std::string& folder)
{
    LOG_PRINT(LOG_INFO, "the disk type of the download folder is checked");
    forward(mStorageService, &StorageService::checkSsd, folder);
}

int HPlatformInterface::getSelectedDiskType()
{
    LOG_PRINT(LOG_INFO, "the disk type of the download folder is read");
    // Reads what the service holds and names no folder. The download service gets its disk type
    // from here through its host.
    return forward(mStorageService, 0, &StorageService::isSsd);
}
