#pragma once
// The settings facade: owns the common settings file and one file per
// region, keeps the application context in agreement with them, and looks
// up the navigation version information of removable drives.
#include <map>
#include <memory>
#include <string>

#include "foundation/StorageDeviceInfo.h"
#include "foundation/settings/INI.h"
#include "foundation/settings/VersionFileReader.h"

class ApplicationContext;
class HPlatformInterface;

class SystemService {
public:
    explicit SystemService(HPlatformInterface* owner);
    SystemService(const SystemService&) = delete;
    SystemService& operator=(const SystemService&) = delete;

    // Start-up and region change: context from the common file, the region
    // file read once, values moved into it, context from it.
    void initialize();

    void getQebINI(int regionId, int keyId, std::string& value, int sectionId);
    void getQebINI(int keyId, std::string& value, int sectionId);
    void getQebINIRegion(int keyId, std::string& value, int sectionId);
    void setQebINI(int regionId, int keyId, const std::string& value, int sectionId, bool writeNow);
    void setQebINI(int keyId, const std::string& value, int sectionId);
    void setQebINI(const std::string& keyText, const std::string& value, int sectionId);
    void setQebINIRegion(int keyId, const std::string& value, int sectionId);

    // True when the text after the first "." (the whole name without one)
    // is "ver" in any letter case.
    static bool checkVerFile(const std::string& fileName);
    // folder + "/" + the first entry that passes checkVerFile; "" when none.
    std::string getVersionFilePath(const std::string& folder);
    // The folder of the downloaded vehicle pictures, created, ending in "/".
    void getVehicleImagesPath(std::string& path);

    // Looks for "swversion/swversion.info", then a ".ver" file, on one drive
    // (its mount point), and leaves what was read in `info`.
    bool getRemovableStorageNavigationVersionInfo(IVersionFileReader& info, const std::string& drivePath);
    // The same over a drive list, stopping at the first drive that had one.
    bool getRemovableStorageNavigationVersionInfo(IVersionFileReader& info, const StorageDeviceList& drives);

private:
    INI* regionIni(int regionId, const char* tag);
    void initializeRegion(int regionId);
    bool moveToRegionFile(int regionId);
    // Mirrors a numbered key into the context; returns the value to store.
    std::string mirrorToContext(int keyId, const std::string& value, int sectionId);
    void storeRegionValue(INI& ini, int keyId, const std::string& value, int sectionId, bool writeNow);

    HPlatformInterface* mOwner;
    INI mCommonIni;
    std::map<int, std::unique_ptr<INI>> mMapRegionINI;
    ApplicationContext* mContext;
};
