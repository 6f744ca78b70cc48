/*
 * Keeps one descriptor in append mode, so the kernel puts each write at the end the file has at
 * that moment.
 */
#include "os/io/AppendFile.h"

#include "os/Files.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace os {

AppendFile::~AppendFile() { close(); }

int AppendFile::open(const std::string& path)
{
    close();
    mFd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
    return mFd < 0 ? errno : 0;
}

void AppendFile::close()
{
    if (mFd >= 0)
        ::close(mFd);
    mFd = -1;
}

// Compares device and inode, so a file renamed away or replaced under the same name gives false,
// as does a closed object.
bool AppendFile::stillAt(const std::string& path) const
{
    struct stat named {};
    struct stat held {};
    return mFd >= 0 && ::stat(path.c_str(), &named) == 0 && ::fstat(mFd, &held) == 0
        && named.st_dev == held.st_dev && named.st_ino == held.st_ino;
}

int AppendFile::append(const void* data, std::size_t size)
{
    return mFd < 0 ? EBADF : writeAll(mFd, data, size);
}

} // namespace os
