// Which names a file system takes for one, and which it can hold, asked of
// real exFAT, FAT32 and ext4 volumes on loop devices: the rule must answer
// as the mounted drive itself does.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "os/Process.h"
#include "os/drives/NameRule.h"
#include "testsupport/LoopDrive.h"
#include "testsupport/TestFiles.h"

using os::drives::NameRule;
namespace fs = std::filesystem;

namespace {

// Whether the mounted drive takes `b` for `a`: `a` made, `b` looked up.
bool driveTakesForOne(const std::string& root, const std::string& a, const std::string& b)
{
    const std::string dir = root + "/pair";
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::ofstream(dir + "/" + a) << "x";
    EXPECT_TRUE(fs::exists(dir + "/" + a)) << "the drive holds " << a;
    const bool one = fs::exists(dir + "/" + b);
    fs::remove_all(dir);
    return one;
}

// Whether the mounted drive can make a file of that name.
bool driveHolds(const std::string& root, const std::string& name)
{
    const std::string dir = root + "/hold";
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string path = dir + "/" + name;
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    if (fd >= 0)
        ::close(fd);
    fs::remove_all(dir);
    return fd >= 0;
}

const std::vector<std::pair<std::string, std::string>> kPairs = {
    {"ok.bin", "OK.BIN"}, {"map", "MAP"},     {"é.bin", "É.BIN"},     {"ａ.bin", "Ａ.BIN"},  // fullwidth
    {"ı.bin", "I.BIN"},   {"µ.bin", "Μ.BIN"}, {"ǅ.bin", "Ǆ.BIN"},     {"𐐨.bin", "𐐀.BIN"}, // Deseret
    {"ς.bin", "Σ.BIN"},   {"ÿ.bin", "Ÿ.BIN"}, {"Straße", "STRASSE"}, {"a.bin", "a.bin."},
};

struct Drive {
    testsupport::DriveFormat format;
    const char* name;
};

class NameRuleOnDrive : public ::testing::TestWithParam<Drive> {
protected:
    void SetUp() override
    {
        mDrive = testsupport::LoopDrive::forTest(64, GetParam().format, "ORVNAME",
                                                 testsupport::DriveMount::WhereDriverPresent);
        if (mDrive)
            mRule = NameRule::forFolder(mDrive->mountPoint());
    }
    std::unique_ptr<testsupport::LoopDrive> mDrive;
    NameRule mRule;
};

} // namespace

TEST_P(NameRuleOnDrive, TheRuleIsTheDrives)
{
    if (!mDrive)
        return;
    const char* expected = GetParam().format == testsupport::DriveFormat::Exfat   ? "exFAT"
                           : GetParam().format == testsupport::DriveFormat::Fat32 ? "FAT"
                                                                                  : "";
    EXPECT_STREQ(mRule.fileSystem(), expected);
    if (GetParam().format == testsupport::DriveFormat::Exfat)
        EXPECT_EQ(mRule.source(), "the up-case table of " + mDrive->device()) << "read from the volume";
    const std::string root = mDrive->mountPoint();
    for (const auto& [a, b] : kPairs) {
        // A name the drive cannot hold is refused by the rule too: nothing to compare.
        if (!mRule.refusal(a).empty() || !mRule.refusal(b).empty()) {
            EXPECT_FALSE(driveHolds(root, mRule.refusal(a).empty() ? b : a)) << a << " / " << b;
            continue;
        }
        // FAT ignores a trailing period: this driver keeps it, FAT's rule
        // (and every other FAT driver) takes the two for one.
        if (GetParam().format == testsupport::DriveFormat::Fat32 && b == "a.bin.") {
            EXPECT_TRUE(mRule.same(a, b));
            continue;
        }
        EXPECT_EQ(mRule.same(a, b), driveTakesForOne(root, a, b)) << a << " / " << b;
        EXPECT_EQ(mRule.same("MAP/" + a, "map/" + b), mRule.same("MAP", "map") && mRule.same(a, b));
    }
}

