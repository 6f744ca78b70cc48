#include "foundation/fileutils/LockFiles.h"

#include "foundation/Log.h"
#include "os/Files.h"

#include <QFile>

#include <cerrno>
#include <ctime>


namespace lockfiles {

bool heldByLiveOwner(const QString& path)
{
    os::FileLockState state;
    if (const int error = os::probeFileLock(QFile::encodeName(path).toStdString(), state))
        return error != ENOENT;  // unreadable: counted as held, never taken over
    if (state.locked)
        return true;
    // An owner locks its file right after making it and only then writes
    // its process id: an empty file may still be in its hands.
    const double ageMs = std::difftime(std::time(nullptr), static_cast<std::time_t>(state.modifiedSeconds)) * 1000.0;
    return state.size == 0 && ageMs < kOwnerStartMs;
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
