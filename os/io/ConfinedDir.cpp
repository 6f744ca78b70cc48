/*
 * Works on files below one root folder that is opened by path once and then held as a descriptor.
 * Operations on a nested name check the last component, get its folder from openParent and act on
 * the name relative to that folder. openParent keeps the last folder it reached in a one-entry
 * cache shared by later calls, so a descriptor it returns is good only until the next walk or
 * close(). Files opened for writing or locking are handed to an OutputFile or LockedFile, which
 * then owns the descriptor. Results are 0 or an errno value.
 */
#include "os/io/ConfinedDir.h"

#include "os/Files.h"

#include <cerrno>
#include <dirent.h>
#include <sys/file.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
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

// A second call finds mFd at -1 and returns 0, so the destructor may follow an explicit close.
int OutputFile::close()
{
    if (mFd < 0)
        return 0;
    const int rc = ::close(mFd);
    // Forgotten even when the close failed: Linux has freed the number by then, and closing it
    // again could hit a descriptor opened since.
    mFd = -1;
    return rc == 0 ? 0 : errno;
}

ConfinedDir::~ConfinedDir()
{
    close();
}

// The old root goes first, so a failed open leaves the object closed instead of still working
// below the previous folder.
int ConfinedDir::open(const std::string& path)
{
    close();
    if (path.empty())
        return ENOENT;
    std::error_code ec;
    // The error code is not looked at: if the folder could not be made, the open below fails and
    // its errno is returned.
    std::filesystem::create_directories(path, ec);
    const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    mRootFd = fd;
    return 0;
}

void ConfinedDir::close()
{
    // The cache goes with the root; kept, the same components would match a folder below the old
    // root after the next open().
    if (mCachedFd >= 0)
        ::close(mCachedFd);
    mCachedFd = -1;
    mCachedPath.clear();
    if (mRootFd >= 0)
        ::close(mRootFd);
    mRootFd = -1;
}

// A null byte is refused because c_str() ends there: "..", a null and "x" would pass the ".." test
// as a string, yet reach the kernel as "..".
bool ConfinedDir::validComponent(const std::string& name)
{
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\0') == std::string::npos;
}

// Walks one component at a time, each opened relative to the one before. For {"a", "b", "c.txt"}
// and count 2 it opens "a", then "b" inside it, closes "a" and caches "b". The object keeps
// ownership of the result, whether root or cached folder.
int ConfinedDir::openParent(const Components& components, std::size_t count, bool create, int& error)
{
    error = 0;
    if (mRootFd < 0) {
        error = EBADF;
        return -1;
    }
    if (count == 0)
        return mRootFd;
    // A hit needs the same length and the same names: with {"a", "b"} cached, count 2 of {"a",
    // "b", "d.txt"} matches, count 1 does not.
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
        // EEXIST is accepted whatever holds the name; the openat below then refuses it if it is a
        // file or a link.
        if (create && ::mkdirat(fd, name.c_str(), 0755) != 0 && errno != EEXIST) {
            error = errno;
            break;
        }
        const int next = ::openat(fd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        // Saved before the close below, which may change errno.
        if (next < 0)
            error = errno;
        // Intermediate folders belong to this walk and are closed once passed; the root is only
        // borrowed.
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
    // Replaced only after the whole walk succeeded, so a failed walk leaves the earlier cached
    // folder usable.
    if (mCachedFd >= 0)
        ::close(mCachedFd);
    mCachedFd = fd;
    mCachedPath.assign(components.begin(), components.begin() + static_cast<std::ptrdiff_t>(count));
    return fd;
}

// Walks all components, so the last folder ends up cached and a file created in it next needs no
// new walk. An empty list succeeds when the root is open.
int ConfinedDir::makeDirs(const Components& components)
{
    int error = 0;
    openParent(components, components.size(), true, error);
    return error;
}

int ConfinedDir::createFile(const Components& components, OutputFile& out, unsigned mode)
{
    // For example 0666 becomes 0664 and 0777 becomes 0775; set-id and sticky bits are dropped.
    const mode_t permissions = static_cast<mode_t>(mode) & 0777 & ~static_cast<mode_t>(S_IWOTH);
    out.close();
    if (components.empty() || !validComponent(components.back()))
        return EINVAL;
    int error = 0;
    const int parent = openParent(components, components.size() - 1, true, error);
    if (parent < 0)
        return error;
    // O_NOFOLLOW makes the open fail on a link in the last place, before O_TRUNC could empty the
    // file it points to.
    const int fd = ::openat(parent, components.back().c_str(),
                            O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, permissions);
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
    // Non-blocking mode was wanted for the open alone; writes go through an ordinary blocking
    // descriptor.
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0)
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    // A file that was there keeps its mode through the open, and the
    // creation mode is cut by the umask: the mode is set as asked.
    if (::fchmod(fd, permissions) != 0) {
        const int error = errno;
        ::close(fd);
        return error;
    }
    // Handed over only after every step succeeded, so on failure `out` stays closed.
    out.mFd = fd;
    return 0;
}

