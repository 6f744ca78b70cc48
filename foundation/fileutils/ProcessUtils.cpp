/*
 * Starts programs from argument vectors: addresses and folders go to xdg-open, other programs run
 * detached, waited for or watched. A watched start has two sides in two processes. startWatched
 * makes a socket and names its descriptor in the child's environment; the child picks it up with
 * takeReadyChannel, then answers with reportReady and later perhaps reportClosing. The child's
 * state is one descriptor, gReadyFd, which is -1 while there is no channel. The watching side
 * returns its state in a WatchedStart, whose pid must then go once to letRun or endWatched.
 */
#include "foundation/fileutils/ProcessUtils.h"

#include "foundation/Log.h"
#include "foundation/fileutils/FileUtils.h"
#include "os/Files.h"
#include "os/Process.h"
#include "os/ReportChannel.h"

#include <QUrl>

#include <cctype>
#include <cstdlib>
#include <algorithm>
#include <chrono>
#include <cstring>
#include <utility>
#include <vector>

namespace {

// The variable and the two words are the protocol between startWatched and the reporting functions
// at the end, so both sides must change together.
const char* const kReadyVariable = "ORVANDO_READY_FD";
const char* const kReadyWord = "ready ";
const char* const kClosingWord = "closing";
// The report channel a watched program took from its environment.
int gReadyFd = -1;

// Only s is lowered, so prefix must be given in lower case. An s shorter than prefix does not
// match.
bool startsWithNoCase(const std::string& s, const char* prefix)
{
    for (size_t i = 0; prefix[i]; ++i) {
        if (i >= s.size() || std::tolower(static_cast<unsigned char>(s[i])) != prefix[i])
            return false;
    }
    return true;
}

} // namespace

bool ProcessUtils::isOpenableUrl(const std::string& url)
{
    if (!startsWithNoCase(url, "http://") && !startsWithNoCase(url, "https://"))
        return false;
    for (unsigned char c : url) {
        if (c < 0x20 || c == 0x7f)
            return false;
    }
    const QUrl parsed(QString::fromStdString(url), QUrl::TolerantMode);
    const QString scheme = parsed.scheme().toLower();
    return parsed.isValid() && (scheme == "http" || scheme == "https") && !parsed.host().isEmpty();
}

bool ProcessUtils::openURL(const std::string& url)
{
    if (url.empty()) {
        LOG_PRINT(LOG_INFO, "no address: nothing opened");
        // True here and for a refused address: false is kept for an opener that cannot be started,
        // which the caller reports to the user.
        return true;
    }
    if (!isOpenableUrl(url)) {
        LOG_PRINT(LOG_ERROR, "refused to open a non-web address: %s", url.c_str());
        return true;
    }
    os::SpawnOptions options;
    options.searchPath = true;
    options.detached = true;
    pid_t pid = 0;
    if (os::spawnProcess("xdg-open", {"xdg-open", url}, options, pid) != 0) {
        LOG_PRINT(LOG_ERROR, "the desktop's opener cannot be started for %s", url.c_str());
        return false;
    }
    // Only the start is known at this point; whether the opener then shows the page is not
    // followed.
    LOG_PRINT(LOG_INFO, "address handed to the desktop's opener");
    return true;
}

bool ProcessUtils::openFolder(const std::string& folder)
{
    // An absolute path cannot be read as an option of the opener.
    if (folder.empty() || folder.front() != '/' || !os::isDirectory(folder, true)) {
        LOG_PRINT(LOG_INFO, "not a folder: %s", folder.c_str());
        return false;
    }
    os::SpawnOptions options;
    options.searchPath = true;
    options.detached = true;
    pid_t pid = 0;
    if (os::spawnProcess("xdg-open", {"xdg-open", folder}, options, pid) != 0) {
        LOG_PRINT(LOG_ERROR, "open folder failed");
        return false;
    }
    LOG_PRINT(LOG_INFO, "open folder %s", folder.c_str());
    return true;
}

std::string ProcessUtils::buildCommandLine(const std::list<std::string>& parts)
{
    std::string line;
    for (const std::string& part : parts) {
        // Two characters at least, so that a lone quote is not taken for both the opening and the
        // closing one.
        const bool quoted = part.size() >= 2 && part.front() == '"' && part.back() == '"';
        if (!quoted && part.find(' ') != std::string::npos)
            line += "\"" + part + "\"";
        else
            line += part;
        line += ' ';
    }
    return line;
}

