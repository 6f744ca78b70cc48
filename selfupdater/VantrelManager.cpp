#include "selfupdater/VantrelManager.h"

#include "foundation/Log.h"
#include "foundation/fileutils/FileUtils.h"
#include "selfupdater/SceneController.h"
#include "selfupdater/VantrelNames.h"
#include "selfupdater/VantrelService.h"
#include "server/errorlog/ErrorLogFile.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QTimer>

namespace vantrel {

class VantrelManager::Impl final : public service::IVantrelService {
public:
    // Called on the service's threads: the state runs on the GUI thread.
    void reportState(const int& state, double progress) override
    {
        const int s = state;
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [s, progress] { VantrelManager::getInstance().onStateMachine(s, progress); },
            Qt::QueuedConnection);
    }
};

VantrelManager& VantrelManager::getInstance()
{
    static VantrelManager instance;
    return instance;
}

VantrelManager::VantrelManager()
    : mImpl(new Impl)
{
    logPrint(LOG_INFO, "VantrelManager::VantrelManager", "Constructor");
    service::VantrelService& service = service::VantrelService::getInstance();
    service.setListener(mImpl);
    service.initialize();
    mSceneController = SceneController::getInstance();
}

VantrelManager::~VantrelManager()
{
    logPrint(LOG_INFO, "VantrelManager::~VantrelManager", "Destructor");
    service::VantrelService::getInstance().setListener(nullptr);
    delete mImpl;
}

void VantrelManager::setCurrentVersionOrvando(const std::string& version)
{
    mCurrentVersionOrvando = version;
    logPrint(LOG_INFO, "VantrelManager::setCurrentVersionOrvando", "mCurrentVersionOrvando: %s", version.c_str());
}

void VantrelManager::writeErrorLog(const std::string& code, const std::string& detail)
{
    std::string line = errorlog::formatLine(code, errorlog::currentTimeText(), detail);
    if (code == "D:1")
        line += "[VT-SUCCESS]";
    std::string error;
    if (!errorlog::appendLine(errorLogFilePath(), line, error))
        logPrint(LOG_ERROR, "VantrelManager::writeErrorLog", "writeFile open Exception: %s", error.c_str());
}

void VantrelManager::failureEnd(const char* screen)
{
    mSceneController->setSceneQmlUrl(QString::fromLatin1(screen));
    logPrint(LOG_INFO, "VantrelManager::failureEnd", "the notice waits for the user: %s", screen);
    // Without a window nobody can answer the notice: the program ends.
    if (!mSceneController->hasWindow())
        QTimer::singleShot(0, mSceneController, &SceneController::sendFinishComplete);
}

int VantrelManager::runState(int state, double progress)
{
    service::VantrelService& service = service::VantrelService::getInstance();
    const char* tag = "VantrelManager::onStateMachine";
    switch (state) {
    case 1:
        return 0;
    case 2: {
        mStarted = true;
        if (!service.findScriptPackageFromXml())
            return 11;
        const std::string folder = service.getDownloadDirectory();
        if (!folder.empty() && !FileUtils::exists(folder.c_str()))
            FileUtils::mkpath(folder.c_str());
        if (folder.empty() || !FileUtils::exists(folder.c_str())) {
            logPrint(LOG_ERROR, tag, "mkpath fail: %s", folder.c_str());
            return 13;
        }
        service.runDownloadThread();
        return 3;
    }
    case 3:
        mSceneController->setDownloadProgressBar(static_cast<int>(progress));
        return 0;
    case 4:
        mSceneController->setDownloadProgressBar(static_cast<int>(progress));
        return 5;
    case 5:
        if (!service.findScriptFileFromXml())
            return 11;
        mSceneController->setSceneQmlUrl(QStringLiteral("qrc:/qml/Proc_Installing.qml"));
        service.runInstallThread();
        return 6;
    case 6:
        mSceneController->setInstallProgressBar(static_cast<int>(progress));
        return 0;
    case 7:
        mSceneController->setInstallProgressBar(static_cast<int>(progress));
        return 8;
    case 8:
        service.removeTempFiles();
        return 9;
    case 9:
        // The success record is written only once the new program runs;
        // a new program that does not start is rolled back.
        mFinished = true;
        if (service.restartOrvando())
            writeErrorLog("D:1", "LOV:" + mCurrentVersionOrvando + ",LNV:" + service.getReleaseVersion());
        return 10;
    case 10:
        mSceneController->sendFinishComplete();
        return 0;
    case 11:
        writeErrorLog("E:2", "LOV:" + mCurrentVersionOrvando + ",LNV:" + service.getReleaseVersion()
                                 + ",ED:404,FP:" + service.getDownloadUrl());
        failureEnd("qrc:/qml/Noti_NoUpdateFile.qml");
        return 0;
    case 12:
        writeErrorLog("E:1", "PS:99,ED:1000");
        failureEnd("qrc:/qml/Noti_NoNetworkConnection.qml");
        return 0;
    case 13:
        failureEnd("qrc:/qml/Noti_UpdateFailRetry.qml");
        return 0;
    default:
        logPrint(LOG_DEBUG, tag, "unknown state: %d", state);
        return 0;
    }
}

void VantrelManager::onStateMachine(int state, double progress)
{
    const char* tag = "VantrelManager::onStateMachine";
    if (state == 0)
        mLastState = 0;
    while (state != 0) {
        logPrint(LOG_INFO, tag, "run onStateMachine (state:%d)", state);
        mLastState = state;
        const int next = runState(state, progress);
        if (next == 0)
            break;
        state = next;
        progress = 0.0;
    }
    logPrint(LOG_INFO, tag, "exit onStateMachine (state:%d)", mLastState);
}

void VantrelManager::onProgramEnd()
{
    service::VantrelService& service = service::VantrelService::getInstance();
    service.cancel();
    service.joinThreads();
    if (!mStarted || mFinished)
        return;
    mFinished = true;
    if (service.installPending()) {
        // Ended between the install and the start of the new program:
        // the new program folder is in place, so it is the one started.
        if (service.restartOrvando())
            writeErrorLog("D:1", "LOV:" + mCurrentVersionOrvando + ",LNV:" + service.getReleaseVersion());
        return;
    }
    logPrint(LOG_INFO, "VantrelManager::onProgramEnd", "the update did not finish: Orvando starts again");
    service.startInstalledOrvando();
}

} // namespace vantrel
