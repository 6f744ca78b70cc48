/*
 * Wraps Linux file and folder calls so that callers get results as errno values, descriptors or
 * plain yes/no answers. A copy takes its source from openRegularFile and passes the data through
 * readSome and writeAll; moveNoReplace falls back on that copy when a rename cannot cross file
 * systems. FileReader and DirectoryReader close what they opened, while the functions that return
 * a descriptor leave that to the caller, who can use closeFile. Since a later call may overwrite
 * errno, it is saved before any cleanup that comes ahead of the return.
 */
#include "os/Files.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>
#include <algorithm>
#include <vector>

namespace os {

namespace {

// Also the most that is written between two progress calls, so a larger piece makes a Cancel or
// Stop take effect later.
constexpr size_t kCopyPiece = 512 * 1024;

// For a descriptor whose close may still report a failed write. Linux releases the descriptor even
// then, so it must not be closed a second time.
int closeKeepingError(int fd)
{
    return ::close(fd) == 0 ? 0 : errno;
}

// Repeats only an interrupted read. A short count is passed on as it is, so callers must loop
// until 0, which means the end.
ssize_t readSome(int fd, void* buffer, size_t size)
{
    for (;;) {
        const ssize_t n = ::read(fd, buffer, size);
        if (n >= 0 || errno != EINTR)
            return n;
    }
}

} // namespace

bool pathExists(const std::string& path)
{
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0;
}

bool isDirectory(const std::string& path, bool followLinks)
{
    struct stat st;
    const int rc = followLinks ? ::stat(path.c_str(), &st) : ::lstat(path.c_str(), &st);
    return rc == 0 && S_ISDIR(st.st_mode);
}

bool isSymlink(const std::string& path)
{
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

int openRegularFile(const std::string& path, const std::string& below)
{
    // The folders below `below`, each opened relative to the one before
    // and never through a link, then the last name.
    std::vector<std::string> names;
    int dir = AT_FDCWD;
    std::string last = path;
    // The prefix must end at a name boundary: with below "/pkg", "/pkg/a" is inside but "/pkgs/a"
    // is not, and for the latter only the last name is checked for a link.
    const bool inside = !below.empty() && path.size() > below.size() && path.compare(0, below.size(), below) == 0
                        && (below.back() == '/' || path[below.size()] == '/');
    if (inside) {
        // Splits the rest into names, skipping empty ones: "/pkg/a//b.bin" below "/pkg" gives "a"
        // and "b.bin". The walk then opens "a", and "b.bin" is opened relative to it.
        for (std::size_t start = below.size(); start < path.size();) {
            const std::size_t slash = std::min(path.find('/', start), path.size());
            if (slash > start)
                names.push_back(path.substr(start, slash - start));
            start = slash + 1;
        }
        // Nothing but slashes followed, so the path is the folder `below` itself.
        if (names.empty())
            return -EISDIR;
        last = names.back();
        names.pop_back();
        dir = ::open(below.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (dir < 0)
            return -errno;
    }
    for (const std::string& name : names) {
        // O_NOFOLLOW guards only the last name of the path it is given, hence one openat for each
        // folder. A ".." is refused because it would climb back out of the folders already
        // checked.
        const int next = name == ".." ? -1 : ::openat(dir, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        // Taken before the close below, which may change errno.
        const int err = name == ".." ? EINVAL : errno;
        ::close(dir);
        if (next < 0)
            return -(err == ENOTDIR ? ELOOP : err); // a link (or a file) where a folder should be
        dir = next;
    }
    // Without blocking, so that a FIFO or a device does not hold the open
    // until someone writes to it.
    const int fd = ::openat(dir, last.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY);
    const int openErr = errno;
    if (dir != AT_FDCWD)
        ::close(dir);
    if (fd < 0)
        return -openErr;
    // The kind of file is asked of the open descriptor, not of the path, so the answer holds for
    // the very file that is returned.
    struct stat st {};
    int error = 0;
    if (::fstat(fd, &st) != 0) {
        error = errno;
    } else if (!S_ISREG(st.st_mode)) {
        error = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
    } else {
        // O_NONBLOCK was wanted for the open only; callers get a blocking descriptor.
        const int flags = ::fcntl(fd, F_GETFL);
        if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0)
            error = errno;
    }
    if (error != 0) {
        ::close(fd);
        return -error;
    }
    return fd;
}

int fileSize(const std::string& path, uint64_t& size)
{
    struct stat st;
    if (::stat(path.c_str(), &st) != 0)
        return errno;
    size = static_cast<uint64_t>(st.st_size);
    return 0;
}

int makeDirectory(const std::string& path)
{
    return ::mkdir(path.c_str(), 0777) == 0 ? 0 : errno;
}

int makePrivateDirectory(const std::string& path)
{
    return ::mkdir(path.c_str(), 0700) == 0 ? 0 : errno;
}

// Making or removing an entry needs both write and search permission on the folder. access checks
// the real user and group, not the effective ones.
bool canWriteInto(const std::string& folder)
{
    return ::access(folder.c_str(), W_OK | X_OK) == 0;
}

int removeFile(const std::string& path)
{
    return ::unlink(path.c_str()) == 0 ? 0 : errno;
}

int removeEmptyDirectory(const std::string& path)
{
    return ::rmdir(path.c_str()) == 0 ? 0 : errno;
}

// Tries the ways of moving from the strictest down: a rename that refuses an existing name, then a
// hard link followed by an unlink, then a check followed by a plain rename. Only errors that mean
// "not supported here" lead to the next way; others, such as EEXIST, are returned at once.
int moveNoReplace(const std::string& src, const std::string& dst)
{
    if (::renameat2(AT_FDCWD, src.c_str(), AT_FDCWD, dst.c_str(), RENAME_NOREPLACE) == 0)
        return 0;
    const int err = errno;
    if (err == EXDEV) {
        struct stat st;
        if (::lstat(src.c_str(), &st) != 0)
            return errno;
        if (!S_ISREG(st.st_mode))
            return EXDEV;
        // failIfExists keeps the promise never to replace, and the default flush puts the data on
        // the device before the source is removed.
        const int rc = copyFile(src, dst, true);
        return rc != 0 ? rc : removeFile(src);
    }
    if (err != EINVAL && err != ENOSYS && err != ENOTSUP)
        return err;

    // The file system cannot rename without replacing: a hard link fails on
    // an existing name, then the old name goes.
    if (::link(src.c_str(), dst.c_str()) == 0)
        return removeFile(src);
    const int linkErr = errno;
    // These say that no link can be made here (EMLINK: the file has as many as it may have).
    // EEXIST is not among them, so a taken name ends the move.
    if (linkErr != EPERM && linkErr != ENOTSUP && linkErr != ENOSYS && linkErr != EMLINK)
        return linkErr;
    // Neither (FAT-like file systems, or a folder): look before renaming.
    if (pathExists(dst))
        return EEXIST;
    return ::rename(src.c_str(), dst.c_str()) == 0 ? 0 : errno;
}

int copyFile(const std::string& src, const std::string& dst, bool failIfExists, const CopyProgress& progress,
             CopyFlush flush)
{
    const int in = openRegularFile(src);
    if (in < 0)
        return -in;
    struct stat srcStat {};
    if (::fstat(in, &srcStat) != 0 || S_ISDIR(srcStat.st_mode)) {
        const int err = S_ISDIR(srcStat.st_mode) ? EISDIR : errno;
        ::close(in);
        return err;
    }
    // Opened without O_TRUNC on purpose: dst may be src under another name, and truncating here
    // would destroy the source before the comparison below can notice.
    const int out = ::open(dst.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | (failIfExists ? O_EXCL : 0),
                           srcStat.st_mode & 0777);
    if (out < 0) {
        const int err = errno;
        ::close(in);
        return err;
    }
    struct stat dstStat;
    // Device and inode together identify a file, so this also catches hard links and links that
    // lead back to src. It returns without truncating or unlinking anything.
    if (::fstat(out, &dstStat) != 0 || (dstStat.st_dev == srcStat.st_dev && dstStat.st_ino == srcStat.st_ino)) {
        ::close(out);
        ::close(in);
        return EINVAL;
    }

    // Stays false until dst has been emptied, so a failed truncate does not delete the file that
    // was there.
    bool removePartial = false; // nothing of ours in dst yet
    // Callers pass errno by value, so it is read before the closes and the unlink can change it.
    auto fail = [&](int err) {
        ::close(out);
        ::close(in);
        if (removePartial)
            ::unlink(dst.c_str());
        return err;
    };

    // A file just made is empty already: through a FUSE file system each
    // truncate is a request of its own to the file system's process.
    if (S_ISREG(dstStat.st_mode) && dstStat.st_size != 0 && ::ftruncate(out, 0) != 0)
        return fail(errno);
    // Only a regular file is ever removed after a failure; a device given as dst keeps its entry.
    removePartial = S_ISREG(dstStat.st_mode);

    const uint64_t total = S_ISREG(srcStat.st_mode) ? static_cast<uint64_t>(srcStat.st_size) : 0;
    std::unique_ptr<char[]> buffer(new char[kCopyPiece]);
    uint64_t copied = 0;
    for (;;) {
        const ssize_t n = readSome(in, buffer.get(), kCopyPiece);
        if (n < 0)
            return fail(errno);
        if (n == 0)
            break;
        if (const int err = writeAll(out, buffer.get(), static_cast<size_t>(n)))
            return fail(err);
        copied += static_cast<uint64_t>(n);
        if (progress) {
            // With full reads, a source of 1300000 bytes reports 524288, 1048576 and 1300000. An
            // empty source makes no call at all, and a Cancel or Stop after the last piece still
            // ends in ECANCELED.
            const CopyStep step = progress(copied, total);
            if (step == CopyStep::Stop)
                removePartial = false;
            if (step != CopyStep::Continue)
                return fail(ECANCELED);
        }
    }
    if (flush == CopyFlush::BeforeSuccess && ::fsync(out) != 0 && errno != EINVAL
        && errno != EROFS) // EINVAL: a device that cannot sync
        return fail(errno);
    // Set after the last write, which would otherwise renew the modification time. The access time
    // was taken before the reading began. A failure here does not fail the copy.
    const struct timespec times[2] = {srcStat.st_atim, srcStat.st_mtim};
    ::futimens(out, times);
    ::close(in);
    // Some file systems report a failed write only at close. Both descriptors are closed by now,
    // so `fail` can no longer be used.
    if (const int err = closeKeepingError(out)) {
        ::unlink(dst.c_str());
        return err;
    }
    return 0;
}

int readWholeFile(const std::string& path, std::string& out)
{
    FileReader reader;
    if (const int err = reader.open(path))
        return err;
    std::string data;
    char buffer[65536];
    for (;;) {
        const long n = reader.read(buffer, sizeof buffer);
        if (n < 0)
            return static_cast<int>(-n);
        if (n == 0)
            break;
        data.append(buffer, static_cast<size_t>(n));
    }
    // Reached only after the end of the file was read: on an error `out` keeps its former
    // contents.
    out.swap(data);
    return 0;
}

FileReader::~FileReader() { close(); }

// Closes a file opened earlier, so one reader can serve several files in turn. After a failed
// open, read answers -EBADF.
int FileReader::open(const std::string& path)
{
    close();
    mFd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    return mFd < 0 ? errno : 0;
}

long FileReader::read(void* buffer, size_t size)
{
    if (mFd < 0)
        return -EBADF;
    const ssize_t n = readSome(mFd, buffer, size);
    return n < 0 ? -errno : static_cast<long>(n);
}

void FileReader::close()
{
    if (mFd >= 0)
        ::close(mFd);
    // Makes a repeated close harmless; open and the destructor both rely on this.
    mFd = -1;
}

DirectoryReader::DirectoryReader(const std::string& path)
{
    mDir = ::opendir(path.c_str());
    if (!mDir)
        mError = errno;
}

DirectoryReader::~DirectoryReader()
{
    if (mDir)
        ::closedir(static_cast<DIR*>(mDir));
}

bool DirectoryReader::next(Entry& entry)
{
    if (!mDir)
        return false;
    DIR* dir = static_cast<DIR*>(mDir);
    // readdir returns null both at the end and on an error; only an errno that was cleared first
    // tells them apart.
    errno = 0;
    const struct dirent* d = ::readdir(dir);
    if (!d) {
        mError = errno;
        return false;
    }
    entry.name = d->d_name;
    unsigned char type = d->d_type;
    // Some file systems do not give the type with the entry. DT_REG then stands for whatever is
    // neither folder nor link, and if the stat fails both flags stay false.
    if (type == DT_UNKNOWN) {
        struct stat st;
        if (::fstatat(::dirfd(dir), d->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0)
            type = S_ISDIR(st.st_mode) ? DT_DIR : S_ISLNK(st.st_mode) ? DT_LNK : DT_REG;
    }
    entry.isDirectory = type == DT_DIR;
    entry.isSymlink = type == DT_LNK;
    return true;
}

std::string errorText(int error)
{
    char buf[256];
    // The GNU form returns the text, which may or may not be in buf.
    return ::strerror_r(error, buf, sizeof buf);
}

int openForWriting(const std::string& path, bool fresh, bool alsoRead)
{
    const int flags = (alsoRead ? O_RDWR : O_WRONLY) | O_CLOEXEC | (fresh ? O_CREAT | O_TRUNC : 0);
    const int fd = ::open(path.c_str(), flags, 0666);
    return fd >= 0 ? fd : -errno;
}

void closeFile(int fd)
{
    if (fd >= 0)
        ::close(fd);
}

int setFileLength(int fd, std::int64_t length)
{
    return ::ftruncate(fd, static_cast<off_t>(length)) == 0 ? 0 : errno;
}

std::int64_t fileLength(int fd)
{
    struct stat info {};
    return ::fstat(fd, &info) == 0 ? static_cast<std::int64_t>(info.st_size) : -1;
}

// Unlike fileSize, refuses folders, devices and the like. `size` is written only on success.
int regularFileSize(const std::string& path, std::uint64_t& size)
{
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0)
        return errno;
    if (!S_ISREG(info.st_mode))
        return EINVAL;
    size = static_cast<std::uint64_t>(info.st_size);
    return 0;
}

int probeFileLock(const std::string& path, FileLockState& state)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return errno;
    struct stat st {};
    int error = 0;
    if (::fstat(fd, &st) != 0) {
        error = errno;
    } else {
        state.size = static_cast<std::uint64_t>(st.st_size);
        state.modifiedSeconds = static_cast<std::int64_t>(st.st_mtime);
        // A shared lock is refused while an exclusive one is held through another open of the
        // file, even by this process; other shared holders do not count. Any other failure of
        // flock also reads as locked.
        state.locked = ::flock(fd, LOCK_SH | LOCK_NB) != 0;
        if (!state.locked)
            ::flock(fd, LOCK_UN);
    }
    ::close(fd);
    return error;
}

// A write may take only part: if 4 of 10 bytes go, the next round offers the remaining 6. Size 0
// succeeds without a write.
int writeAll(int fd, const void* data, std::size_t size)
{
    const auto* in = static_cast<const unsigned char*>(data);
    while (size > 0) {
        const ssize_t n = ::write(fd, in, size);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        if (n == 0)
            return ENOSPC;  // nothing taken: the file system has no room
        in += n;
        size -= static_cast<std::size_t>(n);
    }
    return 0;
}

// pwrite does not move the descriptor's position, so `offset` must advance with the data: 4 of 10
// bytes taken at 100 leave 6 for 104.
int writeAllAt(int fd, const void* data, std::size_t size, std::int64_t offset)
{
    const auto* in = static_cast<const unsigned char*>(data);
    while (size > 0) {
        const ssize_t n = ::pwrite(fd, in, size, static_cast<off_t>(offset));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        if (n == 0)
            return ENOSPC;
        in += n;
        offset += n;
        size -= static_cast<std::size_t>(n);
    }
    return 0;
}

std::string errorWithText(int error)
{
    return std::to_string(error) + " (" + errorText(error) + ")";
}

// Follows links, so a dangling link gives ENOENT here while pathExists answers true.
int checkExists(const std::string& path)
{
    return ::access(path.c_str(), F_OK) == 0 ? 0 : errno;
}

int checkWritableFolder(const std::string& path)
{
    return ::access(path.c_str(), W_OK | X_OK) == 0 ? 0 : errno;
}

// `mode` counts only when the file is made; an existing one keeps its permission bits. After a
// failed write or flush the file stays, with whatever was written.
int writeNewFile(const std::string& path, const std::string& data, unsigned mode, bool durable)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, static_cast<mode_t>(mode));
    if (fd < 0)
        return errno;
    int rc = writeAll(fd, data.data(), data.size());
    if (rc == 0 && durable && ::fsync(fd) != 0)
        rc = errno;
    ::close(fd);
    return rc;
}

