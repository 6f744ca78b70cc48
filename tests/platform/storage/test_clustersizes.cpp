// The default cluster size for a file system and volume size, and the size
// texts of the format command.
#include <gtest/gtest.h>

#include "platform/storage/ClusterSizes.h"

namespace {

// Sizes are passed as a double in units of 1024 MiB, so 256 * MiB is 0.25.
constexpr double MiB = 1.0 / 1024.0;  // in GB
constexpr double GiB = 1.0;
constexpr double TiB = 1024.0;
// About one byte, since 1e-9 of 2^30 bytes is roughly 1.07. It is still large enough to change a
// double at the biggest bound used here: near 262144 (256 TiB) neighbouring values lie about 6e-11
// apart.
constexpr double tiny = 1e-9;         // just below a bound

} // namespace

TEST(ClusterSizes, TableHasExactlyTheSizeTexts)
{
    const auto& t = storage::clusterSizeTable();
    // 17 is the number of powers of two from 512 (2^9) to 33554432 (2^25).
    ASSERT_EQ(t.size(), 17u);
    // Zero is what defaultClusterSize returns when it has no default, so it must not have a text.
    EXPECT_EQ(t.count(0), 0u);
    EXPECT_EQ(t.at(512), "512");
    // Plain digits are used up to 8192; the K form starts at 16384 and the M form at 1048576.
    EXPECT_EQ(t.at(8192), "8192");
    EXPECT_EQ(t.at(16384), "16K");
    EXPECT_EQ(t.at(131072), "128K");
    EXPECT_EQ(t.at(524288), "512K");
    EXPECT_EQ(t.at(1048576), "1M");
    EXPECT_EQ(t.at(33554432), "32M");
}

// Most bounds are tried at the exact value and a hair beside it, because a bound belongs to one
// side only: FAT32 at 16 GiB gives 16384 bytes, just below it 8192. A size out of range or an
// unknown name gives 0.
TEST(ClusterSizes, DefaultsAtTheBoundaries)
{
    struct Case {
        const char* fs;
        double gb;
        int cluster;
    } cases[] = {
        {"FAT32", 32 * GiB + tiny, 0},
        {"FAT32", 32 * GiB, 16384},  // exactly 32 GiB still fits
        {"FAT32", 16 * GiB, 16384},
        {"FAT32", 16 * GiB - tiny, 8192},
        {"FAT32", 14.9, 8192},       // a "16 GB" stick
        {"FAT32", 8 * GiB - tiny, 4096},
        {"FAT32", 256 * MiB, 4096},
        {"FAT32", 256 * MiB - tiny, 2048},
        {"FAT32", 128 * MiB, 2048},
        {"FAT32", 64 * MiB, 1024},
        {"FAT32", 32 * MiB, 512},
        {"FAT32", 32 * MiB - tiny, 0},
        {"exFAT", 256 * TiB + tiny, 0},
        {"exFAT", 256 * TiB, 131072},
        {"exFAT", 59.6, 131072},     // a "64 GB" card
        {"exFAT", 32 * GiB, 131072},
        {"exFAT", 32 * GiB - tiny, 32768},
        {"exFAT", 256 * MiB, 32768},
        {"exFAT", 256 * MiB - tiny, 4096},
        {"exFAT", 7 * MiB, 4096},
        {"exFAT", 7 * MiB - tiny, 0},
        {"NTFS", 256 * TiB + tiny, 0},
        {"NTFS", 128 * TiB, 65536},
        {"NTFS", 64 * TiB, 32768},
        {"NTFS", 32 * TiB, 16384},
        {"NTFS", 16 * TiB, 8192},
        {"NTFS", 16 * TiB - tiny, 4096},
        {"NTFS", 7 * MiB, 4096},
        {"NTFS", 5 * MiB, 0},
        {"FAT16", 4 * GiB + tiny, 0},
        {"FAT16", 4 * GiB, 32768},   // exactly 4 GiB
        {"FAT16", 2 * GiB, 65536},
        {"FAT16", 4 * GiB - tiny, 65536},
        {"FAT16", 1 * GiB, 32768},
        {"FAT16", 512 * MiB, 16384},
        {"FAT16", 256 * MiB, 8192},
        {"FAT16", 128 * MiB, 4096},
        {"FAT16", 64 * MiB, 2048},
        {"FAT16", 32 * MiB, 1024},
        {"FAT16", 8 * MiB, 512},
        {"FAT16", 8 * MiB - tiny, 0},
        {"fat32", 16 * GiB, 0},      // names are exact
        {"exfat", 16 * GiB, 0},
        {"ext4", 16 * GiB, 0},
        {"", 16 * GiB, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(storage::defaultClusterSize(c.fs, c.gb), c.cluster) << c.fs << " " << c.gb << " GB";
}
