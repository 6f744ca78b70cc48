// Orvando's entry point: application set-up, the instance and version
// checks, the managers in their fixed order, the main window, the event
// loop and the shutdown.
#include "app/AppEngine.h"
#include "app/AppVersion.h"
#include "app/DerivedQtSingleApplication.h"
#include "app/IdlePages.h"
#include "app/InstallRepair.h"
#include "app/InstallerCleanup.h"
#include "app/RunningProcesses.h"
#include "app/SingleInstance.h"
#include "app/StartupDecision.h"
#include "app/TerminationSignal.h"
#include "app/UiProbe.h"
#include "app/WebEngineSetup.h"
#include "app/WebPageTrust.h"
#include "foundation/Log.h"
#include "foundation/fileutils/FileUtils.h"
#include "managers/AutoTestManager.h"
#include "managers/LiveUpdateManager.h"
#include "managers/LoginManager.h"
#include "managers/SettingManager.h"
#include "managers/UpdateManager.h"
#include "managers/VehicleManager.h"
#include "os/Memory.h"
#include "platform/HPlatformInterface.h"
#include "foundation/fileutils/ProcessUtils.h"
#include "scene/SceneController.h"
#include "scene/UpdateSceneController.h"

#include <QIcon>
#include <QQuickWindow>
#include <QTimer>

#include <chrono>
#include <cstdlib>
#include <list>
#include <string>
#include <vector>

namespace {

const char* kMainWindow = "qrc:/qml/QebHome.qml";
const char* kDuplicateWindow = "qrc:/qml/notification/DuplicatedExecute.qml";
const char* kNoNetworkWindow = "qrc:/qml/notification/Noti_NoNetworkConnection.qml";

// The longest the shutdown waits for the error-log upload.
constexpr std::chrono::seconds kErrorLogLimit(15);

// Once the event loop runs with the main window up, a starter that watches
// this start (Vantrel after an update) learns that the program runs, and
// which version it is. A stand-alone notice is no such report.
void reportRunningOnceLoopRuns(QCoreApplication* application)
{
    QTimer::singleShot(0, application, [] { ProcessUtils::reportReady(kAppVersion); });
}

// Shows one stand-alone window and runs the loop; nothing of the normal
// shutdown follows.
int runStandAlone(AppEngine* engine, const char* url)
{
    engine->createSceneMain(QString::fromLatin1(url));
    return engine->exec();
}

} // namespace

