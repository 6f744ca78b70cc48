/*
 * Describes a block device from its sysfs folder, found by device number, and decides whether its
 * disk counts as removable. The device's folder gives the name, node and size; the whole disk's
 * folder gives the removable flag, the rotation and the block size. Small parsers handle the file
 * texts, and most values that cannot be read keep their defaults, so only a missing device makes
 * the attribute read fail. Separate helpers convert device numbers and read the write counter.
 */
#include "os/drives/BlockDevice.h"

#include "os/Files.h"

#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace os::drives {

namespace fs = std::filesystem;

namespace {

bool readSmallFile(const fs::path& path, std::string& text)
{
    return readWholeFile(path.string(), text) == 0;
}

bool readFlag(const fs::path& path, bool& value)
{
    std::string text;
    // value changes only when the file holds a clear 0 or 1, so the caller's default survives a
    // missing file.
    return readSmallFile(path, text) && parseSysfsFlag(text, value);
}

// Whether the loop disk's image file (its backing_file, as the kernel
// names it: an absolute path without links) lies below `folder`.
bool loopImageBelow(const fs::path& disk, const std::string& folder)
{
    std::string image;
    if (folder.empty() || !readSmallFile(disk / "loop" / "backing_file", image))
        return false;
    while (!image.empty() && image.back() == '\n')
        image.pop_back();
    std::error_code ec;
    // The kernel's name for the image is free of links, so the folder is resolved the same way
    // before the two are compared as text.
    std::string below = fs::weakly_canonical(folder, ec).string();
    if (ec || below.empty())
        return false;
    // The closing slash keeps "/tmp/a" from matching "/tmp/ab/x.img".
    if (below.back() != '/')
        below += '/';
    return image.compare(0, below.size(), below) == 0;
}

} // namespace

bool parseSysfsFlag(const std::string& text, bool& value)
{
    std::string t = text;
    while (!t.empty() && (t.back() == '\n' || t.back() == ' '))
        t.pop_back();
    if (t == "0") {
        value = false;
        return true;
    }
    if (t == "1") {
        value = true;
        return true;
    }
    return false;
}

std::string parseUeventDevName(const std::string& text)
{
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        // The prefix has 8 characters, so "DEVNAME=sdb1" gives "sdb1".
        if (line.rfind("DEVNAME=", 0) == 0)
            return line.substr(8);
    }
    return std::string();
}

bool isRemovableDiskName(const std::string& diskName, bool removableFlag, bool loopIsRemovable)
{
    if (removableFlag)
        return true;
    // Card readers count as removable by name, even when the kernel's flag says 0.
    if (diskName.rfind("mmcblk", 0) == 0)
        return true;
    return loopIsRemovable && diskName.rfind("loop", 0) == 0;
}

bool readBlockAttributes(const SysfsOptions& options, std::uint32_t major, std::uint32_t minor,
                         BlockAttributes& out)
{
    std::error_code ec;
    const fs::path link = fs::path(options.root) / "dev" / "block"
                          / (std::to_string(major) + ":" + std::to_string(minor));
    // The entry is a link into the device tree. Resolving it gives the real folder, whose last
    // part is the kernel name and whose parent, for a partition, is the disk.
    const fs::path device = fs::canonical(link, ec);
    if (ec || !fs::is_directory(device, ec))
        return false;

    BlockAttributes a;
    a.name = device.filename().string();
    a.isPartition = fs::exists(device / "partition", ec);
    // For ".../sdb/sdb1" the disk is ".../sdb"; a whole disk stands for itself.
    const fs::path disk = a.isPartition ? device.parent_path() : device;
    a.diskName = disk.filename().string();

    std::string uevent;
    std::string devName;
    if (readSmallFile(device / "uevent", uevent))
        devName = parseUeventDevName(uevent);
    // DEVNAME comes first because a node may lie in a subfolder of /dev, which the kernel name
    // does not show as a path.
    a.deviceNode = "/dev/" + (devName.empty() ? a.name : devName);

    bool removableFlag = false;
    readFlag(disk / "removable", removableFlag);
    const bool loop = a.diskName.rfind("loop", 0) == 0;
    // A loop disk can qualify in three ways besides its own flag: by the general option, by its
    // name in the list, or by where its image file lies.
    a.removable = isRemovableDiskName(a.diskName, removableFlag, options.loopIsRemovable)
                  || (loop
                      && std::find(options.removableLoops.begin(), options.removableLoops.end(), a.diskName)
                             != options.removableLoops.end())
                  || (loop && loopImageBelow(disk, options.removableLoopImagesBelow));

    bool ro = false;
    if (readFlag(device / "ro", ro) && ro)
        a.readOnly = true;
    // A writable partition on a read-only disk is still read-only, so either flag is enough.
    if (a.isPartition && readFlag(disk / "ro", ro) && ro)
        a.readOnly = true;

    bool rotational = false;
    if (readFlag(disk / "queue" / "rotational", rotational))
        a.rotational = rotational ? 1 : 0;

    std::string blockSize;
    if (readSmallFile(disk / "queue" / "logical_block_size", blockSize)) {
        try {
            const unsigned long v = std::stoul(blockSize);
            // Values outside 512 to 65536, like text that is not a number, leave the default of
            // 512.
            if (v >= 512 && v <= 65536)
                a.logicalBlockSize = static_cast<unsigned>(v);
        } catch (...) {
        }
    }
    std::string sectors;
    if (readSmallFile(device / "size", sectors)) {
        try {
            // sysfs counts in units of 512 bytes whatever the logical block size: 2048 gives
            // 1048576 bytes, also on a disk with 4096-byte blocks.
            a.sizeBytes = static_cast<std::uint64_t>(std::stoull(sectors)) * 512;
        } catch (...) {
        }
    }
    // out is written only here, so a false return leaves the caller's structure as it was.
    out = a;
    return true;
}

std::uint64_t kernelDeviceNumber(std::uint32_t major, std::uint32_t minor)
{
    return static_cast<std::uint64_t>(makedev(major, minor));
}

bool deviceNumberOfNode(const std::string& node, std::uint32_t& major, std::uint32_t& minor)
{
    struct stat st {};
    if (stat(node.c_str(), &st) != 0 || !S_ISBLK(st.st_mode))
        return false;
    major = ::major(st.st_rdev);
    minor = ::minor(st.st_rdev);
    return true;
}

std::int64_t deviceWrittenBytes(std::uint32_t major, std::uint32_t minor, const std::string& sysRoot)
{
    std::ifstream stat(sysRoot + "/dev/block/" + std::to_string(major) + ":" + std::to_string(minor) + "/stat");
    std::uint64_t field[7] = {};
    // The fields can only be read in order, so all seven must parse; a shorter or missing file
    // gives -1.
    for (auto& f : field)
        if (!(stat >> f))
            return -1;
    // Index 6 is the seventh field: 3 sectors written give 1536 bytes.
    return static_cast<std::int64_t>(field[6] * 512);
}

} // namespace os::drives
