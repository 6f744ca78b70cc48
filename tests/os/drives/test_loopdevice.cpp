// The drive layer against a real exFAT volume on a loop device.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "testsupport/LoopDrive.h"
#include "os/drives/DriveAccess.h"
#include "os/drives/MountTable.h"
#include "os/drives/MountWatcher.h"
#include "os/drives/VolumeProbe.h"
#include "os/drives/VolumeScan.h"

using namespace os::drives;

namespace {

class LoopDevice : public ::testing::Test {
protected:
    void SetUp() override
    {
        mDrive = testsupport::LoopDrive::forTest(64, testsupport::DriveFormat::Exfat, "TESTSD",
                                                 testsupport::DriveMount::No);
    }
    // Whether a scan with `options` lists the test's drive as a removable volume.
    bool scanListsTheDrive(const ScanOptions& options)
    {
        std::vector<MountedVolume> volumes;
        int error = 0;
        EXPECT_TRUE(scanMountedVolumes(options, volumes, error));
        for (const auto& v : volumes)
            if (v.mountPoint == mDrive->mountPoint())
                return true;
        return false;
    }
    std::unique_ptr<testsupport::LoopDrive> mDrive;
};

bool waitFor(const std::atomic<int>& value, int atLeast)
{
    for (int i = 0; i < 500 && value.load() < atLeast; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return value.load() >= atLeast;
}

} // namespace

TEST_F(LoopDevice, ProbeReadsTypeLabelAndSerial)
{
    VolumeIdentity id;
    ASSERT_TRUE(probeVolume(mDrive->major(), mDrive->minor(), mDrive->device(), id));
    EXPECT_EQ(id.type, "exfat");
    EXPECT_EQ(id.label, "TESTSD");
    // The serial in the boot sector (offset 100) is what the UUID shows.
    const std::uint32_t serial = testsupport::le32(mDrive->readImage(), 100);
    EXPECT_EQ(serialFromUuid(id.uuid), std::to_string(serial));
}

TEST_F(LoopDevice, WatcherSeesMountAndUnmountAndScanFindsTheVolume)
{
    MountWatcher watcher;
    std::atomic<int> changes{0};
    int error = 0;
    ASSERT_TRUE(watcher.start([&] { ++changes; }, error));

    ASSERT_TRUE(mDrive->mount());
    ASSERT_TRUE(waitFor(changes, 1));

    ScanOptions options;
    options.sysfs.loopIsRemovable = true;
    std::vector<MountedVolume> volumes;
    ASSERT_TRUE(scanMountedVolumes(options, volumes, error));
    const MountedVolume* mine = nullptr;
    for (const auto& v : volumes) {
        if (v.major == mDrive->major() && v.minor == mDrive->minor())
            mine = &v;
    }
    ASSERT_NE(mine, nullptr);
    EXPECT_EQ(mine->mountPoint, mDrive->mountPoint());
    EXPECT_EQ(mine->block.deviceNode, mDrive->device());
    EXPECT_TRUE(mine->block.removable);
    EXPECT_FALSE(mine->systemDevice);
    EXPECT_TRUE(mine->spaceKnown);
    EXPECT_GT(mine->totalBytes, 50u * 1024 * 1024);
    EXPECT_LE(mine->totalBytes, 64u * 1024 * 1024);
    EXPECT_EQ(mine->identity.label, "TESTSD");

    // Without the test switch a loop device is not removable.
    options.sysfs.loopIsRemovable = false;
    ASSERT_TRUE(scanMountedVolumes(options, volumes, error));
    for (const auto& v : volumes)
        EXPECT_NE(v.mountPoint, mDrive->mountPoint());

    const int seen = changes.load();
    ASSERT_TRUE(mDrive->unmount());
    EXPECT_TRUE(waitFor(changes, seen + 1));
    watcher.stop();
    EXPECT_FALSE(watcher.running());
}

// A test installation names the loop disks that stand in for sticks: only
// those count as removable, not another test's loop device.
TEST_F(LoopDevice, OnlyTheLoopDisksNamedCountAsRemovable)
{
    ASSERT_TRUE(mDrive->mount());
    const std::string disk = mDrive->device().substr(mDrive->device().rfind('/') + 1);
    const struct {
        std::vector<std::string> named;
        bool removable;
    } cases[] = {
        {{disk}, true},
        {{"loop" + disk.substr(4) + "0", "sdb"}, false},
        {{}, false},
    };
    for (const auto& c : cases) {
        ScanOptions options;
        options.sysfs.removableLoops = c.named;
        EXPECT_EQ(c.removable, scanListsTheDrive(options)) << (c.named.empty() ? std::string("none") : c.named.front());
    }
}

// A test counts only its own loop drives as removable: those whose image
// file lies below its folder. A folder whose name only starts like the
// image's folder holds nothing.
TEST_F(LoopDevice, OnlyTheLoopDisksWithTheirImageBelowTheFolderCountAsRemovable)
{
    ASSERT_TRUE(mDrive->mount());
    const std::string folder = mDrive->image().substr(0, mDrive->image().rfind('/'));
    const std::string parent = folder.substr(0, folder.rfind('/'));
    const struct {
        std::string below;
        bool removable;
    } cases[] = {
        {folder, true},
        {folder + "/", true},
        {parent, true},
        {parent + "/../" + parent.substr(parent.rfind('/') + 1), true},
        {folder.substr(0, folder.size() - 1), false},
        {folder + "/mnt", false},
        {"/nowhere", false},
        {"", false},
    };
    for (const auto& c : cases) {
        ScanOptions options;
        options.sysfs.removableLoopImagesBelow = c.below;
        EXPECT_EQ(c.removable, scanListsTheDrive(options)) << "below \"" << c.below << "\"";
    }
}

TEST_F(LoopDevice, OpenFilesBlockTheUnmount)
{
    ASSERT_TRUE(mDrive->mount());
    const std::string file = mDrive->mountPoint() + "/open.bin";
    const int fd = open(file.c_str(), O_CREAT | O_RDWR | O_CLOEXEC, 0644);
    ASSERT_GE(fd, 0);

    std::vector<std::string> files;
    int error = 0;
    ASSERT_TRUE(openFilesUnder(mDrive->mountPoint(), files, error));
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0], file);
    // A folder whose name only starts like the mount point holds nothing.
    ASSERT_TRUE(openFilesUnder(mDrive->mountPoint() + "x", files, error));
    EXPECT_TRUE(files.empty());

    EXPECT_FALSE(unmountAt(mDrive->mountPoint(), error));
    EXPECT_EQ(error, EBUSY);
    close(fd);
}

