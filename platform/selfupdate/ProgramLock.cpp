/*
 * Takes and frees one lock file per object through QLockFile. The constructor settles the path
 * once; acquire then polls until the lock is taken, the lock file fails or the time is up. mHeld
 * ties the calls together: while it is set, another acquire returns at once, and without it
 * release leaves the lock alone, so the destructor can call it in any state.
 */
#include "platform/selfupdate/ProgramLock.h"

#include "foundation/Log.h"
#include "foundation/fileutils/FileUtils.h"
#include "foundation/fileutils/LockFiles.h"

#include <QElapsedTimer>
#include <QThread>

namespace vantrel {

ProgramLock::ProgramLock(const QString& program, const QString& folder)
    : mProgram(program)
{
    const QString dir = folder.isEmpty() ? QString::fromStdString(FileUtils::tempPath()) : folder;
    if (!dir.isEmpty())
        mPath = dir + "/" + program + ".lock";
}

ProgramLock::~ProgramLock()
{
    release();
}

bool ProgramLock::acquire(int timeoutMs)
{
    if (mHeld)
        return true;
    mFailed = false;
    if (mPath.isEmpty()) {
        LOG_PRINT(LOG_ERROR, "no private temporary folder: no %s lock to take", qUtf8Printable(mProgram));
        // mHeld stays false here, so held() can be false after acquire returned true.
        return true;
    }
    mLock = std::make_unique<QLockFile>(mPath);
    // As the programs themselves: only the owner's end frees the lock; a
    // lock file left by a program that died before it wrote its id is
    // taken over.
    mLock->setStaleLockTime(0);
    QElapsedTimer timer;
    timer.start();
    bool waited = false;
    for (;;) {
        if (lockfiles::take(*mLock, mPath)) {
            mHeld = true;
            if (waited)
                LOG_PRINT(LOG_INFO, "%s has ended after %lld ms", qUtf8Printable(mProgram),
                          static_cast<long long>(timer.elapsed()));
            return true;
        }
        // Waiting helps only against another holder; any other error ends the loop at once.
        if (mLock->error() != QLockFile::LockFailedError) {
            LOG_PRINT(LOG_ERROR, "lock file error %d on %s: no other %s is known to hold it",
                      static_cast<int>(mLock->error()), qUtf8Printable(mPath), qUtf8Printable(mProgram));
            mFailed = true;
            return false;
        }
        // Checked after a try, so 0 still gets one; with 250 the tries fall near 0, 100, 200 and
        // 300 ms, and the last gives up.
        if (timer.elapsed() >= timeoutMs) {
            LOG_PRINT(LOG_INFO, "%s still runs after %d ms: it holds %s", qUtf8Printable(mProgram), timeoutMs,
                      qUtf8Printable(mPath));
            return false;
        }
        if (!waited)
            LOG_PRINT(LOG_INFO, "waiting for %s to end", qUtf8Printable(mProgram));
        waited = true;
        QThread::msleep(100);
    }
}

void ProgramLock::release()
{
    if (mHeld && mLock)
        mLock->unlock();
    mHeld = false;
}

} // namespace vantrel
