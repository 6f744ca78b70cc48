// Access checks of the storage service: folder rights, write protection,
// removability, disk type and this program's open files on a drive.
#include <cstring>
#include <vector>

#include "foundation/Log.h"
#include "os/drives/BlockDevice.h"
#include "os/drives/DriveAccess.h"
#include "os/drives/MountTable.h"
#include "platform/storage/StorageService.h"

namespace {

// The mount entry whose mount point is `drive` (the topmost when stacked).
bool mountOf(const std::string& mountInfoPath, const std::string& drive, os::drives::MountEntry& out)
{
    std::vector<os::drives::MountEntry> mounts;
    int error = 0;
    if (drive.empty() || !os::drives::readMountTable(mounts, error, mountInfoPath))
        return false;
    // Mount points are listed without a closing slash, so "/media/card/" has to become
    // "/media/card" to match. The size test keeps the root "/" from being cut to nothing.
    std::string wanted = drive;
    while (wanted.size() > 1 && wanted.back() == '/')
        wanted.pop_back();
    bool found = false;
    // The loop does not stop at the first match: a later line of the table is the later mount,
    // which covers the earlier one on the same folder, so the last match is the one in effect.
    for (const auto& m : mounts) {
        if (m.mountPoint == wanted) {
            out = m;
            found = true;
        }
    }
    return found;
}

} // namespace

bool StorageService::CanAccessFolder(std::string folder, std::uint32_t desiredAccess)
{
    const bool all = desiredAccess & 0x10000000u;
    const bool read = all || (desiredAccess & 0x80000000u);
    const bool write = all || (desiredAccess & 0x40000000u);
    bool execute = all || (desiredAccess & 0x20000000u);
    // Reading or writing a folder's entries needs the right to enter it.
    if ((read || write) && os::drives::isDirectory(folder))
        execute = true;
    int error = 0;
    if (!os::drives::canAccess(folder, read, write, execute, error)) {
        LOG_PRINT(LOG_ERROR, "access to %s denied: %s", folder.c_str(), strerror(error));
        return false;
    }
    return true;
}

bool StorageService::getSecurityStatus(const std::string& folder)
{
    LOG_PRINT(LOG_INFO, "drivername: %s", folder.c_str());
    // 0xC0000000 carries the read and the write bit of CanAccessFolder(). The result is turned
    // round: true means that the folder cannot be both read and written.
    const bool security = !CanAccessFolder(folder, 0xC0000000u);
    LOG_PRINT(LOG_INFO, "security: %d", security ? 1 : 0);
    return security;
}

bool StorageService::getWriteAccess(std::string drive)
{
    os::drives::MountEntry mount;
    // A path that is not itself a mount point ends here as not writable, so callers have to pass
    // the drive and not a folder on it; checkReadOnly() uses driveOfPath() for that.
    if (!mountOf(mOptions.scan.mountInfoPath, drive, mount)) {
        LOG_PRINT(LOG_INFO, "return false 1");
        return false;
    }
    bool deviceReadOnly = false;
    os::drives::BlockAttributes block;
    // Major number 0 belongs to file systems without a block device of their own, so there is no
    // device attribute to read and the mount flag decides alone.
    if (mount.major != 0 && os::drives::readBlockAttributes(mOptions.scan.sysfs, mount.major, mount.minor, block))
        deviceReadOnly = block.readOnly;
    if (deviceReadOnly || mount.readOnly()) {
        LOG_PRINT(LOG_INFO, "IOCTL_DISK_IS_WRITABLE %s", "read-only");
        LOG_PRINT(LOG_INFO, "%s is %s", drive.c_str(), deviceReadOnly ? "write-protected" : "mounted read-only");
        return false;
    }
    return true;
}

bool StorageService::checkReadOnly(const std::string& text)
{
    return !getWriteAccess(driveOfPath(text));
}

bool StorageService::getWriteAccessAndEnoughDriverSpace(const std::string& drive, double requiredGB)
{
    (void)drive;
    (void)requiredGB;
    LOG_PRINT(LOG_DEBUG, " getWriteAccessAndEnoughDriverSpace() ");
    return true;
}

bool StorageService::isRemovableDisk(const std::string& drive)
{
    LOG_PRINT(LOG_DEBUG, " isRemovebleDisk() ");
    StorageDeviceInfo info;
    return findRemovable(drive, info, false);
}

int StorageService::deviceInfo(const std::string& drive)
{
    os::drives::MountEntry mount;
    os::drives::BlockAttributes block;
    if (!mountOf(mOptions.scan.mountInfoPath, drive, mount) || mount.major == 0
        || !os::drives::readBlockAttributes(mOptions.scan.sysfs, mount.major, mount.minor, block))
        return 2;
    // A negative value means that the kind of disk is not known. It is returned as 0, the same as
    // a rotating disk, but without the log line; 2 is kept for drives whose mount or attributes
    // cannot be read.
    const bool solid = block.rotational == 0;
    if (block.rotational >= 0)
        LOG_PRINT(LOG_DEBUG, "TRIM  %s", solid ? "Y (is SSD)" : "N (is HDD)");
    return solid ? 1 : 0;
}

int StorageService::checkSsd(const std::string& folder)
{
    const int type = deviceInfo(driveOfPath(folder));
    // isSsd() returns this remembered value and looks at no disk itself, so it reflects the last
    // folder given to checkSsd().
    mDiskType = type;
    return type;
}

int StorageService::isSsd()
{
    return mDiskType;
}

bool StorageService::unLockFiles(const std::string& target)
{
    std::vector<std::string> files;
    int error = 0;
    const bool listed = mOptions.openFilesFolder.empty()
        ? os::drives::openFilesUnder(target, files, error)
        : os::drives::openFilesUnder(target, files, error, mOptions.openFilesFolder);
    if (!listed) {
        LOG_PRINT(LOG_ERROR, "open files cannot be listed: %s", strerror(error));
        return false;
    }
    for (const std::string& file : files)
        LOG_PRINT(LOG_WARN, "[Unlocker] still open: %s", file.c_str());
    if (files.empty())
        LOG_PRINT(LOG_INFO, "unlock file isn't exist.");
    return true;
}
