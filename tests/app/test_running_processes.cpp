// The process scan sees a running program under the name of its image.
#include "app/RunningProcesses.h"
#include "os/Process.h"

#include "testsupport/TestFiles.h"

#include <gtest/gtest.h>

#include <QFile>

#include <algorithm>
#include <csignal>
#include <filesystem>

TEST(RunningProcesses, FindsARenamedCopyOfAProgram)
{
    const std::string dir = testsupport::makeTempDir("procs");
    const std::string renamed = dir + "/OrvandoRenamedSleep";
    std::filesystem::copy_file("/bin/sleep", renamed);
    std::filesystem::permissions(renamed, std::filesystem::perms::owner_all);

    pid_t pid = 0;
    ASSERT_EQ(0, os::spawnProcess(renamed, {renamed, "30"}, os::SpawnOptions{}, pid));

    const std::vector<RunningProcess> processes = collectRunningProcesses();
    const auto found = std::find_if(processes.begin(), processes.end(), [pid](const RunningProcess& p) {
        return p.processId == static_cast<std::uint32_t>(pid);
    });
    kill(pid, SIGKILL);
    int status = 0;
    bool signalled = false;
    os::waitProcess(pid, status, signalled);

    ASSERT_NE(found, processes.end());
    EXPECT_EQ("OrvandoRenamedSleep", found->fileName);
    const ProcessCensus census = takeProcessCensus({*found}, "Orvando", LaunchMode::Normal);
    EXPECT_EQ(1, census.count);
}

TEST(RunningProcesses, CountsItself)
{
    const std::vector<RunningProcess> processes = collectRunningProcesses();
    const auto self = std::find_if(processes.begin(), processes.end(), [](const RunningProcess& p) {
        return p.processId == static_cast<std::uint32_t>(getpid());
    });
    ASSERT_NE(self, processes.end());
    EXPECT_EQ("app_test_running_processes", self->fileName);
}
