/*
 * Drives the installed program from outside, as a user would, for end-to-end tests. The
 * constructor builds a private world below a temporary folder: an Xvfb display, a local update
 * server on copied data, and an install folder with both programs and a configuration that names
 * this server. launch() passes the program a socket path in its environment; ask() sends one-line
 * requests over that socket and gets JSON back, and the click methods turn the positions in it
 * into xdotool input on the same display. A journey is ready only when the constructor reached its
 * end, otherwise mWhyNot holds the reason. Processes are recognised by an image path below the
 * temporary folder, so programs that the first one started are waited for and ended too.
 */
#include "testsupport/Journey.h"

#include "app/AppVersion.h"
#include "os/Process.h"
#include "testsupport/TestFiles.h"
#include "testsupport/ProcessSignal.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLocalSocket>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QThread>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <set>

#include <unistd.h>
#include <zlib.h>

namespace fs = std::filesystem;

namespace journey {
namespace {

// Covers the time until the program answers its first probe request, not just until the process
// exists.
constexpr int kStartLimitMs = 60000;
// quit() may spend this twice: on the launched program, then on others left from the installation.
constexpr int kQuitLimitMs = 30000;

// A deployment value of the project's configuration.
std::string deploymentValue(const char* key)
{
    // A pattern cuts the value out, not an XML parser: the first element of the name counts,
    // entities stay undecoded, and a key that is not there gives an empty string.
    const QString xml = QString::fromStdString(testsupport::readFile(testsupport::sourceDir() + "/configInfo.xml"));
    const QString name = QString::fromLatin1(key);
    return QRegularExpression("<" + name + ">([^<]*)</" + name + ">").match(xml).captured(1).toStdString();
}

// The configuration one level above the program folder, written by the
// same tool and from the same deployment values as scripts/run writes it:
// every server the deployment names on the local server, its test CA
// trusted. False when the tool failed; `error` says why.
bool writeConfig(const std::string& target, const std::string& origin, const std::string& caFile,
                 std::string& error)
{
    QProcess tool;
    tool.setProcessChannelMode(QProcess::MergedChannels);
    tool.start(QString::fromStdString(testsupport::sourceDir() + "/tools/update-server/local-config"),
               {QString::fromStdString(testsupport::sourceDir() + "/configInfo.xml"), QString::fromStdString(target),
                QString::fromStdString(origin), QString::fromStdString(caFile)});
    // waitForFinished() also fails when the tool could not be started. The exit status is tested
    // before the code, because a crashed process has no meaningful exit code.
    if (!tool.waitForFinished(60000) || tool.exitStatus() != QProcess::NormalExit || tool.exitCode() != 0) {
        error = "local-config failed: " + tool.readAll().toStdString();
        return false;
    }
    return true;
}

const char* const kReleaseFolder = "/files/UPDATE_PROGRAM_DOWNLOAD/UPDATE_CLIENT/CrossPlatform";

// The program's description on the server: the version, the packages and
// what each installs.
void writeDescription(const std::string& data, const std::string& version, const std::string& packages,
                      const std::string& install)
{
    // Replaces an earlier description, which is how announceRelease() takes over from the one
    // written at construction. `packages` and `install` go in as ready XML and are not escaped.
    const std::string dir = data + kReleaseFolder;
    fs::create_directories(dir);
    testsupport::writeFile(dir + "/packageinfo.xml",
                           "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<packageInfo>\n  <release><version>" + version
                               + "</version><date>2026-01-01</date></release>\n  <packages>" + packages
                               + "</packages>\n  <install>" + install + "</install>\n</packageInfo>\n");
}

// The server's data: the sample set and a program description naming the
// built version, so the start-up finds nothing newer to install.
std::string serverData(const std::string& folder)
{
    const std::string data = folder + "/data";
    // A copy, because journeys edit server.json, exchange packages and announce releases, while
    // the sample set must stay as it is for others.
    fs::copy(updateserver::sampleDataDir(), data, fs::copy_options::recursive);
    writeDescription(data, kAppVersion, "", "");
    return data;
}

// Lower-case hexadecimal; a file that cannot be opened gives an empty string.
std::string sha1Hex(const std::string& path)
{
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QCryptographicHash hash(QCryptographicHash::Sha1);
    hash.addData(&file);
    return hash.result().toHex().toStdString();
}

// A hard link takes no time or space but works only within one file system, hence the copy as
// second choice. `to` must not exist yet: then both ways fail, and copy_file, called without an
// error code, throws. A linked program shares its content with the built one, so it must not be
// written to in place.
void linkOrCopy(const std::string& from, const std::string& to)
{
    std::error_code ec;
    fs::create_hard_link(from, to, ec);
    if (ec)
        fs::copy_file(from, to);
}

} // namespace

// Each step needs the ones before it, and a failure returns at once with mWhyNot set; mReady
// becomes true only on the last line. `editServerData` may be empty; otherwise it gets the parsed
// server.json of this journey's own copy.
Journey::Journey(const std::string& name, const std::function<void(nlohmann::json&)>& editServerData)
    : mRoot(testsupport::makeTempDir("journey"))
    , mShots(std::string(JOURNEY_SHOTS_DIR) + "/" + name)
{
    if (QStandardPaths::findExecutable("Xvfb").isEmpty() || QStandardPaths::findExecutable("xdotool").isEmpty()) {
        mWhyNot = "Xvfb or xdotool is not installed (scripts/setup installs them)";
        return;
    }
    // The pictures are kept outside the temporary folder and outlive the journey. Those of an
    // earlier run under the same name go first, so that old steps do not mix with new ones.
    fs::remove_all(mShots);
    fs::create_directories(mShots);

    // A display of its own: Xvfb picks a free number and writes it out.
    mDisplay = std::make_unique<QProcess>();
    mDisplay->start("Xvfb", {"-displayfd", "1", "-screen", "0", "1280x800x24", "-nolisten", "tcp"});
    // Xvfb writes the number once it accepts clients, so the first output is also the sign that
    // the display can be used.
    if (!mDisplay->waitForReadyRead(20000)) {
        mWhyNot = "Xvfb did not start";
        return;
    }
    // A line "99" becomes ":99", the form DISPLAY takes.
    mDisplayName = ":" + QString::fromLatin1(mDisplay->readLine().trimmed());

    updateserver::LocalServerSetup setup;
    mData = serverData(mRoot);
    // Done before the server starts, so the edit holds from the first request on.
    if (editServerData) {
        const std::string file = mData + "/server.json";
        nlohmann::json data = nlohmann::json::parse(testsupport::readFile(file));
        editServerData(data);
        testsupport::writeFile(file, data.dump(2));
    }
    setup.dataDir = mData;
    // The server reads the login fields and upload headers with the
    // program's own keys.
    setup.requestKey = deploymentValue("AesType2Key");
    setup.requestIv = deploymentValue("AesType2Iv");
    setup.uploadKey = deploymentValue("AesType4Key");
    setup.uploadIv = deploymentValue("AesType4Iv");
    std::string error;
    mServer = updateserver::startWithTestCa(mRoot + "/server", setup, error);
    if (!mServer) {
        mWhyNot = "the local update server did not start: " + error;
        return;
    }

    // startWithTestCa() filled in the certificates, so this path can be read only after it. It is
    // kept for installWithCmake(), which writes the configuration a second time.
    mCaFile = setup.certificates.caFile;
    // The program as installed: its package folder with the self-updater
    // beside it, the configuration one level above (where both look), the
    // log beside.
    fs::create_directories(mRoot + "/install/package");
    linkOrCopy(ORVANDO_EXE, mRoot + "/install/package/Orvando");
    linkOrCopy(VANTREL_EXE, mRoot + "/install/package/Vantrel");
    if (!writeConfig(mRoot + "/install/configInfo.xml", mServer->origin(), setup.certificates.caFile, error)) {
        // A fault of the project, not of the machine: the journey fails.
        ADD_FAILURE() << error;
        mWhyNot = error;
        return;
    }
    // Only the name is chosen here. launch() hands it to the program in ORVANDO_UI_PROBE, and
    // ask() connects to it.
    mProbePath = QString::fromStdString(mRoot + "/probe.sock");
    mReady = true;
}

// The program ends first, while its server and display still exist, so that it can close in the
// ordinary way. Where the install folder is a link, only the link is removed.
Journey::~Journey()
{
    if (running())
        quit();
    mServer.reset();
    if (mDisplay) {
        mDisplay->terminate();
        mDisplay->waitForFinished(5000);
    }
    // With an error code the removals do not throw; an exception leaving a destructor would end
    // the whole test process.
    std::error_code ec;
    fs::remove_all(mRoot + "/install", ec);
    fs::remove_all(mRoot + "/release", ec);
}

// Exchanges the folder the constructor assembled for what cmake installs. The old path becomes a
// link to the new folder, so launch(), setDeploymentValue() and logText() work on unchanged. Call
// it on a ready journey, before the program is launched: it removes the install folder and uses
// the server's origin.
bool Journey::installWithCmake(const std::string& buildDir, std::string& prefix, std::string& error)
{
    prefix = mRoot + "/prefix";
    QProcess install;
    install.setProcessChannelMode(QProcess::MergedChannels);
    install.start(QStringLiteral("cmake"),
                  {"--install", QString::fromStdString(buildDir), "--prefix", QString::fromStdString(prefix)});
    if (!install.waitForFinished(300000) || install.exitStatus() != QProcess::NormalExit || install.exitCode() != 0) {
        error = "cmake --install failed: " + install.readAll().toStdString();
        return false;
    }
    const std::string folder = prefix + "/lib/orvando";
    std::error_code ec;
    fs::remove_all(mRoot + "/install", ec);
    // The link and its target both lie below mRoot, so programsOfInstall() recognises the
    // processes whichever of the two paths the system reports.
    fs::create_directory_symlink(folder, mRoot + "/install", ec);
    if (ec) {
        error = "cannot link the installation: " + ec.message();
        return false;
    }
    // The configuration went with the old folder, along with values set by setDeploymentValue(),
    // so it is written anew and such values must be set after this call.
    return writeConfig(folder + "/configInfo.xml", mServer->origin(), mCaFile, error);
}

// Exchanges the element of this name, or adds one at the end of the Deployment section when there
// is none. The answer is false when the file has neither, or when it does not read back as
// written.
bool Journey::setDeploymentValue(const std::string& key, const std::string& value)
{
    const std::string file = mRoot + "/install/configInfo.xml";
    QString xml = QString::fromStdString(testsupport::readFile(file));
    const QString name = QString::fromStdString(key);
    // Escaping keeps an ampersand or angle bracket in the value from breaking the XML.
    const QString element = "<" + name + ">" + QString::fromStdString(value).toHtmlEscaped() + "</" + name + ">";
    // The class without an opening bracket keeps the match inside one element and also accepts an
    // empty one. A self-closing element is not recognised.
    const QRegularExpression present("<" + QRegularExpression::escape(name) + ">[^<]*</"
                                     + QRegularExpression::escape(name) + ">");
    if (xml.contains(present))
        xml.replace(present, element);
    else if (xml.contains(QLatin1String("</Deployment>")))
        xml.replace(QLatin1String("</Deployment>"), element + QLatin1String("</Deployment>"));
    else
        return false;
    testsupport::writeFile(file, xml.toStdString());
    return testsupport::readFile(file) == xml.toStdString();
}

// The condition is tested before the clock, so it runs at least once even with a limit of 0. The
// time `done` itself takes can carry the wait past the limit.
bool Journey::waitUntil(const std::function<bool()>& done, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > timeoutMs)
            return false;
        QThread::msleep(100);
    }
    return true;
}