// The normalized path serves both as the file to start and as the first argument. searchPath is
// not set here, unlike for xdg-open, so program is expected to be a path.
int ProcessUtils::runWindows(const std::string& program, const std::list<std::string>& arguments, bool detached)
{
    const std::string path = FileUtils::normalizePath(program);
    std::vector<std::string> argv;
    argv.reserve(arguments.size() + 1);
    argv.push_back(path);
    argv.insert(argv.end(), arguments.begin(), arguments.end());

    os::SpawnOptions options;
    options.detached = detached;
    pid_t pid = 0;
    if (const int err = os::spawnProcess(path, argv, options, pid)) {
        LOG_PRINT(LOG_ERROR, "Failed to start child process. %s, Last error: %s",
                 path.c_str(), os::errorWithText(err).c_str());
        return -8;
    }
    if (detached)
        return 0;

    int status = 0;
    bool signalled = false;
    if (os::waitProcess(pid, status, signalled) != 0) {
        LOG_PRINT(LOG_ERROR, "Failed to wait for process to finish");
        return -1;
    }
    // A signal arrives as 128 plus its number: status 137 is logged as signal 9 and still returned
    // as 137.
    if (signalled)
        LOG_PRINT(LOG_ERROR, "%s ended by signal %d", path.c_str(), status - 128);
    return status;
}

int ProcessUtils::startDetached(const std::string& program, const std::list<std::string>& arguments)
{
    return runWindows(program, arguments, true);
}

