#pragma once
// Orvando's single-instance lock, taken by Vantrel so that the two programs
// never work on the installation and the settings at once: Vantrel waits
// until Orvando has let it go (Orvando quits after starting Vantrel), holds
// it while it works, and lets it go before it starts Orvando again. While
// Vantrel holds it, an Orvando started by hand turns itself away.
#include <QLockFile>
#include <QString>

#include <memory>

namespace vantrel {

class OrvandoLock {
public:
    // The lock file Orvando uses: the private temporary folder +
    // "Orvando.lock"; `folder` replaces that folder (tests).
    explicit OrvandoLock(const QString& folder = QString());
    ~OrvandoLock();

    // Waits up to `timeoutMs` for the lock. True when it is held now, or
    // when there is no private folder (then no Orvando can hold it either).
    bool acquire(int timeoutMs);
    void release();
    bool held() const { return mHeld; }

private:
    QString mPath;
    std::unique_ptr<QLockFile> mLock;
    bool mHeld = false;
};

} // namespace vantrel
