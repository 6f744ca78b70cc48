// The storage service against real volumes on loop devices: detection,
// drive records and formatting with mkfs.
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include <filesystem>
#include <functional>
#include <sstream>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>


#include "os/drives/ProgramRun.h"
#include "testsupport/LoopDrive.h"
#include "platform/storage/StorageService.h"
#include "support/RecordingListener.h"
#include "testsupport/Storage.h"
#include "testsupport/TestFiles.h"

namespace {

class LoopStorage : public ::testing::Test {
protected:
    void attach(std::uint64_t sizeMiB)
    {
        mDrive = testsupport::LoopDrive::forTest(sizeMiB, testsupport::DriveFormat::Exfat, "TESTSD",
                                                 testsupport::DriveMount::No);
    }
    // The record of our drive, mounted.
    StorageDeviceInfo mountedRecord(StorageService& service)
    {
        EXPECT_TRUE(mDrive->mount());
        StorageDeviceInfo info;
        EXPECT_TRUE(service.getRemovableDriveInfo(mDrive->mountPoint(), &info));
        return info;
    }
    // Our drive, mounted, as the list a format is asked with, to become
    // `fileSystem`.
    StorageDeviceList chosenAs(StorageService& service, const std::string& fileSystem)
    {
        StorageDeviceInfo chosen = mountedRecord(service);
        chosen.fileSystemName = fileSystem;
        return {{chosen.volumeName, chosen}};
    }
    std::unique_ptr<testsupport::LoopDrive> mDrive;
    RecordingListener mListener;
};

// The options of a service that watches no drives: each test hands it its
// own.
StorageOptions undetected()
{
    StorageOptions o = testsupport::storageOptions();
    o.detect = false;
    return o;
}

std::string exfatSerial(const std::string& boot)
{
    return std::to_string(testsupport::le32(boot, 100));
}

// The cluster size an exFAT boot sector gives (its two shifts).
unsigned clusterBytes(const std::string& boot)
{
    return 1u << (static_cast<unsigned char>(boot[108]) + static_cast<unsigned char>(boot[109]));
}

} // namespace

TEST_F(LoopStorage, InsertAndRemovalReachTheListenerWithTheDrive)
{
    attach(64);
    if (!mDrive)
        return;
    StorageService service(&mListener, testsupport::storageOptions());
    ASSERT_TRUE(mDrive->mount());
    ASSERT_TRUE(mListener.waitForDriveEventsOf(mDrive->deviceNumber(), 1));
    auto events = mListener.driveEventsOf(mDrive->deviceNumber());
    EXPECT_EQ(events[0].type, 1);
    ASSERT_EQ(events[0].drives.size(), 1u);
    EXPECT_EQ(events[0].drives[0].first, mDrive->mountPoint());
    EXPECT_EQ(events[0].drives[0].second.deviceNode, mDrive->device());
    EXPECT_EQ(events[0].drives[0].second.deviceNumber, mDrive->deviceNumber());

    StorageDeviceInfo info;
    ASSERT_TRUE(service.getRemovableDriveInfo(mDrive->mountPoint(), &info));
    EXPECT_EQ(info.volumeLabel, "TESTSD");
    EXPECT_EQ(info.fileSystemName, "exFAT");
    EXPECT_EQ(info.serialNumber, exfatSerial(mDrive->readImage()));
    EXPECT_GT(info.totalSize, 50.0 / 1024);
    EXPECT_LE(info.totalSize, 64.0 / 1024);
    EXPECT_GT(info.freeSize, 0.0);
    EXPECT_FALSE(info.readOnly);

    ASSERT_TRUE(mDrive->unmount());
    ASSERT_TRUE(mListener.waitForDriveEventsOf(mDrive->deviceNumber(), 2));
    events = mListener.driveEventsOf(mDrive->deviceNumber());
    EXPECT_EQ(events[1].type, 2);
    EXPECT_EQ(events[1].drives[0].first, mDrive->mountPoint());
    EXPECT_EQ(events.size(), 2u);
}

