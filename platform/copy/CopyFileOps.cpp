/*
 * Fills a table of functions with the real file and drive operations of a copy, so that its users
 * reach the system through the table's members. Copies run through FileUtils, with the caller's
 * progress function adapted to its callback. Checks share one CRC routine, which takes a file's
 * bytes from the cache or from the device. A drive is known by its mount point and device number,
 * looked up anew in the mount table on each call.
 */
#include "platform/copy/CopyFileOps.h"

#include <zlib.h>

#include <cerrno>
#include <filesystem>
#include <system_error>
#include <vector>

#include "foundation/fileutils/FileUtils.h"
#include "os/FileSync.h"
#include "os/Files.h"
#include "os/io/ReadOnlyFile.h"
#include "os/drives/BlockDevice.h"
#include "os/drives/MountTable.h"
#include "os/drives/VolumeProbe.h"

namespace {

// Carries the caller's progress function through the untyped data pointer of the copy. It only
// points at the function, which must outlive the call.
struct ProgressData {
    const CopyFileOps::Progress* progress;
};

// Passes on just the bytes transferred and turns a false answer into a cancel. It calls the
// function without testing it, so it is handed over only when one is set.
uint32_t progressRoutine(int64_t, int64_t transferred, int64_t, int64_t, uint32_t, uint32_t, void*, void*, void* data)
{
    const auto* p = static_cast<ProgressData*>(data);
    return (*p->progress)(transferred) ? FileUtils::PROGRESS_CONTINUE : FileUtils::PROGRESS_CANCEL;
}

enum class ReadFrom { Cache, Device, FlushedFromDevice, DeviceAfterDrop };

// Feeds the file to zlib piece by piece, which gives the same CRC-32 as one call over the whole,
// so the piece size does not matter. `crc` is written only on success; a file without bytes gives
// 0.
bool crcOf(const std::string& path, std::uint32_t& crc, ReadFrom from, const CopyFileOps::Progress& progress = {})
{
    uLong value = crc32(0L, Z_NULL, 0);
    std::int64_t read = 0;
    const auto consume = [&](const void* data, std::size_t size) {
        value = crc32_z(value, static_cast<const Bytef*>(data), size);
        read += static_cast<std::int64_t>(size);
        return !progress || progress(read);
    };
    if (from != ReadFrom::Cache) {
        const int err = from == ReadFrom::Device              ? os::readFromDevice(path, consume)
                        : from == ReadFrom::FlushedFromDevice ? os::readFlushedFromDevice(path, consume)
                                                              : os::readFromDeviceAfterDrop(path, consume);
        if (err != 0)
            return false;
    } else {
        // A package file: never through a link, never a FIFO or a device.
        os::ReadOnlyFile reader;
        if (reader.open(path) != 0)
            return false;
        std::vector<char> buffer(1024 * 1024);
        // Reads at an explicit offset, so a short read just moves `at` on by what came. 0 marks
        // the end of the file and a negative value an error.
        for (std::int64_t at = 0;;) {
            const std::int64_t n = reader.readAt(at, buffer.data(), buffer.size());
            if (n < 0)
                return false;
            if (n == 0)
                break;
            at += n;
            // The answer can be ignored: the one caller that reads through the cache passes no
            // progress function, so it is true each time.
            consume(buffer.data(), static_cast<std::size_t>(n));
        }
    }
    crc = static_cast<std::uint32_t>(value);
    return true;
}

// Only an absolute path can be matched against mount points. On failure `id` is left as it was.
bool mountOf(const std::string& folder, CopyDriveId& id)
{
    std::vector<os::drives::MountEntry> mounts;
    os::drives::MountEntry mount;
    int error = 0;
    if (folder.empty() || folder[0] != '/' || !os::drives::readMountTable(mounts, error)
        || !os::drives::mountHoldingPath(mounts, folder, mount))
        return false;
    id.mountPoint = mount.mountPoint;
    // The major number fills the upper 32 bits and the minor the lower: 8 and 17 give 0x800000011.
    id.deviceNumber = (static_cast<std::uint64_t>(mount.major) << 32) | mount.minor;
    return true;
}

std::int64_t deviceWrittenBytes(const CopyDriveId& id)
{
    // -1 keeps an unknown drive apart from one that has written 0 bytes.
    if (!id.known())
        return -1;
    return os::drives::deviceWrittenBytes(static_cast<std::uint32_t>(id.deviceNumber >> 32),
                                          static_cast<std::uint32_t>(id.deviceNumber & 0xFFFFFFFFu));
}

// Every FAT keeps a file's size in 32 bits.
constexpr std::int64_t kFatMaxFileBytes = 0xFFFFFFFFLL;

// The file system holding the folder, by its blkid name ("vfat", "exfat",
// "ext4") and version ("FAT32"); false when no mount holds the folder.
bool fileSystemOf(const std::string& folder, std::string& type, std::string& version)
{
    std::vector<os::drives::MountEntry> mounts;
    os::drives::MountEntry mount;
    int error = 0;
    if (folder.empty() || folder[0] != '/' || !os::drives::readMountTable(mounts, error)
        || !os::drives::mountHoldingPath(mounts, folder, mount))
        return false;
    type = mount.fsType;
    version.clear();
    const std::string fuse = "fuse.";
    if (type.compare(0, fuse.size(), fuse) == 0) {
        // "fuse.exfat" becomes "exfat", while "fuseblk" lacks the dot and goes to the probe below.
        type = type.substr(fuse.size());  // the FUSE driver's own name
    } else if (type == "fuseblk" || type == "vfat" || type == "msdos") {
        // What a FUSE block device holds, and which FAT a kernel mount is:
        // only the kinds this copy tells apart are looked for.
        os::drives::VolumeIdentity identity;
        // When the probe finds nothing, the mount table's type stands: "vfat" still counts as FAT,
        // "fuseblk" does not and so gets no size limit.
        if (os::drives::probeFileSystemType(mount.major, mount.minor, mount.source, {"vfat", "exfat"}, identity)) {
            type = identity.type;
            version = identity.version;
        }
    }
    return true;
}

// exFAT is left out on purpose, as it holds files larger than 32 bits can count.
bool isFat(const std::string& type)
{
    return type == "vfat" || type == "msdos" || type == "fat" || type == "fusefat";
}

FileSizeLimit fileSizeLimitOf(const std::string& folder)
{
    // Returned with its defaults when the file system cannot be told or is no FAT.
    FileSizeLimit limit;
    std::string type, version;
    if (fileSystemOf(folder, type, version) && isFat(type)) {
        // 4294967295 bytes, so a file of exactly 4 GiB is already one byte too large.
        limit.maxBytes = kFatMaxFileBytes;
        // "vfat" is passed whichever FAT name the mount gave, so only the version tells the
        // display names apart.
        limit.fileSystem = os::drives::fileSystemDisplayName("vfat", version);
    }
    return limit;
}


} // namespace

