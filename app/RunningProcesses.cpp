#include "app/RunningProcesses.h"

#include "foundation/fileutils/FileUtils.h"
#include "os/Process.h"

#include <unistd.h>

std::vector<RunningProcess> collectRunningProcesses(const std::string& procRoot)
{
    const uid_t self = ::geteuid();
    std::vector<RunningProcess> processes;
    for (const os::ProcessEntry& entry : os::listProcesses(procRoot)) {
        if (entry.imagePath.empty() || entry.ownerUid != self)
            continue;
        RunningProcess process;
        process.processId = static_cast<std::uint32_t>(entry.pid);
        process.fileName = FileUtils::getFileName(entry.imagePath.c_str());
        processes.push_back(std::move(process));
    }
    return processes;
}

std::vector<RunningProcess> collectRunningProcesses()
{
    return collectRunningProcesses("/proc");
}