int main(int argc, char** argv)
{
    // Before any thread: the buffers of a run go back to the system when
    // they are freed, so what the program holds does not grow with the package.
    os::keepLargeBlocksOutOfTheHeaps();
    ProcessUtils::takeReadyChannel();
    QCoreApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
    // The document views bring in the web engine when first shown; what it
    // needs from the start can only be asked for here.
    prepareWebEngine();
    QCoreApplication::setApplicationVersion(QString::fromLatin1(kAppVersion));
    QCoreApplication::setApplicationName(QString::fromLatin1(kAppName));
    QCoreApplication::setOrganizationName(QString::fromLatin1(kOrganizationName));

    const LaunchMode mode = launchModeFromArguments(std::vector<std::string>(argv, argv + argc));

    DerivedQtSingleApplication application(argc, argv);
    webEngineApplicationCreated();
    const std::string programPath = QCoreApplication::applicationFilePath().toStdString();
    const std::string applicationName = QCoreApplication::applicationName().toStdString();

    // Of starts at the same moment, the one that holds the instance finishes
    // or undoes an update that a kill interrupted, and then runs the program
    // the repair left in place: this one, or the installed one in its place
    // (the instance is handed on through the exec). A start turned away
    // repairs nothing, so no start ever runs a program the repair moved.
    SingleInstance instance(QString::fromStdString(FileUtils::tempPath()), QString::fromStdString(applicationName));
    bool otherInstance = !instance.acquire();
    if (!otherInstance && repairAndCheckProgram(QCoreApplication::applicationDirPath().toStdString(), programPath)) {
        instance.release();
        execInstalledProgram(programPath, argv);
        otherInstance = !instance.acquire();
    }
    application.setWindowIcon(QIcon(QStringLiteral(":/Resource/image/QeB_icon.png")));

    AppEngine* engine = AppEngine::getInstance();
    engine->initialize(&application);
    // Before any window, so before the first web view loads a page.
    trustDeploymentCaForWebPages();

    LOG_PRINT(LOG_INFO, "Orvando main start");
    LOG_PRINT(LOG_INFO, "application version: %s", kAppVersion);
    LOG_PRINT(LOG_INFO, "application directory path: %s", qUtf8Printable(QCoreApplication::applicationDirPath()));
    LOG_PRINT(LOG_INFO, "working directory path: %s", FileUtils::currentDirectory().c_str());
    LOG_PRINT(LOG_INFO, "applicationName: %s", qUtf8Printable(QCoreApplication::applicationName()));

    const ProcessCensus census = takeProcessCensus(collectRunningProcesses(), applicationName, mode);
    LOG_PRINT(LOG_INFO, "execute process count: %d, force quit: %d", census.count, census.forceQuit ? 1 : 0);

    if (otherInstance)
        instance.sendMessage(QStringLiteral("start"));
    QObject::connect(&instance, &SingleInstance::messageReceived, [](const QString& message) {
        LOG_PRINT(LOG_INFO, "another start was turned away: %s", qUtf8Printable(message));
    });

    const StartupAction action = decideStartup(census, otherInstance, mode, [] {
        return LiveUpdateManager::getInstance()->checkNewVersion(kAppVersion);
    });
    switch (action) {
    case StartupAction::Quit:
        LOG_PRINT(LOG_INFO, "Already Duplicated Popup execute!!");
        return 0;
    case StartupAction::ShowDuplicate:
        return runStandAlone(engine, kDuplicateWindow);
    case StartupAction::QuitForUpdate:
        LOG_PRINT(LOG_INFO, "Found New Version. Exit Orvando");
        return 0;
    case StartupAction::ShowNoNetwork:
        SceneController::getInstance()->setTransferFault(LiveUpdateManager::getInstance()->lastTransferFault());
        return runStandAlone(engine, kNoNetworkWindow);
    case StartupAction::RunMain:
        break;
    }

    LoginManager::getInstance();
    releaseIdlePagesAfterUse(qobject_cast<QQuickWindow*>(engine->createSceneMain(QString::fromLatin1(kMainWindow))));
    UiProbe::startFromEnvironment(&application);

    // The order of creation is the order of subscription.
    AutoTestManager::getInstance();
    LiveUpdateManager::getInstance();
    SettingManager::getInstance();
    UpdateSceneController::getInstance();
    VehicleManager::getInstance();
    UpdateManager::getInstance();
    // A newer version found at the start and not installed is said in the window.
    SceneController::getInstance()->setUpdateNotice(LiveUpdateManager::getInstance()->startNotice());

    applyDeveloperSwitch();
    removeInstallerTempFiles();
    quitOnTerminationSignal(&application);
    reportRunningOnceLoopRuns(&application);
    engine->exec();
    // The user closed the window: a watching starter counts the run as good.
    ProcessUtils::reportClosing();

    // The upload runs while the services stop; its end is waited for
    // within the limit, so the program always ends.
    HPlatformInterface* platform = HPlatformInterface::getInstance();
    platform->sendErrorLog();
    if (!platform->shutdown(kErrorLogLimit)) {
        // The error log's worker still runs: end without tearing down the
        // objects it uses. Its file keeps every record not yet taken.
        LOG_PRINT(LOG_WARN, "Orvando main end, error log upload unfinished");
        std::quick_exit(0);
    }
    if (SceneController::getInstance()->restartRequested()) {
        // A region chosen on the region notice takes effect in a new start
        // with the same arguments, once this one has given up the instance.
        instance.release();
        const QStringList arguments = QCoreApplication::arguments().mid(1);
        std::list<std::string> args;
        for (const QString& argument : arguments)
            args.push_back(argument.toStdString());
        const int started = ProcessUtils::startDetached(QCoreApplication::applicationFilePath().toStdString(), args);
        LOG_PRINT(LOG_INFO, "restart for the new region: %d", started);
    }
    LOG_PRINT(LOG_INFO, "Orvando main end");
    return 0;
}
