#include "os/FileSync.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <mutex>
#include <vector>

#include "os/drives/MountTable.h"

namespace os {

namespace {

// An open descriptor that closes itself.
class Fd {
public:
    explicit Fd(int fd) : mFd(fd) {}
    ~Fd()
    {
        if (mFd >= 0)
            ::close(mFd);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return mFd; }

private:
    int mFd;
};

// fdatasync, where "cannot sync" (a pipe, a file system without it) is no
// failure: there is nothing cached to lose.
int flushData(int fd)
{
    if (::fdatasync(fd) == 0 || errno == EINVAL || errno == EROFS)
        return 0;
    return errno;
}

int dropPages(int fd)
{
    // posix_fadvise answers its error instead of setting errno.
    const int err = ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
    return err == ESPIPE ? 0 : err;
}

// Drops of a device's cache are shared: a read-back needs one that began
// after its file was flushed, and a drop another read-back began later than
// that serves it as well (every drop throws away what the device read
// ahead, so each one costs reads).
struct SharedDrops {
    std::mutex mutex; // one drop at a time
    std::atomic<std::uint64_t> started{0};
    std::uint64_t completed = 0; // under the mutex
    int lastResult = 0;          // of the last drop, under the mutex
};

SharedDrops& sharedDrops()
{
    static SharedDrops drops;
    return drops;
}

int dropDeviceCacheShared(const std::string& path)
{
    SharedDrops& drops = sharedDrops();
    const std::uint64_t needed = drops.started.load() + 1;
    std::lock_guard<std::mutex> lock(drops.mutex);
    if (drops.completed >= needed)
        return drops.lastResult;
    drops.started = drops.completed + 1;
    drops.lastResult = dropDeviceCache(path);
    drops.completed = drops.started.load();
    return drops.lastResult;
}

// Opens the block device behind the FUSE file system holding `path`: 0 and
// the descriptor in `device`, -1 when the file system is no FUSE one (no
// device cache below its files), else the errno of the failure.
// The mount table tells a FUSE file system from others without a request
// to its process (a statfs is one, and the copy asks this for every file).
// The path must exist.
int openDeviceBelowFuse(const std::string& path, std::unique_ptr<Fd>& device)
{
    // A file just written (what the copy asks about): its entry and size are
    // still known to the kernel, so this asks the file system nothing.
    struct stat at;
    if (::stat(path.c_str(), &at) != 0)
        return errno;
    std::vector<drives::MountEntry> mounts;
    drives::MountEntry mount;
    int error = 0;
    if (!drives::readMountTable(mounts, error))
        return error != 0 ? error : ENODEV;
    std::error_code ec;
    const std::string where = path.empty() || path[0] == '/' ? path : std::filesystem::absolute(path, ec).string();
    if (!drives::mountHoldingPath(mounts, where, mount))
        return ENODEV;
    if (!mount.isFuse())
        return -1;
    if (mount.source.empty() || mount.source[0] != '/')
        return ENODEV;
    device = std::make_unique<Fd>(::open(mount.source.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (device->get() < 0)
        return errno;
    struct stat st;
    if (::fstat(device->get(), &st) != 0)
        return errno;
    if (!S_ISBLK(st.st_mode))
        return ENODEV;
    return 0;
}

} // namespace

int dropDeviceCache(const std::string& path)
{
    std::unique_ptr<Fd> device;
    const int err = openDeviceBelowFuse(path, device);
    if (err != 0)
        return err < 0 ? 0 : err;
    // Writes the device's dirty pages, then drops its clean ones.
    return ::ioctl(device->get(), BLKFLSBUF, 0) == 0 ? 0 : errno;
}

int startDriveWriteback(const std::string& path)
{
    std::unique_ptr<Fd> device;
    const int err = openDeviceBelowFuse(path, device);
    if (err < 0)
        return startWriteback(path);
    if (err != 0)
        return err;
    return ::sync_file_range(device->get(), 0, 0, SYNC_FILE_RANGE_WRITE) == 0 ? 0 : errno;
}

int flushDeviceBelow(const std::string& path)
{
    std::unique_ptr<Fd> device;
    const int err = openDeviceBelowFuse(path, device);
    if (err != 0)
        return err < 0 ? 0 : err;
    return ::fsync(device->get()) == 0 ? 0 : errno;
}

int syncFileSystem(const std::string& path)
{
    Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY));
    if (fd.get() < 0)
        return errno;
    return ::syncfs(fd.get()) == 0 ? 0 : errno;
}

int syncFile(const std::string& path)
{
    Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY));
    if (fd.get() < 0)
        return errno;
    return flushData(fd.get());
}

