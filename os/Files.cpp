#include "os/Files.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace os {

namespace {

constexpr size_t kCopyPiece = 512 * 1024;

int closeKeepingError(int fd)
{
    return ::close(fd) == 0 ? 0 : errno;
}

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
    const int in = ::open(src.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return errno;
    struct stat srcStat {};
    if (::fstat(in, &srcStat) != 0 || S_ISDIR(srcStat.st_mode)) {
        const int err = S_ISDIR(srcStat.st_mode) ? EISDIR : errno;
        ::close(in);
        return err;
    }
    const int out = ::open(dst.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | (failIfExists ? O_EXCL : 0),
                           srcStat.st_mode & 0777);
    if (out < 0) {
        const int err = errno;
        ::close(in);
        return err;
    }
    struct stat dstStat;
    if (::fstat(out, &dstStat) != 0 || (dstStat.st_dev == srcStat.st_dev && dstStat.st_ino == srcStat.st_ino)) {
        ::close(out);
        ::close(in);
        return EINVAL;
    }

    bool removePartial = false; // nothing of ours in dst yet
    auto fail = [&](int err) {
        ::close(out);
        ::close(in);
        if (removePartial)
            ::unlink(dst.c_str());
        return err;
    };

    if (S_ISREG(dstStat.st_mode) && ::ftruncate(out, 0) != 0)
        return fail(errno);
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
    const struct timespec times[2] = {srcStat.st_atim, srcStat.st_mtim};
    ::futimens(out, times);
    ::close(in);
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
    out.swap(data);
    return 0;
}

FileReader::~FileReader() { close(); }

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
    errno = 0;
    const struct dirent* d = ::readdir(dir);
    if (!d) {
        mError = errno;
        return false;
    }
    entry.name = d->d_name;
    unsigned char type = d->d_type;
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

} // namespace os