CopyFileOps CopyFileOps::real()
{
    CopyFileOps ops;
    ops.exists = [](const std::string& path) { return FileUtils::exists(path.c_str()); };
    ops.sourceFile = [](const std::string& root, const std::string& path) {
        // Opening the file, and not just looking it up, also finds one that exists but cannot be
        // read. A negative result is an error number with its sign turned; the caller gets it
        // positive, or 0 for a usable file.
        const int fd = os::openRegularFile(path, root);
        if (fd < 0)
            return -fd;
        os::closeFile(fd);
        return 0;
    };
    ops.fileSize = [](const std::string& path) -> std::int64_t {
        uint64_t size = 0;
        return os::fileSize(path, size) == 0 ? static_cast<std::int64_t>(size) : -1;
    };
    ops.makeFolder = [](const std::string& folder, int& error) {
        // Workers make the folders of their files at the same time: one
        // that another made first is no failure.
        std::error_code ec;
        std::filesystem::create_directories(folder, ec);
        // What counts is that the folder is there now. When it is not, though creating it gave no
        // error, EIO is reported, so a failure does not come with error 0.
        if (os::isDirectory(folder, true))
            return true;
        error = ec ? ec.value() : EIO; // an errno on this system
        return false;
    };
    ops.copy = [](const std::string& src, const std::string& dst, const Progress& progress, Flush flush,
                  int& error) {
        ProgressData data{&progress};
        const std::uint32_t flags = flush == Flush::WithTheDrive
                                        ? static_cast<std::uint32_t>(FileUtils::COPY_FILE_FLUSH_LATER) : 0u;
        // The plain copy takes neither a progress routine nor flags, so either need leads to
        // copyFileEx. Both return true on failure, hence the negated result at the end.
        const bool failed = progress || flags != 0
                                ? FileUtils::copyFileEx(src.c_str(), dst.c_str(), progress ? progressRoutine : nullptr,
                                                        &data, nullptr, flags)
                                : FileUtils::copyFile(src.c_str(), dst.c_str());
        // Fetched before the writeback call, which could otherwise change the last error.
        error = failed ? FileUtils::lastError() : 0;
        // Left to the one flush of the drive, the copy starts on its way to
        // the device now, while the next files are written: that flush then
        // has little left to write.
        if (!failed && flush == Flush::WithTheDrive)
            os::startDriveWriteback(dst);
        return !failed;
    };
    ops.remove = [](const std::string& path) { FileUtils::removeFile(path.c_str()); };
    ops.removeEmptyFolder = [](const std::string& folder) { os::removeEmptyDirectory(folder); };
    ops.deviceCrc = [](const std::string& path, std::uint32_t& crc, const Progress& progress) {
        return crcOf(path, crc, ReadFrom::Device, progress);
    };
    ops.deviceCrcFlushed = [](const std::string& path, std::uint32_t& crc, const Progress& progress) {
        return crcOf(path, crc, ReadFrom::FlushedFromDevice, progress);
    };
    ops.fileCrc = [](const std::string& path, std::uint32_t& crc) { return crcOf(path, crc, ReadFrom::Cache); };
    // More than a question: asking drops the device cache of the folder's drive, and success is
    // the answer.
    ops.readsReachDevice = [](const std::string& folder) { return os::dropDeviceCache(folder) == 0; };
    ops.readBackInOnePass = [](const std::string& folder) { return os::dropDeviceCache(folder) == 0; };
    ops.dropDeviceCache = [](const std::string& folder) { return os::dropDeviceCache(folder) == 0; };
    ops.deviceCrcAfterDrop = [](const std::string& path, std::uint32_t& crc, const Progress& progress) {
        return crcOf(path, crc, ReadFrom::DeviceAfterDrop, progress);
    };
    ops.syncDrive = [](const std::string& path) { return os::syncFileSystem(path) == 0; };
    ops.flushDevice = [](const std::string& folder) { return os::flushDeviceBelow(folder) == 0; };
    ops.deviceWritten = deviceWrittenBytes;
    ops.identifyDrive = mountOf;
    // After an unmount the same path belongs to the mount above it, so "/media/usb" would be held
    // by "/" and the mount points differ. Another drive mounted at the same place shows by its
    // device number.
    ops.driveMounted = [](const CopyDriveId& id) {
        CopyDriveId now;
        return id.known() && mountOf(id.mountPoint, now) && now.mountPoint == id.mountPoint
               && now.deviceNumber == id.deviceNumber;
    };
    ops.fileSizeLimit = fileSizeLimitOf;
    ops.nameRule = os::drives::NameRule::forFolder;
    return ops;
}
