// sysfs rules, volume naming and the scan of mounted volumes on a fake tree.
#include <gtest/gtest.h>

#include <filesystem>

#include "testsupport/TestFiles.h"
#include "os/drives/BlockDevice.h"
#include "os/drives/VolumeProbe.h"
#include "os/drives/VolumeScan.h"

namespace fs = std::filesystem;
using namespace os::drives;

namespace {

// A fake sysfs: disks under devices/, dev/block/MAJ:MIN links as the kernel makes them.
class FakeSysfs {
public:
    // The link folder is made up front because creating a symlink does not create its parent
    // folders.
    FakeSysfs() : mRoot(testsupport::makeTempDir("sysfs")) { fs::create_directories(mRoot + "/dev/block"); }
    const std::string& root() const { return mRoot; }

    // Returns the disk's folder, which partition() needs as its diskDir so that the partition is
    // nested below its disk. A stat file is not written here; a test that needs one adds it.
    std::string disk(const std::string& name, int major, int minor, bool removable, bool ro = false,
                     int rotational = 1)
    {
        const std::string dir = mRoot + "/devices/pci0/host0/" + name;
        fs::create_directories(dir + "/queue");
        testsupport::writeFile(dir + "/removable", removable ? "1\n" : "0\n");
        testsupport::writeFile(dir + "/ro", ro ? "1\n" : "0\n");
        testsupport::writeFile(dir + "/queue/rotational", rotational ? "1\n" : "0\n");
        testsupport::writeFile(dir + "/queue/logical_block_size", "512\n");
        testsupport::writeFile(dir + "/uevent", "MAJOR=" + std::to_string(major) + "\nDEVNAME=" + name + "\n");
        link(dir, major, minor);
        return dir;
    }
    // Writes only the partition mark, ro and uevent. There is no removable flag and no queue
    // folder at this level, so a reader has to take those values from the parent folder, the
    // disk's.
    void partition(const std::string& diskDir, const std::string& name, int major, int minor, bool ro = false)
    {
        const std::string dir = diskDir + "/" + name;
        fs::create_directories(dir);
        testsupport::writeFile(dir + "/partition", "1\n");
        testsupport::writeFile(dir + "/ro", ro ? "1\n" : "0\n");
        testsupport::writeFile(dir + "/uevent", "DEVTYPE=partition\nDEVNAME=" + name + "\n");
        link(dir, major, minor);
    }

private:
    void link(const std::string& target, int major, int minor)
    {
        // The link is relative to the folder that holds it: 8:17 becomes
        // ../../devices/pci0/host0/sdb/sdb1. That keeps it inside the fake tree, and following it
        // leads to a folder whose parent is the disk.
        fs::create_symlink(fs::relative(target, mRoot + "/dev/block"),
                           mRoot + "/dev/block/" + std::to_string(major) + ":" + std::to_string(minor));
    }
    std::string mRoot;
};

} // namespace

TEST(Sysfs, FlagsAndDevName)
{
    // Starts as true so that the first parse has to change it; a parser that only returned success
    // would be caught.
    bool v = true;
    EXPECT_TRUE(parseSysfsFlag("0\n", v));
    EXPECT_FALSE(v);
    EXPECT_TRUE(parseSysfsFlag("1", v));
    EXPECT_TRUE(v);
    // For input that is neither 0 nor 1 only the refusal is checked, not what is left in v.
    EXPECT_FALSE(parseSysfsFlag("", v));
    EXPECT_FALSE(parseSysfsFlag("2\n", v));
    EXPECT_FALSE(parseSysfsFlag("yes", v));
    EXPECT_EQ(parseUeventDevName("MAJOR=8\nMINOR=17\nDEVNAME=sdb1\nDEVTYPE=partition\n"), "sdb1");
    // Without a DEVNAME line the answer is an empty string.
    EXPECT_EQ(parseUeventDevName("MAJOR=8\n"), "");
}