// Another program's loop drive on the machine (its image outside this
// test's sandbox) is no removable drive to the tests' storage service: it
// is neither listed nor announced, while the test's own drive is.
TEST_F(LoopStorage, AnotherProgramsLoopDriveIsNoRemovableDrive)
{
    QTemporaryDir elsewhere(QDir::rootPath() + "tmp/orvando-other-program-XXXXXX");
    ASSERT_TRUE(elsewhere.isValid());
    ASSERT_NE(0u, elsewhere.path().toStdString().rfind(testsupport::sandboxRoot(), 0));
    std::string reason;
    std::unique_ptr<testsupport::LoopDrive> foreign =
        testsupport::LoopDrive::create(64, reason, elsewhere.path().toStdString());
    if (!foreign)
        GTEST_SKIP() << "no loop device: " << reason;
    if (!foreign->makeExfat("OTHER") || !foreign->mount())
        GTEST_SKIP() << "no exFAT drive on a loop device here";
    attach(64);
    if (!mDrive)
        return;
    StorageService service(&mListener, testsupport::storageOptions());
    ASSERT_TRUE(mDrive->mount());
    ASSERT_TRUE(mListener.waitForDriveEventsOf(mDrive->deviceNumber(), 1));

    StorageDeviceInfo info;
    EXPECT_TRUE(service.getRemovableDriveInfo(mDrive->mountPoint(), &info));
    EXPECT_FALSE(service.getRemovableDriveInfo(foreign->mountPoint(), &info));
    StorageDeviceList drives;
    service.getRemovableDriveInfo(drives);
    for (const auto& d : drives)
        EXPECT_NE(foreign->deviceNumber(), d.second.deviceNumber) << d.first;
    // Counting every loop device as removable, as the tests once did, it
    // would be one.
    RecordingListener quiet;
    StorageOptions every = testsupport::storageOptions();
    every.scan.sysfs.loopIsRemovable = true;
    every.detect = false;
    EXPECT_TRUE(StorageService(&quiet, every).getRemovableDriveInfo(foreign->mountPoint(), &info));
    // Its removal and insertion pass unseen too.
    ASSERT_TRUE(foreign->unmount());
    ASSERT_TRUE(foreign->mount());
    ASSERT_TRUE(mDrive->unmount());
    ASSERT_TRUE(mListener.waitForDriveEventsOf(mDrive->deviceNumber(), 2));
    EXPECT_TRUE(mListener.driveEventsOf(foreign->deviceNumber()).empty());
}

TEST_F(LoopStorage, ExfatFormatReadsTheDriveAgainBeforeReporting)
{
    attach(64);
    if (!mDrive)
        return;
    // Made with clusters of 32 KiB, so that the boot sector tells the
    // format's from the drive's before: mkfs.exfat draws its volume serial
    // from the clock, and two formats a moment apart may draw the same one.
    ASSERT_TRUE(mDrive->makeExfat("TESTSD", 32768));
    ASSERT_EQ(clusterBytes(mDrive->readImage()), 32768u);
    StorageService service(&mListener, undetected());
    StorageDeviceInfo chosen = mountedRecord(service);
    EXPECT_EQ(chosen.volumeLabel, "TESTSD");
    StorageDeviceList list{{chosen.volumeName, chosen}};
    list[0].second.fileSystemName = "exFAT";

    StorageDeviceInfo after;
    ASSERT_TRUE(service.doFormat(list, &after));
    EXPECT_EQ(mListener.formatStates(), std::vector<int>{18});
    EXPECT_EQ(service.getFormatClusterSize(), 4096);

    const std::string boot = mDrive->readImage();
    EXPECT_EQ(boot.substr(3, 8), "EXFAT   ");
    EXPECT_EQ(clusterBytes(boot), 4096u);
    // Mounted again at its place and read again: the new serial, the
    // drive's own label kept.
    EXPECT_EQ(after.volumeName, mDrive->mountPoint());
    EXPECT_EQ(after.serialNumber, exfatSerial(boot));
    EXPECT_EQ(after.volumeLabel, "TESTSD");
    EXPECT_EQ(after.deviceNumber, mDrive->deviceNumber());
}

