#pragma once
// The work of one self-update: reads the package description Orvando left
// in the download folder, picks this platform's package and install record,
// downloads the package on a thread of its own and checks it (2xx answer,
// size and SHA-1 of the description), installs it on a second thread as a
// staged, reversible exchange of the program folder, and starts Orvando
// again. Every outcome goes to the listener as a VantrelState.
#include "foundation/fileutils/ProcessUtils.h"
#include "platform/selfupdate/StagedInstall.h"
#include "server/selfupdate/LiveUpdateScript.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>

namespace vantrel::service {

using VantrelScript = LiveUpdateScript;

// The steps of a self-update: what the service reports and what the state
// machine runs (a step that names no next one ends a run of the machine).
enum VantrelState : int {
    StateEnd = 0,
    StateIdle = 1,
    StateFindPackage = 2,
    StateDownloading = 3,
    StateDownloaded = 4,
    StateFindInstall = 5,
    StateInstalling = 6,
    StateInstalled = 7,
    StateRemoveTempFiles = 8,
    StateRestartOrvando = 9,
    StateFinish = 10,
    StateNoUpdateFile = 11,
    StateNoNetwork = 12,
    StateFailRetry = 13,
};

class IVantrelService {
public:
    virtual void reportState(const int& state, double progress) = 0;

protected:
    ~IVantrelService() = default;
};

class VantrelService {
public:
    static VantrelService& getInstance();

    // `applicationDir`: the program folder (empty: Qt's application folder).
    explicit VantrelService(const std::string& applicationDir = std::string());
    ~VantrelService();
    VantrelService(const VantrelService&) = delete;
    VantrelService& operator=(const VantrelService&) = delete;

    void setListener(IVantrelService* listener) { mListener = listener; }
    // Loads the package description.
    void initialize();

    bool findScriptPackageFromXml();
    bool findScriptFileFromXml();

    std::string getDownloadDirectory() const;
    std::string getDownloadUrl() const;
    std::string getReleaseVersion();
    const std::string& installPath() const { return mInstallPath; }

    // Start the download or the install on its own thread and return at once.
    void runDownloadThread();
    void runInstallThread();
    // Runs restartOrvando on the install thread, then reports StateFinish;
    // restarted() tells its outcome.
    void runRestartThread();
    bool restarted() const { return mRestarted; }
    // Whether restartOrvando has come to its end (committed or rolled back).
    bool restartDone() const { return mRestartDone; }
    // Waits for both threads (the end of the program, a retry).
    void joinThreads();
    // Stops a running download (the program ends).
    void cancel() { mCancel = true; }
    // Called just before Orvando is started (Vantrel lets go of Orvando's
    // single-instance lock there).
    void setBeforeStart(std::function<void()> hook) { mBeforeStart = std::move(hook); }

    // Finishes or undoes an install that a kill left (before anything else).
    void repairInterruptedInstall();
    // Removes the downloaded package and the description.
    bool removeTempFiles();
    // Checks that the installed Vantrel starts, then starts the new Orvando
    // and waits until it has run well: it reports the release's version
    // once its main window is up, within the start window, and still runs
    // at the end of the settle time. Only then does the backup go. When
    // either program does not run so, or the wait is cancelled (the user
    // closed Vantrel), the new Orvando is ended, the old program folder is
    // put back, the release is remembered as refused and the old Orvando
    // started instead. True when the new one runs.
    bool restartOrvando();
    // Why the last restartOrvando failed.
    const std::string& failure() const { return mFailure; }
    // Starts the installed Orvando, whatever version it is (failure ends).
    bool startInstalledOrvando();
    // Whether an install has put a new program folder in place (not yet
    // committed or restored).
    bool installPending() const { return mStage.swapped(); }

    // The download percentage of `now` bytes of `total`; 0 while the total
    // is not known (0 or less), never a division by zero.
    static double percentOf(int64_t total, int64_t now);

    // The download file's path: the download folder + the last name of the
    // package's source; empty when that is no plain file name.
    std::string downloadFilePath() const;

private:
    std::string installedProgram() const;
    // Starts the new Orvando; empty when it runs as the release, else why not.
    std::string startNewOrvando(ProcessUtils::WatchedStart& start);
    // Empty when the installed Vantrel starts, else why not.
    std::string checkNewVantrel();
    void downloadBody();
    void installBody();
    void report(int state, double progress);
    bool onProgress(int64_t total, int64_t now);

    IVantrelService* mListener = nullptr;
    std::string mInstallPath;
    double mLastProgress = 0.0;
    std::unique_ptr<VantrelScript> mScript;
    std::string mReleaseVersion;
    std::string mReleaseDate;
    ScriptPackage mScriptPackage;
    ScriptFile mScriptFile;
    StagedInstall mStage;
    std::atomic<bool> mCancel{false};
    bool mOversize = false; // the download passed the described size
    std::function<void()> mBeforeStart;
    std::string mFailure;
    std::atomic<bool> mRestarted{false};
    std::atomic<bool> mRestartDone{false};
    std::thread mDownloadThread;
    std::thread mInstallThread;
};

} // namespace vantrel::service