TEST(Sysfs, RemovabilityRule)
{
    EXPECT_TRUE(isRemovableDiskName("sdb", true, false));
    EXPECT_FALSE(isRemovableDiskName("sda", false, false));
    EXPECT_TRUE(isRemovableDiskName("mmcblk0", false, false));  // SD readers report 0
    // The last argument admits loop devices as removable. It turns the answer for loop3 around but
    // leaves sdc, a fixed disk, as it was.
    EXPECT_FALSE(isRemovableDiskName("loop3", false, false));
    EXPECT_TRUE(isRemovableDiskName("loop3", false, true));
    EXPECT_FALSE(isRemovableDiskName("sdc", false, true));
}

TEST(Sysfs, PartitionReadsItsDiskAttributes)
{
    FakeSysfs sys;
    // The three disks differ in what decides the answers: a removable rotating one, a fixed one
    // that does not rotate, and a card that reports itself as fixed but is write-protected.
    const std::string sdb = sys.disk("sdb", 8, 16, true, false, 1);
    sys.partition(sdb, "sdb1", 8, 17);
    const std::string ssd = sys.disk("nvme0n1", 259, 0, false, false, 0);
    sys.partition(ssd, "nvme0n1p1", 259, 1);
    const std::string card = sys.disk("mmcblk0", 179, 0, false, true, 0);
    sys.partition(card, "mmcblk0p1", 179, 1);

    SysfsOptions options;
    options.root = sys.root();
    // One object serves all the reads, so each successful read must replace what the one before it
    // left: removable goes from true to false and back to true.
    BlockAttributes a;
    ASSERT_TRUE(readBlockAttributes(options, 8, 17, a));
    EXPECT_EQ(a.name, "sdb1");
    EXPECT_EQ(a.diskName, "sdb");
    EXPECT_EQ(a.deviceNode, "/dev/sdb1");
    EXPECT_TRUE(a.isPartition);
    // The partition's folder has no such file, so this value, like rotational below, can only come
    // from sdb.
    EXPECT_TRUE(a.removable);
    EXPECT_FALSE(a.readOnly);
    EXPECT_EQ(a.rotational, 1);

    ASSERT_TRUE(readBlockAttributes(options, 259, 1, a));
    EXPECT_FALSE(a.removable);
    EXPECT_EQ(a.rotational, 0);

    // The write-protect switch of a card shows on the disk, not the partition.
    ASSERT_TRUE(readBlockAttributes(options, 179, 1, a));
    EXPECT_TRUE(a.removable);
    EXPECT_TRUE(a.readOnly);

    // There is no 8:99 link in the tree, so the lookup itself fails.
    EXPECT_FALSE(readBlockAttributes(options, 8, 99, a));
}