// A FAT32 vehicle's card on a machine whose kernel may have no FAT driver:
// the drive is mounted again through FUSE where the kernel cannot, found
// again with its sizes, and keeps its name.
TEST_F(LoopStorage, Fat32FormatUsesTheClusterSizeOfTheTableAndMountsTheDriveAgain)
{
    attach(200);
    if (!mDrive)
        return;
    StorageService service(&mListener, undetected());
    StorageDeviceList list = chosenAs(service, "FAT32");
    StorageDeviceInfo after;
    ASSERT_TRUE(service.doFormat(list, &after));
    EXPECT_EQ(mListener.formatStates(), std::vector<int>{18});
    EXPECT_EQ(service.getFormatClusterSize(), 2048);

    const std::string boot = mDrive->readImage();
    EXPECT_EQ(testsupport::le16(boot, 11), 512u);
    EXPECT_EQ(static_cast<unsigned char>(boot[13]), 4u);  // 4 sectors of 512: 2048 bytes
    EXPECT_EQ(boot.substr(82, 8), "FAT32   ");
    EXPECT_EQ(boot.substr(71, 11), "TESTSD     ");          // the label, in the boot sector too
    EXPECT_EQ(static_cast<unsigned char>(boot[510]), 0x55);
    EXPECT_EQ(static_cast<unsigned char>(boot[511]), 0xAA);
    EXPECT_NE(testsupport::le32(boot, 67), 0u);  // a volume serial was written

    EXPECT_EQ(after.volumeName, mDrive->mountPoint());
    EXPECT_EQ(after.deviceNumber, mDrive->deviceNumber());
    EXPECT_EQ(after.fileSystemName, "FAT32");
    EXPECT_EQ(after.volumeLabel, "TESTSD");
    EXPECT_EQ(after.serialNumber, std::to_string(testsupport::le32(boot, 67)));
    // Its sizes, also where the FUSE driver tells none: about 200 MiB, all
    // of it free but the root folder's cluster.
    EXPECT_GT(after.totalSize, 190.0 / 1024);
    EXPECT_LE(after.totalSize, 200.0 / 1024);
    EXPECT_GT(after.freeSize, after.totalSize - 0.01);
    // A file written there is on the drive's FAT and takes its space.
    testsupport::writeFile(after.volumeName + "/written.bin", std::string(3 << 20, 'x'));
    double total = 0, free = 0;
    service.getFreeSpace(after.volumeName + "/written.bin", &total, &free);
    EXPECT_DOUBLE_EQ(total, after.totalSize);
    EXPECT_NEAR(free, after.freeSize - 3.0 / 1024, 0.1 / 1024);
}

// fusefat tells no sizes of a FAT32 volume with clusters of 512 bytes
// (the table's for 32 to 64 MiB): they are read from the volume itself.
TEST_F(LoopStorage, AFat32DriveWhoseFuseDriverTellsNoSizesHasThemFromTheVolume)
{
    attach(48);
    if (!mDrive)
        return;
    StorageService service(&mListener, undetected());
    StorageDeviceList list = chosenAs(service, "FAT32");
    StorageDeviceInfo after;
    ASSERT_TRUE(service.doFormat(list, &after));
    ASSERT_EQ(mListener.formatStates(), std::vector<int>{18});
    ASSERT_EQ(service.getFormatClusterSize(), 512);
    EXPECT_GT(after.totalSize, 40.0 / 1024);
    EXPECT_LE(after.totalSize, 48.0 / 1024);
    EXPECT_GT(after.freeSize, after.totalSize - 0.001);
    testsupport::writeFile(after.volumeName + "/written.bin", std::string(2 << 20, 'x'));
    double total = 0, free = 0;
    service.getFreeSpace(after.volumeName, &total, &free);
    EXPECT_DOUBLE_EQ(total, after.totalSize);
    EXPECT_NEAR(free, after.freeSize - 2.0 / 1024, 0.1 / 1024);
}

