// Drive listing, sizes and access checks of the storage service on a fake
// sysfs and mount table.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/storage/DriveChanges.h"
#include "platform/storage/StorageService.h"
#include "support/RecordingListener.h"
#include "testsupport/TestFiles.h"

namespace fs = std::filesystem;

namespace {

// A made-up machine with four disks: sda is fixed and solid-state and holds "/", sdb is a
// removable stick, sdc is fixed and rotating, and mmcblk0 is a write-protected card. The service
// reads this sysfs tree and mount table instead of the real ones, but the stick, card and fixed
// mount points are real temporary folders, so their sizes can be queried.
class FakeMachine : public ::testing::Test {
protected:
    void SetUp() override
    {
        mSys = testsupport::makeTempDir("sysfs");
        fs::create_directories(mSys + "/dev/block");
        disk("sda", 8, 0, false, false, 0);
        part("sda", "sda1", 8, 1);
        disk("sdb", 8, 16, true, false, 1);
        part("sdb", "sdb1", 8, 17);
        disk("sdc", 8, 32, false, false, 1);
        part("sdc", "sdc1", 8, 33);
        // The removable flag is 0 here, yet the tests expect the card to be listed, so that flag
        // alone cannot decide what counts as a removable drive.
        disk("mmcblk0", 179, 0, false, true, 0);
        part("mmcblk0", "mmcblk0p1", 179, 1);

        mStick = testsupport::makeTempDir("stick");
        mCard = testsupport::makeTempDir("card");
        mFixed = testsupport::makeTempDir("fixed");
        mInfo = testsupport::makeTempDir("mi") + "/mountinfo";
        // The major:minor pair joins this table to the fake sysfs: 8:17 in the stick's line leads
        // through dev/block/8:17 to devices/sdb/sdb1. A pair changed here must be changed in the
        // disk or part call as well.
        testsupport::writeFile(mInfo, "1 0 8:1 / / rw - ext4 /dev/sda1 rw\n"
                                      "2 1 8:33 / " + mFixed + " rw - ext4 /dev/sdc1 rw\n"
                                      "3 1 8:17 / " + mStick + " rw,nosuid - vfat /dev/sdb1 rw\n"
                                      "4 1 179:1 / " + mCard + " rw - exfat /dev/mmcblk0p1 rw\n");
        StorageOptions o;
        o.scan.sysfs.root = mSys;
        o.scan.mountInfoPath = mInfo;
        // The notify test expects an exact number of events, so nothing but its own calls may
        // produce any.
        o.detect = false;
        mService = std::make_unique<StorageService>(&mListener, o);
    }

    void disk(const std::string& name, int major, int minor, bool removable, bool ro, int rotational)
    {
        const std::string dir = mSys + "/devices/" + name;
        fs::create_directories(dir + "/queue");
        testsupport::writeFile(dir + "/removable", removable ? "1\n" : "0\n");
        testsupport::writeFile(dir + "/ro", ro ? "1\n" : "0\n");
        testsupport::writeFile(dir + "/queue/rotational", rotational ? "1\n" : "0\n");
        testsupport::writeFile(dir + "/uevent", "DEVNAME=" + name + "\n");
        link(dir, major, minor);
    }
    void part(const std::string& diskName, const std::string& name, int major, int minor)
    {
        const std::string dir = mSys + "/devices/" + diskName + "/" + name;
        fs::create_directories(dir);
        testsupport::writeFile(dir + "/partition", "1\n");
        // The partition is writable by its own flag even on the card, so the card's write
        // protection can be found only in the folder of the disk above it.
        testsupport::writeFile(dir + "/ro", "0\n");
        testsupport::writeFile(dir + "/uevent", "DEVNAME=" + name + "\n");
        link(dir, major, minor);
    }
    void link(const std::string& dir, int major, int minor)
    {
        // The link target is relative, as in the real sysfs, for example ../../devices/sdb/sdb1.
        // The dev/block folder has to exist before the first link is made.
        fs::create_symlink(fs::relative(dir, mSys + "/dev/block"),
                           mSys + "/dev/block/" + std::to_string(major) + ":" + std::to_string(minor));
    }

    std::string mSys, mStick, mCard, mFixed, mInfo;
    RecordingListener mListener;
    // Declared after mListener so that it is destroyed first, since it was given a pointer to the
    // listener.
    std::unique_ptr<StorageService> mService;
};

} // namespace