// Packs `programExe` with the built Vantrel and describes the result as `version`. The description
// is written last, so it cannot name a zip that is still being packed. The staging folder is
// filled by linkOrCopy(), which expects its targets not to exist.
bool Journey::announceRelease(const std::string& version, const std::string& programExe)
{
    const std::string staged = mRoot + "/release";
    fs::create_directories(staged + "/package");
    linkOrCopy(programExe, staged + "/package/Orvando");
    linkOrCopy(VANTREL_EXE, staged + "/package/Vantrel");
    const std::string zip = mData + "/files/pkg/release/orvando.zip";
    fs::create_directories(mData + "/files/pkg/release");
    QProcess packer;
    // Makes the names in the zip begin with "package/", the layout of the install folder, and not
    // with the path of the staging folder.
    packer.setWorkingDirectory(QString::fromStdString(staged));
    packer.start("zip", {"-q", "-r", QString::fromStdString(zip), "package"});
    if (!packer.waitForFinished(120000) || packer.exitCode() != 0)
        return false;
    const std::string origin = mServer->origin();
    // Hash and size are taken from the finished zip, since they have to agree with the bytes the
    // server delivers.
    writeDescription(mData, version,
                     "<package><name>orvando</name><hash>" + sha1Hex(zip) + "</hash><host>" + origin
                         + "</host><source>/pkg/release/orvando.zip</source><platform>linux</platform><size>"
                         + std::to_string(fs::file_size(zip)) + "</size></package>",
                     "<file><name>Orvando</name><package>orvando</package><target></target>"
                     "<platform>linux</platform><exec>Orvando</exec><permissions>0755</permissions>"
                     "<is-main-binary>true</is-main-binary></file>");
    return true;
}

