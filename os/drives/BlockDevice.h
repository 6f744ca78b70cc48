#pragma once
// What sysfs tells about a block device: its disk, whether the disk is
// removable or read-only, and whether it spins.
#include <cstdint>
#include <string>
#include <vector>

namespace os::drives {

// Where sysfs lives and which devices count as removable. Tests point the
// root at a fake tree, or count loop devices as removable (which the kernel
// never reports) so that an image file can stand in for a stick: every loop
// device, only the loop disks named ("loop3"), or only those whose image
// file lies below a folder (a test's own, so that the loop drives of other
// programs on the machine stay fixed disks).
struct SysfsOptions {
    std::string root = "/sys";
    bool loopIsRemovable = false;
    std::vector<std::string> removableLoops;
    std::string removableLoopImagesBelow;
};

struct BlockAttributes {
    std::string name;       // kernel name of the device ("sdb1")
    std::string diskName;   // kernel name of its whole disk ("sdb")
    std::string deviceNode; // "/dev/" + the uevent's DEVNAME
    bool isPartition = false;
    bool removable = false;   // by the rule of isRemovableDiskName
    bool readOnly = false;    // the partition's or the disk's "ro"
    int rotational = -1;      // the disk's queue/rotational: 1, 0, or -1 unknown
    unsigned logicalBlockSize = 512;
    std::uint64_t sizeBytes = 0;  // of the medium in the device (sysfs "size", sectors of 512)
};

// Reads "0"/"1" (with an optional line end); false for anything else.
bool parseSysfsFlag(const std::string& text, bool& value);

// Reads DEVNAME= from the text of a uevent file; empty when missing.
std::string parseUeventDevName(const std::string& text);

// The removability rule: the disk's own flag, SD/MMC readers (mmcblk*), and
// loop devices only when the options say so.
bool isRemovableDiskName(const std::string& diskName, bool removableFlag, bool loopIsRemovable);

// Reads the attributes of the block device MAJ:MIN through
// <root>/dev/block/MAJ:MIN. False when the device is not there.
bool readBlockAttributes(const SysfsOptions& options, std::uint32_t major, std::uint32_t minor,
                         BlockAttributes& out);

// Kernel form of a device number (dev_t) and the device number of a device
// node (st_rdev); false when the path is not a block device.
std::uint64_t kernelDeviceNumber(std::uint32_t major, std::uint32_t minor);
bool deviceNumberOfNode(const std::string& node, std::uint32_t& major, std::uint32_t& minor);

// The bytes written to the block device MAJ:MIN since it appeared (the
// seventh field of its statistics counts 512-byte sectors); -1 when they
// cannot be read.
std::int64_t deviceWrittenBytes(std::uint32_t major, std::uint32_t minor, const std::string& sysRoot = "/sys");

} // namespace os::drives