int startWriteback(const std::string& path)
{
    Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY));
    if (fd.get() < 0)
        return errno;
    if (::sync_file_range(fd.get(), 0, 0, SYNC_FILE_RANGE_WRITE) == 0 || errno == ESPIPE || errno == EINVAL)
        return 0;
    return errno;
}

int syncFolder(const std::string& path)
{
    Fd fd(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOCTTY));
    if (fd.get() < 0)
        return errno;
    if (::fsync(fd.get()) == 0 || errno == EINVAL || errno == EROFS)
        return 0;
    return errno;
}

int dropCachedPages(const std::string& path)
{
    Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY));
    if (fd.get() < 0)
        return errno;
    if (const int err = flushData(fd.get()))
        return err;
    return dropPages(fd.get());
}

namespace {

// What a direct read's buffer, offset and length are aligned to: the
// logical block of any device here.
constexpr std::size_t kDirectAlign = 4096;

bool setDirect(int fd, bool on)
{
    const int flags = ::fcntl(fd, F_GETFL);
    return flags >= 0 && ::fcntl(fd, F_SETFL, on ? flags | O_DIRECT : flags & ~O_DIRECT) == 0;
}

int readBack(const std::string& path, const std::function<bool(const void*, std::size_t)>& consume,
             std::size_t pieceSize, bool dropDevice, bool flush)
{
    if (pieceSize == 0)
        return EINVAL;
    Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY));
    if (fd.get() < 0)
        return errno;
    struct stat st;
    if (::fstat(fd.get(), &st) != 0)
        return errno;
    if (S_ISDIR(st.st_mode))
        return EISDIR;
    // After the caller's drop, or the caller's own flush, the file is
    // flushed already (and a flush through a FUSE file system costs a flush
    // of the whole device).
    if (flush) {
        if (const int err = flushData(fd.get()))
            return err;
    }
    if (const int err = dropPages(fd.get()))
        return err;
    // Below a FUSE file system the device's own cache would answer; where it
    // cannot be dropped the caller learns it from dropDeviceCache.
    if (dropDevice)
        dropDeviceCacheShared(path);
    // Read past the page cache where the file system allows it: nothing is
    // cached by the reads, and through FUSE each piece goes to the file
    // system as several requests at once. Its pages were dropped above all
    // the same, so a file system that quietly reads through its cache for
    // O_DIRECT still reads from the device.
    const std::size_t alignedPiece = (pieceSize + kDirectAlign - 1) / kDirectAlign * kDirectAlign;
    std::unique_ptr<char, decltype(&std::free)> buffer(
        static_cast<char*>(std::aligned_alloc(kDirectAlign, alignedPiece)), &std::free);
    if (!buffer)
        return ENOMEM;
    bool direct = pieceSize % kDirectAlign == 0 && setDirect(fd.get(), true);
    if (!direct)
        ::posix_fadvise(fd.get(), 0, 0, POSIX_FADV_SEQUENTIAL);
    off_t offset = 0;
    for (;;) {
        const ssize_t n = ::read(fd.get(), buffer.get(), pieceSize);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            // A piece the file system cannot read directly (an offset or
            // length it does not take) is read through the cache, whose
            // pages of the file were dropped.
            if (errno == EINVAL && direct && setDirect(fd.get(), false)) {
                direct = false;
                continue;
            }
            return errno;
        }
        if (n == 0)
            break;
        if (consume && !consume(buffer.get(), static_cast<std::size_t>(n)))
            return ECANCELED;
        // What was read through the cache is not needed again: keep the
        // cache for others.
        if (!direct)
            ::posix_fadvise(fd.get(), offset, n, POSIX_FADV_DONTNEED);
        offset += n;
    }
    return 0;
}

} // namespace

int readFromDevice(const std::string& path, const std::function<bool(const void*, std::size_t)>& consume,
                   std::size_t pieceSize)
{
    return readBack(path, consume, pieceSize, true, true);
}

int readFromDeviceAfterDrop(const std::string& path, const std::function<bool(const void*, std::size_t)>& consume,
                            std::size_t pieceSize)
{
    return readBack(path, consume, pieceSize, false, false);
}

int readFlushedFromDevice(const std::string& path, const std::function<bool(const void*, std::size_t)>& consume,
                          std::size_t pieceSize)
{
    return readBack(path, consume, pieceSize, true, false);
}

} // namespace os