// Keeps the last part of the path: "/dev/loop7" becomes "loop7". Without a slash, rfind() gives
// npos, adding 1 wraps to 0, and the whole string stays. The list reaches the program through its
// environment, so it takes effect at the next launch.
void Journey::countAsRemovable(const std::string& deviceNode)
{
    mRemovableLoops << QString::fromStdString(deviceNode.substr(deviceNode.rfind('/') + 1));
}

// The larger set is made in a folder of its own and exchanged only after the tool ended with code
// 0, so a failed run leaves the served data as it was.
bool Journey::serveLargerPackage(int mapMiB)
{
    const std::string made = mRoot + "/larger";
    QProcess maker;
    maker.start("python3", {QString::fromStdString(testsupport::sourceDir() + "/tools/update-server/make-sample"),
                            QString::fromStdString(made), QString::number(mapMiB)});
    if (!maker.waitForFinished(300000) || maker.exitStatus() != QProcess::NormalExit || maker.exitCode() != 0)
        return false;
    // The same names: the descriptions and the package replace the small ones.
    for (const char* folder : {"/files/inf", "/files/pkg/SAMPLE"}) {
        fs::remove_all(mData + folder);
        fs::copy(made + folder, mData + folder, fs::copy_options::recursive);
    }
    // package() reads this file, so it has to come from the same set as the folders just copied.
    fs::copy_file(made + "/package.json", mData + "/package.json", fs::copy_options::overwrite_existing);
    fs::remove_all(made);
    return true;
}

