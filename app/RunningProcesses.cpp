#include "app/RunningProcesses.h"

#include "foundation/fileutils/FileUtils.h"
#include "os/Process.h"

std::vector<RunningProcess> collectRunningProcesses()
{
    std::vector<RunningProcess> processes;
    for (const os::ProcessEntry& entry : os::listProcesses()) {
        if (entry.imagePath.empty())
            continue;
        RunningProcess process;
        process.processId = static_cast<std::uint32_t>(entry.pid);
        process.fileName = FileUtils::getFileName(entry.imagePath.c_str());
        processes.push_back(std::move(process));
    }
    return processes;
}
