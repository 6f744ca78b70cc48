// The facade's forwarders to the settings files and the version files.
#include "platform/HPlatformInterface.h"

#include "foundation/Log.h"
#include "foundation/settings/IniKey.h"
#include "foundation/settings/SystemService.h"

// --- settings files ---------------------------------------------------------------------

void HPlatformInterface::getQebINI(int regionId, int keyId, std::string& value, int sectionId)
{
    LOG_PRINT(LOG_INFO, "a setting of a region is read");
    // SystemService has several getQebINI overloads, and a bare member pointer would not say which
    // one is meant. The call inside the lambda lets the arguments choose.
    forward(mSystemService, [&](SystemService& service) { service.getQebINI(regionId, keyId, value, sectionId); });
}

void HPlatformInterface::getQebINI(int keyId, std::string& value, int sectionId)
{
    LOG_PRINT(LOG_INFO, "a setting is read");
    // The shorter overload, without a region. The value comes back through the caller's string;
    // the download host starts with an empty one and takes empty to mean not set.
    forward(mSystemService, [&](SystemService& service) { service.getQebINI(keyId, value, sectionId); });
}

void HPlatformInterface::getQebINIRegion(int keyId, std::string& value, int sectionId)
{
    LOG_PRINT(LOG_INFO, "a setting of the current region is read");
    // This name needs no choice between overloads, so the member pointer can be passed directly.
    forward(mSystemService, &SystemService::getQebINIRegion, keyId, value, sectionId);
}

void HPlatformInterface::setQebINI(int regionId, int keyId, const std::string& value, int sectionId)
{
    LOG_PRINT(LOG_INFO, "a setting of a region is written");
    // The region form hands the service one more argument, a fixed true, which callers of the
    // facade cannot change. The form without a region passes no such flag.
    forward(
        mSystemService, [&](SystemService& service) { service.setQebINI(regionId, keyId, value, sectionId, true); });
}

void HPlatformInterface::setQebINI(int keyId, const std::string& value, int sectionId)
{
    LOG_PRINT(LOG_INFO, "a setting is written");
    // Argument order matters: key, value, section. Key and section are both plain ints, so the
    // compiler does not notice when they are swapped.
    forward(mSystemService, [&](SystemService& service) { service.setQebINI(keyId, value, sectionId); });
}

void HPlatformInterface::setQebINIRegion(int keyId, const std::string& value, int sectionId)
{
    LOG_PRINT(LOG_INFO, "a setting of the current region is written");
    forward(mSystemService, &SystemService::setQebINIRegion, keyId, value, sectionId);
}

void HPlatformInterface::initSystem()
{
    LOG_PRINT(LOG_INFO, "the system settings are set up");
    forward(mSystemService, &SystemService::initialize);
}

std::string HPlatformInterface::getVersionFilePath(const std::string& folder)
{
    // Empty without a system service. The copy service gets its version file paths here too,
    // through the versionFilePath callback of its host.
    return forward(mSystemService, std::string(), &SystemService::getVersionFilePath, folder);
}

void HPlatformInterface::getVehicleImagePath(std::string& path)
{
    // The path is written into the caller's string and there is no result to test, so start with
    // an empty string to recognise a missing answer.
    forward(mSystemService, &SystemService::getVehicleImagesPath, path);
}

bool HPlatformInterface::getRemovableStorageNavigationVersionInfo(IVersionFileReader& info,
                                                                  const std::string& drivePath)
{
    LOG_PRINT(LOG_INFO, "the navigation version on the drive is read");
    // The lambda captures by reference, which holds because its result is needed before this
    // method returns. The info reader is filled only if the service was there to do it.
    return forward(mSystemService, false,
        [&](SystemService& service) { return service.getRemovableStorageNavigationVersionInfo(info, drivePath); });
}

bool HPlatformInterface::getRemovableStorageNavigationVersionInfo(IVersionFileReader& info,
                                                                  const StorageDeviceList& drives)
{
    LOG_PRINT(LOG_INFO, "the navigation version on the drive is read");
    // Same question for a list of drives instead of one path; the type of the second argument
    // selects the service's overload.
    return forward(mSystemService, false,
        [&](SystemService& service) { return service.getRemovableStorageNavigationVersionInfo(info, drives); });
}
