// The facade's forwarders to the removable drives and the disks.
#include "platform/HPlatformInterface.h"

#include "foundation/Log.h"
#include "platform/storage/StorageService.h"

// --- removable drives -------------------------------------------------------------------

void HPlatformInterface::getRemovableDriveInfo(StorageDeviceList& drives)
{
    logPrint(LOG_INFO, "HPlatformInterface::getRemovableDriveInfo", "...");
    forward(mStorageService, [&](StorageService& service) { service.getRemovableDriveInfo(drives); });
}

bool HPlatformInterface::getRemovableDriveInfo(std::string drive, StorageDeviceInfo* info)
{
    logPrint(LOG_INFO, "HPlatformInterface::getRemovableDriveInfo", "%s", drive.c_str());
    return forward(mStorageService, false,
        [&](StorageService& service) { return service.getRemovableDriveInfo(std::move(drive), info); });
}

void HPlatformInterface::getFreeSpace(const std::string& path, double* total, double* free)
{
    forward(mStorageService, &StorageService::getFreeSpace, path, total, free);
}

bool HPlatformInterface::requestDoFormat(StorageDeviceList& drives, StorageDeviceInfo* info)
{
    logPrint(LOG_INFO, "HPlatformInterface::requestDoFormat", "...");
    return forward(mStorageService, false, &StorageService::doFormat, drives, info);
}

int HPlatformInterface::getFormatClusterSize()
{
    logPrint(LOG_INFO, "HPlatformInterface::getFormatClusterSize", "...");
    return forward(mStorageService, 0, &StorageService::getFormatClusterSize);
}

bool HPlatformInterface::getSecurityStatus(const std::string& folder)
{
    return forward(mStorageService, false, &StorageService::getSecurityStatus, folder);
}

bool HPlatformInterface::checkReadOnly(const std::string& drive)
{
    return forward(mStorageService, false, &StorageService::checkReadOnly, drive);
}

bool HPlatformInterface::getWriteAccessAndEnoughDriverSpace(const std::string& drive, double requiredGB)
{
    logPrint(LOG_INFO, "HPlatformInterface::getWriteAccessAndEnoughDriverSpace", "...");
    return forward(mStorageService, false, &StorageService::getWriteAccessAndEnoughDriverSpace, drive, requiredGB);
}

void HPlatformInterface::setDiskInfo(const std::string& folder)
{
    logPrint(LOG_INFO, "HPlatformInterface::setDiskInfo", "...");
    forward(mStorageService, &StorageService::checkSsd, folder);
}

int HPlatformInterface::getSelectedDiskType()
{
    logPrint(LOG_INFO, "HPlatformInterface::getSelectedDiskType", "...");
    return forward(mStorageService, 0, &StorageService::isSsd);
}
