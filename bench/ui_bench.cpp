// User-interface benchmark, offscreen with software rendering:
//  1. process start to the first page's start(): the real program, started
//     again and again against the local update server (as scripts/run
//     sets it up), timed until its log shows the first page started (or,
//     while the program has no first page document, the page stack
//     ready); its resident memory once the first page is up;
//  2. a scene request to the new page's first frame: the real main window
//     in this process shows every scene whose document the program holds,
//     timed from sendCurrentViewMode to the next frame drawn.
//
//   bench_ui [runs, default 7]
#include "app/AppVersion.h"
#include "events/SceneIds.h"
#include "scene/Bridge.h"
#include "scene/SceneController.h"
#include "scene/SceneTable.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

// The program's QML documents and pictures, compiled into its libraries.
static void initProgramResources()
{
    Q_INIT_RESOURCE(qml);
    Q_INIT_RESOURCE(resources);
}

namespace {

double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

bool writeText(const QString& path, const QString& text)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    file.write(text.toUtf8());
    return true;
}

// The local update server with the sample data and a package description
// naming this version, so the start-up check finds nothing newer.
struct Server {
    QProcess process;
    QString origin;
    QString caFile;

    bool start(const QString& work)
    {
        if (QProcess::execute(QStringLiteral(ORVANDO_SOURCE_DIR "/tools/update-server/make-test-ca"),
                              {work + "/ca"}) != 0)
            return false;
        caFile = work + "/ca/ca.pem";
        if (QProcess::execute(QStringLiteral("cp"), {"-r", QStringLiteral(ORVANDO_SERVER_SAMPLE), work + "/data"}) != 0)
            return false;
        const QString info = work + "/data/files/UPDATE_PROGRAM_DOWNLOAD/UPDATE_CLIENT/CrossPlatform";
        QDir().mkpath(info);
        writeText(info + "/packageinfo.xml",
                  QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<packageInfo>\n  <release><version>%1"
                                 "</version><date>2026-01-01</date></release>\n  <packages></packages>\n"
                                 "  <install></install>\n</packageInfo>\n")
                      .arg(QLatin1String(kAppVersion)));
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(QStringLiteral(ORVANDO_SERVER_BINARY),
                      {"--data", work + "/data", "--cert", work + "/ca/server.pem", "--key", work + "/ca/server.key",
                       "--port", "0"});
        if (!process.waitForStarted(10000))
            return false;
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < 20000) {
            process.waitForReadyRead(200);
            const QString line = QString::fromUtf8(process.readLine()).trimmed();
            if (line.startsWith(QLatin1String("listening "))) {
                origin = line.mid(10);
                return origin.startsWith(QLatin1String("https://127.0.0.1:"));
            }
        }
        return false;
    }

    ~Server()
    {
        process.kill();
        process.waitForFinished(5000);
    }
};

// configInfo.xml with every origin and host on the local server.
bool writeConfig(const QString& target, const Server& server)
{
    QFile source(QStringLiteral(ORVANDO_SOURCE_DIR "/configInfo.xml"));
    if (!source.open(QIODevice::ReadOnly))
        return false;
    QString xml = QString::fromUtf8(source.readAll());
    const QString host = server.origin.section(QStringLiteral("://"), 1);
    xml.replace(QRegularExpression(QStringLiteral("(<(\\w*Origin\\w*)>)[^<]*(</\\2>)")),
                QStringLiteral("\\1") + server.origin + QStringLiteral("\\3"));
    xml.replace(QRegularExpression(QStringLiteral("(<(\\w*Host)>)[^<]*(</\\2>)")),
                QStringLiteral("\\1") + host + QStringLiteral("\\3"));
    xml.replace(QRegularExpression(QStringLiteral("<CaFile>[^<]*</CaFile>")),
                QStringLiteral("<CaFile>") + server.caFile + QStringLiteral("</CaFile>"));
    return writeText(target, xml);
}

long residentKiB(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    }
    return -1;
}

