#pragma once
// The real Orvando as its users meet it, for the journey tests: a copy of
// the built program in a temporary installation, its configuration
// pointing at the local update server (TLS verified against a test CA), a
// virtual X display of its own, and a hand and eyes from outside. The hand
// moves the pointer, clicks and types through the X server (xdotool), as a
// person would; the eyes are the program's read-only UI probe, which tells
// where a named control is shown and what it says, and takes pictures.
#include "tools/update-server/harness/LocalUpdateServer.h"

#include <QJsonObject>
#include <QProcess>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace journey {

// What the probe said of one shown control.
struct Shown {
    bool found = false;
    double x = 0, y = 0, width = 0, height = 0;  // on the screen
    bool enabled = false;
    bool checked = false;
    bool truncated = false;  // a text cut short (elided)
    QString text;
};

class Journey {
public:
    // `name` names the folder of the step pictures (below the build's
    // journeys folder). Skips the test (GTEST_SKIP in the caller) when
    // ready() is false: no X server or xdotool on this machine.
    // `editServerData`, where given, changes the server's copy of the
    // sample data (server.json) before the server reads it.
    explicit Journey(const std::string& name,
                     const std::function<void(nlohmann::json&)>& editServerData = nullptr);
    ~Journey();
    Journey(const Journey&) = delete;
    Journey& operator=(const Journey&) = delete;

    bool ready() const { return mReady; }
    const std::string& whyNotReady() const { return mWhyNot; }
    updateserver::LocalUpdateServer& server() { return *mServer; }
    // The server's data folder (its files below "files") and the CA its
    // certificate is checked against.
    const std::string& dataFolder() const { return mData; }
    const std::string& caFile() const { return mCaFile; }

    // Replaces the installation by the one `cmake --install` of the build
    // tree `buildDir` lays out below a prefix of its own (the prefix's
    // folder is returned); the configuration is the journey's.
    bool installWithCmake(const std::string& buildDir, std::string& prefix, std::string& error);

    // A newer release on the server, before start(): its description
    // names `version`, its package holds `programExe` as the new Orvando
    // beside the current Vantrel.
    bool announceRelease(const std::string& version, const std::string& programExe);

    // A loop device ("/dev/loop3") that the program counts as a removable
    // drive from its next start on: an image file on it stands in for a
    // stick (the kernel never reports a loop device as removable). Loop
    // devices of other tests on the machine stay fixed disks to it.
    void countAsRemovable(const std::string& deviceNode);
    // A deployment value of the installed configuration (set or replaced),
    // read by the next start; false when the configuration cannot be
    // written.
    bool setDeploymentValue(const std::string& key, const std::string& value);
    // From the next start on, the program finds no desktop opener (no
    // file manager, no browser can be started).
    void withoutDesktopOpener() { mWithoutOpener = true; }

    // The sample package with a map of `mapMiB` MiB in volumes of 1 MiB
    // in place of the small one, for a download that lasts; before start().
    bool serveLargerPackage(int mapMiB);
    // What the served package holds (its package.json: names, sizes, CRCs).
    nlohmann::json package() const;

    // Starts the program (again, keeping its user folders) and waits until
    // its probe answers.
    bool start();
    // Starts it and waits only for its start (it may end at once).
    bool launch();
    // Waits until a program of this installation answers the probe: the
    // one started, or one that another (the self-updater) started after it.
    bool waitForProbe(int timeoutMs);
    // The exit code of the program started, once it ended by itself; -1
    // while it runs or after a kill.
    int waitForEnd(int timeoutMs);
    // Closes the window as a person would (the close confirmation answered
    // Yes where it asks) and waits for the program's end; kills it after
    // the limit. The exit code, or -1 when it had to be killed. Programs of
    // the installation started by another end the same way (exit code 0).
    int quit();
    // Whether a program of this installation runs (the one started or one
    // another started).
    bool running() const;
    // The installed program's file.
    std::string installedProgram() const { return mRoot + "/install/package/Orvando"; }
    // The processes running a program of this installation.
    std::vector<int> programsOfInstall() const;

    // Asks `done` again and again (a tenth of a second apart) until it
    // says true; false when the limit passed first.
    static bool waitUntil(const std::function<bool()>& done, int timeoutMs = 30000);

    // The topmost shown control of that object name; waits up to the limit.
    Shown waitShown(const QString& objectName, int timeoutMs = 30000);
    // True when none of that name is shown within the limit.
    bool waitGone(const QString& objectName, int timeoutMs = 30000);
    Shown now(const QString& objectName);
    // The topmost shown item showing exactly `text` (a list row, a link).
    Shown waitText(const QString& text, int timeoutMs = 30000);
    bool clickText(const QString& text, int timeoutMs = 30000);

