/*
 * Runs real child programs to check how ProcessUtils starts, waits for, watches and ends them. The
 * fixture puts a recording script first in PATH under the name xdg-open, so a request to open
 * something ends up as a file of arguments that the tests split and compare. The watched-start
 * tests use short shell scripts that report, or fail to report, on a channel named by an
 * environment variable. The last test plays the parent itself and reads from the other end of that
 * channel.
 */
#include "foundation/fileutils/ProcessUtils.h"

#include "testsupport/TestFiles.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fcntl.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>
#include <thread>
#include <vector>

namespace {

using testsupport::fileExists;
using testsupport::makeTempDir;
using testsupport::readFile;
using testsupport::writeFile;

// A program that writes its arguments, each ended by a NUL byte, to the
// file named by ORVANDO_ARGV_OUT, then exits with ORVANDO_EXIT (default 0).
const char kRecorder[] = "#!/bin/sh\n"
                         "out=\"$ORVANDO_ARGV_OUT\"\n"
                         ": > \"$out.tmp\"\n"
                         "for a in \"$@\"; do printf '%s\\000' \"$a\" >> \"$out.tmp\"; done\n"
                         "mv \"$out.tmp\" \"$out\"\n"
                         "exit ${ORVANDO_EXIT:-0}\n";

// Each part must be ended by a NUL, so empty arguments survive: "a", NUL, NUL gives "a" and "".
// Text after the last NUL is dropped.
std::vector<std::string> splitNul(const std::string& s)
{
    std::vector<std::string> parts;
    size_t start = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\0') {
            parts.push_back(s.substr(start, i - start));
            start = i + 1;
        }
    }
    return parts;
}

// Up to 30 s: a loaded machine can be slow to start a shell.
bool waitFor(const std::string& path)
{
    for (int i = 0; i < 3000; ++i) {
        // Existence is enough to go by: the recorder writes to a .tmp file and renames it at the
        // end, so the file appears with its full content.
        if (fileExists(path))
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

class ProcessUtilsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        mDir = makeTempDir("proc");
        mBin = mDir + "/bin";
        // The same script serves as the opener and as an ordinary program that tests start by its
        // full path.
        writeFile(mBin + "/xdg-open", kRecorder);
        writeFile(mBin + "/recorder", kRecorder);
        ::chmod((mBin + "/xdg-open").c_str(), 0755);
        ::chmod((mBin + "/recorder").c_str(), 0755);
        mOut = mDir + "/argv";
        mOldPath = getenv("PATH") ? getenv("PATH") : "";
        // The folder goes in front, so this xdg-open is found before one installed on the machine;
        // the old PATH stays, as the script itself needs mv.
        setenv("PATH", (mBin + ":" + mOldPath).c_str(), 1);
        setenv("ORVANDO_ARGV_OUT", mOut.c_str(), 1);
        // A value inherited from outside would change the recorder's exit code and break the tests
        // that expect the default.
        unsetenv("ORVANDO_EXIT");
    }
    void TearDown() override
    {
        setenv("PATH", mOldPath.c_str(), 1);
        unsetenv("ORVANDO_ARGV_OUT");
        unsetenv("ORVANDO_EXIT");
    }
    std::string mDir, mBin, mOut, mOldPath;
};

TEST_F(ProcessUtilsTest, WebAddressReachesTheOpenerAsOneArgument)
{
    // Blanks, quotes, $( ), backticks, ";" and "|" would be split or run if a shell saw this text.
    // Getting it back as one identical argument shows that none did.
    const std::string url = "https://owners.example.invalid/guide?a=1&b=two words&c=\"quoted\" 'single' $(id) `id`;x|y";
    ProcessUtils::openURL(url);
    ASSERT_TRUE(waitFor(mOut)) << "the opener did not run";
    EXPECT_EQ(splitNul(readFile(mOut)), std::vector<std::string>{url});
}

