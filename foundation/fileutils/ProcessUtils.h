#pragma once
// Starting other programs: web addresses in the user's browser, and programs
// with arguments, detached or waited for. Programs always start from an
// argument vector; no shell sees the arguments.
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

    // The parts as one quoted line (for logs): a part with a blank is
    // enclosed in double quotes unless it already is; each is followed by a blank.
    static std::string buildCommandLine(const std::list<std::string>& parts);
};