TEST_F(LoopDevice, TheKeptMountTableFollowsEveryMountAndUnmount)
{
    // The table is asked right after each change, with no wait: a kept table
    // read before the change would still show the drive mounted (or not).
    const auto holds = [&] {
        std::vector<MountEntry> mounts;
        MountEntry mount;
        int error = 0;
        EXPECT_TRUE(readMountTable(mounts, error));
        return mountHoldingPath(mounts, mDrive->mountPoint() + "/map.dat", mount)
               && mount.mountPoint == mDrive->mountPoint() && mount.source == mDrive->device();
    };
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        EXPECT_FALSE(holds());
        EXPECT_FALSE(holds()); // asked again with nothing changed
        ASSERT_TRUE(mDrive->mount());
        EXPECT_TRUE(holds());
        EXPECT_TRUE(holds());
        ASSERT_TRUE(mDrive->unmount());
    }
    EXPECT_FALSE(holds());
}

TEST(DriveAccess, EffectiveAccess)
{
    int error = 0;
    EXPECT_TRUE(canAccess("/", true, false, true, error));
    EXPECT_FALSE(canAccess("/nonexistent/folder", true, true, false, error));
    EXPECT_EQ(error, ENOENT);
    EXPECT_FALSE(canAccess("", true, false, false, error));
}