// The drive keeps its label through the format, as the new file system
// can hold it, whichever file system it had and gets.
TEST_F(LoopStorage, TheFormatKeepsTheDrivesLabelAsTheFileSystemCanHoldIt)
{
    struct Case {
        testsupport::DriveFormat before;
        const char* label;
        const char* fileSystem;
        const char* kept;
    };
    const Case cases[] = {
        {testsupport::DriveFormat::Exfat, "Kärte.Ü", "FAT32", "K_RTE__"},
        {testsupport::DriveFormat::Exfat, "Kärte.Ü", "exFAT", "Kärte.Ü"},
        {testsupport::DriveFormat::Fat32, "MY CARD", "exFAT", "MY CARD"},
        {testsupport::DriveFormat::Exfat, "", "FAT32", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.fileSystem) + " from \"" + c.label + "\"");
        mDrive = testsupport::LoopDrive::forTest(200, c.before, c.label, testsupport::DriveMount::No);
        if (!mDrive)
            return;
        StorageService service(&mListener, undetected());
        StorageDeviceInfo chosen = mountedRecord(service);
        ASSERT_EQ(chosen.volumeLabel, c.label);
        chosen.fileSystemName = c.fileSystem;
        StorageDeviceList list{{chosen.volumeName, chosen}};
        StorageDeviceInfo after;
        mListener.clearFormatStates();
        ASSERT_TRUE(service.doFormat(list, &after));
        EXPECT_EQ(mListener.formatStates(), std::vector<int>{18});
        EXPECT_EQ(after.fileSystemName, c.fileSystem);
        EXPECT_EQ(after.volumeLabel, c.kept);
        mDrive.reset();
    }
}

// The default cluster size decides whether a format may go on: a file
// system of a size without one (FAT32 below 32 MiB, NTFS below 7 MiB, a
// name in another case) is refused before the drive is touched.
TEST_F(LoopStorage, NoClusterSizeForTheFileSystemAndSizeIsRefusedUntouched)
{
    for (const char* fileSystem : {"FAT32", "exfat", "NTFS", "FAT12"}) {
        SCOPED_TRACE(fileSystem);
        attach(std::string(fileSystem) == "NTFS" ? 5 : 24);
        if (!mDrive)
            return;
        StorageService service(&mListener, undetected());
        StorageDeviceList list = chosenAs(service, fileSystem);
        const std::string before = mDrive->readImage(1 << 20);
        mListener.clearFormatStates();
        EXPECT_FALSE(service.doFormat(list, nullptr));
        EXPECT_EQ(mListener.formatStates(), std::vector<int>{21});
        EXPECT_EQ(service.getFormatClusterSize(), 0);
        EXPECT_TRUE(mDrive->readImage(1 << 20) == before) << "the drive was written";
        StorageDeviceInfo still;
        EXPECT_TRUE(service.getRemovableDriveInfo(mDrive->mountPoint(), &still)) << "the drive was unmounted";
        mDrive.reset();
    }
}

