/*
 * Runs the update server as a child process and steers it through files in a working folder. A
 * launch builds the command line, then reads the child's standard output until the line with its
 * address appears, and the port found there makes up the origin. After that the two sides meet in
 * files: the journal is parsed afresh on every query, fault.json and release are written here, and
 * held is read back as a count. start must come before restart, which reuses the stored setup and
 * the last port.
 */
#include "tools/update-server/harness/LocalUpdateServer.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QThread>

#include <fstream>

namespace updateserver {

namespace {

QStringList toArgs(const std::vector<std::string>& args)
{
    QStringList out;
    for (const auto& a : args)
        out << QString::fromStdString(a);
    return out;
}

// The text goes to a neighbouring file that is then renamed over the target, so on POSIX systems a
// process polling the path finds the old text or the new one, not a half-written mix.
bool writeText(const std::string& path, const std::string& text)
{
    const std::string temp = path + ".new";
    {
        // The inner scope closes the stream, and so flushes it, before the rename makes the file
        // visible under its real name.
        std::ofstream out(temp, std::ios::trunc);
        if (!out)
            return false;
        out << text;
    }
    return std::rename(temp.c_str(), path.c_str()) == 0;
}

} // namespace

// The paths in out are set only after the tool ended normally with code 0 within 30 seconds; on
// failure out keeps what it held.
bool makeTestCertificates(const std::string& folder, TestCertificates& out, std::string& error)
{
    QDir().mkpath(QString::fromStdString(folder));
    QProcess process;
    process.start(QStringLiteral(ORVANDO_MAKE_TEST_CA), {QString::fromStdString(folder)});
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        error = "make-test-ca failed: " + process.readAllStandardError().toStdString();
        return false;
    }
    out.caFile = folder + "/ca.pem";
    out.certFile = folder + "/server.pem";
    out.keyFile = folder + "/server.key";
    return true;
}

std::string sampleDataDir()
{
    return ORVANDO_UPDATE_SERVER_SAMPLE;
}

std::string makeOwnDataDir(const std::string& folder, const std::string& filesSubfolder)
{
    const std::string data = folder + "/data";
    QDir().mkpath(QString::fromStdString(data + "/files/" + filesSubfolder));
    // QFile::copy does not overwrite, so a server.json already in the folder stays as it is.
    QFile::copy(QString::fromStdString(sampleDataDir() + "/server.json"), QString::fromStdString(data + "/server.json"));
    return data;
}

LocalUpdateServer::LocalUpdateServer() = default;

LocalUpdateServer::~LocalUpdateServer()
{
    stop();
}

// Of use only while a server is up: stop, kill and a successful waitForEnd set the port back to 0.
std::string LocalUpdateServer::origin() const
{
    return std::string(mPlainHttp ? "http" : "https") + "://127.0.0.1:" + std::to_string(mPort);
}

bool LocalUpdateServer::start(const LocalServerSetup& setup, const std::string& workDir, std::string& error)
{
    stop();
    QDir().mkpath(QString::fromStdString(workDir));
    mJournal = workDir + "/requests.log";
    mControlDir = workDir;
    mSetup = setup;
    // Requests of an earlier run in the same folder must not show up in requests(). restart leaves
    // this step out.
    QFile::remove(QString::fromStdString(mJournal));
    return launch(0, error);
}

// Works from mLastPort, which outlives stop and kill while mPort does not. After 20 failed
// attempts, error holds the message of the last one.
bool LocalUpdateServer::restart(std::string& error)
{
    if (running() || mLastPort <= 0) {
        error = running() ? "the update server still runs" : "the update server never ran";
        return false;
    }
    // The same port, which the clients were given. Connections of the
    // stopped server may still hold it for a moment: the bind is tried again.
    for (int attempt = 0; attempt < 20; ++attempt) {
        if (launch(mLastPort, error))
            return true;
        QThread::msleep(250);
    }
    return false;
}

bool LocalUpdateServer::running() const
{
    return mProcess && mProcess->state() != QProcess::NotRunning;
}

bool LocalUpdateServer::launch(int port, std::string& error)
{
    // A fault or release left by the previous run would otherwise await the new process. For the
    // same reason setFault has to be called after start or restart; one set earlier is deleted
    // here.
    QFile::remove(QString::fromStdString(mControlDir + "/fault.json"));
    QFile::remove(QString::fromStdString(mControlDir + "/release"));
    const LocalServerSetup& setup = mSetup;
    std::vector<std::string> args = {"--data", setup.dataDir.empty() ? sampleDataDir() : setup.dataDir,
                                     "--port", std::to_string(port), "--journal", mJournal, "--control", mControlDir};
    if (setup.plainHttp)
        args.push_back("--plain-http");
    else
        args.insert(args.end(), {"--cert", setup.certificates.certFile, "--key", setup.certificates.keyFile});
    mPlainHttp = setup.plainHttp;
    if (!setup.requestKey.empty())
        args.insert(args.end(), {"--request-key", setup.requestKey, "--request-iv", setup.requestIv});
    if (!setup.uploadKey.empty())
        args.insert(args.end(), {"--upload-key", setup.uploadKey, "--upload-iv", setup.uploadIv});

    mProcess = std::make_unique<QProcess>();
    mProcess->setProcessChannelMode(QProcess::SeparateChannels);
    mProcess->start(QStringLiteral(ORVANDO_UPDATE_SERVER_EXE), toArgs(args));
    if (!mProcess->waitForStarted(10000)) {
        error = "update server did not start";
        mProcess.reset();
        return false;
    }
    QElapsedTimer timer;
    timer.start();
    QByteArray output;
    while (timer.elapsed() < 10000) {
        // A wait of 200 ms without output is no failure while the process runs; only one that has
        // ended stops the loop early.
        if (!mProcess->waitForReadyRead(200) && mProcess->state() != QProcess::Running)
            break;
        output += mProcess->readAllStandardOutput();
        const QByteArray banner = QByteArray("listening ") + (mPlainHttp ? "http" : "https") + "://127.0.0.1:";
        const int at = output.indexOf(banner);
        const int end = output.indexOf('\n', at);
        if (at >= 0 && end > at) {
            const int first = at + banner.size();
            mPort = output.mid(first, end - first).toInt();
            mLastPort = mPort;
            return mPort > 0;
        }
    }
    // The error output has to be read before stop(), which destroys the process object.
    error = "update server gave no port: " + mProcess->readAllStandardError().toStdString();
    stop();
    return false;
}

