#pragma once
// File system, label and serial of a volume: from udev's database where
// udevd runs, else from the device itself through libblkid.
#include <cstdint>
#include <string>
#include <vector>

namespace os::drives {

struct VolumeIdentity {
    std::string type;     // blkid/udev type: "vfat", "exfat", "ntfs", "ext4"
    std::string version;  // "FAT32", "FAT16", "1.0" ...
    std::string label;    // UTF-8
    std::string uuid;     // "FF30-FF81" for FAT and exFAT
};

// Fills `out` for the device; false when neither source knows the device.
bool probeVolume(std::uint32_t major, std::uint32_t minor, const std::string& deviceNode,
                 VolumeIdentity& out);

// The type and version (no label, no UUID) of the file system on the
// device, for a caller that only asks whether it is one of `types` (blkid
// names, "vfat", "exfat"): only their signatures are read from the device,
// not those of every known kind, some of which lie far into it. False when
// it is none of them.
bool probeFileSystemType(std::uint32_t major, std::uint32_t minor, const std::string& deviceNode,
                         const std::vector<std::string>& types, VolumeIdentity& out);

// The name the rest of the program uses for a file system: "FAT32", "FAT16",
// "FAT12", "exFAT", "NTFS"; other types stay as they are ("ext4").
std::string fileSystemDisplayName(const std::string& type, const std::string& version);

// The 32-bit volume serial of a FAT or exFAT volume ("FF30-FF81") as unsigned
// decimal text; other UUIDs are returned unchanged.
std::string serialFromUuid(const std::string& uuid);

// Decodes udev's "\x20"-style escapes (ID_FS_LABEL_ENC).
std::string decodeUdevEncoded(const std::string& text);

} // namespace os::drives
