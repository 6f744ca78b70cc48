#include "platform/storage/ClusterSizes.h"

#include <cstdint>
#include <vector>

namespace storage {

namespace {

constexpr double KiB = 1024.0;
constexpr double MiB = 1024.0 * KiB;
constexpr double GiB = 1024.0 * MiB;
constexpr double TiB = 1024.0 * GiB;

struct Row {
    double atLeast;  // bytes; the first row whose bound the size reaches wins
    int cluster;
    double below = 0;  // when set, the row holds only sizes below this
};

struct Rule {
    const char* name;
    double largest;  // sizes above this get no cluster size
    std::vector<Row> rows;
};

const std::vector<Rule>& rules()
{
    static const std::vector<Rule> table = {
        {"FAT32", 32 * GiB,
         {{16 * GiB, 16384}, {8 * GiB, 8192}, {256 * MiB, 4096}, {128 * MiB, 2048}, {64 * MiB, 1024},
          {32 * MiB, 512}}},
        {"exFAT", 256 * TiB, {{32 * GiB, 131072}, {256 * MiB, 32768}, {7 * MiB, 4096}}},
        {"NTFS", 256 * TiB,
         {{128 * TiB, 65536}, {64 * TiB, 32768}, {32 * TiB, 16384}, {16 * TiB, 8192}, {7 * MiB, 4096}}},
        {"FAT16", 4 * GiB,
         // 64 KiB clusters stop short of 4 GiB: a volume of exactly 4 GiB gets 32 KiB.
         {{2 * GiB, 65536, 4 * GiB}, {1 * GiB, 32768}, {512 * MiB, 16384}, {256 * MiB, 8192}, {128 * MiB, 4096},
          {64 * MiB, 2048}, {32 * MiB, 1024}, {8 * MiB, 512}}},
    };
    return table;
}

} // namespace

const std::map<int, std::string>& clusterSizeTable()
{
    static const std::map<int, std::string> table = {
        {512, "512"},     {1024, "1024"},   {2048, "2048"},    {4096, "4096"},    {8192, "8192"},
        {16384, "16K"},   {32768, "32K"},   {65536, "64K"},    {131072, "128K"},  {262144, "256K"},
        {524288, "512K"}, {1048576, "1M"},  {2097152, "2M"},   {4194304, "4M"},   {8388608, "8M"},
        {16777216, "16M"}, {33554432, "32M"},
    };
    return table;
}

int defaultClusterSize(const std::string& fileSystemName, double totalGB)
{
    const double bytes = totalGB * GiB;
    for (const Rule& rule : rules()) {
        if (fileSystemName != rule.name)
            continue;
        if (bytes > rule.largest)
            return 0;
        for (const Row& row : rule.rows) {
            if (bytes >= row.atLeast && (row.below == 0 || bytes < row.below))
                return row.cluster;
        }
        return 0;
    }
    return 0;
}

} // namespace storage
