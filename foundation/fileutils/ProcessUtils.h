#pragma once
// Starting other programs: web addresses in the user's browser, and programs
// with arguments, detached or waited for. Programs always start from an
// argument vector; no shell sees the arguments.
#include <atomic>
#include <list>
#include <string>

class ProcessUtils {
public:
    // Opens an http or https address with the desktop's opener (xdg-open,
    // given the address as its one argument). Any other address is refused
    // and logged. False when the opener cannot be started (none installed):
    // the caller tells the user.
    static bool openURL(const std::string& url);

    // Whether openURL would hand the address on.
    static bool isOpenableUrl(const std::string& url);

    // Opens a local folder in the desktop's file manager (xdg-open, given the
    // absolute path as its one argument). False, without starting anything,
    // for a relative path or one that is not a folder, and when the opener
    // cannot be started.
    static bool openFolder(const std::string& folder);

    // Starts program (a path; "\" read as "/") with the arguments. 0 when
    // started detached; the exit code when waited for (128 + the signal
    // number when a signal ended it); -1 when the wait fails; -8 when the
    // program cannot be started.
    static int runWindows(const std::string& program, const std::list<std::string>& arguments, bool detached);
    static int startDetached(const std::string& program, const std::list<std::string>& arguments);

    // A start watched until the program shows that it runs.
    struct WatchedStart {
        enum class Outcome {
            NotStarted,   // the program could not be started
            Ready,        // it reported that it runs (reportReady)
            StillRunning, // it made no report but still ran when the window closed
            Ended,        // it ended before it showed that it runs, or within the settle time
            Cancelled,    // the caller gave up waiting; it may still run
        };
        Outcome outcome = Outcome::NotStarted;
        std::string report; // Ready (or Ended after it): the text it reported
        int exitStatus = 0; // Ended: the exit code, or 128 + the signal number
        int pid = 0;        // Ready, StillRunning or Cancelled: the running program
    };
    // Starts `program` in a session of its own with a channel (a local
    // socket, named by the environment variable ORVANDO_READY_FD) on which
    // it can report that it runs. Only a report the started process itself
    // sends counts (the kernel names the sender), never one of a process
    // that inherited the channel. Ready once it has reported within
    // `windowMs` and then still runs `settleMs` later; returns earlier when
    // it ends, or when `cancel` becomes true. A program that runs is not
    // reaped yet: the caller hands it to letRun or endWatched.
    static WatchedStart startWatched(const std::string& program, const std::list<std::string>& arguments,
                                     int windowMs, int settleMs = 0, const std::atomic<bool>* cancel = nullptr);
    // Leaves a watched program running; it is reaped in the background.
    static void letRun(const WatchedStart& start);
    // Ends a watched program (SIGTERM, then SIGKILL after `limitMs`) and
    // waits for its end.
    static void endWatched(const WatchedStart& start, int limitMs);

    // In a program started by startWatched: takes the report channel from
    // the environment (the variable goes; programs started later never see
    // the channel). Call once, early; nothing when there is none.
    static void takeReadyChannel();
    // Reports "ready <text>" on the taken channel, which stays open for
    // reportClosing.
    static void reportReady(const std::string& text);
    // Reports that the program ends because its user closed it, and closes
    // the channel: a watcher then counts an end within its settle time as
    // a good run, not as a program that died.
    static void reportClosing();

    // The parts as one quoted line (for logs): a part with a blank is
    // enclosed in double quotes unless it already is; each is followed by a blank.
    static std::string buildCommandLine(const std::list<std::string>& parts);
};
