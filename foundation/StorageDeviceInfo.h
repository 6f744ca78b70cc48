#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// Description of one removable drive. The record is copied by value
// everywhere and carries no behaviour.
//
// A drive is named by its mount point: volumeName and volumePath both hold
// it (for example "/media/user/TESTSD"). deviceNode and deviceNumber keep the
// block device behind the mount, so that a drive can be identified again
// (before a format, after a re-insert) independently of where it is mounted.
struct StorageDeviceInfo {
    std::string volumeName;      // drive name: the mount point
    std::string volumePath;      // the same mount point
    std::string volumeLabel;     // volume label
    std::string fileSystemName;  // "FAT32", "exFAT", "NTFS", "FAT16", "ext4" ...
    double totalSize = 0.0;      // total size in GB (bytes * 2^-30)
    double freeSize = 0.0;       // all free bytes of the volume in GB (bytes * 2^-30)
    bool readOnly = false;       // the drive refuses writes
    std::string serialNumber;    // volume serial number (unsigned decimal text) or UUID

    // Identity of the block device behind the mount point.
    std::string deviceNode;         // "/dev/sdb1", "/dev/mmcblk0p1", "/dev/loop3"
    std::uint64_t deviceNumber = 0; // dev_t of the block device, see makeDeviceNumber
    std::uint64_t deviceBytes = 0;  // size of the medium in the device, in bytes

    static constexpr std::uint64_t makeDeviceNumber(std::uint32_t major, std::uint32_t minor)
    {
        return (static_cast<std::uint64_t>(major) << 32) | minor;
    }
    std::uint32_t deviceMajor() const { return static_cast<std::uint32_t>(deviceNumber >> 32); }
    std::uint32_t deviceMinor() const { return static_cast<std::uint32_t>(deviceNumber & 0xFFFFFFFFu); }
};

// Drive list: pairs of drive name (the mount point, equal to the record's
// volumeName) and record, in a stable order (sorted by drive name).
using StorageDeviceList = std::vector<std::pair<std::string, StorageDeviceInfo>>;