// One loop waits for a report, the program's end, a cancel or the deadline. The outcome begins as
// NotStarted, so the early returns need not set it, and they leave pid at 0.
ProcessUtils::WatchedStart ProcessUtils::startWatched(const std::string& program,
                                                      const std::list<std::string>& arguments, int windowMs,
                                                      int settleMs, const std::atomic<bool>* cancel)
{
    WatchedStart start;
    const std::string path = FileUtils::normalizePath(program);
    // A socket, not a pipe: the kernel tells with every message which
    // process sent it, so only the started program itself can report, never
    // a process that inherited the channel from it.
    int channel[2];
    if (const int rc = os::openReportChannel(channel[0], channel[1])) {
        LOG_PRINT(LOG_ERROR, "cannot make the report channel for %s: %s", path.c_str(),
                  os::errorWithText(rc).c_str());
        return start;
    }
    std::vector<std::string> argv{path};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    os::SpawnOptions options;
    options.ownSession = true;
    options.keepFd = channel[1];
    options.environment = {std::string(kReadyVariable) + "=" + std::to_string(channel[1])};
    pid_t pid = 0;
    const int err = os::spawnProcess(path, argv, options, pid);
    // The child has its own copy by now. While this one stayed open, the channel could not be seen
    // to close when the child lets go of it. It is closed before the error check, so a failed
    // start does not leak it.
    os::closeFile(channel[1]);
    if (err != 0) {
        os::closeFile(channel[0]);
        LOG_PRINT(LOG_ERROR, "cannot start %s: %s", path.c_str(), os::errorWithText(err).c_str());
        return start;
    }
    start.pid = pid;
    // May be negative when no descriptor can be had; the loop then asks for the end at each turn
    // instead of waiting on it.
    const int processFd = os::openProcessDescriptor(pid);
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(windowMs);
    std::string line;
    bool channelOpen = true;
    bool reported = false;
    int waitError = 0;
    for (;;) {
        if (cancel != nullptr && cancel->load()) {
            start.outcome = WatchedStart::Outcome::Cancelled;
            break;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        // The deadline first ends the window and, after a report, the settle time. With windowMs
        // 10000 and settleMs 2000, a report at 3000 ms moves it to 5000 ms, where the outcome is
        // Ready; without a report it is StillRunning at 10000 ms.
        if (left.count() <= 0) {
            start.outcome = reported ? WatchedStart::Outcome::Ready : WatchedStart::Outcome::StillRunning;
            break;
        }
        // A short turn: a cancel is seen soon.
        bool channelReady = false;
        bool processEnded = false;
        waitError = os::waitForReportOrEnd(channelOpen ? channel[0] : -1, processFd,
                                           static_cast<int>(std::min<long long>(left.count(), 100)), channelReady,
                                           processEnded);
        // The outcome stays NotStarted although pid is set: the program may be running, so the
        // caller must still pass the result to letRun or endWatched.
        if (waitError != 0)
            break;
        if (channelReady) {
            char buffer[256];
            pid_t sender = 0;
            const long got = os::receiveReport(channel[0], buffer, sizeof buffer, sender);
            if (got < 0) {
                channelOpen = false; // closed without a report: its end tells
            } else if (sender != pid) {
                LOG_PRINT(LOG_WARN, "a report from process %d, not from %s (%d): ignored", static_cast<int>(sender),
                          path.c_str(), static_cast<int>(pid));
            } else if (line.size() < 4096) {
                // A message may bring only part of a line, so pieces are gathered until a newline
                // comes. Once 4096 characters have come without one, further pieces are ignored
                // and time or the program's end decides.
                line.append(buffer, static_cast<size_t>(got));
                const size_t end = line.find('\n');
                if (end != std::string::npos) {
                    line.resize(end);
                    // Counts only after a ready report. A program that closes before showing
                    // itself is still judged by its end.
                    if (reported && line == kClosingWord) {
                        // Its user closed it after it had shown itself: a
                        // good run, however short.
                        LOG_PRINT(LOG_INFO, "%s was closed by its user after its report", path.c_str());
                        start.outcome = WatchedStart::Outcome::Ready;
                        break;
                    }
                    // A second ready line is ignored, so a program cannot push its deadline on by
                    // repeating its report.
                    if (!reported && line.rfind(kReadyWord, 0) == 0) {
                        reported = true;
                        start.report = line.substr(std::strlen(kReadyWord));
                        LOG_PRINT(LOG_INFO, "%s reports that it runs: %s; it must run on for %d ms", path.c_str(),
                                  start.report.c_str(), settleMs);
                        // It has shown itself: it must now live on for the settle time.
                        deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(settleMs);
                    }
                    line.clear();
                }
            }
        }
        // Without a process descriptor the end is looked for at every turn.
        if ((processFd < 0 || processEnded) && os::reapIfEnded(pid, start.exitStatus)) {
            start.outcome = WatchedStart::Outcome::Ended;
            // The process has been reaped and its id may be given to another one; 0 makes letRun
            // and endWatched leave it alone.
            start.pid = 0;
            break;
        }
    }
    os::closeFile(channel[0]);
    os::closeFile(processFd);
    switch (start.outcome) {
    case WatchedStart::Outcome::Ready:
        LOG_PRINT(LOG_INFO, "%s runs: %s", path.c_str(), start.report.c_str());
        break;
    case WatchedStart::Outcome::StillRunning:
        LOG_PRINT(LOG_INFO, "%s made no report but still runs after %d ms", path.c_str(), windowMs);
        break;
    case WatchedStart::Outcome::Ended:
        if (reported)
            LOG_PRINT(LOG_ERROR, "%s ended soon after its report, status %d", path.c_str(), start.exitStatus);
        else
            LOG_PRINT(LOG_ERROR, "%s ended before it ran, status %d", path.c_str(), start.exitStatus);
        break;
    case WatchedStart::Outcome::Cancelled:
        LOG_PRINT(LOG_INFO, "the wait for %s was cancelled", path.c_str());
        break;
    // Reached only through a failed wait, since a failed channel or start has returned earlier;
    // waitError therefore holds the reason.
    case WatchedStart::Outcome::NotStarted:
        LOG_PRINT(LOG_ERROR, "%s: waiting for its start failed: %s", path.c_str(), os::errorWithText(waitError).c_str());
        break;
    }
    return start;
}

// Without a later reap the ended child would stay a zombie for as long as this program runs. start
// keeps its pid, so it must not be passed to endWatched afterwards.
void ProcessUtils::letRun(const WatchedStart& start)
{
    if (start.pid <= 0)
        return;
    os::reapInBackground(start.pid);
}

void ProcessUtils::endWatched(const WatchedStart& start, int limitMs)
{
    // Zero or less names no single process: a signal sent to id 0 would reach this program's own
    // process group.
    if (start.pid <= 0)
        return;
    // Our own child, not yet reaped: the id cannot belong to another process.
    const pid_t pid = start.pid;
    if (!os::stopChild(pid, limitMs)) {
        LOG_PRINT(LOG_WARN, "process %d did not end within %d ms: killed", static_cast<int>(pid), limitMs);
        os::killChild(pid);
    }
}

void ProcessUtils::takeReadyChannel()
{
    const char* value = std::getenv(kReadyVariable);
    if (value == nullptr)
        return;
    char* end = nullptr;
    const long fd = std::strtol(value, &end, 10);
    // The whole text must be a number: "7" passes, "7x" and an empty value do not. Descriptors 0
    // to 2 are the standard streams and are refused. This is settled before unsetenv, because
    // value and end point into the environment.
    const bool number = end != value && *end == '\0' && fd > 2 && fd < 65536;
    ::unsetenv(kReadyVariable);
    // Only the socket our starter made: never some other descriptor.
    if (!number || !os::adoptReportChannel(static_cast<int>(fd))) {
        LOG_PRINT(LOG_WARN, "no report channel in %s", kReadyVariable);
        return;
    }
    gReadyFd = static_cast<int>(fd);
}

void ProcessUtils::reportReady(const std::string& text)
{
    static bool reported = false;
    // The channel is tested first, so a call made before takeReadyChannel does not use up the one
    // report. Later calls do nothing.
    if (gReadyFd < 0 || std::exchange(reported, true))
        return;
    // The newline completes the message: startWatched does not act on a line before it. A text
    // "main window" is sent as "ready main window" and arrives there as "main window".
    const std::string line = kReadyWord + text + "\n";
    // A starter that is gone must not end this program with SIGPIPE.
    const int writeError = os::sendReport(gReadyFd, line);
    if (writeError != 0) {
        os::closeFile(gReadyFd);
        // Marks the channel as gone, so that reportClosing does not use a closed descriptor.
        gReadyFd = -1;
        LOG_PRINT(LOG_WARN, "the report to the starter fell short: %s", os::errorWithText(writeError).c_str());
    }
}

void ProcessUtils::reportClosing()
{
    if (gReadyFd < 0)
        return;
    // The result is not needed, as the channel is closed either way. Call this after reportReady,
    // since the watcher passes over a closing line that comes first.
    os::sendReport(gReadyFd, std::string(kClosingWord) + "\n");
    os::closeFile(gReadyFd);
    gReadyFd = -1;
}