    // A left click on the middle of the control (waited for as waitShown).
    bool click(const QString& objectName, int timeoutMs = 30000);
    // A left click at that offset from the control's top left corner: a
    // row of a list, a tick box within it.
    bool clickAt(const QString& objectName, double dx, double dy, int timeoutMs = 30000);
    // Clicks the field and types the text into it.
    bool typeInto(const QString& objectName, const std::string& text);
    // Key names as xdotool knows them: "Return", "ctrl+a", "BackSpace".
    void key(const std::string& keys);

    // The terms a first start in Korea asks for before anything else: waits
    // for them and their documents, takes the picture "terms", accepts all
    // three and waits until they are gone. A GoogleTest fatal failure where a step fails (call it
    // inside ASSERT_NO_FATAL_FAILURE).
    void acceptTerms();
    // A member's first start in Korea: the terms, the login (with `remember`
    // the login kept and made automatic), and the two notices that follow an
    // accepted one, answered. A GoogleTest fatal failure where a step fails.
    void firstLogIn(const std::string& id, const std::string& password, bool remember = false);
    // The vehicle and its navigation device picked in the vehicle list, and
    // OK. A GoogleTest fatal failure where a step fails.
    void pickVehicle(const QString& vehicle, const QString& device);

    // Saves a picture of the window as NN-<step>.png; the path.
    std::string shot(const std::string& step);

    // The object names of every shown control, for a failure message.
    std::string shownNames();

    // The longest the program's GUI thread held its event loop since the
    // last ask (ms), as its watchdog measured it; -1 when it cannot say.
    int longestGapMs();
    // The program's peak resident memory so far (MiB), from /proc.
    double peakMemoryMiB() const;
    // The GUI thread's processor time the probe itself had taken (ns) when
    // it gave its last answer: what a measure of the program's GUI thread
    // takes off.
    long long probeCpuNs() const { return mProbeCpuNs; }

    // The program's log of this run so far.
    std::string logText() const;
    // Its last lines, for a failure message.
    std::string logTail() const;

private:
    QJsonObject ask(const QByteArray& request);
    bool xdotool(const QStringList& args);
    bool clickAt(const Shown& shown);

    bool mReady = false;
    std::string mWhyNot;
    std::string mRoot;
    std::string mShots;
    int mStep = 0;
    std::unique_ptr<QProcess> mDisplay;
    QString mDisplayName;
    std::unique_ptr<updateserver::LocalUpdateServer> mServer;
    std::string mData;
    std::string mCaFile;
    std::unique_ptr<QProcess> mProgram;
    QString mProbePath;
    QStringList mRemovableLoops;
    bool mWithoutOpener = false;
    long long mProbeCpuNs = 0;
};

// The user folders (XDG_CONFIG_HOME and HOME) emptied, as on a machine the
// program never ran on: the journeys of one test program share them, and
// each one's first start is a first start. A GoogleTest fatal failure
// where a folder is not set (call it inside ASSERT_NO_FATAL_FAILURE).
void freshUserFolders();

// A member of the sample data, with a vehicle of theirs and its device.
struct Member {
    const char* id;
    const char* password;
    const char* vehicle;
    const char* device;
};
// One whose map goes onto the hard disk here, one whose navigation device
// keeps its map on an exFAT SD card.
inline constexpr Member kDriver = {"lm.driver", "sample-pass-lm", "Aster", "Navi 8"};
inline constexpr Member kCardOwner = {"lm.sdcard", "sample-pass-sd", "Vela", "Navi 10"};
// The packages' volumes on the server.
inline constexpr const char* kVolumes = "/pkg/SAMPLE/MAP/";

// A GET the server answered, as its journal has it.
struct Fetch {
    std::string path;
    long long from = 0;  // the first byte asked for (0 without a Range)
};
// The GETs of paths beginning with `prefix` the server answered, in order.
std::vector<Fetch> fetchesBelow(Journey& j, const std::string& prefix);
// The CRC-32 of a file as a package's description gives it (a signed 32-bit
// number); -1 when the file cannot be read.
long long signedCrcOf(const QString& path);

// How many of the fetches after the first `before` take up a path fetched
// among those: each of them must ask from where its bytes on disk ended,
// never from the first byte (a GoogleTest failure for each that does).
int resumedFetches(const std::vector<Fetch>& fetches, size_t before);

} // namespace journey