TEST_F(ProcessUtilsTest, OnlyWebAddressesAreOpened)
{
    // Besides other schemes, the list has texts that start like an option, a leading blank,
    // addresses without a host, and a line break with a second address behind it. The check must
    // look at the whole text, not just its beginning.
    for (const char* bad : {"file:///etc/passwd", "javascript:alert(1)", "FILE:/x", "ftp://host/x", "--help",
                            "-https://x", " https://x.invalid/", "https://", "http:///path", "https://x.invalid/\nfile:/y",
                            "data:text/html,hi", "mailto:a@b.invalid", ""}) {
        EXPECT_FALSE(ProcessUtils::isOpenableUrl(bad)) << bad;
        // The result is ignored on purpose: what counts is that the opener leaves no file behind,
        // checked after the loops.
        ProcessUtils::openURL(bad);
    }
    for (const char* good : {"http://a.invalid", "HTTPS://a.invalid/x?y=1&z=2", "https://a.invalid:8443/p#f"})
        EXPECT_TRUE(ProcessUtils::isOpenableUrl(good)) << good;
    // Nothing of the refused ones reached the opener: a web address asked
    // for after them is what it got.
    EXPECT_FALSE(fileExists(mOut));
    ASSERT_TRUE(ProcessUtils::openURL("https://after.invalid/"));
    ASSERT_TRUE(waitFor(mOut)) << "the opener did not run";
    EXPECT_EQ(splitNul(readFile(mOut)), std::vector<std::string>{"https://after.invalid/"});
}

TEST_F(ProcessUtilsTest, FolderReachesTheOpenerAsOneArgument)
{
    const std::string folder = mDir + "/My Car $(id) `id`;x|y #1";
    // openFolder accepts only a folder that exists, so this one has to be made first.
    ASSERT_TRUE(std::filesystem::create_directories(folder));
    EXPECT_TRUE(ProcessUtils::openFolder(folder));
    ASSERT_TRUE(waitFor(mOut)) << "the opener did not run";
    EXPECT_EQ(splitNul(readFile(mOut)), std::vector<std::string>{folder});
}

TEST_F(ProcessUtilsTest, OnlyExistingFoldersByAbsolutePathAreOpened)
{
    const std::string file = mDir + "/plain.txt";
    writeFile(file, "x");
    ASSERT_TRUE(std::filesystem::create_directories(mDir + "/-rf"));
    // The plain file exists but is no folder, and the last entry names an existing folder as a
    // URL: a path is required, not an address.
    for (const std::string& bad : {std::string(), std::string("relative/folder"), std::string("-rf"), file,
                                   mDir + "/missing", std::string("file://") + mDir})
        EXPECT_FALSE(ProcessUtils::openFolder(bad)) << bad;
    // None reached the opener: a folder asked for after them is what it got.
    EXPECT_FALSE(fileExists(mOut));
    ASSERT_TRUE(ProcessUtils::openFolder(mDir));
    ASSERT_TRUE(waitFor(mOut)) << "the opener did not run";
    EXPECT_EQ(splitNul(readFile(mOut)), std::vector<std::string>{mDir});
}

TEST_F(ProcessUtilsTest, RunWaitsAndReturnsTheExitCode)
{
    setenv("ORVANDO_EXIT", "7", 1);
    const std::list<std::string> args = {"Orvando", "1.0 beta", "", "a\"b"};
    EXPECT_EQ(ProcessUtils::runWindows(mBin + "/recorder", args, false), 7);
    // The output is read without waitFor because runWindows returns only after the program has
    // ended. The empty argument and the one with a quote must arrive as they were given.
    EXPECT_EQ(splitNul(readFile(mOut)), (std::vector<std::string>{"Orvando", "1.0 beta", "", "a\"b"}));

    unsetenv("ORVANDO_EXIT");
    // Backslashes in the program path are turned into slashes, so this runs /usr/bin/true.
    EXPECT_EQ(ProcessUtils::runWindows("\\usr\\bin\\true", {}, false), 0);
    EXPECT_EQ(ProcessUtils::runWindows("/usr/bin/false", {}, false), 1);
}