TEST_F(LoopStorage, OnlyTheChosenRemovableDeviceIsFormatted)
{
    attach(64);
    if (!mDrive)
        return;
    const StorageOptions o = undetected();
    StorageService service(&mListener, o);
    StorageDeviceInfo chosen = mountedRecord(service);
    chosen.fileSystemName = "exFAT";
    const std::string before = mDrive->readImage(4096);

    // Another device now behind the chosen name.
    StorageDeviceInfo other = chosen;
    other.deviceNumber = StorageDeviceInfo::makeDeviceNumber(8, 17);
    StorageDeviceList list{{other.volumeName, other}};
    EXPECT_FALSE(service.doFormat(list, nullptr));
    // A record without identity.
    other.deviceNumber = 0;
    list = {{other.volumeName, other}};
    EXPECT_FALSE(service.doFormat(list, nullptr));
    // Not a removable drive.
    StorageOptions fixed = o;
    fixed.scan.sysfs.removableLoopImagesBelow.clear();
    StorageService strict(&mListener, fixed);
    list = {{chosen.volumeName, chosen}};
    EXPECT_FALSE(strict.doFormat(list, nullptr));
    // Nothing to format, or no way to format.
    list.clear();
    EXPECT_FALSE(service.doFormat(list, nullptr));
    StorageOptions none = o;
    none.useCommand = false;
    StorageService cannot(&mListener, none);
    list = {{chosen.volumeName, chosen}};
    EXPECT_FALSE(cannot.doFormat(list, nullptr));

    EXPECT_EQ(mListener.formatStates(), (std::vector<int>{21, 21, 19, 21, 21}));
    EXPECT_TRUE(mDrive->readImage(4096) == before);
}

