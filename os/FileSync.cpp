#include "os/FileSync.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <memory>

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

} // namespace

int syncFileSystem(const std::string& path)
{
    Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY));
    if (fd.get() < 0)
        return errno;
    return ::syncfs(fd.get()) == 0 ? 0 : errno;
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

int readFromDevice(const std::string& path, const std::function<bool(const void*, std::size_t)>& consume,
                   std::size_t pieceSize)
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
    if (const int err = flushData(fd.get()))
        return err;
    if (const int err = dropPages(fd.get()))
        return err;
    ::posix_fadvise(fd.get(), 0, 0, POSIX_FADV_SEQUENTIAL);

    std::unique_ptr<char[]> buffer(new char[pieceSize]);
    off_t offset = 0;
    for (;;) {
        const ssize_t n = ::read(fd.get(), buffer.get(), pieceSize);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        if (n == 0)
            break;
        if (consume && !consume(buffer.get(), static_cast<std::size_t>(n)))
            return ECANCELED;
        // What was read is not needed again: keep the cache for others.
        ::posix_fadvise(fd.get(), offset, n, POSIX_FADV_DONTNEED);
        offset += n;
    }
    return 0;
}

} // namespace os