TEST_P(NameRuleOnDrive, NamesTheDriveCannotHoldAreRefusedWithTheirRule)
{
    if (!mDrive)
        return;
    const bool fatLike = GetParam().format != testsupport::DriveFormat::Ext4;
    struct Case {
        std::string name;
        bool refusedOnFatLike;
        std::string said; // in the reason, where refused
    };
    const std::vector<Case> cases = {
        {"a:b.bin", true, "':'"},           {"a?b.bin", true, "'?'"},
        {"a*b.bin", true, "'*'"},           {"a<b>.bin", true, "'<'"},
        {"a|b.bin", true, "'|'"},           {"a\"b.bin", true, "'\"'"},
        {"a\\b.bin", true, "'\\'"},         {"a\x01" "b.bin", true, "U+0001"},
        {std::string(255, 'n'), false, ""}, {std::string(256, 'n'), true, "256 characters"},
        {"x..", false, ""},                 {"plain-name_1.bin", false, ""},
    };
    // 200 characters of two bytes each: too long for ext4, not for exFAT.
    std::string accents;
    for (int i = 0; i < 200; ++i)
        accents += "é";
    if (GetParam().format == testsupport::DriveFormat::Exfat) {
        EXPECT_EQ(mRule.refusal(accents), "");
        EXPECT_TRUE(driveHolds(mDrive->mountPoint(), accents));
    } else if (GetParam().format == testsupport::DriveFormat::Ext4) {
        EXPECT_NE(mRule.refusal(accents), "");
        EXPECT_FALSE(driveHolds(mDrive->mountPoint(), accents));
    }
    for (const auto& c : cases) {
        const std::string reason = mRule.refusal(c.name, mDrive->mountPoint().size());
        const bool refused = fatLike ? c.refusedOnFatLike : c.name.size() > 255;
        EXPECT_EQ(!reason.empty(), refused) << c.name << ": " << reason;
        if (refused && fatLike)
            EXPECT_NE(reason.find(c.said), std::string::npos) << c.name << ": " << reason;
        EXPECT_EQ(driveHolds(mDrive->mountPoint(), c.name), !refused) << c.name;
    }
    // A path too long for the system, and one too long for FAT.
    const std::string deep = std::string(200, 'd') + "/" + std::string(200, 'e') + "/f.bin";
    EXPECT_EQ(mRule.refusal(deep).empty(), GetParam().format != testsupport::DriveFormat::Fat32) << mRule.refusal(deep);
    std::string longPath;
    while (longPath.size() < 4100)
        longPath += std::string(100, 'p') + "/";
    EXPECT_NE(mRule.refusal(longPath + "f.bin", mDrive->mountPoint().size()), "");
}

INSTANTIATE_TEST_SUITE_P(Drives, NameRuleOnDrive,
                         ::testing::Values(Drive{testsupport::DriveFormat::Exfat, "Exfat"},
                                           Drive{testsupport::DriveFormat::Fat32, "Fat32"},
                                           Drive{testsupport::DriveFormat::Ext4, "Ext4"}),
                         [](const auto& info) { return std::string(info.param.name); });

// The default table is the one a freshly made volume stores, whatever its
// cluster size (at 512 bytes the table spans a chain of twelve clusters):
// plain image files, read by the reader the build takes the table with.
TEST(NameRule, TheDefaultTableIsTheOneMkfsWrites)
{
    const std::string dir = testsupport::makeTempDir("upcase");
    for (const char* cluster : {"512", "4096", "131072"}) {
        SCOPED_TRACE(std::string("cluster ") + cluster);
        const std::string image = dir + "/exfat-" + cluster + ".img";
        const int fd = ::open(image.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::ftruncate(fd, 16 << 20), 0);
        ::close(fd);
        pid_t pid = 0;
        ASSERT_EQ(os::spawnProcess("/usr/sbin/mkfs.exfat", {"mkfs.exfat", "-c", cluster, image}, {}, pid), 0);
        int status = -1;
        bool signalled = false;
        ASSERT_EQ(os::waitProcess(pid, status, signalled), 0);
        ASSERT_EQ(status, 0) << "mkfs.exfat formats " << image;

        std::vector<std::uint16_t> stored;
        ASSERT_EQ(os::drives::readExfatUpcaseTable(image, stored), 0);
        const std::vector<std::uint16_t> table = os::drives::expandUpcaseTable(stored);
        const std::vector<std::uint16_t>& ours = os::drives::defaultUpcaseTable();
        ASSERT_EQ(table.size(), ours.size());
        std::size_t differ = 0;
        for (std::size_t unit = 0; unit < table.size(); ++unit)
            if (table[unit] != ours[unit] && differ++ < 5)
                ADD_FAILURE() << "U+" << std::hex << unit << ": the volume maps it to " << table[unit]
                              << ", the default table to " << ours[unit];
        EXPECT_EQ(differ, 0u) << "code units mapped otherwise";
        EXPECT_EQ(ours['a'], 'A');
        EXPECT_EQ(ours[0x00E9], 0x00C9); // é
    }
}

