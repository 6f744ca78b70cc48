/*
 * Sets up a throwaway installation and drives the real programs in it as separate processes. A
 * test builds the run, writes a description into the download folder, lets Vantrel work through
 * it, and then reads the result from the log files, which are turned into text, state numbers and
 * start counts. The download folder, the error log and the instance lock lie outside the
 * installation and are shared between runs; clearSharedFiles removes the first two. Programs are
 * found by the path of their image, so one run stops only its own.
 */
#include "tests/selfupdater/support/UpdateRun.h"

#include "foundation/fileutils/FileUtils.h"
#include "os/Process.h"
#include "testsupport/TestFiles.h"
#include "testsupport/ProcessSignal.h"

#include <QDir>
#include <QElapsedTimer>
#include <QLockFile>
#include <QRegularExpression>
#include <QThread>

#include <csignal>
#include <filesystem>

namespace fs = std::filesystem;

namespace vantreltest {

// writeDescription offers the new version and normalArgs passes the old one, so with both in use
// there is an update to a higher version.
const char* const kOldVersion = "1.0.2025.0601";
const char* const kNewVersion = "9.9.2099.1231";

namespace {

std::string newFolderIn(const std::string& parentFolder)
{
    if (parentFolder.empty())
        return testsupport::makeTempDir("update");
    // create_directory returns true only for a folder it made itself, so numbers already taken are
    // passed over: with update-1 present the run gets update-2.
    for (int i = 1;; ++i) {
        const std::string folder = parentFolder + "/update-" + std::to_string(i);
        std::error_code ec;
        if (fs::create_directory(folder, ec))
            return folder;
    }
}

// The caller owns the returned process and must keep it as long as the program should run, because
// destroying a QProcess kills a program that is still running.
std::unique_ptr<QProcess> startProgram(const std::string& program, const std::vector<std::string>& args,
                                       const UpdateRun::Environment& extra)
{
    auto process = std::make_unique<QProcess>();
    QStringList list;
    for (const std::string& a : args)
        list << QString::fromStdString(a);
    process->setProgram(QString::fromStdString(program));
    // Its screens are drawn without a display or graphics hardware.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("QT_QUICK_BACKEND"), QStringLiteral("software"));
    // The caller's values go in last, so they can replace the two set above.
    for (const auto& [name, value] : extra)
        environment.insert(QString::fromStdString(name), QString::fromStdString(value));
    process->setProcessEnvironment(environment);
    process->setArguments(list);
    // Error output appears in the test's own output, while standard output is discarded.
    process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process->setStandardOutputFile(QProcess::nullDevice());
    process->start();
    process->waitForStarted(30000);
    return process;
}

} // namespace

// mInstall is built from mParent, so mParent has to stay declared before it in the class.
UpdateRun::UpdateRun(const updateserver::LocalServerSetup& setup, const std::string& parentFolder)
    : mParent(newFolderIn(parentFolder))
    , mInstall(mParent + "/Orvando")
{
    fs::create_directories(mInstall + "/package");
    fs::copy_file(ORVANDO_EXE, mInstall + "/package/Orvando");
    fs::copy_file(VANTREL_EXE, mInstall + "/package/Vantrel");
    fs::copy_file(ORVANDO_START_SCRIPT, mInstall + "/orvando");
    // startOrvando executes the script directly, so it needs its execute bits whatever mode the
    // source file has.
    fs::permissions(mInstall + "/orvando", fs::perms(0755));
    // Uploads go nowhere (a closed port), so the error log stays readable.
    testsupport::writeFile(mInstall + "/configInfo.xml",
                           "<?xml version=\"1.0\"?>\n<ConfigInfo><Deployment>"
                           "<ServerOrigin>https://127.0.0.1:1</ServerOrigin>"
                           "<ServerOriginEU>https://127.0.0.1:1</ServerOriginEU>"
                           "<LiveUpdateOrigin>https://127.0.0.1:1</LiveUpdateOrigin>"
                           "<CaFile>" + setup.certificates.caFile + "</CaFile>"
                           "</Deployment></ConfigInfo>\n");
}

UpdateRun::~UpdateRun()
{
    // Programs go first: one still running could write into the folder while it is being removed.
    stopPrograms();
    std::error_code ec;
    // The error_code form keeps a failed removal from throwing out of the destructor.
    fs::remove_all(mParent, ec);
}

std::string UpdateRun::downloadFolder()
{
    return FileUtils::tempPath() + "QeB";
}

std::string UpdateRun::errorLog()
{
    // A log that does not exist reads as empty, so a test can compare with an empty string to see
    // that nothing was reported.
    const std::string path = FileUtils::appDataPath() + "/error_log1.log";
    return testsupport::fileExists(path) ? testsupport::readFile(path) : std::string();
}

void UpdateRun::clearSharedFiles()
{
    std::error_code ec;
    fs::remove_all(downloadFolder(), ec);
    fs::remove(FileUtils::appDataPath() + "/error_log1.log", ec);
}

void UpdateRun::writeDescription(const std::string& host, const Description& d)
{
    fs::create_directories(downloadFolder());
    // The first package is a decoy with the same name for windows. A reader that ignored the
    // platform would ask for /elsewhere.zip instead of the source in the description.
    const std::string xml =
        "<?xml version=\"1.0\"?>\n<script>\n<release><version>" + std::string(kNewVersion)
        + "</version><date>2099-12-31</date></release>\n<packages>\n"
          "<package><name>orvando</name><hash>0000000000000000000000000000000000000000</hash><host>"
        + host + "</host><source>/elsewhere.zip</source><platform>windows</platform><size>1</size></package>\n"
                 "<package><name>orvando</name><hash>" + d.sha1 + "</hash><host>" + host + "</host><source>"
        + d.source + "</source><platform>linux</platform><size>" + std::to_string(d.size)
        + "</size></package>\n</packages>\n<install>\n<file><name>Orvando</name><package>" + d.package
        + "</package><target></target><platform>linux</platform><exec>" + d.exec
        + "</exec><permissions>0755</permissions><is-main-binary>" + (d.mainBinary ? "true" : "false")
        + "</is-main-binary></file>\n</install>\n</script>\n";
    testsupport::writeFile(downloadFolder() + "/packageInfo.xml", xml);
}

std::vector<std::string> UpdateRun::normalArgs() const
{
    return {"Orvando", kOldVersion, "0"};
}

std::unique_ptr<QProcess> UpdateRun::startVantrel(const std::vector<std::string>& args, const Environment& extra)
{
    return startProgram(mInstall + "/package/Vantrel", args, extra);
}

std::unique_ptr<QProcess> UpdateRun::startOrvando(const std::vector<std::string>& args, const Environment& extra)
{
    return startProgram(mInstall + "/orvando", args, extra);
}

std::unique_ptr<QProcess> UpdateRun::startProgramFolderOrvando(const std::vector<std::string>& args,
                                                               const Environment& extra)
{
    return startProgram(mInstall + "/package/Orvando", args, extra);
}

// Returns the exit code, or -1 both for a program stopped at the time limit and for one that ended
// by a crash or signal.
int UpdateRun::runVantrel(const std::vector<std::string>& args, int timeoutMs, const Environment& extra)
{
    std::unique_ptr<QProcess> process = startVantrel(args, extra);
    // A failure shows its notice and waits: the user closes it, which ends
    // the program as its OK button does.
    QElapsedTimer waited;
    waited.start();
    bool answered = false;
    while (process->state() == QProcess::Running && waited.elapsed() < timeoutMs) {
        if (process->waitForFinished(100))
            break;
        // The line stays in the log once written, so the flag makes sure that SIGTERM is sent only
        // once.
        if (!answered && logText("Vantrel").find("the notice waits for the user") != std::string::npos) {
            testsupport::signalProcess(*process, SIGTERM);
            answered = true;
        }
    }
    // waitForFinished(0) gives a program that ended right at the limit a last chance to count as
    // finished before it is killed.
    if (process->state() != QProcess::NotRunning && !process->waitForFinished(0)) {
        process->kill();
        process->waitForFinished(10000);
        return -1;
    }
    return process->exitStatus() == QProcess::NormalExit ? process->exitCode() : -1;
}

std::string UpdateRun::logText(const std::string& program) const
{
    std::string text;
    QDir dir(QString::fromStdString(mInstall + "/log"));
    // The blank after the program name keeps out logs of programs whose names merely start the
    // same. The files are joined in name order.
    const QStringList names = dir.entryList({QString::fromStdString(program) + " *.log"}, QDir::Files, QDir::Name);
    for (const QString& name : names)
        text += testsupport::readFile((dir.path() + "/" + name).toStdString());
    return text;
}

std::vector<int> UpdateRun::stateSequence() const
{
    std::vector<int> states;
    const QRegularExpression line(QStringLiteral("VantrelManager::onStateMachine run onStateMachine \\(state:(\\d+)\\)"));
    auto it = line.globalMatch(QString::fromStdString(logText("Vantrel")));
    while (it.hasNext()) {
        // Only a 3 directly after a 3 is dropped: 1, 3, 3, 4, 3 becomes 1, 3, 4, 3. Repeats of
        // other states are kept.
        const int state = it.next().captured(1).toInt();
        if (state == 3 && !states.empty() && states.back() == 3)
            continue;
        states.push_back(state);
    }
    return states;
}

int UpdateRun::orvandoStarts(const std::string& version) const
{
    const std::string text = logText("Orvando");
    // The line end belongs to the search text, so asking for 9.9.2099.123 does not count a start
    // of 9.9.2099.1231.
    const std::string needle = "main application version: " + version + "\n";
    int count = 0;
    for (size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1))
        ++count;
    return count;
}

