#pragma once
// The mounted block volumes of this machine, each with what sysfs, the
// volume probe and statvfs say about it.
#include <cstdint>
#include <string>
#include <vector>

#include "os/drives/BlockDevice.h"
#include "os/drives/MountTable.h"
#include "os/drives/VolumeProbe.h"

namespace os::drives {

struct ScanOptions {
    SysfsOptions sysfs;
    std::string mountInfoPath = "/proc/self/mountinfo";
    // Leave out fixed disks and the system's own devices (neither probed
    // nor measured).
    bool onlyRemovable = true;
};

struct MountedVolume {
    std::string mountPoint;
    std::uint32_t major = 0;
    std::uint32_t minor = 0;
    std::string mountFsType;     // type in the mount table ("fuseblk" for FUSE)
    bool mountReadOnly = false;  // the mount's or superblock's "ro"
    BlockAttributes block;
    bool probed = false;         // identity below is known
    VolumeIdentity identity;
    bool spaceKnown = false;
    int spaceError = 0;          // errno of statvfs when not known
    std::uint64_t totalBytes = 0;
    std::uint64_t freeBytes = 0; // all free bytes, also those reserved for root
    bool systemDevice = false;   // the device or its disk backs "/", "/boot" or "/home"
};

// Lists every block device mounted with its whole file system (root "/"),
// once per device (its first such mount), in mount-table order.
// False (error = errno) when the mount table cannot be read.
bool scanMountedVolumes(const ScanOptions& options, std::vector<MountedVolume>& out, int& error);

// True when the device, or its whole disk, backs "/", "/boot" or "/home"
// (read from the mount table and sysfs of the options).
bool isSystemDevice(const ScanOptions& options, std::uint32_t major, std::uint32_t minor);

// Total and free bytes of the FAT32 file system on the device, read from
// its boot sector and FS information sector (or, where that does not know,
// its FAT). False when the device holds no FAT32 or cannot be read.
bool fat32Space(const std::string& deviceNode, std::uint64_t& totalBytes, std::uint64_t& freeBytes);

// Sizes of the file system that holds `path`; false with errno otherwise.
bool volumeSpace(const std::string& path, std::uint64_t& totalBytes, std::uint64_t& freeBytes, int& error);

} // namespace os::drives