int exchangePaths(const std::string& a, const std::string& b)
{
    return ::renameat2(AT_FDCWD, a.c_str(), AT_FDCWD, b.c_str(), RENAME_EXCHANGE) == 0 ? 0 : errno;
}

// 0 means only that the open succeeded: an empty file or a refused fchmod shows in the two flags
// alone. Check and change use one descriptor, so both concern the same file.
int setRegularFileMode(const std::string& path, unsigned mode, bool& regularNonEmpty, bool& modeSet)
{
    regularNonEmpty = false;
    modeSet = false;
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return errno;
    struct stat st {};
    regularNonEmpty = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0;
    modeSet = regularNonEmpty && ::fchmod(fd, static_cast<mode_t>(mode)) == 0;
    ::close(fd);
    return 0;
}

int openFolderForLock(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    return fd >= 0 ? fd : -errno;
}

// The lock belongs to the open descriptor and ends when that is closed. An interruption is retried
// only when waiting; otherwise EINTR goes back to the caller.
int lockExclusive(int fd, bool wait)
{
    int rc;
    do {
        rc = ::flock(fd, wait ? LOCK_EX : LOCK_EX | LOCK_NB);
    } while (rc != 0 && errno == EINTR && wait);
    return rc == 0 ? 0 : errno;
}

int availableBytes(const std::string& path, std::uint64_t& bytes)
{
    struct statvfs space {};
    if (::statvfs(path.c_str(), &space) != 0)
        return errno;
    // f_bavail leaves out blocks reserved for privileged users and counts units of f_frsize. The
    // cast keeps the product in 64 bits: 2000000 units of 4096 are 8192000000 bytes.
    bytes = static_cast<std::uint64_t>(space.f_bavail) * space.f_frsize;
    return 0;
}

} // namespace os
