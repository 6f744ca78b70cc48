#pragma once
// Starting, waiting for and listing processes. Programs start from an
// argument vector, never through a shell.
#include <string>
#include <sys/types.h>
#include <vector>

namespace os {

struct SpawnOptions {
    bool searchPath = false; // look the program up in PATH (else it is a path)
    bool detached = false;   // own session; reaped in the background, never waited for
    bool ownSession = false; // own session, but the caller waits for it
    int keepFd = -1;         // a descriptor the child keeps open under its number
    std::vector<std::string> environment; // "NAME=value" entries added to the child's environment
};

// Starts program with argv (argv[0] included). 0 and the pid, or the errno
// (also when the program cannot be executed).
int spawnProcess(const std::string& program, const std::vector<std::string>& argv, const SpawnOptions& options,
                 pid_t& pid);

// Waits for a started process. 0 with exitStatus set: the exit code, or
// 128 + the signal number when a signal ended it (signalled true); else the errno.
int waitProcess(pid_t pid, int& exitStatus, bool& signalled);

// A descriptor that becomes readable when the child `pid` ends, -1 where the
// kernel gives none. Closed with closeFile.
int openProcessDescriptor(pid_t pid);

// Whether the child `pid` has ended, without waiting; reaps it then, with
// its status as waitProcess gives it.
bool reapIfEnded(pid_t pid, int& exitStatus);

// Reaps the child `pid` in the background when it ends: nobody waits for it.
void reapInBackground(pid_t pid);

// Asks our own child `pid` to end (SIGTERM) and waits up to limitMs for
// it: true when it ended and was reaped. Else it still runs.
bool stopChild(pid_t pid, int limitMs);
// Kills our own child `pid` (SIGKILL) and reaps it.
void killChild(pid_t pid);

// Replaces this program by `program` (argv ends with a null pointer); comes
// back only when that fails, with the errno.
int replaceProcess(const std::string& program, char** argv);

// Sleeps until a signal is handled.
void waitForSignal();

// Whether the file at `path` is the program this process runs (the same
// file, not one put in its place since the start); false when either
// cannot be read.
bool runsProgramFile(const std::string& path);

struct ProcessEntry {
    pid_t pid = 0;
    std::string imagePath; // the executable's path; argv[0] when that cannot be read
    uid_t ownerUid = 0;    // the user the process runs as
    std::string runtimeDir; // its XDG_RUNTIME_DIR, where it can be read (this user's processes)
};

// One variable of the environment a process was started with ("" when it
// is absent or cannot be read); `procDir` is its folder, "/proc/self" too.
std::string startEnvironmentValue(const std::string& procDir, const std::string& name);

// This process and the user it runs as.
pid_t currentProcessId();
uid_t currentUserId();

// The running processes, from /proc.
std::vector<ProcessEntry> listProcesses();
std::vector<ProcessEntry> listProcesses(const std::string& procRoot);

} // namespace os
