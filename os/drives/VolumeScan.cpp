#include "os/drives/VolumeScan.h"

#include <sys/statvfs.h>

#include <cerrno>
#include <set>
#include <utility>

namespace os::drives {

bool volumeSpace(const std::string& path, std::uint64_t& totalBytes, std::uint64_t& freeBytes, int& error)
{
    struct statvfs st {};
    if (path.empty() || statvfs(path.c_str(), &st) != 0) {
        error = path.empty() ? ENOENT : errno;
        return false;
    }
    error = 0;
    const std::uint64_t unit = st.f_frsize ? st.f_frsize : st.f_bsize;
    totalBytes = static_cast<std::uint64_t>(st.f_blocks) * unit;
    freeBytes = static_cast<std::uint64_t>(st.f_bfree) * unit;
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
        devices.insert({m.major, m.minor});
        BlockAttributes a;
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
        if (options.onlyRemovable && (!v.block.removable || v.systemDevice))
            continue;
        v.spaceKnown = volumeSpace(v.mountPoint, v.totalBytes, v.freeBytes, v.spaceError);
        v.probed = probeVolume(m.major, m.minor, v.block.deviceNode, v.identity);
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