// With exceptions switched off, text that is not JSON gives a discarded value; a caller can ask
// is_discarded().
nlohmann::json Journey::package() const
{
    return nlohmann::json::parse(testsupport::readFile(mData + "/package.json"), nullptr, false);
}

// launch() tells only that the process exists. This also waits until it answers the probe, from
// which point the find and click methods can work.
bool Journey::start()
{
    return launch() && waitForProbe(kStartLimitMs);
}

// May be called again for a restart within one journey: the server, the display and the installed
// files stay, and only the process is new.
bool Journey::launch()
{
    mProgram = std::make_unique<QProcess>();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("DISPLAY", mDisplayName);
    env.insert("QT_QPA_PLATFORM", "xcb");
    env.insert("QT_QUICK_BACKEND", "software");
    // The probe's coordinates go to xdotool unchanged, so one unit has to be one pixel. A scale
    // factor inherited from the desktop would shift the clicks.
    env.insert("QT_SCALE_FACTOR", "1");
    env.insert("QT_AUTO_SCREEN_SCALE_FACTOR", "0");
    env.insert("ORVANDO_UI_PROBE", mProbePath);
    if (!mRemovableLoops.isEmpty())
        env.insert("ORVANDO_REMOVABLE_LOOPS", mRemovableLoops.join(' '));
    if (mWithoutOpener) {
        // The search path without the folders that hold the desktop's
        // opener.
        QStringList path;
        // A folder is dropped as a whole, so other tools beside xdg-open vanish from the search
        // path too. The program itself is started by its full path and does not depend on it.
        for (const QString& folder : env.value("PATH").split(':', Qt::SkipEmptyParts)) {
            if (!QFileInfo::exists(folder + "/xdg-open"))
                path << folder;
        }
        env.insert("PATH", path.join(':'));
    }
    // The document views' web engine refuses to start for root with its sandbox.
    if (::geteuid() == 0)
        env.insert("QTWEBENGINE_DISABLE_SANDBOX", "1");
    mProgram->setProcessEnvironment(env);
    mProgram->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // Appended, so the output from before a restart is kept.
    mProgram->setStandardOutputFile(QString::fromStdString(mRoot + "/program.out"), QIODevice::Append);
    mProgram->start(QString::fromStdString(mRoot + "/install/package/Orvando"), QStringList());
    return mProgram->waitForStarted(10000);
}

