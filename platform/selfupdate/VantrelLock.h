#pragma once
// One Vantrel at a time: a running Vantrel holds this lock ("Vantrel.lock"
// in the private temporary folder) from its start to its end, and a second
// Vantrel turns itself away. Orvando takes it for the repair at its start,
// so that it never repairs an install that a running Vantrel is making.
#include <QLockFile>
#include <QString>

#include <memory>

namespace vantrel {

class VantrelLock {
public:
    // `folder` replaces the private temporary folder (tests).
    explicit VantrelLock(const QString& folder = QString());
    ~VantrelLock();
    VantrelLock(const VantrelLock&) = delete;
    VantrelLock& operator=(const VantrelLock&) = delete;

    // One try: true when this process holds the lock now (also when there
    // is no private folder, where no Vantrel can hold it either).
    bool tryAcquire();
    void release();
    bool held() const { return mHeld; }

private:
    QString mPath;
    std::unique_ptr<QLockFile> mLock;
    bool mHeld = false;
};

} // namespace vantrel
