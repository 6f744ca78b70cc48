#include "os/io/ConfinedDir.h"

#include "os/Files.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <system_error>

namespace os {

OutputFile::~OutputFile()
{
    close();
}

int OutputFile::write(const void* data, std::size_t length)
{
    return mFd < 0 ? EBADF : writeAll(mFd, data, length);
}

int OutputFile::close()
{
    if (mFd < 0)
        return 0;
    const int rc = ::close(mFd);
    mFd = -1;
    return rc == 0 ? 0 : errno;
}

ConfinedDir::~ConfinedDir()
{
    close();
}

int ConfinedDir::open(const std::string& path)
{
    close();
    if (path.empty())
        return ENOENT;
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    mRootFd = fd;
    return 0;
}

void ConfinedDir::close()
{
    if (mCachedFd >= 0)
        ::close(mCachedFd);
    mCachedFd = -1;
    mCachedPath.clear();
    if (mRootFd >= 0)
        ::close(mRootFd);
    mRootFd = -1;
}

bool ConfinedDir::validComponent(const std::string& name)
{
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\0') == std::string::npos;
}

int ConfinedDir::openParent(const Components& components, std::size_t count, bool create, int& error)
{
    error = 0;
    if (mRootFd < 0) {
        error = EBADF;
        return -1;
    }
    if (count == 0)
        return mRootFd;
    if (mCachedFd >= 0 && mCachedPath.size() == count &&
        std::equal(mCachedPath.begin(), mCachedPath.end(), components.begin()))
        return mCachedFd;

    int fd = mRootFd;
    for (std::size_t i = 0; i < count; ++i) {
        const std::string& name = components[i];
        if (!validComponent(name)) {
            error = EINVAL;
            break;
        }
        if (create && ::mkdirat(fd, name.c_str(), 0755) != 0 && errno != EEXIST) {
            error = errno;
            break;
        }
        const int next = ::openat(fd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (next < 0)
            error = errno;
        if (fd != mRootFd)
            ::close(fd);
        if (next < 0)
            return -1;
        fd = next;
    }
    if (error != 0) {
        if (fd != mRootFd)
            ::close(fd);
        return -1;
    }
    if (mCachedFd >= 0)
        ::close(mCachedFd);
    mCachedFd = fd;
    mCachedPath.assign(components.begin(), components.begin() + static_cast<std::ptrdiff_t>(count));
    return fd;
}

int ConfinedDir::makeDirs(const Components& components)
{
    int error = 0;
    openParent(components, components.size(), true, error);
    return error;
}

int ConfinedDir::createFile(const Components& components, OutputFile& out)
{
    out.close();
    if (components.empty() || !validComponent(components.back()))
        return EINVAL;
    int error = 0;
    const int parent = openParent(components, components.size() - 1, true, error);
    if (parent < 0)
        return error;
    const int fd = ::openat(parent, components.back().c_str(),
                            O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
    if (fd < 0)
        return errno;
    // Only a regular file is written to (a FIFO or device planted in the
    // folder is refused; O_NONBLOCK keeps a FIFO from blocking the open).
    struct stat st {};
    const int statError = ::fstat(fd, &st) == 0 ? 0 : errno;
    if (statError != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return statError != 0 ? statError : EINVAL;
    }
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0)
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    out.mFd = fd;
    return 0;
}

int ConfinedDir::removeFile(const Components& components)
{
    if (components.empty() || !validComponent(components.back()))
        return EINVAL;
    int error = 0;
    const int parent = openParent(components, components.size() - 1, false, error);
    if (parent < 0)
        return error;
    return ::unlinkat(parent, components.back().c_str(), 0) == 0 ? 0 : errno;
}

int ConfinedDir::renameFile(const Components& components, const std::string& newName)
{
    if (components.empty() || !validComponent(components.back()) || !validComponent(newName))
        return EINVAL;
    int error = 0;
    const int parent = openParent(components, components.size() - 1, false, error);
    if (parent < 0)
        return error;
    return ::renameat(parent, components.back().c_str(), parent, newName.c_str()) == 0 ? 0 : errno;
}

} // namespace os