// A missing parent is reported, not created. The name itself is unlinked: for a link, its target
// stays.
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

// Both names are resolved in the same parent descriptor, and the check of newName keeps something
// like "../x" from leaving it.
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

namespace {

// Set once linking by the descriptor itself was refused (it takes a
// privilege): the file is linked through its /proc name from then on.
std::atomic<bool> gEmptyPathRefused {false};

// Gives an open file a name in `parent` and returns 0 or errno. EEXIST comes back to linkFile,
// which deals with it.
int linkDescriptor(int fd, int parent, const char* name)
{
    // Relaxed order is enough, as the flag guards no other data; a thread that sees it late makes
    // one more refused call.
    if (!gEmptyPathRefused.load(std::memory_order_relaxed)) {
        if (::linkat(fd, "", parent, name, AT_EMPTY_PATH) == 0)
            return 0;
        if (errno != ENOENT && errno != EPERM)
            return errno;
        gEmptyPathRefused = true;
    }
    // The prefix has 14 characters and an int at most 11, so 26 bytes with the final null would
    // do.
    char self[64];
    std::snprintf(self, sizeof self, "/proc/self/fd/%d", fd);
    // The /proc entry is itself a link: AT_SYMLINK_FOLLOW makes the call link the open file and
    // not that entry.
    return ::linkat(AT_FDCWD, self, parent, name, AT_SYMLINK_FOLLOW) == 0 ? 0 : errno;
}

} // namespace

int ConfinedDir::createUnnamedFile(const Components& folder, OutputFile& out)
{
    out.close();
    int error = 0;
    const int parent = openParent(folder, folder.size(), true, error);
    if (parent < 0)
        return error;
    // O_TMPFILE takes a folder and makes the file on its file system. O_EXCL must stay out, since
    // it would forbid linking the file later.
    const int fd = ::openat(parent, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0644);
    if (fd < 0)
        return errno == EISDIR ? EOPNOTSUPP : errno; // EISDIR: a kernel without O_TMPFILE
    out.mFd = fd;
    return 0;
}

// linkat never overwrites, so a taken name is unlinked and the link tried again, three times at
// most. `out` stays open and owned by the caller.
int ConfinedDir::linkFile(const OutputFile& out, const Components& components)
{
    if (!out.isOpen())
        return EBADF;
    if (components.empty() || !validComponent(components.back()))
        return EINVAL;
    int error = 0;
    const int parent = openParent(components, components.size() - 1, true, error);
    if (parent < 0)
        return error;
    const char* name = components.back().c_str();
    // A file of the name goes first; another writer may put one back in
    // between (two names that one file system takes for the same).
    for (int attempt = 0; attempt < 3; ++attempt) {
        const int rc = linkDescriptor(out.mFd, parent, name);
        if (rc != EEXIST)
            return rc;
        // ENOENT means someone else removed the name first, which serves as well. Without
        // AT_REMOVEDIR a folder is refused, so it is never replaced.
        if (::unlinkat(parent, name, 0) != 0 && errno != ENOENT)
            return errno;
    }
    return EEXIST;
}

int ConfinedDir::moveFile(const Components& from, const Components& to)
{
    if (from.empty() || to.empty() || !validComponent(from.back()) || !validComponent(to.back()))
        return EINVAL;
    int error = 0;
    // The source folder must exist; only the folders of the destination are created.
    const int fromParent = openParent(from, from.size() - 1, false, error);
    if (fromParent < 0)
        return error;
    // The next walk may close the folder just opened: it is held apart.
    const int held = ::fcntl(fromParent, F_DUPFD_CLOEXEC, 0);
    // With from {"a", "f"} and to {"b", "f"}, caching "b" closes the descriptor of "a"; the
    // duplicate survives that.
    if (held < 0)
        return errno;
    const int toParent = openParent(to, to.size() - 1, true, error);
    // Holds the walk's error when toParent is -1; both outcomes then pass the one close of the
    // duplicate.
    int rc = error;
    if (toParent >= 0)
        rc = ::renameat(held, from.back().c_str(), toParent, to.back().c_str()) == 0 ? 0 : errno;
    ::close(held);
    return rc;
}