bool Journey::waitForProbe(int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    // running() also counts processes that the program started, so this can wait for a successor
    // after mProgram itself has ended. Once nothing of the installation runs, waiting longer is
    // pointless.
    while (clock.elapsed() < timeoutMs && running()) {
        if (ask("names").contains("names"))
            return true;
        QThread::msleep(100);
    }
    return false;
}

// -1 stands for no program, a passed limit or an abnormal end, so that a crash is not taken for an
// exit code.
int Journey::waitForEnd(int timeoutMs)
{
    if (!mProgram || !mProgram->waitForFinished(timeoutMs) || mProgram->exitStatus() != QProcess::NormalExit)
        return -1;
    return mProgram->exitCode();
}

// Ends the launched program first, then whatever else still runs from the installation. Gives the
// program's exit code, -1 when something had to be killed, and 0 when nothing was ever launched
// and nothing else was left to kill.
int Journey::quit()
{
    if (mProgram && mProgram->state() != QProcess::NotRunning) {
        // What the desktop sends at the end of a session: the program ends
        // as from its own close, with its settings written.
        testsupport::signalProcess(*mProgram, SIGTERM);
        if (!mProgram->waitForFinished(kQuitLimitMs)) {
            mProgram->kill();
            mProgram->waitForFinished(5000);
            return -1;
        }
        if (programsOfInstall().empty())
            return mProgram->exitCode();
    }
    // Programs another started: ended alike, then killed after the limit.
    std::vector<int> pids = programsOfInstall();
    for (int pid : pids)
        ::kill(pid, SIGTERM);
    QElapsedTimer clock;
    clock.start();
    // The list is read anew in each round, so at the limit `pids` holds only those still alive,
    // and only they are killed.
    while (!(pids = programsOfInstall()).empty()) {
        if (clock.elapsed() > kQuitLimitMs) {
            for (int pid : pids)
                ::kill(pid, SIGKILL);
            return -1;
        }
        QThread::msleep(100);
    }
    return mProgram ? mProgram->exitCode() : 0;
}

// True as well when mProgram has ended but a process from this journey's folder goes on, as when
// one program hands over to another. The process list is read only when the first test fails.
bool Journey::running() const
{
    return (mProgram && mProgram->state() != QProcess::NotRunning) || !programsOfInstall().empty();
}

// The slash at the end of the prefix matters: without it, a folder "journey1" would also claim the
// processes of "journey12".
std::vector<int> Journey::programsOfInstall() const
{
    std::vector<int> pids;
    // The installation and the self-updater's work folder beside it.
    const std::string prefix = mRoot + "/";
    for (const os::ProcessEntry& p : os::listProcesses("/proc")) {
        if (p.imagePath.compare(0, prefix.size(), prefix) == 0)
            pids.push_back(static_cast<int>(p.pid));
    }
    return pids;
}

