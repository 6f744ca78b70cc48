// The process scan sees a running program under the name of its image.
#include "app/RunningProcesses.h"
#include "os/Process.h"

#include "testsupport/TestFiles.h"

#include <gtest/gtest.h>

#include <QFile>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <unistd.h>

// Checks the process scan against a real child, the test program itself and a made-up process
// tree, and feeds some results to the census that counts copies. The child and the test program
// are looked up by process id, so other programs on the machine do not disturb them.
TEST(RunningProcesses, FindsARenamedCopyOfAProgram)
{
    const std::string dir = testsupport::makeTempDir("procs");
    const std::string renamed = dir + "/OrvandoRenamedSleep";
    std::filesystem::copy_file("/bin/sleep", renamed);
    std::filesystem::permissions(renamed, std::filesystem::perms::owner_all);

    pid_t pid = 0;
    // The path is passed again as the first argument, and 30 seconds of sleep keep the child alive
    // during the scan.
    ASSERT_EQ(0, os::spawnProcess(renamed, {renamed, "30"}, os::SpawnOptions{}, pid));

    const std::vector<RunningProcess> processes = collectRunningProcesses();
    const auto found = std::find_if(processes.begin(), processes.end(), [pid](const RunningProcess& p) {
        return p.processId == static_cast<std::uint32_t>(pid);
    });
    // The child is ended and reaped before the first check on the result, since a failing ASSERT
    // leaves the test at once and would leave it running.
    kill(pid, SIGKILL);
    int status = 0;
    bool signalled = false;
    os::waitProcess(pid, status, signalled);

    ASSERT_NE(found, processes.end());
    EXPECT_EQ("OrvandoRenamedSleep", found->fileName);
    // Only the found entry is counted, so a real copy running on the machine cannot change the 1.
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
    // The name has more than the 15 characters Linux keeps in a process's comm entry, so it has to
    // come from elsewhere.
    EXPECT_EQ("app_test_running_processes", self->fileName);
}

// Only copies of this user's session decide whether a start is a duplicate:
// another user's copy, or one started with a runtime folder of its own (a
// test's sandbox), runs beside this one.
TEST(RunningProcesses, CountsOnlyThisSessionsCopies)
{
    const std::string proc = testsupport::makeTempDir("proc");
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    const std::string own = std::string("XDG_RUNTIME_DIR=") + (runtime ? runtime : "") + '\0';
    // The 21 is the 20 characters of the path plus the closing NUL, which a constructor without a
    // length would drop.
    const std::string program("/opt/Orvando/Orvando\0", 21);
    for (const char* pid : {"101", "202", "303"})
        testsupport::writeFile(proc + "/" + pid + "/cmdline", program);
    // The runtime folder comes second here, so the scan has to look past the first entry.
    testsupport::writeFile(proc + "/101/environ", std::string("HOME=/h\0", 8) + own);
    testsupport::writeFile(proc + "/202/environ", own);
    testsupport::writeFile(proc + "/303/environ", std::string("XDG_RUNTIME_DIR=/elsewhere\0", 27));
    const uid_t other = geteuid() + 4321;
    if (chown((proc + "/202").c_str(), other, static_cast<gid_t>(-1)) != 0)
        GTEST_SKIP() << "cannot give a folder to another user here (not root)";

    const std::vector<RunningProcess> processes = collectRunningProcesses(proc);
    // 202 has the right runtime folder but another owner, 303 the right owner but another runtime
    // folder; each is dropped for one reason.
    ASSERT_EQ(1u, processes.size());
    EXPECT_EQ(101u, processes[0].processId);
    EXPECT_EQ(1, takeProcessCensus(processes, "Orvando", LaunchMode::Normal).count);
}
