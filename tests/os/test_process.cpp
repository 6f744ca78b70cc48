/*
 * Checks that processes can be started, found in the process list and waited for, using a real
 * sleep for the live path and a made-up proc folder for the fallback.
 */
#include "os/Process.h"

#include "testsupport/TestFiles.h"

#include <gtest/gtest.h>

#include <csignal>
#include <unistd.h>

namespace {

TEST(OsProcessTest, ListFindsAStartedProgramByItsExecutable)
{
    pid_t pid = 0;
    ASSERT_EQ(os::spawnProcess("/usr/bin/sleep", {"sleep", "30"}, {}, pid), 0);
    bool found = false;
    for (const os::ProcessEntry& p : os::listProcesses())
        if (p.pid == pid)
            found = p.imagePath == "/usr/bin/sleep" || p.imagePath == "/bin/sleep";
    ::kill(pid, SIGKILL);
    // The child is killed before this wait, which would otherwise last the full 30 seconds, and
    // before any check on the result can end the test.
    int status = 0;
    bool signalled = false;
    ASSERT_EQ(os::waitProcess(pid, status, signalled), 0);
    EXPECT_TRUE(found);
    EXPECT_TRUE(signalled);
    // Death by a signal is reported the way a shell does: 128 + 9 = 137.
    EXPECT_EQ(status, 128 + SIGKILL);
}

TEST(OsProcessTest, ListFallsBackToTheCommandLine)
{
    // A captured /proc: one process whose executable link cannot be read.
    const std::string proc = testsupport::makeTempDir("proc");
    // The explicit length keeps the embedded zero bytes, which separate the arguments.
    testsupport::writeFile(proc + "/123/cmdline", std::string("/opt/Orvando/Orvando-with-a-long-name\0--x\0", 43));
    testsupport::writeFile(proc + "/self/cmdline", "ignored");
    // An empty command line gives no path, so this process is left out.
    testsupport::writeFile(proc + "/456/cmdline", "");
    const auto list = os::listProcesses(proc);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].pid, 123);
    EXPECT_EQ(list[0].imagePath, "/opt/Orvando/Orvando-with-a-long-name");
}

TEST(OsProcessTest, SpawnReportsAMissingProgram)
{
    pid_t pid = 0;
    EXPECT_NE(os::spawnProcess("/nonexistent/prog", {"prog"}, {}, pid), 0);
    os::SpawnOptions path;
    path.searchPath = true;
    EXPECT_NE(os::spawnProcess("orvando-no-such-program", {"x"}, path, pid), 0);
}

} // namespace