TEST_F(FakeMachine, ListsOnlyRemovableDrivesSortedWithIdentity)
{
    // The stale entry shows that the call replaces the list: had it appended, the size would be 3.
    StorageDeviceList list{{"stale", StorageDeviceInfo()}};
    mService->getRemovableDriveInfo(list);
    ASSERT_EQ(list.size(), 2u);
    // The temporary folders have names that vary from run to run, so which drive sorts first is
    // worked out from the paths.
    const auto& card = mCard < mStick ? list[0] : list[1];
    const auto& stick = mCard < mStick ? list[1] : list[0];
    EXPECT_LT(list[0].first, list[1].first);

    EXPECT_EQ(stick.first, mStick);
    EXPECT_EQ(stick.second.volumeName, mStick);
    EXPECT_EQ(stick.second.volumePath, mStick);
    EXPECT_EQ(stick.second.deviceNode, "/dev/sdb1");
    EXPECT_EQ(stick.second.deviceNumber, StorageDeviceInfo::makeDeviceNumber(8, 17));
    EXPECT_GT(stick.second.totalSize, 0.0);
    EXPECT_FALSE(stick.second.readOnly);

    EXPECT_EQ(card.first, mCard);
    EXPECT_TRUE(card.second.readOnly);  // the card's lock switch
}

TEST_F(FakeMachine, OneDriveByExactName)
{
    StorageDeviceInfo info;
    // A marker: it must survive the failed lookups, which shows that they leave the caller's
    // struct alone.
    info.volumeLabel = "untouched";
    EXPECT_FALSE(mService->getRemovableDriveInfo(mFixed, &info));
    // Only the mount point exactly as listed names a drive; a trailing slash or a folder below it
    // does not match.
    EXPECT_FALSE(mService->getRemovableDriveInfo(mStick + "/", &info));
    EXPECT_FALSE(mService->getRemovableDriveInfo(mStick + "/sub", &info));
    EXPECT_EQ(info.volumeLabel, "untouched");
    ASSERT_TRUE(mService->getRemovableDriveInfo(mStick, &info));
    EXPECT_EQ(info.deviceNode, "/dev/sdb1");

    EXPECT_TRUE(mService->isRemovableDisk(mStick));
    EXPECT_FALSE(mService->isRemovableDisk(mFixed));
    EXPECT_FALSE(mService->isRemovableDisk("/"));
}

TEST_F(FakeMachine, WriteProtectionAndReadOnlyPaths)
{
    EXPECT_TRUE(mService->getWriteAccess(mStick));
    EXPECT_FALSE(mService->getWriteAccess(mCard));
    EXPECT_FALSE(mService->getWriteAccess("/no/such/drive"));
    EXPECT_FALSE(mService->checkReadOnly(mStick + "/maps/file.bin"));
    EXPECT_TRUE(mService->checkReadOnly(mCard + "/maps/file.bin"));
    EXPECT_TRUE(mService->checkReadOnly("relative/path"));

    // A read-only mount of a writable device.
    testsupport::writeFile(mInfo, testsupport::readFile(mInfo) + "5 1 8:33 / /mnt/ro ro - ext4 /dev/sdc1 rw\n");
    // Both ro flags of sdc are 0 in the fake sysfs, so the refusal can come only from the ro mount
    // option. The line added just before is seen by the same service, so the mount table must be
    // read again after it changes.
    EXPECT_FALSE(mService->getWriteAccess("/mnt/ro"));
    EXPECT_TRUE(mService->getWriteAccessAndEnoughDriverSpace(mCard, 1e9));
}

TEST_F(FakeMachine, DiskTypeOfTheDownloadFolder)
{
    // isSsd gives back the answer of the latest checkSsd, and 0 before there was one. The answers
    // seen here are 1 for solid-state, 0 for rotating and 2 for the network share.
    EXPECT_EQ(mService->isSsd(), 0);
    EXPECT_EQ(mService->checkSsd("/home/ann/Downloads"), 1);  // "/" is on a solid-state sda
    EXPECT_EQ(mService->isSsd(), 1);
    EXPECT_EQ(mService->checkSsd(mFixed + "/maps"), 0);
    EXPECT_EQ(mService->isSsd(), 0);
    testsupport::writeFile(mInfo, testsupport::readFile(mInfo) + "6 1 0:50 / /net/share rw - nfs4 srv:/x rw\n");
    // Device 0:50 has no link in the fake dev/block, so there is no disk whose rotational flag
    // could be read.
    EXPECT_EQ(mService->checkSsd("/net/share/folder"), 2);
}

