/*
 * Drives the update as a state machine on the GUI thread. The service's threads report states
 * through the listener; onStateMachine runs each one and follows the successors that runState
 * returns until StateEnd, which hands control back to the event loop. Download, install and
 * restart run on service threads, so their results come in as new reports. Failures end in
 * failureEnd with a notice, and onProgramEnd settles what an early end of the program left open.
 */
#include "selfupdater/VantrelManager.h"

#include "events/ErrorDetail.h"
#include "foundation/Log.h"
#include "foundation/fileutils/FileUtils.h"
#include "selfupdater/SceneController.h"
#include "platform/selfupdate/VantrelNames.h"
#include "selfupdater/VantrelService.h"
#include "server/errorlog/ErrorLogFile.h"
#include "server/selfupdate/VersionCheck.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QTimer>

namespace vantrel {

class VantrelManager::Impl final : public service::IVantrelService {
public:
    // Called on the service's threads: the state runs on the GUI thread.
    void reportState(const int& state, double progress) override
    {
        // The call is queued and runs after reportState has returned, when the reference may be
        // dead, so the lambda captures a copy.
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
    LOG_PRINT(LOG_INFO, "update state machine created");
    service::VantrelService& service = service::VantrelService::getInstance();
    // The listener is set first, so a state reported during initialize() already reaches it. Such
    // a state is queued rather than run on the spot, while this constructor is still at work.
    service.setListener(mImpl);
    service.initialize();
    mSceneController = SceneController::getInstance();
}

VantrelManager::~VantrelManager()
{
    LOG_PRINT(LOG_INFO, "update state machine ended");
    // Detached before the delete, so the service keeps no pointer to a dead listener.
    service::VantrelService::getInstance().setListener(nullptr);
    delete mImpl;
}

void VantrelManager::setCurrentVersionOrvando(const std::string& version)
{
    // The release found later is compared with this text, so it has to be set before
    // StateFindPackage runs.
    mCurrentVersionOrvando = version;
    LOG_PRINT(LOG_INFO, "mCurrentVersionOrvando: %s", version.c_str());
}

void VantrelManager::writeErrorLog(const std::string& code, const std::string& detail)
{
    std::string line = errorlog::formatLine(code, errorlog::currentTimeText(), detail);
    if (code == "D:1")
        line += "[VT-SUCCESS]";
    // A record that cannot be written is only logged; the update goes on.
    std::string error;
    if (!errorlog::appendLine(errorLogFilePath(), line, error))
        LOG_PRINT(LOG_ERROR, "writeFile open Exception: %s", error.c_str());
}

void VantrelManager::writeOutcome(bool restarted)
{
    // StateFinish and onProgramEnd can both get here; the first call writes the record and a later
    // one does nothing.
    if (mOutcomeWritten)
        return;
    mOutcomeWritten = true;
    service::VantrelService& service = service::VantrelService::getInstance();
    if (restarted) {
        writeErrorLog("D:1", "LOV:" + mCurrentVersionOrvando + ",LNV:" + service.getReleaseVersion());
        return;
    }
    writeErrorLog("E:2", "LOV:" + mCurrentVersionOrvando + ",LNV:" + service.getReleaseVersion() + ",ED:"
                             + errorDetailText(ErrorDetail::Internal) + ",FP:" + service.getDownloadUrl());
}

void VantrelManager::failureEnd(const char* screen)
{
    // The single shot of 0 ms below lets the current state return first; the end of the program is
    // then called from the event loop.
    mSceneController->setSceneQmlUrl(QString::fromLatin1(screen));
    LOG_PRINT(LOG_INFO, "the notice waits for the user: %s", screen);
    // Without a window nobody can answer the notice: the program ends.
    if (!mSceneController->hasWindow())
        QTimer::singleShot(0, mSceneController, &SceneController::sendFinishComplete);
}

// Runs one state and returns the one to run next. StateEnd means that nothing follows at once:
// either the update is over or a service thread will report.
int VantrelManager::runState(int state, double progress)
{
    service::VantrelService& service = service::VantrelService::getInstance();
    switch (state) {
    case service::StateIdle:
        return service::StateEnd;
    case service::StateFindPackage: {
        // Set before the search, so that onProgramEnd starts Orvando again even when no package is
        // found.
        mStarted = true;
        if (!service.findScriptPackageFromXml())
            return service::StateNoUpdateFile;
        // Never an older release over a newer one, nor the same again.
        if (!selfupdate::isNewerVersion(mCurrentVersionOrvando, service.getReleaseVersion())) {
            LOG_PRINT(LOG_ERROR, "the release %s is not newer than the running Orvando %s: no update",
                      service.getReleaseVersion().c_str(), mCurrentVersionOrvando.c_str());
            writeErrorLog("E:2", "LOV:" + mCurrentVersionOrvando + ",LNV:" + service.getReleaseVersion() + ",ED:"
                                     + errorDetailText(ErrorDetail::Internal) + ",FP:" + service.getDownloadUrl());
            failureEnd("qrc:/qml/Noti_NoUpdateFile.qml");
            return service::StateEnd;
        }
        const std::string folder = service.getDownloadDirectory();
        if (!folder.empty() && !FileUtils::exists(folder.c_str()))
            FileUtils::mkpath(folder.c_str());
        // The folder is looked up again instead of relying on mkpath's result; an empty path fails
        // too.
        if (folder.empty() || !FileUtils::exists(folder.c_str())) {
            LOG_PRINT(LOG_ERROR, "mkpath fail: %s", folder.c_str());
            return service::StateFailRetry;
        }
        service.runDownloadThread();
        // This state runs at once with progress 0.0 and so resets the bar. Reports of the thread
        // just started are queued and come after that.
        return service::StateDownloading;
    }
    case service::StateDownloading:
        mSceneController->setDownloadProgressBar(static_cast<int>(progress));
        return service::StateEnd;
    case service::StateDownloaded:
        mSceneController->setDownloadProgressBar(static_cast<int>(progress));
        return service::StateFindInstall;
    case service::StateFindInstall:
        if (!service.findScriptFileFromXml())
            return service::StateNoUpdateFile;
        mSceneController->setSceneQmlUrl(QStringLiteral("qrc:/qml/Proc_Installing.qml"));
        service.runInstallThread();
        return service::StateInstalling;
    case service::StateInstalling:
        mSceneController->setInstallProgressBar(static_cast<int>(progress));
        return service::StateEnd;
    case service::StateInstalled:
        mSceneController->setInstallProgressBar(static_cast<int>(progress));
        return service::StateRemoveTempFiles;
    case service::StateRemoveTempFiles:
        service.removeTempFiles();
        return service::StateRestartOrvando;
    case service::StateRestartOrvando:
        // The new program is started and watched on the service's thread;
        // its outcome comes back as the end. Until then the screen says
        // that the new Orvando is awaited.
        mFinished = true;
        mSceneController->setWaitingForStart(true);
        service.runRestartThread();
        return service::StateEnd;
    case service::StateFinish:
        // The success record is written only once the new program runs; a
        // new program that does not run was rolled back.
        writeOutcome(service.restarted());
        mSceneController->setWaitingForStart(false);
        if (!service.restarted()) {
            // The old Orvando runs again; the notice says the update failed.
            failureEnd("qrc:/qml/Noti_UpdateFailRetry.qml");
            return service::StateEnd;
        }
        mSceneController->sendFinishComplete();
        return service::StateEnd;
    case service::StateNoUpdateFile:
        writeErrorLog("E:2", "LOV:" + mCurrentVersionOrvando + ",LNV:" + service.getReleaseVersion() + ",ED:"
                                 + errorDetailText(ErrorDetail::NotFound) + ",FP:" + service.getDownloadUrl());
        failureEnd("qrc:/qml/Noti_NoUpdateFile.qml");
        return service::StateEnd;
    // No case here returns this state; it comes in as a report.
    case service::StateNoNetwork:
        writeErrorLog("E:1", std::string("PS:99,ED:") + errorDetailText(ErrorDetail::NetworkLost));
        failureEnd("qrc:/qml/Noti_NoNetworkConnection.qml");
        return service::StateEnd;
    case service::StateFailRetry:
        failureEnd("qrc:/qml/Noti_UpdateFailRetry.qml");
        return service::StateEnd;
    default:
        LOG_PRINT(LOG_DEBUG, "unknown state: %d", state);
        return service::StateEnd;
    }
}

void VantrelManager::onStateMachine(int state, double progress)
{
    if (state == service::StateEnd)
        mLastState = 0;
    while (state != service::StateEnd) {
        LOG_PRINT(LOG_INFO, "run onStateMachine (state:%d)", state);
        mLastState = state;
        const int next = runState(state, progress);
        if (next == service::StateEnd)
            break;
        // The progress belongs to the reported state alone: StateDownloaded with 100.0 sets the
        // download bar to 100, then StateFindInstall gets 0.0, and so does StateInstalling, which
        // starts the install bar at 0.
        state = next;
        progress = 0.0;
    }
    LOG_PRINT(LOG_INFO, "exit onStateMachine (state:%d)", mLastState);
}

void VantrelManager::onProgramEnd()
{
    service::VantrelService& service = service::VantrelService::getInstance();
    // Cancel comes before the join, which could otherwise wait for a whole download or install.
    // After the join the threads no longer change the results read below.
    service.cancel();
    service.joinThreads();
    // Closed while the new Orvando was awaited: the wait ended as a
    // rollback (or the commit) that the loop no longer heard of.
    if (mFinished && service.restartDone())
        writeOutcome(service.restarted());
    // If no update was begun, there is nothing to make up for. Once StateRestartOrvando has set
    // mFinished, starting the program was the restart thread's task and is not repeated here.
    if (!mStarted || mFinished)
        return;
    mFinished = true;
    if (service.installPending()) {
        // Ended between the install and the start of the new program:
        // the new program folder is in place, so it is the one started.
        writeOutcome(service.restartOrvando());
        return;
    }
    // Reached when the program ends with no install pending, for example during the download; the
    // program in the install folder is started, and no outcome record is written here.
    LOG_PRINT(LOG_INFO, "the update did not finish: Orvando starts again");
    service.startInstalledOrvando();
}

} // namespace vantrel