TEST_F(ProcessUtilsTest, ProgramEndedBySignalIsNotSuccess)
{
    // $$ is the script's own process id, so it kills itself with signal 9 and has no exit code to
    // return; the caller sees 128 + 9 = 137.
    writeFile(mBin + "/crash", "#!/bin/sh\nkill -9 $$\n");
    ::chmod((mBin + "/crash").c_str(), 0755);
    EXPECT_EQ(ProcessUtils::runWindows(mBin + "/crash", {}, false), 128 + 9);
}

// A failed start gives -8 to the caller, with or without waiting. The fixture's PATH does contain
// a recorder, so the last check fails if a bare name is ever looked up there.
TEST_F(ProcessUtilsTest, MissingProgramGivesMinusEight)
{
    EXPECT_EQ(ProcessUtils::runWindows(mDir + "/no-such-program", {"x"}, false), -8);
    EXPECT_EQ(ProcessUtils::startDetached(mDir + "/no-such-program", {}), -8);
    // A program name is a path, not looked up in PATH.
    EXPECT_EQ(ProcessUtils::runWindows("recorder", {}, false), -8);
}

TEST_F(ProcessUtilsTest, StartDetachedDoesNotWait)
{
    // Zero means that the program was started, not that it succeeded; its output may come later,
    // hence the wait below.
    EXPECT_EQ(ProcessUtils::startDetached(mBin + "/recorder", {"Orvando", "2.1", "0"}), 0);
    ASSERT_TRUE(waitFor(mOut));
    EXPECT_EQ(splitNul(readFile(mOut)), (std::vector<std::string>{"Orvando", "2.1", "0"}));
}

TEST(BuildCommandLineTest, QuotesPartsWithBlanks)
{
    // A blank follows each part, the last one included. Quotes are put only around a part that
    // contains a blank and isn't quoted yet; an empty part adds nothing but its blank, and a lone
    // quote is left alone.
    EXPECT_EQ(ProcessUtils::buildCommandLine({"/opt/My Apps/Vantrel", "Orvando", "0"}),
              "\"/opt/My Apps/Vantrel\" Orvando 0 ");
    EXPECT_EQ(ProcessUtils::buildCommandLine({"\"already quoted\"", "x"}), "\"already quoted\" x ");
    EXPECT_EQ(ProcessUtils::buildCommandLine({"", "a"}), " a ");
    EXPECT_EQ(ProcessUtils::buildCommandLine({"\""}), "\" ");
    EXPECT_EQ(ProcessUtils::buildCommandLine({}), "");
}

} // namespace

