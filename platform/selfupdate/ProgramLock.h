#pragma once
// The single-instance lock of one of the two programs, as Vantrel and the
// repair at Orvando's start take it: "<program>.lock" in the private
// temporary folder, which only its owner's end frees, never its age.
//
// - "Vantrel.lock": one Vantrel at a time. A running Vantrel holds it from
//   its start to its end, and a second Vantrel turns itself away. Orvando
//   takes it for the repair at its start, so that it never repairs an
//   install that a running Vantrel is making.
// - "Orvando.lock", Orvando's own: Vantrel waits until Orvando has let it
//   go (Orvando quits after starting Vantrel), holds it while it works, and
//   lets it go before it starts Orvando again, so the two never work on the
//   installation and the settings at once. While Vantrel holds it, an
//   Orvando started by hand turns itself away.
#include <QLockFile>
#include <QString>

#include <memory>

namespace vantrel {

class ProgramLock {
public:
    // The lock of `program` ("Vantrel", "Orvando"); `folder` replaces the
    // private temporary folder (tests).
    explicit ProgramLock(const QString& program, const QString& folder = QString());
    ~ProgramLock();
    ProgramLock(const ProgramLock&) = delete;
    ProgramLock& operator=(const ProgramLock&) = delete;

    // Waits up to `timeoutMs` (0: one try) for a live owner to let the
    // lock go. True when this process holds it now, or when there is no
    // private folder (then no program can hold it either).
    // False too when the lock file cannot be made or read (a full disk,
    // no rights): failed() tells that case apart from a live owner.
    bool acquire(int timeoutMs = 0);
    bool failed() const { return mFailed; }
    void release();
    bool held() const { return mHeld; }

private:
    QString mProgram;
    QString mPath;
    std::unique_ptr<QLockFile> mLock;
    bool mHeld = false;
    bool mFailed = false;
};

} // namespace vantrel
