/*
 * Holds one descriptor of a regular file and reads it with pread, which leaves the file position
 * alone. open() records descriptor and size together, close() resets both, and readFully repeats
 * readAt until the length is reached.
 */
#include "os/io/ReadOnlyFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "os/Files.h"

namespace os {

ReadOnlyFile::~ReadOnlyFile()
{
    close();
}

ReadOnlyFile::ReadOnlyFile(ReadOnlyFile&& other) noexcept : mFd(other.mFd), mSize(other.mSize)
{
    // Emptied so that the other object's destructor does not close the descriptor now held here.
    other.mFd = -1;
    other.mSize = 0;
}

ReadOnlyFile& ReadOnlyFile::operator=(ReadOnlyFile&& other) noexcept
{
    if (this != &other) {
        close();
        mFd = other.mFd;
        mSize = other.mSize;
        other.mFd = -1;
        other.mSize = 0;
    }
    return *this;
}

int ReadOnlyFile::open(const std::string& path)
{
    close();
    const int fd = openRegularFile(path);
    // openRegularFile reports failure as a negative errno: -ELOOP becomes ELOOP here.
    if (fd < 0)
        return -fd;
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        const int error = errno;
        ::close(fd);
        return error;
    }
    mFd = fd;
    mSize = st.st_size;
    return 0;
}

void ReadOnlyFile::close()
{
    if (mFd >= 0)
        ::close(mFd);
    mFd = -1;
    mSize = 0;
}

std::int64_t ReadOnlyFile::readAt(std::int64_t offset, void* buffer, std::size_t length) const
{
    if (mFd < 0)
        return -EBADF;
    for (;;) {
        const ssize_t n = ::pread(mFd, buffer, length, static_cast<off_t>(offset));
        if (n >= 0)
            return n;
        if (errno != EINTR)
            return -errno;
    }
}

bool ReadOnlyFile::readFully(std::int64_t offset, void* buffer, std::size_t length) const
{
    auto* out = static_cast<unsigned char*>(buffer);
    while (length > 0) {
        const std::int64_t n = readAt(offset, out, length);
        // Zero means the file ended before `length` bytes; the buffer may then be partly filled.
        if (n <= 0)
            return false;
        out += n;
        offset += n;
        length -= static_cast<std::size_t>(n);
    }
    return true;
}

} // namespace os