// Opens a connection for each request and reads one line of JSON. No listener, a reply cut short
// or text that is not JSON all give an empty object, so callers test for a key. Connecting may
// take 2 s and the reply 10 s, and a caller's own limit can be passed by that much.
QJsonObject Journey::ask(const QByteArray& request)
{
    QLocalSocket socket;
    socket.connectToServer(mProbePath);
    if (!socket.waitForConnected(2000))
        return {};
    socket.write(request + '\n');
    socket.flush();
    QByteArray line;
    QElapsedTimer clock;
    clock.start();
    while (!line.endsWith('\n') && clock.elapsed() < 10000) {
        if (socket.bytesAvailable() || socket.waitForReadyRead(500))
            line += socket.readAll();
        // The program may close right after answering; bytes that have already arrived are still
        // read before the loop ends.
        if (socket.state() != QLocalSocket::ConnectedState && !socket.bytesAvailable())
            break;
    }
    const QJsonObject reply = QJsonDocument::fromJson(line).object();
    // Read as a double because an int would overflow: 2147483647 ns are little more than 2 s.
    if (reply.contains("probeCpuNs"))
        mProbeCpuNs = static_cast<long long>(reply.value("probeCpuNs").toDouble());
    return reply;
}

namespace {

// The last item counts as the topmost, so the order of the reply decides which of several equal
// names is clicked. Keys that are not there give 0, false or an empty text.
Shown topmostOf(const QJsonArray& items)
{
    Shown shown;
    if (items.isEmpty())
        return shown;
    const QJsonObject top = items.last().toObject();
    shown.found = true;
    shown.x = top.value("x").toDouble();
    shown.y = top.value("y").toDouble();
    shown.width = top.value("width").toDouble();
    shown.height = top.value("height").toDouble();
    shown.enabled = top.value("enabled").toBool();
    shown.checked = top.value("checked").toBool();
    shown.truncated = top.value("truncated").toBool();
    shown.text = top.value("text").toString();
    return shown;
}

} // namespace

// Looks once, without waiting. A program that does not answer gives the same result as one that
// does not show the item.
Shown Journey::now(const QString& objectName)
{
    return topmostOf(ask("find " + objectName.toUtf8()).value("items").toArray());
}

// Looks at least once and returns the last look in any case, so the caller has to test `found`. It
// gives up early when nothing of the installation runs any more.
Shown Journey::waitText(const QString& text, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        const Shown shown = topmostOf(ask("text " + text.toUtf8()).value("items").toArray());
        if (shown.found || clock.elapsed() > timeoutMs || !running())
            return shown;
        QThread::msleep(100);
    }
}

bool Journey::clickText(const QString& text, int timeoutMs)
{
    return clickAt(waitText(text, timeoutMs));
}

bool Journey::clickAt(const Shown& shown)
{
    if (!shown.found)
        return false;
    // The centre of the item, with the fraction cut off: x 100 and width 51 give 125.
    const int x = static_cast<int>(shown.x + shown.width / 2);
    const int y = static_cast<int>(shown.y + shown.height / 2);
    // --sync holds the click back until the pointer has moved there.
    return xdotool({"mousemove", "--sync", QString::number(x), QString::number(y), "click", "1"});
}

Shown Journey::waitShown(const QString& objectName, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        const Shown shown = now(objectName);
        if (shown.found || clock.elapsed() > timeoutMs || !running())
            return shown;
        QThread::msleep(100);
    }
}

// Absence is all that is tested, and an unanswered request counts as absence; a test that needs
// the program alive has to check that as well.
bool Journey::waitGone(const QString& objectName, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() <= timeoutMs) {
        if (!now(objectName).found)
            return true;
        QThread::msleep(100);
    }
    return false;
}

// DISPLAY is replaced in the tool's environment, so that its input goes to the journey's own
// display and not to the desktop the tests run on.
bool Journey::xdotool(const QStringList& args)
{
    QProcess hand;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("DISPLAY", mDisplayName);
    hand.setProcessEnvironment(env);
    hand.start("xdotool", args);
    return hand.waitForFinished(20000) && hand.exitCode() == 0;
}

