/*
 * Fixes the lock path once at construction and then guards it with a QLockFile. tryAcquire() and
 * release() share mHeld, so repeated calls to either do no harm, and the destructor gives back a
 * lock that is still held.
 */
#include "platform/selfupdate/VantrelLock.h"

#include "foundation/Log.h"
#include "foundation/fileutils/FileUtils.h"
#include "foundation/fileutils/LockFiles.h"

namespace vantrel {

VantrelLock::VantrelLock(const QString& folder)
{
    const QString dir = folder.isEmpty() ? QString::fromStdString(FileUtils::tempPath()) : folder;
    if (!dir.isEmpty())
        mPath = dir + "/Vantrel.lock";
}

VantrelLock::~VantrelLock()
{
    release();
}

bool VantrelLock::tryAcquire()
{
    if (mHeld)
        return true;
    if (mPath.isEmpty()) {
        LOG_PRINT(LOG_ERROR, "no private temporary folder: no lock to take");
        // mHeld stays false on this path: the caller may go on, but held() says no and release()
        // has nothing to unlock.
        return true;
    }
    mLock = std::make_unique<QLockFile>(mPath);
    mLock->setStaleLockTime(0);
    mHeld = lockfiles::take(*mLock, mPath);
    if (!mHeld)
        LOG_PRINT(LOG_INFO, "another Vantrel holds %s (error %d)", qUtf8Printable(mPath),
                  static_cast<int>(mLock->error()));
    return mHeld;
}

void VantrelLock::release()
{
    if (mHeld && mLock)
        mLock->unlock();
    mHeld = false;
}

} // namespace vantrel
