/*
 * Reads the table that maps UTF-16 units to upper case from an exFAT volume, and expands it for
 * lookups. readExfatUpcaseTable checks the boot sector, walks the root folder to the entry that
 * gives the table's cluster, size and checksum, then follows the cluster chain and collects the
 * units. They stay in stored form, because the checksum covers those bytes; expandUpcaseTable is a
 * separate step for the caller.
 */
#include "os/drives/ExfatUpcase.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace os::drives {

namespace {

// Loops because pread may return fewer bytes than asked for. An end of file before that counts as
// failure, so true means the whole buffer is filled.
bool readAt(int fd, void* data, std::size_t size, std::uint64_t offset)
{
    auto* out = static_cast<char*>(data);
    while (size > 0) {
        const ssize_t n = ::pread(fd, out, size, static_cast<off_t>(offset));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        out += n;
        size -= static_cast<std::size_t>(n);
        offset += static_cast<std::uint64_t>(n);
    }
    return true;
}

std::uint32_t le32(const unsigned char* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (std::uint32_t(p[3]) << 24); }
std::uint64_t le64(const unsigned char* p) { return le32(p) | (std::uint64_t(le32(p + 4)) << 32); }

} // namespace

std::vector<std::uint16_t> expandUpcaseTable(const std::vector<std::uint16_t>& stored)
{
    // Starting from the identity map leaves units that stored skips or does not reach mapped to
    // themselves.
    std::vector<std::uint16_t> table(65536);
    for (std::size_t i = 0; i < table.size(); ++i)
        table[i] = static_cast<std::uint16_t>(i);
    std::size_t next = 0;
    for (std::size_t i = 0; i < stored.size() && next < table.size(); ++i) {
        // The unit after 0xFFFF is the length of the run: {0xFFFF, 0x61, 0x41} skips entries 0 to
        // 0x60 and sets table[0x61] to 0x41. A 0xFFFF at the very end has no length and is stored
        // as a plain value.
        if (stored[i] == 0xFFFF && i + 1 < stored.size()) {
            next += stored[++i]; // a run of characters that map to themselves
            continue;
        }
        table[next++] = stored[i];
    }
    return table;
}

std::uint32_t upcaseTableChecksum(const std::vector<std::uint16_t>& stored)
{
    // Each step rotates the sum right by one bit and adds a byte, the low byte of a unit first as
    // on disk. From a sum of 1, the byte 0x41 gives 0x80000041.
    std::uint32_t sum = 0;
    for (std::uint16_t unit : stored)
        for (unsigned char byte : {static_cast<unsigned char>(unit & 0xFF), static_cast<unsigned char>(unit >> 8)})
            sum = ((sum & 1) ? 0x80000000u : 0u) + (sum >> 1) + byte;
    return sum;
}

int readExfatUpcaseTable(const std::string& device, std::vector<std::uint16_t>& stored)
{
    const int fd = ::open(device.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    unsigned char boot[512];
    if (!readAt(fd, boot, sizeof boot, 0))
        return EIO;
    if (std::string(reinterpret_cast<const char*>(boot) + 3, 8) != "EXFAT   ")
        return EINVAL;
    const std::uint32_t fatOffset = le32(boot + 80);
    const std::uint32_t heapOffset = le32(boot + 88);
    const std::uint32_t clusterCount = le32(boot + 92);
    const std::uint32_t rootCluster = le32(boot + 96);
    const unsigned sectorShift = boot[108];
    const unsigned clusterShift = boot[109];
    // Bounded before they size the buffer and the offsets below: sectors of 512 to 4096 bytes,
    // clusters of at most 32 MiB (2^25).
    if (sectorShift < 9 || sectorShift > 12 || sectorShift + clusterShift > 25)
        return EINVAL;
    const std::uint64_t sector = 1ull << sectorShift;
    const std::uint64_t cluster = sector << clusterShift;
    // Cluster numbers start at 2. With 512-byte sectors and 4096-byte clusters, cluster 5 lies 3 *
    // 4096 = 12288 bytes into the heap.
    const auto clusterAt = [&](std::uint32_t c) { return heapOffset * sector + (std::uint64_t(c) - 2) * cluster; };
    const auto validCluster = [&](std::uint32_t c) { return c >= 2 && c < std::uint64_t(clusterCount) + 2; };
    // The next cluster of a chain; 0 at its end. A FAT entry left free means
    // the chain lies in one piece.
    const auto nextCluster = [&](std::uint32_t c) -> std::uint32_t {
        unsigned char entry[4];
        if (!readAt(fd, entry, 4, fatOffset * sector + std::uint64_t(c) * 4))
            return 0;
        const std::uint32_t next = le32(entry);
        if (next == 0)
            return c + 1;
        // An end mark is no valid cluster number and so becomes 0, as a failed read does.
        return validCluster(next) ? next : 0;
    };

    // The root folder's entries, cluster by cluster, up to its up-case entry.
    std::vector<unsigned char> buffer(cluster);
    std::uint32_t tableCluster = 0, checksum = 0;
    std::uint64_t tableBytes = 0;
    std::uint32_t c = rootCluster;
    // Counting the steps ends the walk when a damaged chain loops back on itself.
    for (std::uint32_t walked = 0; validCluster(c) && walked < clusterCount && !tableCluster; ++walked) {
        if (!readAt(fd, buffer.data(), buffer.size(), clusterAt(c)))
            return EIO;
        for (std::size_t i = 0; i + 32 <= buffer.size(); i += 32) {
            const unsigned char* e = buffer.data() + i;
            if (e[0] == 0x00)
                return EINVAL; // the end of the folder: no table
            if (e[0] == 0x82) {
                checksum = le32(e + 4);
                tableCluster = le32(e + 20);
                tableBytes = le64(e + 24);
                break;
            }
        }
        c = nextCluster(c);
    }
    // The largest size accepted is 131076 bytes: 65536 units of two bytes plus two more units.
    if (!validCluster(tableCluster) || tableBytes == 0 || tableBytes > 2 * 65536 + 4 || tableBytes % 2 != 0)
        return EINVAL;
    std::vector<unsigned char> bytes;
    for (c = tableCluster; bytes.size() < tableBytes && validCluster(c); c = nextCluster(c)) {
        const std::size_t take = static_cast<std::size_t>(std::min<std::uint64_t>(cluster, tableBytes - bytes.size()));
        const std::size_t at = bytes.size();
        bytes.resize(at + take);
        if (!readAt(fd, bytes.data() + at, take, clusterAt(c)))
            return EIO;
    }
    if (bytes.size() != tableBytes)
        return EINVAL;
    stored.resize(bytes.size() / 2);
    for (std::size_t i = 0; i < stored.size(); ++i)
        stored[i] = static_cast<std::uint16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
    return upcaseTableChecksum(stored) == checksum ? 0 : EINVAL;
}

} // namespace os::drives
