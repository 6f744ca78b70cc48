#pragma once
// One installation of Orvando and Vantrel in a temporary folder, served by
// the local update server, for the out-of-process update tests: it writes
// the package description Orvando leaves behind, runs the real Vantrel,
// reads what it recorded, and starts and stops the real Orvando.
#include "tests/selfupdater/support/VantrelFixtures.h"
#include "tools/update-server/harness/LocalUpdateServer.h"

#include <QProcess>

#include <memory>
#include <string>
#include <vector>

namespace vantreltest {

extern const char* const kOldVersion;
extern const char* const kNewVersion;

struct Description {
    std::string source;      // the package's path on the server
    long long size = 0;
    std::string sha1;
    std::string package = "orvando";  // empty: the download is the program itself
    std::string exec = "Orvando";
    bool mainBinary = true;
};

class UpdateRun {
public:
    // A fresh installation below a new temporary folder (or a new folder
    // in `parentFolder`, a drive's), holding a copy of the current Orvando,
    // Vantrel and the start script, its configuration trusting the test CA.
    explicit UpdateRun(const updateserver::LocalServerSetup& setup, const std::string& parentFolder = std::string());
    // Ends the installation's programs and removes its folder: the copies
    // are large and the tests make many.
    ~UpdateRun();
    UpdateRun(const UpdateRun&) = delete;
    UpdateRun& operator=(const UpdateRun&) = delete;

    const std::string& parent() const { return mParent; }
    const std::string& install() const { return mInstall; }
    std::string workFolder() const { return mParent + "/.Orvando.update"; }
    Snapshot installSnapshot() const { return snapshot(mInstall, {"log"}); }

    // The description in Orvando's download folder; `host` the server origin.
    static void writeDescription(const std::string& host, const Description& d);
    static std::string downloadFolder();
    static std::string errorLog();
    static void clearSharedFiles();

    using Environment = std::vector<std::pair<std::string, std::string>>;
    // Runs Vantrel to its end (-1 when it did not end in time).
    int runVantrel(const std::vector<std::string>& args, int timeoutMs = 240000, const Environment& extra = {});
    std::unique_ptr<QProcess> startVantrel(const std::vector<std::string>& args, const Environment& extra = {});
    // Starts the installation's Orvando as a user does: through its start
    // script, offscreen.
    std::unique_ptr<QProcess> startOrvando(const std::vector<std::string>& args, const Environment& extra = {});
    // Starts package/Orvando itself, as Vantrel starts it.
    std::unique_ptr<QProcess> startProgramFolderOrvando(const std::vector<std::string>& args,
                                                        const Environment& extra = {});
    std::vector<std::string> normalArgs() const;

    // The lines of the program's hourly logs in this installation.
    std::string logText(const std::string& program) const;
    // The states Vantrel ran, repeated progress states counted once.
    std::vector<int> stateSequence() const;
    // How often an Orvando of this installation reported `version` so far.
    int orvandoStarts(const std::string& version) const;
    // Waits until `count` starts of `version` are in the log.
    bool waitForOrvandoStarts(const std::string& version, int count, int timeoutMs = 60000) const;
    // The processes running a program of this installation (or of its
    // work folder).
    std::vector<int> programsRunning() const;
    // Ends them (SIGTERM, then SIGKILL after the limit); true when they
    // ended in time.
    bool stopPrograms(int timeoutMs = 60000) const;
    // Whether a process holds Orvando's single-instance lock.
    static bool orvandoRunning();

private:
    std::string mParent;
    std::string mInstall;
};

} // namespace vantreltest
