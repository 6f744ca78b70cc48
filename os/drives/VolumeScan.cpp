/*
 * Joins the mount table, sysfs, statvfs and the volume probe into one record per mounted block
 * device and marks the devices that belong to the running system. The scan reads the mount table
 * once, collects the system's devices and disks from it, then filters the entries before it
 * measures and probes them. isSystemDevice makes the same collection for a single device and
 * answers true when it cannot tell. Where statvfs gives no sizes for a FUSE mount, they are sought
 * in the FAT32 structures on the device.
 */
#include "os/drives/VolumeScan.h"

#include <fcntl.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <vector>
#include <set>
#include <utility>

namespace os::drives {

namespace {

// Each byte is widened before its shift, because a top byte of 0x80 or more shifted by 24 does not
// fit a signed int.
std::uint32_t le32(const unsigned char* b)
{
    return static_cast<std::uint32_t>(b[0]) | static_cast<std::uint32_t>(b[1]) << 8
           | static_cast<std::uint32_t>(b[2]) << 16 | static_cast<std::uint32_t>(b[3]) << 24;
}

std::uint16_t le16(const unsigned char* b)
{
    return static_cast<std::uint16_t>(b[0] | b[1] << 8);
}

bool readAt(int fd, void* buffer, std::size_t size, std::uint64_t offset)
{
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = pread(fd, static_cast<char*>(buffer) + done, size - done,
                                static_cast<off_t>(offset + done));
        if (n < 0 && errno == EINTR)
            continue;
        // End of file before size bytes counts as failure, so true means that the whole buffer is
        // filled.
        if (n <= 0)
            return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

} // namespace

bool fat32Space(const std::string& deviceNode, std::uint64_t& totalBytes, std::uint64_t& freeBytes)
{
    const int fd = open(deviceNode.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    bool ok = false;
    unsigned char boot[512];
    if (readAt(fd, boot, sizeof boot, 0) && boot[510] == 0x55 && boot[511] == 0xAA
        && std::string(reinterpret_cast<const char*>(boot + 82), 8) == "FAT32   ") {
        const std::uint32_t sectorBytes = le16(boot + 11);
        const std::uint32_t clusterSectors = boot[13];
        const std::uint32_t reserved = le16(boot + 14);
        const std::uint32_t fats = boot[16];
        // The 16-bit sector count is normally zero on FAT32, and the 32-bit one then applies.
        const std::uint32_t sectors = le16(boot + 19) != 0 ? le16(boot + 19) : le32(boot + 32);
        const std::uint32_t fatSectors = le32(boot + 36);
        const std::uint32_t infoSector = le16(boot + 48);
        const std::uint64_t meta = reserved + static_cast<std::uint64_t>(fats) * fatSectors;
        // Besides rejecting odd sector sizes, this keeps the division below from a zero divisor
        // and the unsigned subtraction from wrapping round.
        if (sectorBytes >= 512 && sectorBytes <= 4096 && clusterSectors != 0 && fats != 0 && sectors > meta) {
            // With 32 reserved sectors, 2 FATs of 1001 sectors and 1026034 sectors in all, meta is
            // 2034 and 1024000 sectors remain. At 8 sectors of 512 bytes per cluster that makes
            // 128000 clusters, or 524288000 bytes.
            const std::uint64_t clusters = (sectors - meta) / clusterSectors;
            const std::uint64_t clusterBytes = static_cast<std::uint64_t>(clusterSectors) * sectorBytes;
            totalBytes = clusters * clusterBytes;
            // The free count the FS information sector keeps; where it is
            // unknown, the free entries of the first FAT are counted.
            unsigned char info[512];
            // One more than the cluster count stands for "unknown". The 0xFFFFFFFF by which the
            // information sector says the same is larger than any possible count too, so both
            // cases end in counting the FAT.
            std::uint64_t freeClusters = clusters + 1;
            if (infoSector != 0 && infoSector != 0xFFFF
                && readAt(fd, info, sizeof info, static_cast<std::uint64_t>(infoSector) * sectorBytes)
                && le32(info) == 0x41615252 && le32(info + 484) == 0x61417272)
                freeClusters = le32(info + 488);
            if (freeClusters > clusters) {
                freeClusters = 0;
                std::vector<unsigned char> fat(static_cast<std::size_t>(clusters + 2) * 4);
                if (!readAt(fd, fat.data(), fat.size(), static_cast<std::uint64_t>(reserved) * sectorBytes)) {
                    close(fd);
                    return false;
                }
                // Data clusters are numbered from 2, as the first two FAT entries are reserved;
                // hence also the two extra entries read. The upper 4 bits of an entry are not part
                // of its value and are masked off before the test for zero.
                for (std::uint64_t c = 2; c < clusters + 2; ++c)
                    freeClusters += (le32(&fat[static_cast<std::size_t>(c) * 4]) & 0x0FFFFFFF) == 0;
            }
            freeBytes = freeClusters * clusterBytes;
            ok = true;
        }
    }
    close(fd);
    return ok;
}

bool volumeSpace(const std::string& path, std::uint64_t& totalBytes, std::uint64_t& freeBytes, int& error)
{
    struct statvfs st {};
    if (path.empty() || statvfs(path.c_str(), &st) != 0) {
        error = path.empty() ? ENOENT : errno;
        return false;
    }
    error = 0;
    // The block counts are in units of f_frsize; f_bsize stands in where the file system leaves
    // that at zero.
    const std::uint64_t unit = st.f_frsize ? st.f_frsize : st.f_bsize;
    totalBytes = static_cast<std::uint64_t>(st.f_blocks) * unit;
    freeBytes = static_cast<std::uint64_t>(st.f_bfree) * unit;
    if (totalBytes == 0) {
        // A FUSE FAT driver may tell no sizes (fusefat's statfs is empty):
        // the file system's own records on its device tell them.
        std::vector<MountEntry> mounts;
        MountEntry mount;
        int ignored = 0;
        if (readMountTable(mounts, ignored) && mountHoldingPath(mounts, path, mount) && mount.fsType == "fuseblk"
            && !mount.source.empty() && mount.source[0] == '/')
            fat32Space(mount.source, totalBytes, freeBytes);
    }
    return true;
}

namespace {

using DeviceSet = std::set<std::pair<std::uint32_t, std::uint32_t>>;

// Devices and disks that hold the system: never offered, never formatted.
void collectSystemDevices(const ScanOptions& options, const std::vector<MountEntry>& mounts,
                          DeviceSet& devices, std::set<std::string>& disks)
{
    for (const MountEntry& m : mounts) {
        if (m.mountPoint != "/" && m.mountPoint != "/boot" && m.mountPoint != "/home")
            continue;
        // The disk is recorded besides the device, so that another partition of the disk that
        // holds "/" counts as the system's as well.
        devices.insert({m.major, m.minor});
        BlockAttributes a;
        // Major 0 belongs to file systems without a block device of their own, for which there are
        // no block attributes to read.
        if (m.major != 0 && readBlockAttributes(options.sysfs, m.major, m.minor, a))
            disks.insert(a.diskName);
    }
}

} // namespace

bool isSystemDevice(const ScanOptions& options, std::uint32_t major, std::uint32_t minor)
{
    std::vector<MountEntry> mounts;
    int error = 0;
    if (!readMountTable(mounts, error, options.mountInfoPath))
        return true;  // cannot tell: treat as the system's own
    DeviceSet systemDevices;
    std::set<std::string> systemDisks;
    collectSystemDevices(options, mounts, systemDevices, systemDisks);
    if (systemDevices.count({major, minor}))
        return true;
    BlockAttributes a;
    return !readBlockAttributes(options.sysfs, major, minor, a) || systemDisks.count(a.diskName) > 0;
}

bool scanMountedVolumes(const ScanOptions& options, std::vector<MountedVolume>& out, int& error)
{
    std::vector<MountEntry> mounts;
    if (!readMountTable(mounts, error, options.mountInfoPath))
        return false;
    DeviceSet systemDevices;
    std::set<std::string> systemDisks;
    collectSystemDevices(options, mounts, systemDevices, systemDisks);

    std::vector<MountedVolume> volumes;
    DeviceSet seen;
    for (const MountEntry& m : mounts) {
        if (m.major == 0 || m.root != "/")
            continue;  // not a block device, or a bind mount of a sub-folder
        // A device is marked as seen only after the root test above, so a bind mount of a
        // sub-folder listed first does not hide the full mount that follows.
        if (!seen.insert({m.major, m.minor}).second)
            continue;
        MountedVolume v;
        if (!readBlockAttributes(options.sysfs, m.major, m.minor, v.block))
            continue;
        v.mountPoint = m.mountPoint;
        v.major = m.major;
        v.minor = m.minor;
        v.mountFsType = m.fsType;
        v.mountReadOnly = m.readOnly();
        v.systemDevice = systemDevices.count({m.major, m.minor}) > 0
                         || systemDisks.count(v.block.diskName) > 0;
        // This has to stay ahead of the two calls below, which reach into the file system and the
        // device.
        if (options.onlyRemovable && (!v.block.removable || v.systemDevice))
            continue;
        v.spaceKnown = volumeSpace(v.mountPoint, v.totalBytes, v.freeBytes, v.spaceError);
        v.probed = probeVolume(m.major, m.minor, v.block.deviceNode, v.identity);
        // "fuseblk" and "fuse" name the way of mounting, not the format on the device, so the type
        // stays empty for them.
        if (!v.probed && m.fsType != "fuseblk" && m.fsType != "fuse") {
            v.identity.type = m.fsType;  // at least the type the kernel mounted
        }
        volumes.push_back(std::move(v));
    }
    out = std::move(volumes);
    error = 0;
    return true;
}

} // namespace os::drives
