/*
 * Holds one block device through a single descriptor and reads from it what identifies the medium.
 * Size and device number are taken once in open and kept beside the descriptor until close, while
 * probe and inheritedPath work on that same descriptor and so need an open that succeeded.
 */
#include "os/drives/OpenedDevice.h"

#include <blkid/blkid.h>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <memory>

namespace os::drives {

OpenedDevice::~OpenedDevice()
{
    close();
}

bool OpenedDevice::open(const std::string& deviceNode, int& error)
{
    // Drops the device held before, so a failed open leaves the object closed rather than still on
    // the old device.
    close();
    const int fd = ::open(deviceNode.c_str(), O_RDWR | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        error = errno;
        return false;
    }
    struct stat st {};
    std::uint64_t size = 0;
    if (fstat(fd, &st) != 0 || !S_ISBLK(st.st_mode)) {
        error = S_ISBLK(st.st_mode) ? errno : ENOTBLK;
        ::close(fd);
        return false;
    }
    if (ioctl(fd, BLKGETSIZE64, &size) != 0) {
        error = errno;
        ::close(fd);
        return false;
    }
    // The members are set only after every check has passed; until then the descriptor is local
    // and each failure above closes it.
    mFd = fd;
    mMajor = ::major(st.st_rdev);
    mMinor = ::minor(st.st_rdev);
    mSize = size;
    error = 0;
    return true;
}

void OpenedDevice::close()
{
    if (mFd >= 0)
        ::close(mFd);
    mFd = -1;
    mMajor = mMinor = 0;
    mSize = 0;
}

bool OpenedDevice::probe(VolumeIdentity& out) const
{
    if (mFd < 0)
        return false;
    std::unique_ptr<blkid_struct_probe, decltype(&blkid_free_probe)> probe(blkid_new_probe(), &blkid_free_probe);
    if (!probe || blkid_probe_set_device(probe.get(), mFd, 0, 0) != 0)
        return false;
    blkid_probe_enable_superblocks(probe.get(), 1);
    blkid_probe_set_superblocks_flags(probe.get(), BLKID_SUBLKS_LABEL | BLKID_SUBLKS_UUID | BLKID_SUBLKS_TYPE
                                                       | BLKID_SUBLKS_VERSION);
    if (blkid_do_safeprobe(probe.get()) != 0)
        return false;
    const auto value = [&](const char* key) {
        const char* v = nullptr;
        size_t len = 0;
        // The length may count a terminating NUL, which must not become part of the string: "vfat"
        // with length 5 gives 4 characters.
        if (blkid_probe_lookup_value(probe.get(), key, &v, &len) == 0 && v)
            return std::string(v, len > 0 && v[len - 1] == '\0' ? len - 1 : len);
        return std::string();
    };
    VolumeIdentity id;
    id.type = value("TYPE");
    if (id.type.empty())
        return false;
    id.version = value("VERSION");
    id.label = value("LABEL");
    id.uuid = value("UUID");
    out = id;
    return true;
}

std::string OpenedDevice::inheritedPath() const
{
    return mFd < 0 ? std::string() : "/proc/self/fd/" + std::to_string(mFd);
}

} // namespace os::drives
