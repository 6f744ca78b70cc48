// User-interface benchmark, offscreen with software rendering:
//  1. process start to the first page's start(), for a new and for a
//     returning user: the real program, started
//     again and again against the local update server (as scripts/run
//     sets it up), timed until its log shows the first page started (or,
//     while the program has no first page document, the page stack
//     ready); its resident memory once the first page is up;
//  2. a scene request to the new page's first frame: the real main window
//     in this process shows every scene whose document the program holds,
//     timed from sendCurrentViewMode to the next frame drawn;
//  3. the processor time of the pages that only show progress (download,
//     copy, complete), while the progress moves ten times a second as the
//     services report it, as a share of one core.
// Each figure is printed with its target; a reading that fails or a target
// that is missed is named, and the benchmark then exits with 1.
//
//   bench_ui [runs, default 7]
#include "app/AppVersion.h"
#include "bench/BenchSupport.h"
#include "events/SceneIds.h"
#include "scene/Bridge.h"
#include "scene/SceneController.h"
#include "scene/SceneTable.h"
#include "scene/UpdateSceneController.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>
#include <QEventLoop>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include <sys/resource.h>
#include <unistd.h>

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

// configInfo.xml with every server the deployment names on the local
// server, written by the same tool as scripts/run's.
bool writeConfig(const QString& target, const Server& server)
{
    return QProcess::execute(QStringLiteral(ORVANDO_SOURCE_DIR "/tools/update-server/local-config"),
                             {QStringLiteral(ORVANDO_SOURCE_DIR "/configInfo.xml"), target, server.origin,
                              server.caFile})
           == 0;
}

// What one kind of start measured, one value per run.
struct StartRuns {
    std::vector<double> seconds;
    std::vector<double> rssMiB, pssMiB;          // the program's own process
    std::vector<double> helperPssMiB, helpers;   // the web engine's helper processes
};

// The documents the terms of a first start (in Korea) show, each in a web
// view of its own; the page is measured once all three have loaded.
const int kTermsDocuments = 3;

// Starts the program `runs` times; each run is timed to the log line of the
// first page's start and measured for memory once the page is complete: a
// new user's first page is the terms, whose documents bring in the web
// engine (measured once every document has loaded); a returning user (the
// terms accepted) starts at the brand page. Memory is read a second after
// that, of the program's own process and, apart, of the web engine's helper
// processes.
bool startupRuns(int runs, bool returningUser, StartRuns& out)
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
        if (returningUser) {
            QDir(home.path()).mkpath("config/Orvando");
            writeText(home.path() + "/config/Orvando/qeb_KR.ini",
                      "[common]\nConsignmentAgreeCheck=1\nNaviSoftwareLicenseCheck=1\nTermsAgreeCheck=1\n");
        }
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("HOME", home.path() + "/home");
        env.insert("XDG_CONFIG_HOME", home.path() + "/config");
        env.insert("XDG_CACHE_HOME", home.path() + "/cache");
        env.insert("XDG_STATE_HOME", home.path() + "/state");
        env.insert("XDG_DATA_HOME", home.path() + "/data");
        env.insert("XDG_RUNTIME_DIR", home.path() + "/runtime");
        // The platform the benchmark runs on (offscreen unless named).
        env.insert("QT_QPA_PLATFORM", qEnvironmentVariable("QT_QPA_PLATFORM"));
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
        // The terms' documents load after the page has started.
        int loaded = 0;
        QElapsedTimer documents;
        documents.start();
        while (!returningUser && loaded < kTermsDocuments && documents.elapsed() < 30000
               && orvando.state() == QProcess::Running) {
            orvando.waitForReadyRead(50);
            pending += orvando.readAll();
            loaded += pending.count("onLoadingChanged 100");
            const int cut = pending.lastIndexOf("onLoadingChanged 100");
            pending = cut >= 0 ? pending.mid(cut + 20) : pending.right(4096);
        }
        if (!returningUser && loaded < kTermsDocuments) {
            std::fprintf(stderr, "bench_ui: run %d: %d of the terms' %d documents loaded within 30 s; "
                                 "the program's last lines:\n%s\n",
                         run + 1, loaded, kTermsDocuments, pending.right(1500).constData());
            orvando.kill();
            orvando.waitForFinished(5000);
            return false;
        }
        QElapsedTimer settle;
        settle.start();
        while (settle.elapsed() < 1000 && orvando.state() == QProcess::Running) {
            orvando.waitForReadyRead(50);
            pending = (pending + orvando.readAll()).right(4096);
        }
        const int pid = static_cast<int>(orvando.processId());
        const bench::Memory own = orvando.state() == QProcess::Running ? bench::memoryOf(pid) : bench::Memory();
        const bench::Memory helpers = bench::webEngineHelpersOf(pid);
        if (own.processes == 0) {
            std::fprintf(stderr, "bench_ui: run %d: the program ended (exit code %d) before its memory was read; "
                                 "its last lines:\n%s\n",
                         run + 1, orvando.exitCode(), pending.right(1500).constData());
            orvando.kill();
            orvando.waitForFinished(5000);
            return false;
        }
        orvando.kill();
        orvando.waitForFinished(5000);
        out.seconds.push_back(elapsed);
        out.rssMiB.push_back(own.rssMiB());
        out.pssMiB.push_back(own.pssMiB());
        out.helperPssMiB.push_back(helpers.pssMiB());
        out.helpers.push_back(helpers.processes);
        std::printf("  run %d (%s): first page started after %.3f s; the program RSS %.1f MiB, PSS %.1f MiB; "
                    "%d web engine helpers PSS %.1f MiB (RSS %.1f MiB)\n",
                    run + 1, returningUser ? "returning user" : "new user", elapsed, own.rssMiB(), own.pssMiB(),
                    helpers.processes, helpers.pssMiB(), helpers.rssMiB());
        std::fflush(stdout);
    }
    return true;
}

