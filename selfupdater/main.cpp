// Vantrel's entry point: refuses any start that Orvando did not make, waits
// until Orvando has let go of its single-instance lock, sets up the
// settings, the language and the engine, then runs the update (or the
// screen tuning mode) until its end, and on the way out starts Orvando
// again after any update that did not finish.
#include "foundation/ConfigScript.h"
#include "foundation/Log.h"
#include "foundation/fileutils/FileUtils.h"
#include "selfupdater/AppEngine.h"
#include "selfupdater/SceneController.h"
#include "selfupdater/TerminationRequest.h"
#include "platform/selfupdate/ProgramLock.h"
#include "selfupdater/VantrelManager.h"
#include "platform/selfupdate/VantrelNames.h"
#include "selfupdater/VantrelService.h"

#include <QDir>
#include <QGuiApplication>

#include <string>
#include <vector>

namespace {

// The longest Vantrel waits for Orvando to end after it was started.
constexpr int kOrvandoEndLimitMs = 60000;

// The deployment values (the extra CA file above all) of the installation,
// the same file Orvando reads.
void readConfiguration()
{
    const QString path = QDir::cleanPath(QCoreApplication::applicationDirPath() + "/../configInfo.xml");
    if (!FileUtils::exists(path.toUtf8().constData()))
        return;
    static ConfigScript config;
    if (!config.parseInfoXml(path.toStdString()))
        LOG_PRINT(LOG_ERROR, "[ConfigInfo] parseConfigInfoXml fail: %s", qUtf8Printable(path));
}

} // namespace

int main(int argc, char** argv)
{
    setLogStyle(LogStyle::Vantrel);
    QCoreApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
    QCoreApplication::setApplicationName(QStringLiteral("Vantrel"));
    QCoreApplication::setOrganizationName(QStringLiteral("Orvando"));
    QGuiApplication application(argc, argv);

    const vantrel::StartArguments arguments = vantrel::readStartArguments(std::vector<std::string>(argv, argv + argc));
    if (!arguments.accepted) {
        // A start Orvando did not make does nothing, and leaves nothing in
        // the installation either (not even a log folder): it is said on
        // the error channel only.
        qWarning("Vantrel: not executed by Orvando%s",
                 arguments.badVersion ? ": the version argument is not a version" : "");
        return 0;
    }
    LOG_PRINT(LOG_INFO, "arg count: %d", argc);
    for (int i = 0; i < argc; ++i)
        LOG_PRINT(LOG_INFO, "argv[%d]: %s", i, argv[i]);

    // One Vantrel runs: a second one (two Orvandos that both found the
    // update) ends at once, touching nothing and recording nothing.
    vantrel::ProgramLock vantrelLock(QStringLiteral("Vantrel"));
    if (!vantrelLock.acquire()) {
        if (!vantrelLock.failed()) {
            LOG_PRINT(LOG_INFO, "another Vantrel runs the update: this one ends");
            return 0;
        }
        // Without its lock no update can run safely; Orvando, which quit
        // for it, starts again as it is.
        LOG_PRINT(LOG_ERROR, "the Vantrel lock cannot be taken: no update, Orvando starts again");
        vantrel::service::VantrelService::getInstance().startInstalledOrvando();
        return 1;
    }

    // Orvando quits after starting Vantrel; nothing is touched before it has.
    vantrel::ProgramLock lock(QString::fromLatin1(vantrel::kMainProgramName));
    if (!lock.acquire(kOrvandoEndLimitMs)) {
        if (lock.failed()) {
            LOG_PRINT(LOG_ERROR, "the Orvando lock cannot be taken: no update, Orvando starts again");
            vantrel::service::VantrelService::getInstance().startInstalledOrvando();
            return 1;
        }
        LOG_PRINT(LOG_ERROR, "Orvando has not ended: no update");
        return 1;
    }
    readConfiguration();

    vantrel::AppEngine* engine = vantrel::AppEngine::getInstance();
    engine->initialize(&application);
    LOG_PRINT(LOG_INFO, "Vantrel main start");
    LOG_PRINT(LOG_INFO, "application directory path: %s", qUtf8Printable(QCoreApplication::applicationDirPath()));
    LOG_PRINT(LOG_INFO, "working directory path: %s", FileUtils::currentDirectory().c_str());

    vantrel::service::VantrelService& service = vantrel::service::VantrelService::getInstance();
    service.repairInterruptedInstall();
    service.setBeforeStart([&lock] { lock.release(); });
    vantrel::VantrelManager& manager = vantrel::VantrelManager::getInstance();
    manager.setCurrentVersionOrvando(arguments.version);
    vantrel::quitOnTerminationRequest(&application);

    vantrel::SceneController* scene = vantrel::SceneController::getInstance();
    if (arguments.tuning) {
        LOG_PRINT(LOG_INFO, "Vantrel UI/UX tuning start");
        scene->setTuningScene(0);
    } else {
        scene->setSceneQmlUrl(QStringLiteral("qrc:/qml/Proc_Downloading.qml"));
        manager.onStateMachine(vantrel::service::StateFindPackage, 0.0);
    }
    const int result = engine->exec();
    manager.onProgramEnd();
    lock.release();
    LOG_PRINT(LOG_INFO, "Vantrel main end");
    return result;
}
