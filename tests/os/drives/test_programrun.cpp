// Running a program with an argument vector and a time limit.
#include <gtest/gtest.h>

#include <chrono>

#include "testsupport/TestFiles.h"
#include "os/drives/ProgramRun.h"

using os::drives::runProgram;

TEST(ProgramRun, ExitStatusAndOutput)
{
    // The shell writes one word to each stream, so finding both in the single output string shows
    // that standard output and standard error are collected together.
    auto ok = runProgram("/bin/sh", {"-c", "echo out; echo err >&2; exit 0"}, 5000);
    EXPECT_TRUE(ok.started);
    EXPECT_TRUE(ok.exited);
    EXPECT_EQ(ok.exitStatus, 0);
    EXPECT_NE(ok.output.find("out"), std::string::npos);
    EXPECT_NE(ok.output.find("err"), std::string::npos);

    // A failing status is still a normal end: exited stays true and the status carries the 1.
    auto fail = runProgram("/bin/false", {}, 5000);
    EXPECT_TRUE(fail.exited);
    EXPECT_EQ(fail.exitStatus, 1);
}

TEST(ProgramRun, OutputLeftInThePipeWhenTheProgramEndsIsKept)
{
    // More than one read's worth, written at once: the program has ended
    // long before all of it was read.
    const auto r = runProgram("/usr/bin/seq", {"1", "1500"}, 5000);
    ASSERT_TRUE(r.exited);
    std::string expected;
    for (int i = 1; i <= 1500; ++i)
        expected += std::to_string(i) + "\n";
    // The listing is 9*2 + 90*3 + 900*4 + 501*5 = 6393 bytes, so it stays under this bound.
    ASSERT_LT(expected.size(), 8192u);
    EXPECT_EQ(r.output, expected);
}

TEST(ProgramRun, ArgumentsAreNotInterpreted)
{
    const std::string dir = testsupport::makeTempDir("args");
    // A shell would split or expand this name; the exact file appears only if it arrives as one
    // untouched argument.
    const std::string name = dir + "/a b;$(echo x)|*'\"";
    auto r = runProgram("/usr/bin/touch", {name}, 5000);
    EXPECT_EQ(r.exitStatus, 0);
    EXPECT_TRUE(testsupport::fileExists(name));
}

TEST(ProgramRun, TimeLimitKillsTheProgram)
{
    const auto start = std::chrono::steady_clock::now();
    auto r = runProgram("/bin/sleep", {"30"}, 200);
    // The 5 second bound lies far from both the 200 ms limit and the 30 second sleep, so a slow
    // machine does not fail it.
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_TRUE(r.started);
    EXPECT_TRUE(r.timedOut);
    EXPECT_FALSE(r.exited);
    EXPECT_LT(took, std::chrono::seconds(5));
}

TEST(ProgramRun, MissingOrRelativeProgramIsNotStarted)
{
    auto missing = runProgram("/nonexistent/mkfs", {}, 1000);
    EXPECT_FALSE(missing.started);
    EXPECT_NE(missing.error, 0);
    auto relative = runProgram("mkfs.vfat", {}, 1000);
    EXPECT_FALSE(relative.started);
}