// A watched start ends as the program shows: a report on its channel, an
// end before any report, or a run past the window without one.
TEST_F(ProcessUtilsTest, AWatchedStartCountsOnlyAProgramThatShowsItRuns)
{
    using Outcome = ProcessUtils::WatchedStart::Outcome;
    // windowMs limits the wait for a report. settleMs is how long the program must then keep
    // running to count as Ready; with 0 the report alone is enough.
    struct Case {
        const char* name;
        std::string script; // empty: no such program
        int windowMs;
        Outcome outcome;
        std::string report;
        int exitStatus;
        int settleMs = 0;
    };
    // The window of 600000 ms is far longer than the scripts need, so those cases must be settled
    // by what the program does, not by time running out. The StillRunning cases use 300 and 1500
    // ms because there the time-out is the expected end. "exec sleep" replaces the shell, so the
    // process id returned is that of the sleeper and ending it leaves no child behind. Signal 11
    // is SIGSEGV, giving 128 + 11 = 139.
    const Case cases[] = {
        {"reports and runs on", "echo ready 9.9.1 >&$ORVANDO_READY_FD\nexec sleep 600\n", 600000, Outcome::Ready,
         "9.9.1", 0},
        {"reports in pieces", "printf 'rea' >&$ORVANDO_READY_FD; printf 'dy 1.2\\n' >&$ORVANDO_READY_FD\nexec sleep 600\n",
         600000, Outcome::Ready, "1.2", 0},
        {"exits with a failure", "exit 3\n", 600000, Outcome::Ended, "", 3},
        {"exits at once with success", "exit 0\n", 600000, Outcome::Ended, "", 0},
        {"dies of a signal", "kill -SEGV $$\n", 600000, Outcome::Ended, "", 128 + 11},
        {"closes the channel, then ends", "exec 9>&-\neval \"exec $ORVANDO_READY_FD>&-\"\nexit 4\n", 600000,
         Outcome::Ended, "", 4},
        {"another line first, then dies", "echo hello >&$ORVANDO_READY_FD\nexit 5\n", 600000, Outcome::Ended, "", 5},
        {"runs without a report", "exec sleep 600\n", 300, Outcome::StillRunning, "", 0},
        // Shown, then gone before the settle time is over: it did not run well.
        {"reports, then ends soon", "echo ready 9.9.1 >&$ORVANDO_READY_FD\nsleep 1\nexit 0\n", 600000,
         Outcome::Ended, "9.9.1", 0, 60000},
        // Closed by its user once shown: a good run, however short.
        {"reports, then its user closes it",
         "echo ready 9.9.1 >&$ORVANDO_READY_FD\nsleep 0.2\necho closing >&$ORVANDO_READY_FD\nexit 0\n", 600000,
         Outcome::Ready, "9.9.1", 0, 60000},
        {"says it closes without having shown itself", "echo closing >&$ORVANDO_READY_FD\nexit 0\n", 600000,
         Outcome::Ended, "", 0, 60000},
        {"reports and runs past the settle time", "echo ready 9.9.1 >&$ORVANDO_READY_FD\nexec sleep 600\n", 600000,
         Outcome::Ready, "9.9.1", 0, 300},
        // A child holds the inherited channel: its report is not the program's.
        {"a child reports while the program dies",
         "(sleep 0.2; echo ready 9.9.1 >&$ORVANDO_READY_FD; exec sleep 5) &\nsleep 1\nkill -SEGV $$\n", 600000,
         Outcome::Ended, "", 128 + 11},
        {"a child reports, the program runs on without one",
         "(echo ready 9.9.1 >&$ORVANDO_READY_FD) &\nexec sleep 600\n", 1500, Outcome::StillRunning, "", 0},
        {"cannot be started", "", 600000, Outcome::NotStarted, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string program = mBin + "/watched";
        // The cases share one path, so the previous script must go; otherwise the case without a
        // script would start the old one.
        std::remove(program.c_str());
        if (!c.script.empty()) {
            writeFile(program, "#!/bin/sh\n" + c.script);
            ::chmod(program.c_str(), 0755);
        }
        const ProcessUtils::WatchedStart start =
            ProcessUtils::startWatched(program, {"Vantrel"}, c.windowMs, c.settleMs);
        EXPECT_EQ(start.outcome, c.outcome);
        // The report is checked for every outcome: a program that reported and then ended too soon
        // is Ended but still carries "9.9.1".
        EXPECT_EQ(start.report, c.report);
        // An exit status has a meaning only once the program has ended.
        if (c.outcome == Outcome::Ended) {
            EXPECT_EQ(start.exitStatus, c.exitStatus);
        }
        const bool running = c.outcome == Outcome::Ready || c.outcome == Outcome::StillRunning;
        // A positive process id is returned only for a program that still runs, and it is then the
        // caller's job to end it.
        EXPECT_EQ(start.pid > 0, running);
        if (running) {
            EXPECT_EQ(::kill(start.pid, 0), 0);
            ProcessUtils::endWatched(start, 10000);
            // Signal 0 sends nothing and just asks whether the process exists. An ended child that
            // nobody has waited for would still answer, so this also shows that endWatched
            // collects it.
            EXPECT_NE(::kill(start.pid, 0), 0) << "still runs";
        }
    }
    // The variable is meant for the started program; it must not stay behind in the caller's
    // environment.
    EXPECT_EQ(getenv("ORVANDO_READY_FD"), nullptr);
}

// A caller that gives up (Vantrel closed by the user) ends the wait at once;
// the program still runs and is the caller's to end.
TEST_F(ProcessUtilsTest, AWatchedStartEndsWhenItsCallerGivesUp)
{
    const std::string program = mBin + "/watched";
    writeFile(program, "#!/bin/sh\nexec sleep 600\n");
    ::chmod(program.c_str(), 0755);
    // The flag is set by one thread while startWatched reads it in another, so it has to be
    // atomic.
    std::atomic<bool> cancel{false};
    std::thread giveUp([&cancel] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        cancel = true;
    });
    // The window and the settle time are both ten minutes and the script never reports, so only
    // the flag, set after about 200 ms, can end this wait early.
    const ProcessUtils::WatchedStart start = ProcessUtils::startWatched(program, {}, 600000, 600000, &cancel);
    // The join comes before the checks: a failed ASSERT leaves the function, and destroying a
    // thread that was not joined ends the whole test program.
    giveUp.join();
    EXPECT_EQ(start.outcome, ProcessUtils::WatchedStart::Outcome::Cancelled);
    // This must hold before the calls below, since kill with process id 0 addresses the caller's
    // whole process group.
    ASSERT_GT(start.pid, 0);
    EXPECT_EQ(::kill(start.pid, 0), 0);
    ProcessUtils::endWatched(start, 10000);
    EXPECT_NE(::kill(start.pid, 0), 0);
}

