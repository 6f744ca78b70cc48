#include "foundation/fileutils/LockFiles.h"

#include "foundation/Log.h"

#include <QFile>

#include <cerrno>
#include <ctime>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace lockfiles {

bool heldByLiveOwner(const QString& path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return errno != ENOENT;  // unreadable: counted as held, never taken over
    struct stat st {};
    bool held = true;
    if (::fstat(fd, &st) == 0 && ::flock(fd, LOCK_SH | LOCK_NB) == 0) {
        ::flock(fd, LOCK_UN);
        // An owner locks its file right after making it and only then
        // writes its process id: an empty file may still be in its hands.
        const double ageMs = std::difftime(std::time(nullptr), st.st_mtime) * 1000.0;
        held = st.st_size == 0 && ageMs < kOwnerStartMs;
    }
    ::close(fd);
    return held;
}

bool take(QLockFile& lock, const QString& path)
{
    if (lock.tryLock(0))
        return true;
    if (lock.error() != QLockFile::LockFailedError || heldByLiveOwner(path))
        return false;
    // Removed only while nobody holds it (QLockFile locks it for that).
    if (lock.removeStaleLockFile())
        LOG_PRINT(LOG_WARN, "%s had no owner any more: taken over", qUtf8Printable(path));
    return lock.tryLock(0);
}

} // namespace lockfiles
