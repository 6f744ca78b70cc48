// The facade's forwarders: each reaches the service the facade was built
// with, and answers its fallback when it has none.
#include "foundation/ConfigScript.h"
#include "foundation/settings/IniKey.h"
#include "foundation/settings/SystemService.h"
#include "platform/HPlatformInterface.h"
#include "platform/storage/StorageService.h"

#include "testsupport/TestFiles.h"

#include <gtest/gtest.h>

namespace {

using testsupport::makeTempDir;
using testsupport::writeFile;

// A storage service that sees no drives and watches nothing.
HPlatformInterface::Services emptyDriveServices(const std::string& mountInfo)
{
    HPlatformInterface::Services services;
    // The path is captured by value because the factory is returned and runs after the function's
    // reference parameter may be gone.
    services.storage = [mountInfo](HPlatformInterface* facade) {
        StorageOptions options;
        options.detect = false;
        options.useUDisks = false;
        options.useCommand = false;
        // The mount table is read from the test's own file, so drives attached to the machine
        // cannot affect the result.
        options.scan.mountInfoPath = mountInfo;
        return std::make_unique<StorageService>(facade, options);
    };
    return services;
}

// A list with one made-up entry tells replacing from leaving alone: with a service it must come
// back empty, without one it must still hold its single drive.
StorageDeviceList oneDrive()
{
    StorageDeviceInfo info;
    info.volumeName = info.volumePath = "/media/stale";
    return {{"/media/stale", info}};
}

TEST(FacadeForwarders, StorageCallsReachTheInjectedService)
{
    const std::string dir = makeTempDir("mounts");
    writeFile(dir + "/mountinfo", "");
    HPlatformInterface facade(emptyDriveServices(dir + "/mountinfo"));

    StorageDeviceList drives = oneDrive();
    facade.getRemovableDriveInfo(drives);
    EXPECT_TRUE(drives.empty()); // replaced by the service's (empty) list

    StorageDeviceInfo info;
    // The label marks the caller's object, showing that a failed lookup leaves it unchanged.
    info.volumeLabel = "kept";
    EXPECT_FALSE(facade.getRemovableDriveInfo("/media/none", &info));
    EXPECT_EQ(info.volumeLabel, "kept");

    StorageDeviceList none;
    EXPECT_FALSE(facade.requestDoFormat(none, &info));
}

TEST(FacadeForwarders, WithoutServicesEveryForwarderAnswersItsFallback)
{
    HPlatformInterface facade{HPlatformInterface::Services{}};

    StorageDeviceList drives = oneDrive();
    facade.getRemovableDriveInfo(drives);
    EXPECT_EQ(drives.size(), 1u); // left as it was

    StorageDeviceInfo info;
    EXPECT_FALSE(facade.getRemovableDriveInfo("/media/stale", &info));
    // Starting from -1, which is no valid size, reveals any write to the outputs; a start at 0
    // could hide one that stored 0.
    double total = -1, free = -1;
    facade.getFreeSpace("/", &total, &free);
    EXPECT_EQ(total, -1);
    EXPECT_EQ(free, -1);
    EXPECT_FALSE(facade.requestDoFormat(drives, &info));
    EXPECT_EQ(facade.getFormatClusterSize(), 0);
    EXPECT_FALSE(facade.getSecurityStatus("/"));
    EXPECT_FALSE(facade.checkReadOnly("/"));
    EXPECT_FALSE(facade.getWriteAccessAndEnoughDriverSpace("/", 1.0));
    facade.setDiskInfo("/");
    EXPECT_EQ(facade.getSelectedDiskType(), 0);

    // One value passes through both getters and is checked after the setter too, so a write by
    // either getter would show.
    std::string value = "kept";
    facade.getQebINI(toInt(eKeyOfINI::Region), value, IniSection::COMMON);
    facade.getQebINIRegion(toInt(eKeyOfINI::AutoLogin), value, IniSection::LM);
    facade.setQebINI(toInt(eKeyOfINI::Region), "EU", IniSection::COMMON);
    EXPECT_EQ(value, "kept");
    EXPECT_EQ(facade.getVersionFilePath("/"), "");

    EXPECT_EQ(facade.getConfigScript(), nullptr);
    EXPECT_FALSE(facade.parseInfoXml("/nonexistent/configInfo.xml"));
}

TEST(FacadeForwarders, ConfigurationFileGoesToTheOwnedReader)
{
    HPlatformInterface::Services services;
    services.configScript = [] { return std::make_unique<ConfigScript>(); };
    HPlatformInterface facade(services);
    // Stops the test here if there is no reader, as the pointer is dereferenced further down.
    ASSERT_NE(facade.getConfigScript(), nullptr);

    const std::string dir = makeTempDir("config");
    writeFile(dir + "/configInfo.xml",
              "<?xml version=\"1.0\"?><root><SoftwareVersion><SoftwareVersion>9.9.9</SoftwareVersion>"
              "</SoftwareVersion></root>");
    EXPECT_TRUE(facade.parseInfoXml(dir + "/configInfo.xml"));
    // The version is read through getConfigScript, which proves that parseInfoXml filled the
    // reader the facade hands out and not a separate one.
    EXPECT_EQ(facade.getConfigScript()->getSoftwareVersion(), "9.9.9");
    // A missing file must be reported as a failure even though an earlier parse succeeded.
    EXPECT_FALSE(facade.parseInfoXml(dir + "/missing.xml"));
}

TEST(FacadeForwarders, SettingsGoToTheInjectedSettingsService)
{
    HPlatformInterface::Services services;
    services.system = [](HPlatformInterface* facade) { return std::make_unique<SystemService>(facade); };
    HPlatformInterface facade(services);

    // The value is written and read back with the same key and section, so it has to pass through
    // the settings service in both directions; without one the string would stay empty.
    facade.setQebINI(toInt(eKeyOfINI::StorageFolder), "/srv/maps", IniSection::COMMON);
    std::string value;
    facade.getQebINI(toInt(eKeyOfINI::StorageFolder), value, IniSection::COMMON);
    EXPECT_EQ(value, "/srv/maps");

    const std::string dir = makeTempDir("verfolder");
    writeFile(dir + "/Car.ver", "x");
    // Only the folder is passed in, so the service has to find the name Car.ver itself and return
    // it joined to the folder.
    EXPECT_EQ(facade.getVersionFilePath(dir), dir + "/Car.ver");
}

} // namespace