TEST(VolumeNames, FileSystemAndSerial)
{
    EXPECT_EQ(fileSystemDisplayName("vfat", "FAT32"), "FAT32");
    EXPECT_EQ(fileSystemDisplayName("vfat", "FAT16"), "FAT16");
    // With no version to tell FAT16 from FAT32, the general name is used.
    EXPECT_EQ(fileSystemDisplayName("vfat", ""), "FAT");
    EXPECT_EQ(fileSystemDisplayName("exfat", "1.0"), "exFAT");
    EXPECT_EQ(fileSystemDisplayName("ntfs", ""), "NTFS");
    EXPECT_EQ(fileSystemDisplayName("ext4", "1.0"), "ext4");

    // The two halves are joined and read as one hexadecimal number: 0xFF30FF81 is 4281401217.
    EXPECT_EQ(serialFromUuid("FF30-FF81"), "4281401217");
    EXPECT_EQ(serialFromUuid("0000-0001"), "1");
    // The largest 32-bit value has to come out unsigned; a signed conversion would print -1.
    EXPECT_EQ(serialFromUuid("ffff-ffff"), "4294967295");
    // Text that does not have the short FAT form comes back unchanged, as does the long UUID
    // below.
    EXPECT_EQ(serialFromUuid("GG30-FF81"), "GG30-FF81");
    const std::string ext4 = "2f9c1c2e-7c57-4d39-9a5d-0f1b6c2d1e11";
    EXPECT_EQ(serialFromUuid(ext4), ext4);

    EXPECT_EQ(decodeUdevEncoded("MY\\x20STICK"), "MY STICK");
    EXPECT_EQ(decodeUdevEncoded("\\xc3\\xa9t\\xc3\\xa9"), "\xc3\xa9t\xc3\xa9");  // stays UTF-8
    EXPECT_EQ(decodeUdevEncoded("bad\\xZZ"), "bad\\xZZ");
    // Only "\x" and two hex digits is an escape.
    const std::pair<std::string, std::string> escapes[] = {
        {"A\\x4", "A\\x4"},   {"\\x4g", "\\x4g"},   {"\\x+1", "\\x+1"},  {"\\x-1", "\\x-1"},
        {"\\X41", "\\X41"},   {"\\x41\\x", "A\\x"}, {"\\x7eB", "~B"},     {"\\\\x41", "\\A"},
        {"\\x00", std::string("\0", 1)},
    };
    // Both sides are std::string, so the decoded zero byte counts as one character. In the doubled
    // backslash case the first backslash is kept and the second begins the escape, giving a
    // backslash and A.
    for (const auto& e : escapes)
        EXPECT_EQ(decodeUdevEncoded(e.first), e.second) << e.first;
    // Each of these has the nine characters of a valid serial, so a length check alone would let
    // them through. The plus sign, the space and the 0x are prefixes that the C number parsers
    // accept, so the digits must be checked one by one.
    for (const char* notFat : {"+FFF-FFFF", " FFF-FFFF", "FFF-FFFFF", "FFFF_FFFF", "0x12-3456", "FFFF-FFF-"})
        EXPECT_EQ(serialFromUuid(notFat), notFat) << notFat;
    // Upper and lower case digits mix freely: 0xABCDEF01 is 2882400001.
    EXPECT_EQ(serialFromUuid("aBcD-eF01"), "2882400001");
}

