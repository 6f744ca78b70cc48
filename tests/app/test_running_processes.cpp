// The process scan sees a running program under the name of its image.
#include "app/RunningProcesses.h"
#include "os/Process.h"

#include "testsupport/TestFiles.h"

#include <gtest/gtest.h>

#include <QFile>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <unistd.h>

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

// Another user's copy of the program runs in a session of its own: only this
// user's copies decide whether a start is a duplicate.
TEST(RunningProcesses, CountsOnlyThisUsersCopies)
{
    const std::string proc = testsupport::makeTempDir("proc");
    testsupport::writeFile(proc + "/101/cmdline", std::string("/opt/Orvando/Orvando\0", 21));
    testsupport::writeFile(proc + "/202/cmdline", std::string("/opt/Orvando/Orvando\0", 21));
    const uid_t other = geteuid() + 4321;
    if (chown((proc + "/202").c_str(), other, static_cast<gid_t>(-1)) != 0)
        GTEST_SKIP() << "cannot give a folder to another user here (not root)";

    const std::vector<RunningProcess> processes = collectRunningProcesses(proc);
    ASSERT_EQ(1u, processes.size());
    EXPECT_EQ(101u, processes[0].processId);
    EXPECT_EQ(1, takeProcessCensus(processes, "Orvando", LaunchMode::Normal).count);
}
