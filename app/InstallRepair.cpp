#include "app/InstallRepair.h"

#include "foundation/Log.h"
#include "platform/selfupdate/StagedInstall.h"
#include "platform/selfupdate/ProgramLock.h"
#include "platform/selfupdate/VantrelNames.h"
#include "server/selfupdate/LiveUpdateService.h"

#include "os/Files.h"
#include "os/Process.h"

#include <cstring>

bool repairInterruptedUpdate(const std::string& applicationDir)
{
    std::string install;
    if (!LiveUpdateService::installPathFromApplicationDir(applicationDir, install))
        return false;
    vantrel::StagedInstall stage(install);
    if (os::checkExists(stage.workFolder()) != 0)
        return false;
    // A running Vantrel is making the install: it is not ours to touch.
    vantrel::ProgramLock lock(QStringLiteral("Vantrel"));
    // acquire() fails for two reasons: another process holds the lock, or the lock could not be
    // made at all. failed() tells them apart, and only the second goes on to the repair.
    if (!lock.acquire()) {
        if (!lock.failed()) {
            LOG_PRINT(LOG_INFO, "Vantrel runs: its install is left to it");
            return false;
        }
        // No lock file could be taken (a full disk): no Vantrel holds it
        // then, unless one holds the work folder itself.
        if (stage.workBusy()) {
            LOG_PRINT(LOG_INFO, "Vantrel works on the install: it is left to it");
            return false;
        }
        LOG_PRINT(LOG_WARN, "the Vantrel lock cannot be taken: the interrupted update is repaired all the same");
    }
    std::string report;
    const vantrel::StagedInstall::Repair result = stage.repair({vantrel::downloadFolder()}, report);
    if (result == vantrel::StagedInstall::Repair::Failed)
        LOG_PRINT(LOG_ERROR, "the interrupted update cannot be repaired: %s", report.c_str());
    else if (result != vantrel::StagedInstall::Repair::Nothing)
        LOG_PRINT(LOG_INFO, "the interrupted update was repaired: %s", report.c_str());
    // Asked of the stage rather than derived from result, so folders moved before a failed repair
    // are reported too.
    return stage.repairMoved();
}

bool repairAndCheckProgram(const std::string& applicationDir, const std::string& programPath)
{
    if (repairInterruptedUpdate(applicationDir))
        return true;
    std::string install;
    if (!LiveUpdateService::installPathFromApplicationDir(applicationDir, install))
        return false;
    if (os::runsProgramFile(programPath))
        return false;
    LOG_PRINT(LOG_INFO, "this process no longer runs the installed program %s", programPath.c_str());
    return true;
}

void execInstalledProgram(const std::string& program, char** argv)
{
    LOG_PRINT(LOG_INFO, "the installed program starts in this one's place: %s", program.c_str());
    // Replacing the process runs no destructors or exit handlers, so log text still buffered would
    // be lost.
    flushLog();
    const int error = os::replaceProcess(program, argv);
    LOG_PRINT(LOG_ERROR, "cannot start %s: %s", program.c_str(), std::strerror(error));
}