// Starts the program `runs` times; each run is timed to the log line of the
// first page's start and measured for memory a moment later.
bool startupRuns(int runs, std::vector<double>& seconds, std::vector<double>& mebibytes)
{
    QTemporaryDir work;
    Server server;
    if (!work.isValid() || !server.start(work.path())) {
        std::fprintf(stderr, "bench_ui: the local update server did not start\n");
        return false;
    }
    // The program reads configInfo.xml one level above its own folder.
    QDir().mkpath(work.path() + "/app/bin");
    const QString program = work.path() + "/app/bin/Orvando";
    if (!QFile::copy(QStringLiteral(ORVANDO_PROGRAM), program) || !writeConfig(work.path() + "/app/configInfo.xml", server)) {
        std::fprintf(stderr, "bench_ui: cannot lay out the program\n");
        return false;
    }
    QFile::setPermissions(program, QFile::permissions(program) | QFileDevice::ExeOwner);
    for (int run = 0; run < runs; ++run) {
        QTemporaryDir home;
        for (const char* sub : {"home", "config", "cache", "state", "data", "runtime"})
            QDir(home.path()).mkpath(sub);
        QFile::setPermissions(home.path() + "/runtime",
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("HOME", home.path() + "/home");
        env.insert("XDG_CONFIG_HOME", home.path() + "/config");
        env.insert("XDG_CACHE_HOME", home.path() + "/cache");
        env.insert("XDG_STATE_HOME", home.path() + "/state");
        env.insert("XDG_DATA_HOME", home.path() + "/data");
        env.insert("XDG_RUNTIME_DIR", home.path() + "/runtime");
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("QT_QUICK_BACKEND", "software");
        QProcess orvando;
        orvando.setProcessEnvironment(env);
        orvando.setProcessChannelMode(QProcess::MergedChannels);
        QElapsedTimer timer;
        timer.start();
        orvando.start(program, QStringList());
        if (!orvando.waitForStarted(10000))
            return false;
        bool started = false;
        QByteArray pending;
        while (!started && timer.elapsed() < 30000 && orvando.state() == QProcess::Running) {
            orvando.waitForReadyRead(50);
            pending += orvando.readAll();
            started = pending.contains("[qml]page start: ") || pending.contains("[qml]page stack ready: ");
            if (!started)
                pending = pending.right(4096);
        }
        const double elapsed = timer.nsecsElapsed() / 1e9;
        if (!started) {
            std::fprintf(stderr, "bench_ui: run %d: no first page within 30 s; the program's last lines:\n%s\n",
                         run + 1, pending.right(1500).constData());
            orvando.kill();
            orvando.waitForFinished(5000);
            return false;
        }
        QElapsedTimer settle;
        settle.start();
        while (settle.elapsed() < 1000) {
            orvando.waitForReadyRead(50);
            orvando.readAll();
        }
        const long rss = residentKiB(orvando.processId());
        orvando.kill();
        orvando.waitForFinished(5000);
        seconds.push_back(elapsed);
        mebibytes.push_back(rss / 1024.0);
        std::printf("  run %d: first page started after %.3f s, resident %.1f MiB\n", run + 1, elapsed, rss / 1024.0);
    }
    return true;
}

// Every scene with a document, shown in this process: sendCurrentViewMode
// to the next frame.
std::vector<double> sceneSwitches(int& scenes)
{
    std::vector<double> millis;
    initProgramResources();
    QQmlEngine engine;
    installBridge(&engine);
    QQmlComponent component(&engine, QUrl(QStringLiteral("qrc:/qml/QebHome.qml")));
    std::unique_ptr<QObject> root(component.create());
    auto* window = qobject_cast<QQuickWindow*>(root.get());
    if (!window) {
        std::fprintf(stderr, "bench_ui: %s\n", qPrintable(component.errorString()));
        return millis;
    }
    QSignalSpy frames(window, &QQuickWindow::frameSwapped);
    frames.wait(2000);
    SceneController* scene = SceneController::getInstance();
    scenes = 0;
    for (int round = 0; round < 3; ++round) {
        for (int id : scenetable::sceneIds()) {
            const QString address = scenetable::documentOf(id, scene->getRegionType() == 0);
            if (!QFile::exists(address.mid(3)))
                continue;
            frames.clear();
            QElapsedTimer timer;
            timer.start();
            scene->sendCurrentViewMode(id);
            window->update();
            if (frames.isEmpty() && !frames.wait(2000))
                continue;
            millis.push_back(timer.nsecsElapsed() / 1e6);
            scenes += round == 0;
            scene->sendCurrentViewMode(sceneid::scene_HOME);
            frames.wait(200);
        }
    }
    return millis;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_QUICK_BACKEND", "software");
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 7;
    std::vector<double> seconds, mebibytes;
    std::printf("start-up, %d runs:\n", runs);
    std::fflush(stdout);
    const bool startedOk = startupRuns(runs, seconds, mebibytes);

    QTemporaryDir home;
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", (home.path() + "/config").toUtf8());
    qputenv("XDG_DATA_HOME", (home.path() + "/data").toUtf8());
    QGuiApplication app(argc, argv);
    int scenes = 0;
    const std::vector<double> switches = sceneSwitches(scenes);

    if (startedOk) {
        std::printf("process start to first page start: median %.3f s (target < 1.0 s)\n", median(seconds));
        std::printf("resident memory with the first page: median %.1f MiB (target < 150 MiB)\n", median(mebibytes));
    }
    std::printf("scene request to first frame: median %.1f ms over %d scenes with documents, %zu switches "
                "(target < 30 ms)\n",
                median(switches), scenes, switches.size());
    return startedOk ? 0 : 1;
}