// The started program's side: it takes the channel from its environment,
// reports once, and the variable is gone for what it starts later.
TEST_F(ProcessUtilsTest, TheStartedProgramReportsOnceAndHidesItsChannel)
{
    int channel[2];
    // A SOCK_SEQPACKET socket keeps messages apart, so each read below returns one message and its
    // length can be checked exactly.
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_SEQPACKET, 0, channel), 0);
    setenv("ORVANDO_READY_FD", std::to_string(channel[1]).c_str(), 1);
    ProcessUtils::takeReadyChannel();
    EXPECT_EQ(getenv("ORVANDO_READY_FD"), nullptr);
    // The close-on-exec flag keeps the channel from passing to programs started later, which might
    // otherwise hold it open or write to it.
    EXPECT_EQ(::fcntl(channel[1], F_GETFD) & FD_CLOEXEC, FD_CLOEXEC);
    ProcessUtils::reportReady("1.0.2025.0601");
    ProcessUtils::reportReady("again");
    char buffer[64] = {};
    // "ready " has 6 characters, the version 13 and the line end 1, which makes 20. Reading one
    // byte less than the zeroed buffer holds leaves a terminator for the text comparison.
    EXPECT_EQ(::read(channel[0], buffer, sizeof buffer - 1), 20);
    EXPECT_STREQ(buffer, "ready 1.0.2025.0601\n");
    // Its user closes it: said once more, then the write end is closed and
    // the reader sees the end.
    ProcessUtils::reportClosing();
    ProcessUtils::reportClosing();
    char closing[64] = {};
    // "closing" and its line end make 8. Had "again" been sent it would be queued first and be
    // read here instead.
    EXPECT_EQ(::read(channel[0], closing, sizeof closing - 1), 8);
    EXPECT_STREQ(closing, "closing\n");
    // Zero is the end of the stream: the second reportClosing sent nothing, and the write end is
    // closed.
    EXPECT_EQ(::read(channel[0], buffer, sizeof buffer), 0);
    ::close(channel[0]);

    // Anything but a socket is never written to.
    const std::string file = mDir + "/not-a-socket";
    writeFile(file, "");
    // The descriptor is valid and writable, so only a check of its type can keep the report out of
    // the file.
    const int fd = ::open(file.c_str(), O_WRONLY);
    setenv("ORVANDO_READY_FD", std::to_string(fd).c_str(), 1);
    ProcessUtils::takeReadyChannel();
    ProcessUtils::reportReady("1.0");
    EXPECT_EQ(readFile(file), "");
    ::close(fd);
    // Empty, not a number, standard output, negative, and too large for an int: each must be
    // turned down without a crash, and the variable is removed even so.
    for (const char* bad : {"", "x", "1", "-5", "99999999999"}) {
        setenv("ORVANDO_READY_FD", bad, 1);
        ProcessUtils::takeReadyChannel();
        ProcessUtils::reportReady("1.0");
        EXPECT_EQ(getenv("ORVANDO_READY_FD"), nullptr);
    }
}