// The program's window as it starts: the home page in `engine`, with the
// bridge to the controllers. No window when the page does not load (the
// reason printed).
struct HomePage {
    std::unique_ptr<QObject> root;
    QQuickWindow* window = nullptr;
};

HomePage showHome(QQmlEngine& engine)
{
    installBridge(&engine);
    QQmlComponent component(&engine, QUrl(QStringLiteral("qrc:/qml/QebHome.qml")));
    HomePage home;
    home.root.reset(component.create());
    home.window = qobject_cast<QQuickWindow*>(home.root.get());
    if (!home.window)
        std::fprintf(stderr, "bench_ui: %s\n", qPrintable(component.errorString()));
    return home;
}

// Every scene with a document, shown in this process: sendCurrentViewMode
// to the next frame.
std::vector<double> sceneSwitches(int& scenes)
{
    std::vector<double> millis;
    initProgramResources();
    QQmlEngine engine;
    const HomePage home = showHome(engine);
    QQuickWindow* window = home.window;
    if (!window)
        return millis;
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

double processCpuSeconds()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_utime.tv_usec / 1e6 + usage.ru_stime.tv_sec + usage.ru_stime.tv_usec / 1e6;
}

struct PageLoad {
    const char* name;
    int scene;
    int status;
    std::vector<double> percent; // share of one core, per round
};

// The pages that only show progress, each shown for `seconds` while the
// progress moves as the services report it (ten times a second): the
// processor time of this whole process over the wall time.
std::vector<PageLoad> progressPageLoad(int rounds, double seconds)
{
    std::vector<PageLoad> pages = {
        {"download", sceneid::scene_UPDATE_DOWNLOAD, 2, {}},
        {"copy", sceneid::scene_PORTABLE_DEVICE_COPY, 9, {}},
        {"complete", sceneid::scene_UPDATE_DOWNLOAD_COMPLETE, 11, {}},
    };
    QQmlEngine engine;
    const HomePage home = showHome(engine);
    if (!home.window)
        return {};
    SceneController* scene = SceneController::getInstance();
    UpdateSceneController* update = UpdateSceneController::getInstance();
    update->setTotalSize(4096);
    // The bar under the pages turns through the server's notices.
    QVariantList notices;
    for (int i = 1; i <= 3; ++i)
        notices.append(QVariant(QStringList{QStringLiteral("Map update %1 is out").arg(i), QStringLiteral("2026-12-0%1").arg(i),
                                            QStringLiteral("https://127.0.0.1/notice/%1").arg(i),
                                            QStringLiteral("https://127.0.0.1/notices")}));
    scene->setNotices(notices);
    for (int round = 0; round < rounds; ++round) {
        for (PageLoad& page : pages) {
            update->setUpdateStatus(page.status);
            scene->sendCurrentViewMode(page.scene);
            // Let the page build and settle before the measured span.
            QEventLoop settle;
            QTimer::singleShot(1000, &settle, &QEventLoop::quit);
            settle.exec();
            const double cpuBefore = processCpuSeconds();
            QElapsedTimer wall;
            wall.start();
            int step = 0;
            QEventLoop span;
            QTimer ticks;
            QObject::connect(&ticks, &QTimer::timeout, &span, [&] {
                const int percent = (step * 3) % 100;
                update->setDownloadPrograss(percent);
                update->setReceiveSize(static_cast<uint>(step * 12 % 4096));
                update->setDownloadSpeed(40.0f + step % 7);
                update->setDownRemainTime(600 - step % 600);
                update->setCopyPrograss(percent);
                update->setCopyRemainTime(300 - step % 300);
                ++step;
                if (wall.elapsed() >= seconds * 1000)
                    span.quit();
            });
            ticks.start(100);
            span.exec();
            const double share = 100.0 * (processCpuSeconds() - cpuBefore) / (wall.nsecsElapsed() / 1e9);
            page.percent.push_back(share);
        }
    }
    scene->sendCurrentViewMode(sceneid::scene_HOME);
    return pages;
}