// A failed ASSERT leaves only this function, not the test. Callers wrap the call in
// ASSERT_NO_FATAL_FAILURE to stop as well, as firstLogIn() does.
void Journey::acceptTerms()
{
    ASSERT_TRUE(waitShown("naviSystemSWLicenseRadioUse").found) << shownNames();
    // The three documents show: each view's loading animation is gone.
    ASSERT_TRUE(waitGone("webviewLoading", 60000)) << "the terms' documents did not load: " << shownNames();
    shot("terms");
    for (const char* answer : {"naviSystemSWLicenseRadioUse", "termsofUseRadioUse", "consignmentAgreeRadioUse"})
        ASSERT_TRUE(click(answer)) << answer;
    ASSERT_TRUE(click("button_yes"));
    ASSERT_TRUE(waitGone("naviSystemSWLicenseRadioUse")) << shownNames();
}

// Follows the pages in the order the program shows them to a new user: terms, login, save path,
// notice. User folders that hold earlier settings would skip pages that are waited for here, so
// freshUserFolders() belongs before it.
void Journey::firstLogIn(const std::string& id, const std::string& password, bool remember)
{
    ASSERT_NO_FATAL_FAILURE(acceptTerms());
    ASSERT_TRUE(waitShown("idControl").found) << shownNames();
    ASSERT_TRUE(typeInto("idControl", id));
    ASSERT_TRUE(typeInto("pwControl", password));
    if (remember) {
        // A click toggles, so this counts on both boxes being empty, as on a first start.
        ASSERT_TRUE(click("checkUserinfo"));
        ASSERT_TRUE(click("checkAutoLogin"));
    }
    ASSERT_TRUE(click("button_login"));
    // The login with the server runs between the previous click and this button, hence the longer
    // limit.
    ASSERT_TRUE(click("updatesavepathConfirmbtn", 60000)) << shownNames();
    ASSERT_TRUE(click("buttonOK")) << shownNames();
    ASSERT_TRUE(waitGone("NoticeCard")) << shownNames();
}

// Vehicle and device are found by the text they show, the button by its object name.
void Journey::pickVehicle(const QString& vehicle, const QString& device)
{
    ASSERT_TRUE(clickText(vehicle)) << shownNames();
    ASSERT_TRUE(clickText(device)) << shownNames();
    ASSERT_TRUE(click("button_ok")) << shownNames();
}

bool Journey::click(const QString& objectName, int timeoutMs)
{
    return clickAt(waitShown(objectName, timeoutMs));
}

// The offsets count from the item's upper left corner, not its centre, to reach one part of a
// larger item: x 200 with dx 10 clicks at 210.
bool Journey::clickAt(const QString& objectName, double dx, double dy, int timeoutMs)
{
    const Shown shown = waitShown(objectName, timeoutMs);
    if (!shown.found)
        return false;
    const int x = static_cast<int>(shown.x + dx);
    const int y = static_cast<int>(shown.y + dy);
    return xdotool({"mousemove", "--sync", QString::number(x), QString::number(y), "click", "1"});
}

// The click gives the field the focus, and xdotool types into whatever has it. The "--" ends the
// options, so that a text with a leading dash is typed and not parsed. Text already in the field
// is not cleared.
bool Journey::typeInto(const QString& objectName, const std::string& text)
{
    return click(objectName) && xdotool({"type", "--delay", "20", "--", QString::fromStdString(text)});
}

// Takes xdotool's key names, such as "ctrl+a". Its result is dropped, so a test has to look at the
// effect.
void Journey::key(const std::string& keys)
{
    xdotool({"key", "--delay", "20", QString::fromStdString(keys)});
}

// The number keeps the pictures in the order of the steps: with mStep at 2, "terms" becomes
// 03-terms.png. The path is returned whether or not the program answered the request.
std::string Journey::shot(const std::string& step)
{
    char number[16];
    std::snprintf(number, sizeof number, "%02d-", ++mStep);
    const std::string path = mShots + "/" + number + step + ".png";
    ask("shot " + QByteArray::fromStdString(path));
    return path;
}

std::string Journey::shownNames()
{
    return QJsonDocument(ask("names").value("names").toArray()).toJson(QJsonDocument::Compact).toStdString();
}

// -1 means that no gap was reported, which keeps it apart from a measured 0.
int Journey::longestGapMs()
{
    const QJsonObject reply = ask("gap");
    return reply.contains("longestGapMs") ? reply.value("longestGapMs").toInt() : -1;
}