TEST(VolumeScan, ListsRemovableVolumesAndLeavesOutTheSystem)
{
    FakeSysfs sys;
    const std::string sda = sys.disk("sda", 8, 0, false);
    sys.partition(sda, "sda1", 8, 1);
    sys.partition(sda, "sda2", 8, 2);
    const std::string sdb = sys.disk("sdb", 8, 16, true);
    sys.partition(sdb, "sdb1", 8, 17);
    // A removable disk that carries /home: never offered.
    const std::string sdc = sys.disk("sdc", 8, 32, true);
    sys.partition(sdc, "sdc1", 8, 33);
    sys.partition(sdc, "sdc2", 8, 34);
    // The disk reports itself as fixed and writable. It is listed because of its name, and its
    // read-only state comes from the partition, the reverse of the card in the attribute test.
    const std::string card = sys.disk("mmcblk0", 179, 0, false);
    sys.partition(card, "mmcblk0p1", 179, 1, true);

    // These mount points are real folders, so the scan can measure their space.
    const std::string stick = testsupport::makeTempDir("stick");
    const std::string cardDir = testsupport::makeTempDir("card");
    const std::string other = testsupport::makeTempDir("other");
    const std::string info = testsupport::makeTempDir("mi") + "/mountinfo";
    // The rows for 8:17 hold a whole mount, a second whole mount and a mount of the subfolder
    // /sub. The last row's device, 0:40, has no entry in the fake tree.
    testsupport::writeFile(info,
                           "1 0 8:1 / / rw - ext4 /dev/sda1 rw\n"
                           "2 1 8:2 / /var rw - ext4 /dev/sda2 rw\n"
                           "3 1 8:33 / /home rw - ext4 /dev/sdc1 rw\n"
                           "4 1 8:34 / " + other + " rw - vfat /dev/sdc2 rw\n"
                           "5 1 8:17 / " + stick + " rw - vfat /dev/sdb1 rw\n"
                           "6 1 8:17 / /mnt/second rw - vfat /dev/sdb1 rw\n"
                           "7 1 8:17 /sub /mnt/bind rw - vfat /dev/sdb1 rw\n"
                           "8 1 179:1 / " + cardDir + " rw - exfat /dev/mmcblk0p1 rw\n"
                           "9 1 0:40 / /run tmpfs rw - tmpfs tmpfs rw\n");
    ScanOptions options;
    options.sysfs.root = sys.root();
    options.mountInfoPath = info;

    std::vector<MountedVolume> v;
    int error = 0;
    ASSERT_TRUE(scanMountedVolumes(options, v, error));
    // Nine rows leave two volumes: rows 1 to 4 lie on disks that carry system folders, rows 6 and
    // 7 repeat the device of row 5, and row 9 is a tmpfs.
    ASSERT_EQ(v.size(), 2u);
    EXPECT_EQ(v[0].mountPoint, stick);  // its first whole mount, once
    EXPECT_EQ(v[0].block.deviceNode, "/dev/sdb1");
    EXPECT_TRUE(v[0].spaceKnown);
    EXPECT_GT(v[0].totalBytes, 0u);
    if (!v[0].probed) {  // no such device here: the mounted type is kept
        EXPECT_EQ(v[0].identity.type, "vfat");
    }
    EXPECT_EQ(v[1].mountPoint, cardDir);
    EXPECT_TRUE(v[1].block.readOnly);

    EXPECT_TRUE(isSystemDevice(options, 8, 34));   // same disk as /home
    EXPECT_TRUE(isSystemDevice(options, 8, 2));    // same disk as /
    EXPECT_FALSE(isSystemDevice(options, 8, 17));
    EXPECT_TRUE(isSystemDevice(options, 8, 99));   // unknown: not to be touched

    options.onlyRemovable = false;
    ASSERT_TRUE(scanMountedVolumes(options, v, error));
    // Now each of the six partitions appears once, including those on system disks, which are
    // marked instead of left out. The list still held two entries from the first scan, so the
    // count also shows that it is refilled, not appended to.
    ASSERT_EQ(v.size(), 6u);
    EXPECT_TRUE(v[0].systemDevice);

    options.mountInfoPath = info + ".missing";
    EXPECT_FALSE(scanMountedVolumes(options, v, error));
    // A table that opens but cannot be read tells nothing about the system's
    // disks: every device counts as the system's own.
    options.mountInfoPath = testsupport::makeTempDir("mi-folder");
    // A folder can be opened for reading, but reading from it fails, which produces the unreadable
    // table.
    EXPECT_FALSE(scanMountedVolumes(options, v, error));
    EXPECT_TRUE(isSystemDevice(options, 8, 17));
}

// The seventh field of a device's stat counts 512-byte sectors written; a
// short or missing file is no count at all, never a zero.
TEST(Sysfs, WrittenBytesAreTheSeventhStatField)
{
    FakeSysfs sys;
    const std::string dir = sys.disk("sdw", 8, 96, true);
    struct Case {
        const char* stat;
        std::int64_t bytes;
    };
    // In the first row the seventh number is 9, which gives 9 * 512 = 4608 bytes whatever the
    // padding. A real zero in that place gives 0, while six numbers or none give -1.
    const Case cases[] = {
        {"     120        3     4000      50     7      1      9       80    0   100   130\n", 9 * 512},
        {"1 2 3 4 5 6 0 8 9 10 11\n", 0},
        {"1 2 3 4 5 6\n", -1},
        {"", -1},
    };
    for (const Case& c : cases) {
        testsupport::writeFile(dir + "/stat", c.stat);
        EXPECT_EQ(deviceWrittenBytes(8, 96, sys.root()), c.bytes) << c.stat;
    }
    // The device next to it has no link in the tree, so its count is unknown too.
    EXPECT_EQ(deviceWrittenBytes(8, 97, sys.root()), -1);
}