struct Verdict {
    bool failed = false;
    void figure(const char* what, double value, double target, const char* unit)
    {
        const bool missed = value >= target;
        failed = failed || missed;
        std::printf("%-44s %9.3f %s (target < %g %s)%s\n", what, value, unit, target, unit,
                    missed ? "  MISSED" : "");
    }
    void unread(const char* what)
    {
        failed = true;
        std::printf("%-44s   no reading  FAILED\n", what);
    }
};

// min / median / max of the runs, for a figure without a target of its own.
void spread(const char* what, const std::vector<double>& values, const char* unit)
{
    const bench::Figures f = bench::figuresOf(values);
    std::printf("  %-42s min %.3f  median %.3f  max %.3f %s\n", what, f.min, f.median, f.max, unit);
}

// The figures of one kind of start.
void startFigures(Verdict& verdict, bool ok, const StartRuns& runs, const char* who, const char* page)
{
    const std::string start = std::string(who) + ": start to the " + page;
    const std::string memory = std::string(who) + ": the program's RSS, " + page;
    if (!ok) {
        verdict.unread(start.c_str());
        verdict.unread(memory.c_str());
        return;
    }
    verdict.figure(start.c_str(), median(runs.seconds), 1.0, "s");
    spread("", runs.seconds, "s");
    verdict.figure(memory.c_str(), median(runs.rssMiB), 150, "MiB");
    spread("", runs.rssMiB, "MiB");
    spread("the program's PSS", runs.pssMiB, "MiB");
    spread("web engine helpers' PSS (summed)", runs.helperPssMiB, "MiB");
    spread("web engine helper processes", runs.helpers, "");
}

} // namespace

int main(int argc, char** argv)
{
    // Offscreen unless the run names a platform (xvfb-run with
    // QT_QPA_PLATFORM=xcb shows the pages in a real window); the software
    // renderer always, as a machine without graphics hardware draws.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_QUICK_BACKEND", "software");
    // The document views' web engine refuses to start for root with its
    // sandbox; the benchmark (never the program) switches it off then.
    if (geteuid() == 0 && !qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 7;
    StartRuns newUser, returningUser;
    std::printf("start-up, %d runs of each, on %s:\n", runs, qPrintable(qEnvironmentVariable("QT_QPA_PLATFORM")));
    std::fflush(stdout);
    const bool startedOk = startupRuns(runs, false, newUser);
    const bool returningOk = startupRuns(runs, true, returningUser);

    QTemporaryDir home;
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", (home.path() + "/config").toUtf8());
    qputenv("XDG_DATA_HOME", (home.path() + "/data").toUtf8());
    QGuiApplication app(argc, argv);
    int scenes = 0;
    const std::vector<double> switches = sceneSwitches(scenes);
    const std::vector<PageLoad> pages = progressPageLoad(std::max(1, std::min(runs, 5)), 5.0);

    std::printf("\nsummary (median of the runs):\n");
    Verdict verdict;
    startFigures(verdict, startedOk, newUser, "new user", "terms page");
    startFigures(verdict, returningOk, returningUser, "returning user", "brand page");
    if (!switches.empty()) {
        std::printf("(%d scenes with documents, %zu switches)\n", scenes, switches.size());
        verdict.figure("scene request to first frame", median(switches), 30, "ms");
    } else {
        verdict.unread("scene request to first frame");
    }
    if (pages.empty())
        verdict.unread("progress pages' processor time");
    for (const PageLoad& page : pages) {
        const auto [low, high] = std::minmax_element(page.percent.begin(), page.percent.end());
        std::printf("%s page, %% of a core: min %.2f, max %.2f over %zu rounds\n", page.name, *low, *high,
                    page.percent.size());
        const std::string what = std::string(page.name) + " page while its progress moves";
        verdict.figure(what.c_str(), median(page.percent), 3.0, "% of a core");
    }
    std::printf("machine load: %.2f\n", [] {
        double load[1] = {0};
        return getloadavg(load, 1) == 1 ? load[0] : -1.0;
    }());
    return verdict.failed ? 1 : 0;
}