// The user chooses a card; then another medium goes into the same reader
// slot: the same device node and number, mounted at the same place. Only
// the medium tells them apart (its serial, label, size, file system), and
// the other medium is not formatted.
TEST_F(LoopStorage, AnotherMediumInTheSameSlotIsNotFormatted)
{
    const auto run = [](const std::string& program, const std::vector<std::string>& args) {
        const auto r = os::drives::runProgram(program, args, 60000);
        return r.exited && r.exitStatus == 0;
    };
    struct Case {
        const char* what;
        std::function<bool(testsupport::LoopDrive& drive, const std::string& serial)> swap;
    };
    const auto exfatWithSerial = [&](testsupport::LoopDrive& d, const std::string& label, const std::string& serial) {
        return d.makeExfat(label, 32768) && run("/usr/sbin/tune.exfat", {"-I", serial, d.device()});
    };
    const std::vector<Case> cases = {
        {"the same label, another serial",
         [&](testsupport::LoopDrive& d, const std::string&) { return exfatWithSerial(d, "TESTSD", "0x1badcafe"); }},
        {"the same serial, another label",
         [&](testsupport::LoopDrive& d, const std::string& serial) { return exfatWithSerial(d, "OTHERSD", serial); }},
        {"the same serial and label, another size",
         [&](testsupport::LoopDrive& d, const std::string& serial) {
             return truncate(d.image().c_str(), 48 << 20) == 0 && run("/usr/sbin/losetup", {"-c", d.device()})
                    && exfatWithSerial(d, "TESTSD", serial);
         }},
        {"another file system", [](testsupport::LoopDrive& d, const std::string&) { return d.makeExt4(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        attach(64);
        if (!mDrive)
            return;
        ASSERT_TRUE(mDrive->makeExfat("TESTSD", 32768));
        StorageService service(&mListener, undetected());
        StorageDeviceInfo chosen = mountedRecord(service);
        chosen.fileSystemName = "exFAT";
        std::ostringstream hex;
        hex << "0x" << std::hex << std::stoul(chosen.serialNumber);

        ASSERT_TRUE(mDrive->unmount());
        ASSERT_TRUE(c.swap(*mDrive, hex.str()));
        StorageDeviceInfo now = mountedRecord(service);
        ASSERT_EQ(now.volumeName, chosen.volumeName);
        ASSERT_EQ(now.deviceNode, chosen.deviceNode);
        ASSERT_EQ(now.deviceNumber, chosen.deviceNumber);
        const std::string before = mDrive->readImage(1 << 20);

        mListener.clearFormatStates();
        StorageDeviceList list{{chosen.volumeName, chosen}};
        StorageDeviceInfo after;
        after.volumeName = "untouched";
        EXPECT_FALSE(service.doFormat(list, &after));
        EXPECT_EQ(mListener.formatStates(), std::vector<int>{21});
        EXPECT_EQ(after.volumeName, "untouched");
        EXPECT_TRUE(mDrive->readImage(1 << 20) == before) << "the other medium was written";
        mDrive.reset();
    }
}

// Another medium goes into the slot after the last look, as mkfs starts:
// the "mkfs" here first binds the card's loop device to another image (a
// card swapped in the same reader slot: the same node and number), then
// runs the real mkfs on what it was given. The medium checked is the one
// written: the other medium is never touched.
TEST_F(LoopStorage, AMediumSwappedInAsMkfsStartsIsNotFormatted)
{
    attach(64);
    if (!mDrive)
        return;
    const std::string dir = testsupport::makeTempDir("swap");
    const std::string otherImage = dir + "/other.img";
    testsupport::writeFile(otherImage, "");
    ASSERT_EQ(0, truncate(otherImage.c_str(), 64 << 20));
    ASSERT_EQ(0, os::drives::runProgram("/usr/sbin/mkfs.exfat", {"-L", "OTHERSD", otherImage}, 60000).exitStatus);
    const std::string otherBefore = testsupport::readFile(otherImage);
    const std::string script = dir + "/mkfs.swap";
    testsupport::writeFile(script, "#!/bin/sh\n"
                                   "/usr/sbin/losetup -d " + mDrive->device() + " && /usr/sbin/losetup "
                                   + mDrive->device() + " " + otherImage + " && echo swapped > " + dir + "/swapped\n"
                                   "exec /usr/sbin/mkfs.exfat \"$@\"\n");
    chmod(script.c_str(), 0755);
    StorageOptions o = undetected();
    o.mkfsExfat = script;
    StorageService service(&mListener, o);
    StorageDeviceList list = chosenAs(service, "exFAT");
    service.doFormat(list, nullptr);
    EXPECT_TRUE(testsupport::readFile(otherImage) == otherBefore) << "the other medium was formatted";
    EXPECT_FALSE(std::filesystem::exists(dir + "/swapped")) << "another medium could be put in the held device";
}

TEST_F(LoopStorage, BusyFailingOrHangingFormatIsAFailure)
{
    attach(64);
    if (!mDrive)
        return;
    const StorageOptions o = undetected();
    const std::string before = mDrive->readImage(4096);

    {   // A file of ours is open on the drive: the unmount is refused.
        StorageService service(&mListener, o);
        StorageDeviceInfo chosen = mountedRecord(service);
        chosen.fileSystemName = "exFAT";
        const int fd = open((mDrive->mountPoint() + "/held.bin").c_str(), O_CREAT | O_RDWR | O_CLOEXEC, 0644);
        ASSERT_GE(fd, 0);
        StorageDeviceList list{{chosen.volumeName, chosen}};
        EXPECT_TRUE(service.doFormat(list, nullptr));
        close(fd);
    }
    {   // mkfs ends with an error.
        StorageOptions failing = o;
        failing.mkfsExfat = "/bin/false";
        StorageService service(&mListener, failing);
        StorageDeviceInfo chosen = mountedRecord(service);
        chosen.fileSystemName = "exFAT";
        StorageDeviceList list{{chosen.volumeName, chosen}};
        EXPECT_TRUE(service.doFormat(list, nullptr));
        // The drive is mounted again as it was.
        StorageDeviceInfo again;
        EXPECT_TRUE(service.getRemovableDriveInfo(mDrive->mountPoint(), &again));
    }
    {   // mkfs never ends: the time limit ends it.
        const std::string script = testsupport::makeTempDir("mkfs") + "/mkfs.hang";
        testsupport::writeFile(script, "#!/bin/sh\nexec /bin/sleep 30\n");
        chmod(script.c_str(), 0755);
        StorageOptions hanging = o;
        hanging.mkfsExfat = script;
        hanging.formatTimeoutMs = 300;
        StorageService service(&mListener, hanging);
        StorageDeviceInfo chosen = mountedRecord(service);
        chosen.fileSystemName = "exFAT";
        StorageDeviceList list{{chosen.volumeName, chosen}};
        EXPECT_TRUE(service.doFormat(list, nullptr));
    }
    EXPECT_EQ(mListener.formatStates(), (std::vector<int>{21, 21, 21}));
    // Still the volume it was (the serial stays; the dirty flag may not).
    EXPECT_EQ(exfatSerial(mDrive->readImage()), exfatSerial(before));
}

TEST_F(LoopStorage, AFormatWhoseDriveIsNotFoundAgainIsAFailure)
{
    attach(64);
    if (!mDrive)
        return;
    // A "format" that succeeds but leaves no file system: the drive cannot
    // be mounted and so is not found afterwards.
    const std::string script = testsupport::makeTempDir("mkfs") + "/mkfs.wipe";
    testsupport::writeFile(script, "#!/bin/sh\nfor device; do :; done\n"
                                   "exec /bin/dd if=/dev/zero of=\"$device\" bs=1M count=4 conv=fsync status=none\n");
    chmod(script.c_str(), 0755);
    StorageOptions o = undetected();
    o.mkfsExfat = script;
    StorageService service(&mListener, o);
    StorageDeviceList list = chosenAs(service, "exFAT");
    StorageDeviceInfo after;
    after.volumeName = "untouched";
    EXPECT_TRUE(service.doFormat(list, &after));
    EXPECT_EQ(mListener.formatStates(), std::vector<int>{21});
    EXPECT_EQ(after.volumeName, "untouched");
}

TEST_F(LoopStorage, CommandFormRefusesBadArguments)
{
    StorageService service(&mListener, undetected());
    EXPECT_FALSE(service.doCmdFormat("", "exFAT", "4096"));
    EXPECT_FALSE(service.doCmdFormat("/media/x", "", "4096"));
    EXPECT_FALSE(service.doCmdFormat("/media/x", "exFAT", ""));
    EXPECT_FALSE(service.doCmdFormat("/", "exFAT", "4096"));  // not a removable drive
    EXPECT_FALSE(service.doCmdFormat("/media/x", "exFAT", "3K"));
}

// Before a format the program's own open files on the drive are looked
// for; where they cannot be listed, the drive is not formatted: the
// format fails and the drive keeps its data, mounted where it was.
TEST_F(LoopStorage, AFormatWhoseOpenFilesCannotBeListedLeavesTheDriveUntouched)
{
    attach(24);
    if (!mDrive)
        return;
    StorageOptions o = testsupport::storageOptions();
    o.detect = false;
    o.openFilesFolder = testsupport::makeTempDir("fd") + "/gone";
    StorageService service(&mListener, o);
    StorageDeviceInfo chosen = mountedRecord(service);
    chosen.fileSystemName = "exFAT";
    testsupport::writeFile(mDrive->mountPoint() + "/users.txt", "the user's own");
    const std::string before = mDrive->readImage(1 << 20);
    StorageDeviceList list{{chosen.volumeName, chosen}};
    mListener.clearFormatStates();
    EXPECT_FALSE(service.doFormat(list, nullptr));
    EXPECT_EQ(mListener.formatStates(), std::vector<int>{21});
    EXPECT_TRUE(mDrive->readImage(1 << 20) == before) << "the drive was written";
    EXPECT_EQ(testsupport::readFile(mDrive->mountPoint() + "/users.txt"), "the user's own");
    StorageDeviceInfo still;
    EXPECT_TRUE(service.getRemovableDriveInfo(mDrive->mountPoint(), &still)) << "the drive was unmounted";
}
