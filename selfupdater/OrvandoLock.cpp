/*
 * Takes the main program's lock file by polling: acquire() tries, sleeps and tries again until it
 * succeeds, fails for good or runs out of time. The destructor releases a lock still held.
 */
#include "selfupdater/OrvandoLock.h"

#include "foundation/Log.h"
#include "foundation/fileutils/FileUtils.h"
#include "foundation/fileutils/LockFiles.h"
#include "platform/selfupdate/VantrelNames.h"

#include <QElapsedTimer>
#include <QThread>

namespace vantrel {

OrvandoLock::OrvandoLock(const QString& folder)
{
    QString dir = folder.isEmpty() ? QString::fromStdString(FileUtils::tempPath()) : folder;
    if (!dir.isEmpty())
        mPath = dir + "/" + QString::fromLatin1(kMainProgramName) + ".lock";
}

OrvandoLock::~OrvandoLock()
{
    release();
}

bool OrvandoLock::acquire(int timeoutMs)
{
    if (mHeld)
        return true;
    if (mPath.isEmpty()) {
        LOG_PRINT(LOG_ERROR, "no private temporary folder: no lock to wait for");
        // Reports success without a lock, so held() stays false and release() has nothing to
        // unlock.
        return true;
    }
    mLock = std::make_unique<QLockFile>(mPath);
    // As Orvando: only the owner's end frees the lock, never its age; a lock
    // file left by an Orvando that died before it wrote its id is taken over.
    mLock->setStaleLockTime(0);
    QElapsedTimer timer;
    timer.start();
    bool waited = false;
    for (;;) {
        // The attempt comes before the time check, so a timeout of 0 still tries once.
        if (lockfiles::take(*mLock, mPath)) {
            mHeld = true;
            if (waited)
                LOG_PRINT(LOG_INFO, "Orvando has ended after %lld ms", static_cast<long long>(timer.elapsed()));
            return true;
        }
        // Only LockFailedError means that another process holds the lock; waiting would not cure
        // other errors, so they end the wait at once.
        if (mLock->error() != QLockFile::LockFailedError) {
            LOG_PRINT(LOG_ERROR, "lock file error %d on %s", static_cast<int>(mLock->error()),
                     qUtf8Printable(mPath));
            return false;
        }
        if (timer.elapsed() >= timeoutMs) {
            LOG_PRINT(LOG_ERROR, "Orvando still runs after %d ms", timeoutMs);
            return false;
        }
        if (!waited)
            LOG_PRINT(LOG_INFO, "waiting for Orvando to end");
        waited = true;
        QThread::msleep(100);
    }
}

void OrvandoLock::release()
{
    if (mHeld && mLock)
        mLock->unlock();
    mHeld = false;
}

} // namespace vantrel