// The count is the total in this installation's logs, earlier starts included. To wait for one
// more start, pass the number already there plus one.
bool UpdateRun::waitForOrvandoStarts(const std::string& version, int count, int timeoutMs) const
{
    QElapsedTimer timer;
    timer.start();
    while (orvandoStarts(version) < count) {
        if (timer.elapsed() > timeoutMs)
            return false;
        QThread::msleep(50);
    }
    return true;
}

namespace {

QString lockPath()
{
    return QString::fromStdString(FileUtils::tempPath()) + "Orvando.lock";
}

} // namespace

bool UpdateRun::orvandoRunning()
{
    QLockFile lock(lockPath());
    // With 0 a lock does not grow stale by age, so one held by a long-running program is not taken
    // away from it.
    lock.setStaleLockTime(0);
    // Getting the lock proves that nobody holds it. It is given back at once so that a program
    // started next can take it.
    if (lock.tryLock(0)) {
        lock.unlock();
        return false;
    }
    // Other errors, such as a missing permission, do not show that a program is running and give
    // false.
    return lock.error() == QLockFile::LockFailedError;
}

std::vector<int> UpdateRun::programsRunning() const
{
    std::vector<int> pids;
    // The closing slash keeps a run in update-1 from matching programs in update-10.
    const std::string prefix = mParent + "/";
    for (const os::ProcessEntry& p : os::listProcesses("/proc")) {
        if (p.imagePath.compare(0, prefix.size(), prefix) == 0)
            pids.push_back(static_cast<int>(p.pid));
    }
    return pids;
}

bool UpdateRun::stopPrograms(int timeoutMs) const
{
    std::vector<int> pids = programsRunning();
    for (int pid : pids)
        ::kill(pid, SIGTERM);
    QElapsedTimer timer;
    timer.start();
    // The list is read anew in each round, so a program started in the meantime is waited for too,
    // and is among those killed at the limit.
    while (!(pids = programsRunning()).empty()) {
        if (timer.elapsed() > timeoutMs) {
            for (int pid : pids)
                ::kill(pid, SIGKILL);
            QThread::msleep(200);
            // The result stays false even if SIGKILL ended them, since they did not stop in time
            // by themselves.
            return false;
        }
        QThread::msleep(50);
    }
    return true;
}

} // namespace vantreltest