TEST_F(FakeMachine, FreeSpaceOfTheDriveHoldingAPath)
{
    // Starting at -1, which no size can be, shows that both values are really written.
    double total = -1, free = -1;
    // The folder need not exist yet: the path is matched to the mount point that holds it.
    mService->getFreeSpace(mStick + "/not/yet/created", &total, &free);
    EXPECT_GT(total, 0.0);
    EXPECT_GE(free, 0.0);
    EXPECT_LE(free, total);
    mService->getFreeSpace("relative", &total, &free);
    // A path that is not absolute sets both values to 0 rather than leaving the earlier results in
    // place.
    EXPECT_EQ(total, 0.0);
    EXPECT_EQ(free, 0.0);
    EXPECT_EQ(mService->driveOfPath(mStick + "/a/b"), mStick);
    // The stick's path is a prefix of this text but not a parent folder of it. A match has to end
    // at a path separator, so the path falls to "/".
    EXPECT_EQ(mService->driveOfPath(mStick + "x/a"), "/");
}

TEST_F(FakeMachine, FolderAccessUsesEffectiveIds)
{
    const std::string dir = testsupport::makeTempDir("acc");
    // The two calls answer in opposite senses: getSecurityStatus is true for the folder that
    // cannot be reached, CanAccessFolder for the one that can.
    EXPECT_FALSE(mService->getSecurityStatus(dir));
    EXPECT_TRUE(mService->getSecurityStatus(dir + "/missing"));
    EXPECT_TRUE(mService->CanAccessFolder(dir, 0x80000000u));
    EXPECT_FALSE(mService->CanAccessFolder(dir + "/missing", 0x80000000u));
}

TEST_F(FakeMachine, UnlockListsAndClosesNothing)
{
    EXPECT_TRUE(mService->unLockFiles(mStick));
    // A folder that does not exist counts as success too.
    EXPECT_TRUE(mService->unLockFiles("/no/such/folder"));
}

TEST_F(FakeMachine, NotifyReportsInsertAtOnceAndRemovalOnlyWhenGone)
{
    // Of the five calls below two give an event: the insert of the stick and the removal of a path
    // that is gone. The removal of a stick still present, the empty name and the type 7 are
    // dropped.
    int insert = 1, removal = 2, other = 7;
    mService->notifyMediaChanged(mStick, insert);
    mService->notifyMediaChanged(mStick, removal);  // still there: nothing
    mService->notifyMediaChanged("", insert);
    mService->notifyMediaChanged(mStick, other);
    mService->notifyMediaChanged("/media/gone", removal);
    // Read without waiting, so the events must have been delivered by the time notifyMediaChanged
    // returns.
    const auto events = mListener.driveEvents();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].type, 1);
    ASSERT_EQ(events[0].drives.size(), 1u);
    EXPECT_EQ(events[0].drives[0].first, mStick);
    EXPECT_EQ(events[0].drives[0].second.volumePath, mStick);
    // The insert event carries the name and path it was called with, but no label has been looked
    // up.
    EXPECT_TRUE(events[0].drives[0].second.volumeLabel.empty());
    EXPECT_EQ(events[1].type, 2);
    EXPECT_EQ(events[1].drives[0].first, "/media/gone");
}

// A drive is the same only if both its name and its device number match. Device 2 moving from b to
// b2 and c changing from device 3 to 4 therefore each give a removal and an insert; with the new d
// that makes two removals and three inserts, while a appears in neither list.
TEST(DriveChanges, DiffByIdentity)
{
    auto rec = [](const std::string& name, std::uint64_t dev) {
        StorageDeviceInfo i;
        i.volumeName = name;
        i.deviceNumber = dev;
        return std::make_pair(name, i);
    };
    const StorageDeviceList before{rec("/media/a", 1), rec("/media/b", 2), rec("/media/c", 3)};
    const StorageDeviceList after{rec("/media/a", 1), rec("/media/b2", 2), rec("/media/c", 4), rec("/media/d", 5)};
    const storage::DriveChanges c = storage::diffDrives(before, after);
    ASSERT_EQ(c.removed.size(), 2u);
    EXPECT_EQ(c.removed[0].first, "/media/b");
    EXPECT_EQ(c.removed[1].first, "/media/c");
    ASSERT_EQ(c.inserted.size(), 3u);
    EXPECT_EQ(c.inserted[0].first, "/media/b2");
    EXPECT_EQ(c.inserted[1].first, "/media/c");  // another device at the same place
    EXPECT_EQ(c.inserted[2].first, "/media/d");
    EXPECT_TRUE(storage::diffDrives(after, after).removed.empty());
}
