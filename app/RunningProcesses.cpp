/*
 * Lists the processes of the current user's session with their ids and bare file names. A program
 * running twice appears twice, as entries are kept per process.
 */
#include "app/RunningProcesses.h"

#include "foundation/fileutils/FileUtils.h"
#include "os/Process.h"

#include <cstdlib>

std::vector<RunningProcess> collectRunningProcesses(const std::string& procRoot)
{
    const uid_t user = os::currentUserId();
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    // An unset variable counts as empty, and then only processes whose own runtime folder is empty
    // match.
    const std::string ownRuntime = runtime ? runtime : "";
    const pid_t self = os::currentProcessId();
    std::vector<RunningProcess> processes;
    for (const os::ProcessEntry& entry : os::listProcesses(procRoot)) {
        // Without an image path there is no file name to report; this applies to the own process
        // too.
        if (entry.imagePath.empty())
            continue;
        // This process always counts, whatever its environment became since
        // its start; others by the session they were started in.
        if (entry.pid != self && (entry.ownerUid != user || entry.runtimeDir != ownRuntime))
            continue;
        RunningProcess process;
        process.processId = static_cast<std::uint32_t>(entry.pid);
        process.fileName = FileUtils::getFileName(entry.imagePath.c_str());
        processes.push_back(std::move(process));
    }
    return processes;
}

// The overload with a root lets a caller point the listing at another folder laid out like /proc.
std::vector<RunningProcess> collectRunningProcesses()
{
    return collectRunningProcesses("/proc");
}