double Journey::peakMemoryMiB() const
{
    if (!running())
        return 0;
    const std::string status = testsupport::readFile("/proc/" + std::to_string(mProgram->processId()) + "/status");
    // The kernel's peak of resident memory, given in kB: 524288 becomes 512 MiB. The 6 skips the
    // label, and strtod() skips the blanks after it.
    const size_t at = status.find("VmHWM:");
    return at == std::string::npos ? 0 : std::strtod(status.c_str() + at + 6, nullptr) / 1024.0;
}

std::string Journey::logText() const
{
    return testsupport::logText(mRoot + "/install/log");
}

} // namespace journey

namespace journey {

// Cuts by bytes to keep failure messages short, so the first line may be incomplete.
std::string Journey::logTail() const
{
    const std::string text = logText();
    return text.size() > 4000 ? text.substr(text.size() - 4000) : text;
}

} // namespace journey

namespace journey {

// Deletes everything inside both folders of the test process, which launch() passes on to the
// program. Both variables must therefore point to folders made for the tests before this is
// called.
void freshUserFolders()
{
    for (const char* variable : {"XDG_CONFIG_HOME", "HOME"}) {
        const char* folder = std::getenv(variable);
        // Leaves before the folder is opened: a variable that is not set gives a null pointer,
        // which cannot be made into a path.
        ASSERT_NE(nullptr, folder) << variable;
        for (const fs::path& entry : fs::directory_iterator(folder))
            fs::remove_all(entry);
    }
}

// Keeps the order of the server's request list, on which resumedFetches() depends. rfind() with
// position 0 tests only the beginning of the path.
std::vector<Fetch> fetchesBelow(Journey& j, const std::string& prefix)
{
    std::vector<Fetch> fetches;
    for (const auto& r : j.server().requests()) {
        const std::string path = r.value("path", std::string());
        if (r.value("method", std::string()) != "GET" || path.rfind(prefix, 0) != 0)
            continue;
        Fetch f;
        f.path = path;
        const std::string range = r.value("headers", nlohmann::json::object()).value("range", std::string());
        // atoll() stops at the dash, so "bytes=1048576-" gives 1048576. Without a range, `from`
        // keeps its initial value.
        if (range.rfind("bytes=", 0) == 0)
            f.from = std::atoll(range.c_str() + 6);
        fetches.push_back(f);
    }
    return fetches;
}

// Gives the checksum in the signed 32-bit form that package descriptions use for AG_FILECRC. A
// file that cannot be opened gives -1.
long long signedCrcOf(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    // This call yields the start value. The file then goes through in blocks of 1 MiB, so that
    // large packages need not fit into memory.
    uLong crc = crc32(0L, Z_NULL, 0);
    while (!file.atEnd()) {
        const QByteArray block = file.read(1 << 20);
        crc = crc32(crc, reinterpret_cast<const Bytef*>(block.constData()), static_cast<uInt>(block.size()));
    }
    // From 2147483648 upwards 4294967296 is subtracted: 3000000000 becomes -1294967296, and
    // 4294967295 becomes -1.
    return crc >= 0x80000000UL ? static_cast<long long>(crc) - 0x100000000LL : static_cast<long long>(crc);
}

// `before` is the number of fetches made up to the interruption. A later fetch of a path seen by
// then must begin beyond byte 0, and the count of such fetches is returned so that a test can also
// demand that there were some. With a and b before, then b from 500 and c, the result is 1, as c
// is new.
int resumedFetches(const std::vector<Fetch>& fetches, size_t before)
{
    std::set<std::string> begun;
    for (size_t i = 0; i < before && i < fetches.size(); ++i)
        begun.insert(fetches[i].path);
    int resumed = 0;
    for (size_t i = before; i < fetches.size(); ++i) {
        if (!begun.count(fetches[i].path))
            continue;
        EXPECT_GT(fetches[i].from, 0) << fetches[i].path << " was fetched again from its first byte";
        ++resumed;
    }
    return resumed;
}

} // namespace journey