// Works directly in the root and, unlike openParent, reports EEXIST, so 0 means that this call
// made the folder.
int ConfinedDir::makeNewDir(const std::string& name)
{
    if (mRootFd < 0)
        return EBADF;
    if (!validComponent(name))
        return EINVAL;
    return ::mkdirat(mRootFd, name.c_str(), 0700) == 0 ? 0 : errno;
}

int ConfinedDir::removeDir(const Components& components)
{
    if (components.empty() || !validComponent(components.back()))
        return EINVAL;
    int error = 0;
    const int parent = openParent(components, components.size() - 1, false, error);
    if (parent < 0)
        return error;
    // AT_REMOVEDIR removes only an empty folder; one with entries stays and gives an error.
    return ::unlinkat(parent, components.back().c_str(), AT_REMOVEDIR) == 0 ? 0 : errno;
}

LockedFile::~LockedFile()
{
    release();
}

void LockedFile::release()
{
    if (mFd >= 0)
        ::close(mFd); // frees the lock
    mFd = -1;
}

// One read from offset 0, independent of the file position; text beyond 4096 bytes is not
// returned.
int LockedFile::read(std::string& text) const
{
    if (mFd < 0)
        return EBADF;
    char buffer[4096];
    const ssize_t n = ::pread(mFd, buffer, sizeof buffer, 0);
    if (n < 0)
        return errno;
    text.assign(buffer, static_cast<std::size_t>(n));
    return 0;
}

int LockedFile::write(const std::string& text)
{
    if (mFd < 0)
        return EBADF;
    // Emptied first, or a shorter text would leave the old tail: "12" written over "34567" would
    // read "12567".
    if (::ftruncate(mFd, 0) != 0)
        return errno;
    return writeAllAt(mFd, text.data(), text.size(), 0);
}

int ConfinedDir::listDir(const Components& components, std::vector<Entry>& entries)
{
    entries.clear();
    int error = 0;
    const int parent = openParent(components, components.size(), false, error);
    if (parent < 0)
        return error;
    // Its own descriptor: closedir closes it, the cached one stays open.
    const int fd = ::openat(parent, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    // On success the stream owns fd and closedir closes it; on failure it is still ours to close.
    DIR* dir = ::fdopendir(fd);
    if (!dir) {
        const int rc = errno;
        ::close(fd);
        return rc;
    }
    int rc = 0;
    for (;;) {
        // readdir returns null both at the end and on an error; only errno tells them apart, and
        // the calls of the previous round may have set it.
        errno = 0;
        const dirent* d = ::readdir(dir);
        if (!d) {
            rc = errno;
            break;
        }
        const std::string name = d->d_name;
        if (name == "." || name == "..")
            continue;
        struct stat st {};
        Entry entry;
        entry.name = name;
        // The link itself is examined, so a link to a folder counts as Other. An entry whose
        // status cannot be read is still listed, also as Other.
        if (::fstatat(fd, d->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0)
            entry.kind = S_ISREG(st.st_mode) ? Entry::File : S_ISDIR(st.st_mode) ? Entry::Folder : Entry::Other;
        entries.push_back(std::move(entry));
    }
    ::closedir(dir);
    return rc;
}

// `create` applies to the file alone: a missing parent folder is an error in either case.
int ConfinedDir::lockFile(const Components& components, bool create, bool wait, LockedFile& out)
{
    out.release();
    if (components.empty() || !validComponent(components.back()))
        return EINVAL;
    int error = 0;
    const int parent = openParent(components, components.size() - 1, false, error);
    if (parent < 0)
        return error;
    const int fd = ::openat(parent, components.back().c_str(),
                            (create ? O_RDWR | O_CREAT : O_RDWR) | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
    if (fd < 0)
        return errno;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return EINVAL;
    }
    // A signal may interrupt the wait, which is then resumed; without `wait`, LOCK_NB makes flock
    // return at once.
    while (::flock(fd, LOCK_EX | (wait ? 0 : LOCK_NB)) != 0) {
        if (errno == EINTR)
            continue;
        const int rc = errno;
        ::close(fd);
        return rc;
    }
    // The lock lasts as long as this open descriptor, so handing it over hands over the lock.
    out.mFd = fd;
    return 0;
}

} // namespace os