// Asks the process to end and kills it only after 5 seconds without success. Calling it with no
// process does nothing.
void LocalUpdateServer::stop()
{
    if (!mProcess)
        return;
    if (mProcess->state() != QProcess::NotRunning) {
        mProcess->terminate();
        if (!mProcess->waitForFinished(5000)) {
            mProcess->kill();
            mProcess->waitForFinished(5000);
        }
    }
    mProcess.reset();
    mPort = 0;
}

void LocalUpdateServer::kill()
{
    if (!mProcess)
        return;
    mProcess->kill();
    mProcess->waitForFinished(5000);
    mProcess.reset();
    mPort = 0;
}

// For a server expected to end by itself. On a timeout it returns false and leaves the process
// running and still owned here.
bool LocalUpdateServer::waitForEnd(int timeoutMs)
{
    if (!mProcess)
        return true;
    if (mProcess->state() != QProcess::NotRunning && !mProcess->waitForFinished(timeoutMs))
        return false;
    mProcess.reset();
    mPort = 0;
    return true;
}

std::vector<nlohmann::json> LocalUpdateServer::requests() const
{
    std::vector<nlohmann::json> out;
    std::ifstream in(mJournal);
    std::string line;
    while (std::getline(in, line)) {
        nlohmann::json entry = nlohmann::json::parse(line, nullptr, false);
        // A line caught while still being written does not parse; it is skipped now and found by a
        // later call.
        if (!entry.is_discarded())
            out.push_back(entry);
    }
    return out;
}

std::vector<nlohmann::json> LocalUpdateServer::requestsTo(const std::string& path) const
{
    std::vector<nlohmann::json> out;
    for (const auto& entry : requests())
        if (entry.value("path", std::string()) == path)
            out.push_back(entry);
    return out;
}

// On a timeout the result holds fewer than count entries, so the caller has to check its size.
std::vector<nlohmann::json> LocalUpdateServer::waitForRequests(const std::string& path, size_t count,
                                                               int timeoutMs) const
{
    QElapsedTimer timer;
    timer.start();
    std::vector<nlohmann::json> found = requestsTo(path);
    while (found.size() < count && timer.elapsed() < timeoutMs) {
        QThread::msleep(10);
        found = requestsTo(path);
    }
    return found;
}

void LocalUpdateServer::clearRequests()
{
    std::ofstream(mJournal, std::ios::trunc);
}

void LocalUpdateServer::setFault(const nlohmann::json& fault)
{
    // The server reloads the file only when its text changes: a serial makes
    // every setting new, so a counted fault set again is counted afresh.
    nlohmann::json text = fault;
    text["serial"] = ++mFaultSerial;
    writeText(mControlDir + "/fault.json", text.dump());
}

// The serial does not advance here, so a later releaseHeld still names the last fault set.
void LocalUpdateServer::clearFault()
{
    writeText(mControlDir + "/fault.json", "");
}

size_t LocalUpdateServer::heldAnswers() const
{
    std::ifstream in(mControlDir + "/held");
    size_t waiting = 0;
    // A missing or unreadable count reads as 0, which lets the waiting loops poll before the file
    // exists.
    return in >> waiting ? waiting : 0;
}

bool LocalUpdateServer::waitForHeld(size_t count, int timeoutMs) const
{
    QElapsedTimer timer;
    timer.start();
    while (heldAnswers() < count) {
        // A server that has ended will hold nothing more, so the wait fails at once instead of
        // using up the timeout.
        if (timer.elapsed() >= timeoutMs || !running())
            return false;
        QThread::msleep(10);
    }
    return true;
}

// Returns true once the count is back to 0, and also when the server is no longer running.
bool LocalUpdateServer::releaseHeld(int timeoutMs)
{
    writeText(mControlDir + "/release", std::to_string(mFaultSerial));
    QElapsedTimer timer;
    timer.start();
    while (running() && heldAnswers() > 0) {
        if (timer.elapsed() >= timeoutMs)
            return false;
        QThread::msleep(10);
    }
    return true;
}

// Fills setup.certificates in the caller's object, so the caller can give caFile to its clients
// afterwards.
std::unique_ptr<LocalUpdateServer> startWithTestCa(const std::string& folder, LocalServerSetup& setup,
                                                   std::string& error)
{
    if (!makeTestCertificates(folder + "/ca", setup.certificates, error))
        return nullptr;
    auto server = std::make_unique<LocalUpdateServer>();
    if (!server->start(setup, folder + "/work", error))
        return nullptr;
    return server;
}

} // namespace updateserver
