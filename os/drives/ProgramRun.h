#pragma once
// Runs a program from an absolute path with an argument vector (no shell),
// within a time limit, and reports how it ended.
#include <string>
#include <vector>

namespace os::drives {

struct ProgramResult {
    bool started = false;
    bool timedOut = false;  // killed at the time limit
    bool exited = false;    // ended by exit(), see exitStatus
    int exitStatus = -1;
    int signal = 0;         // the signal that ended it, if any
    int error = 0;          // errno when it could not be started
    std::string output;     // the first few KiB of stdout and stderr
};

// `arguments` are argv[1..]; argv[0] is the path. stdin is /dev/null.
// The descriptors in `inherited` stay open in the program under their own
// numbers (every other descriptor of this process is closed on exec).
ProgramResult runProgram(const std::string& path, const std::vector<std::string>& arguments,
                         int timeoutMs, const std::vector<int>& inherited = {});

} // namespace os::drives
