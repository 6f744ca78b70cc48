// Parsing of the mount table and the "which drive holds this path" rule.
#include <gtest/gtest.h>

#include "os/drives/MountTable.h"

#include "testsupport/TestFiles.h"

#include <cerrno>

using os::drives::MountEntry;

namespace {

// Captured from a desktop with a USB stick (label with a blank) and a FUSE mount.
const char* kMountInfo =
    "22 1 254:1 / / rw,relatime shared:1 - ext4 /dev/mapper/vg-root rw,errors=remount-ro\n"
    "25 22 8:1 / /boot rw,relatime shared:7 - ext2 /dev/sda1 rw\n"
    "60 22 0:45 / /run/user/1000 rw,nosuid,nodev,relatime shared:300 - tmpfs tmpfs rw,size=1638000k\n"
    "81 60 8:17 / /media/ann/MY\\040STICK rw,nosuid,nodev,relatime shared:330 - vfat /dev/sdb1 "
    "rw,uid=1000,codepage=437,iocharset=utf8\n"
    "90 22 7:0 / /mnt/card ro,relatime - fuseblk /dev/loop0 rw,user_id=0\n"
    "91 22 8:33 / /mnt/ro-super rw,relatime - ext4 /dev/sdc1 ro\n"
    "garbage line\n"
    "92 22 x:1 / /bad rw - ext4 /dev/x rw\n"
    "93 22 8:34 /sub /srv/bind rw,relatime - ext4 /dev/sdc2 rw\n";

} // namespace

// Two of the nine lines in kMountInfo are dropped: the one with no fields to parse and the one
// whose device number is "x:1". Entries keep the order of the remaining lines, so e[3] is the
// stick and e[6] is the bind mount from the last line.
TEST(MountTable, ParsesFieldsEscapesAndSkipsMalformedLines)
{
    const std::vector<MountEntry> e = os::drives::parseMountInfo(kMountInfo);
    // Fatal on a mismatch, because the checks below index up to e[6].
    ASSERT_EQ(e.size(), 7u);
    EXPECT_EQ(e[0].mountPoint, "/");
    EXPECT_EQ(e[0].major, 254u);
    EXPECT_EQ(e[0].fsType, "ext4");
    EXPECT_EQ(e[3].mountPoint, "/media/ann/MY STICK");
    EXPECT_EQ(e[3].major, 8u);
    EXPECT_EQ(e[3].minor, 17u);
    EXPECT_EQ(e[3].source, "/dev/sdb1");
    EXPECT_EQ(e[3].fsType, "vfat");
    EXPECT_EQ(e[3].superOptions, "rw,uid=1000,codepage=437,iocharset=utf8");
    EXPECT_EQ(e[6].root, "/sub");
}

TEST(MountTable, ReadOnlyFromMountOrSuperblockOptions)
{
    const std::vector<MountEntry> e = os::drives::parseMountInfo(kMountInfo);
    ASSERT_EQ(e.size(), 7u);
    // The stick has "rw" in both option lists; one "ro" in either list is enough to change the
    // answer.
    EXPECT_FALSE(e[3].readOnly());
    EXPECT_TRUE(e[4].readOnly());  // the mount is ro
    EXPECT_TRUE(e[5].readOnly());  // the superblock is ro
    // "errors=remount-ro" is not "ro".
    EXPECT_FALSE(e[0].readOnly());
}

TEST(MountTable, FuseMountsByTheirTypeAlone)
{
    // A bare "fuse" prefix is not enough to decide: "fusectl" starts with it and must answer
    // false, while "fuse.exfat" has a dot after it and counts.
    const struct {
        const char* type;
        bool fuse;
    } cases[] = {{"fuseblk", true}, {"fuse", true},     {"fuse.exfat", true}, {"fuse.sshfs", true},
                 {"fusectl", false}, {"ext4", false}, {"vfat", false},      {"exfat", false}};
    for (const auto& c : cases) {
        MountEntry e;
        e.fsType = c.type;
        EXPECT_EQ(e.isFuse(), c.fuse) << c.type;
    }
}