// The table comes from the volume, not from the program: a volume whose
// table keeps "a" apart from "A" is compared so, by the drive and the rule.
TEST(NameRule, AnExfatVolumeIsComparedByTheTableItStores)
{
    const auto drive = testsupport::LoopDrive::forTest(64, testsupport::DriveFormat::Exfat, "ORVTABLE",
                                                       testsupport::DriveMount::No);
    if (!drive)
        return;
    std::vector<std::uint16_t> stored;
    ASSERT_EQ(os::drives::readExfatUpcaseTable(drive->device(), stored), 0);
    EXPECT_EQ(os::drives::expandUpcaseTable(stored), os::drives::defaultUpcaseTable()) << "mkfs writes the default";

    // Where the table and its directory entry lie.
    const std::string boot = drive->readImage(512);
    const std::uint64_t sector = 1ull << static_cast<unsigned char>(boot[108]);
    const std::uint64_t cluster = sector << static_cast<unsigned char>(boot[109]);
    const std::uint64_t heap = testsupport::le32(boot, 88) * sector;
    const std::uint64_t root = heap + (testsupport::le32(boot, 96) - 2) * cluster;
    const int fd = ::open(drive->device().c_str(), O_RDWR);
    ASSERT_GE(fd, 0);
    std::string dir(cluster, '\0');
    ASSERT_EQ(::pread(fd, dir.data(), dir.size(), static_cast<off_t>(root)), static_cast<ssize_t>(dir.size()));
    std::size_t at = 0;
    while (at < dir.size() && static_cast<unsigned char>(dir[at]) != 0x82)
        at += 32;
    ASSERT_LT(at, dir.size());
    const std::uint64_t table = heap + (testsupport::le32(dir, at + 20) - 2) * cluster;

    // Every mapping of 'a' to 'A' in the stored form becomes 'a' to itself.
    std::vector<std::uint16_t> expanded(65536);
    std::size_t next = 0, aAt = stored.size();
    for (std::size_t i = 0; i < stored.size(); ++i) {
        if (stored[i] == 0xFFFF && i + 1 < stored.size()) {
            next += stored[++i];
            continue;
        }
        if (next == 'a')
            aAt = i;
        ++next;
    }
    ASSERT_LT(aAt, stored.size());
    ASSERT_EQ(stored[aAt], 'A');
    stored[aAt] = 'a';
    const std::uint16_t unit = 'a';
    ASSERT_EQ(::pwrite(fd, &unit, 2, static_cast<off_t>(table + 2 * aAt)), 2);
    const std::uint32_t checksum = os::drives::upcaseTableChecksum(stored);
    ASSERT_EQ(::pwrite(fd, &checksum, 4, static_cast<off_t>(root + at + 4)), 4);
    ::fsync(fd);
    ::close(fd);
    ASSERT_TRUE(drive->mount()) << "the volume with its own table mounts";

    const NameRule rule = NameRule::forFolder(drive->mountPoint());
    EXPECT_EQ(rule.source(), "the up-case table of " + drive->device());
    EXPECT_FALSE(driveTakesForOne(drive->mountPoint(), "a.bin", "A.BIN")) << "the drive keeps them apart";
    EXPECT_FALSE(rule.same("a.bin", "A.BIN")) << "and so does the rule";
    EXPECT_TRUE(driveTakesForOne(drive->mountPoint(), "b.bin", "B.BIN"));
    EXPECT_TRUE(rule.same("b.bin", "B.BIN"));
    EXPECT_TRUE(NameRule::exfat(os::drives::defaultUpcaseTable(), "").same("a.bin", "A.BIN"));
}

// Names compared by bytes where the file system compares bytes.
TEST(NameRule, OtherFileSystemsCompareBytes)
{
    const NameRule rule = NameRule::forFolder(testsupport::makeTempDir("names"));
    if (rule.foldsCase())
        GTEST_SKIP() << "the temporary folder lies on a FAT or exFAT drive";
    EXPECT_FALSE(rule.same("ok.bin", "OK.BIN"));
    EXPECT_TRUE(rule.same("MAP/ok.bin", "MAP/ok.bin"));
    EXPECT_EQ(rule.refusal("a:b?c*.bin"), "");
    EXPECT_NE(rule.refusal(std::string(256, 'x')), "");
}