TEST(MountTable, UnescapesOctalAndLeavesOtherBackslashes)
{
    // Each escape is a backslash and three octal digits: 040 is 32, a blank; 011 is 9, a tab; 134
    // is 92, the backslash itself.
    EXPECT_EQ(os::drives::unescapeMountField("a\\040b\\011c\\134d"), "a b\tc\\d");
    // Only two digits follow before the text ends, so the field stays as written; below, 9 is no
    // octal digit.
    EXPECT_EQ(os::drives::unescapeMountField("tail\\04"), "tail\\04");
    EXPECT_EQ(os::drives::unescapeMountField("x\\9zz"), "x\\9zz");
}

TEST(MountTable, DriveOfPathIsLongestWholeComponentPrefix)
{
    // The list is not sorted by length: "/" comes first and "/media/a" before "/media/a/inner", so
    // taking the first match would give wrong drives.
    const std::vector<std::string> points = {"/", "/media/a", "/media/ab", "/media/a/inner", "/boot"};
    struct Case {
        const char* path;
        const char* drive;
    } cases[] = {
        {"/media/a", "/media/a"},
        {"/media/a/", "/media/a"},
        {"/media/a/file.bin", "/media/a"},
        {"/media/ab/x", "/media/ab"},
        {"/media/abc/x", "/"},
        {"/media/a/inner/deep/f", "/media/a/inner"},
        {"/media/a/innerx", "/media/a"},
        {"/media//a///f", "/media/a"},
        {"/media/a/../ab/f", "/media/ab"},
        {"/bootx", "/"},
        {"relative/path", ""},
        {"", ""},
    };
    // "/media/abc/x" begins with the characters of "/media/ab", but its component "abc" differs,
    // so it falls back to "/". Doubled slashes and ".." are resolved before the comparison.
    for (const Case& c : cases)
        EXPECT_EQ(os::drives::mountPointOfPath(c.path, points), c.drive) << c.path;
    // Without "/" in the list nothing need match, and the answer is empty.
    EXPECT_EQ(os::drives::mountPointOfPath("/x", {"/media/a"}), "");
    // A mount point written with a trailing slash still holds its files.
    EXPECT_EQ(os::drives::mountPointOfPath("/mnt/s/f", {"/mnt/s/"}), "/mnt/s");
}

TEST(MountTable, MountHoldingPathIsTheTopmostAtItsPlace)
{
    std::vector<MountEntry> e = os::drives::parseMountInfo(kMountInfo);
    // A second file system mounted over the stick's mount point.
    e.push_back(os::drives::parseMountInfo("99 81 7:3 / /media/ann/MY\\040STICK rw - ext4 /dev/loop3 rw\n").at(0));
    MountEntry m;
    // Entries 8:17 and 7:3 now share one mount point, so length cannot decide between them; the
    // later in the table wins.
    ASSERT_TRUE(os::drives::mountHoldingPath(e, "/media/ann/MY STICK/maps/a.bin", m));
    EXPECT_EQ(m.mountPoint, "/media/ann/MY STICK");
    EXPECT_EQ(m.major, 7u);
    EXPECT_EQ(m.minor, 3u);
    // m still holds 7:3 from the call above, so 8:1 shows that it was overwritten.
    ASSERT_TRUE(os::drives::mountHoldingPath(e, "/boot/grub", m));
    EXPECT_EQ(m.minor, 1u);
    EXPECT_EQ(m.major, 8u);
    EXPECT_FALSE(os::drives::mountHoldingPath(e, "relative", m));
    EXPECT_FALSE(os::drives::mountHoldingPath({}, "/media/x", m));
}

TEST(MountTable, ReadsTheRealTable)
{
    std::vector<MountEntry> e;
    int error = 0;
    ASSERT_TRUE(os::drives::readMountTable(e, error));
    bool root = false;
    for (const auto& m : e)
        root = root || m.mountPoint == "/";
    EXPECT_TRUE(root);
    EXPECT_FALSE(os::drives::readMountTable(e, error, "/nonexistent/mountinfo"));
    EXPECT_NE(error, 0);
}

TEST(MountTable, TableThatCannotBeReadIsAnError)
{
    // Opened but unreadable (a folder in the file's place): no table, not an
    // empty one, so that no caller takes "nothing is mounted" for an answer.
    const std::string folder = testsupport::makeTempDir("mountinfo");
    // One placeholder entry goes in, so that the size check at the end can tell an untouched table
    // from a cleared one.
    std::vector<MountEntry> e(1);
    int error = 0;
    EXPECT_FALSE(os::drives::readMountTable(e, error, folder));
    EXPECT_EQ(error, EISDIR);
    EXPECT_EQ(e.size(), 1u);
}
