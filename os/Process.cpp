/*
 * Starts child processes through posix_spawn, reaps them with waitpid and reads the details of
 * running processes from a /proc folder. A child that was started stays a zombie until one waitpid
 * collects it: spawnProcess hands detached children to a background thread, and for others the
 * caller goes through waitProcess, reapIfEnded, stopChild or killChild. Once a child is reaped,
 * its pid may be given to another process, so it must not be used again. Interrupted waits are
 * repeated, so a signal handled meanwhile does not look like a failure.
 */
#include "os/Process.h"

#include "os/Files.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <poll.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace os {

// With `detached` set, the pid belongs to the background thread once this returns: a second wait
// for it would compete with that thread for the status.
int spawnProcess(const std::string& program, const std::vector<std::string>& argv, const SpawnOptions& options,
                 pid_t& pid)
{
    // The pointers borrow the strings of `argv`, which must stay unchanged until the spawn call
    // returns. The extra slot is for the null pointer that ends the list.
    std::vector<char*> args;
    args.reserve(argv.size() + 1);
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);

    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    // The child starts with default signal handling and an empty mask.
    sigset_t all;
    sigset_t none;
    sigfillset(&all);
    sigemptyset(&none);
    // Handlers do not survive the exec, but ignored signals and the blocked mask do: without these
    // two sets a child of a process that ignores SIGPIPE would ignore it too.
    posix_spawnattr_setsigdefault(&attr, &all);
    posix_spawnattr_setsigmask(&attr, &none);
    // The sets stored above take effect only with their flags.
    short flags = POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK;
    if (options.detached || options.ownSession)
        flags |= POSIX_SPAWN_SETSID;
    posix_spawnattr_setflags(&attr, flags);

    // A kept descriptor is duplicated onto itself, which clears its
    // close-on-exec flag in the child only.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (options.keepFd >= 0)
        posix_spawn_file_actions_adddup2(&actions, options.keepFd, options.keepFd);
    std::vector<char*> env;
    char** envp = environ;
    if (!options.environment.empty()) {
        // An added entry replaces the variable of that name.
        for (char** e = environ; *e; ++e) {
            const std::string entry(*e);
            // The "=" stays part of the name, so that only whole names match: "HOME=/root" gives
            // "HOME=", which an added "HOMEPAGE=x" does not replace.
            const std::string name = entry.substr(0, entry.find('=') + 1);
            const bool replaced = std::any_of(options.environment.begin(), options.environment.end(),
                                              [&name](const std::string& a) { return a.rfind(name, 0) == 0; });
            if (!replaced)
                env.push_back(*e);
        }
        for (const std::string& entry : options.environment)
            env.push_back(const_cast<char*>(entry.c_str()));
        env.push_back(nullptr);
        envp = env.data();
    }

    // Both calls return the error number itself and do not report through errno.
    const int rc = options.searchPath ? ::posix_spawnp(&pid, program.c_str(), &actions, &attr, args.data(), envp)
                                      : ::posix_spawn(&pid, program.c_str(), &actions, &attr, args.data(), envp);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
    if (rc != 0)
        return rc;
    if (options.detached) {
        // Nobody waits for a detached child; reap it so it leaves no zombie.
        reapInBackground(pid);
    }
    return 0;
}

// An exit status alone is ambiguous: a child ended by SIGKILL (9) gives 128 + 9 = 137, and so does
// one that exits with code 137. `signalled` tells them apart. On an error both outputs keep their
// old values.
int waitProcess(pid_t pid, int& exitStatus, bool& signalled)
{
    int status = 0;
    pid_t rc;
    do {
        rc = ::waitpid(pid, &status, 0);
    } while (rc < 0 && errno == EINTR);
    if (rc < 0)
        return errno;
    signalled = WIFSIGNALED(status);
    exitStatus = signalled ? 128 + WTERMSIG(status) : WEXITSTATUS(status);
    return 0;
}

int openProcessDescriptor(pid_t pid)
{
    const long fd = ::syscall(SYS_pidfd_open, pid, 0);
    return fd >= 0 ? static_cast<int>(fd) : -1;
}

// False covers a child that still runs (waitpid gives 0) and a failed call, such as for a pid
// already reaped; `exitStatus` is then left alone.
bool reapIfEnded(pid_t pid, int& exitStatus)
{
    int status = 0;
    pid_t rc;
    do {
        rc = ::waitpid(pid, &status, WNOHANG);
    } while (rc < 0 && errno == EINTR);
    if (rc != pid)
        return false;
    exitStatus = WIFSIGNALED(status) ? 128 + WTERMSIG(status) : WEXITSTATUS(status);
    return true;
}

void reapInBackground(pid_t pid)
{
    // One thread per child, blocked until that child ends; it takes a copy of the pid and drops
    // the status.
    std::thread([pid] {
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
}

bool stopChild(pid_t pid, int limitMs)
{
    ::kill(pid, SIGTERM);
    // The pid still names the child even if SIGTERM ended it at once, because it is not released
    // before the child is reaped.
    const int processFd = openProcessDescriptor(pid);
    if (processFd >= 0) {
        pollfd fd{processFd, POLLIN, 0};
        while (::poll(&fd, 1, limitMs) < 0 && errno == EINTR) {
        }
        ::close(processFd);
    }
    int status = 0;
    // Polling the descriptor reaps nothing, so this call both decides the answer and collects the
    // child. After false the child is unreaped and killChild can follow.
    return reapIfEnded(pid, status);
}

void killChild(pid_t pid)
{
    ::kill(pid, SIGKILL);
    int status = 0;
    // Waits without a limit, as SIGKILL can be neither caught nor ignored.
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
}

// On success the pid stays the same, and no destructor or exit handler of the old program runs.
int replaceProcess(const std::string& program, char** argv)
{
    ::execv(program.c_str(), argv);
    return errno;
}

void waitForSignal()
{
    ::pause();
}

bool runsProgramFile(const std::string& path)
{
    // The /proc link leads to the file being executed even after its path was given to another.
    // Device and inode together identify a file, so a new one renamed over `path` compares
    // unequal.
    struct stat running {};
    struct stat file {};
    return ::stat("/proc/self/exe", &running) == 0 && ::stat(path.c_str(), &file) == 0
           && running.st_dev == file.st_dev && running.st_ino == file.st_ino;
}

namespace {

// One variable of a NUL-separated environment block, "" when absent.
std::string environmentValue(const std::string& block, const std::string& name)
{
    // With "=" included, searching "A=1", "AB=2" for "AB" passes over the first entry and returns
    // "2".
    const std::string prefix = name + "=";
    size_t at = 0;
    while (at < block.size()) {
        // The last entry may lack its NUL; the end of the block then closes it.
        const size_t end = std::min(block.find('\0', at), block.size());
        if (block.compare(at, prefix.size(), prefix) == 0)
            return block.substr(at + prefix.size(), end - at - prefix.size());
        at = end + 1;
    }
    return std::string();
}

} // namespace

std::string startEnvironmentValue(const std::string& procDir, const std::string& name)
{
    std::string environment;
    return readWholeFile(procDir + "/environ", environment) == 0 ? environmentValue(environment, name)
                                                                 : std::string();
}

std::vector<ProcessEntry> listProcesses(const std::string& procRoot)
{
    std::vector<ProcessEntry> list;
    DirectoryReader dir(procRoot);
    DirectoryReader::Entry e;
    while (dir.next(e)) {
        // Processes are the folders with purely numeric names; "self" or "sys" is passed over.
        if (e.name.empty() || e.name.find_first_not_of("0123456789") != std::string::npos)
            continue;
        ProcessEntry p;
        p.pid = static_cast<pid_t>(std::strtol(e.name.c_str(), nullptr, 10));
        const std::string base = procRoot + "/" + e.name;
        struct stat owner {};
        if (::stat(base.c_str(), &owner) != 0)
            continue; // ended while we looked
        p.ownerUid = owner.st_uid;
        char target[4096];
        // readlink writes no terminating NUL, so the path is built from the returned length.
        const ssize_t n = ::readlink((base + "/exe").c_str(), target, sizeof target - 1);
        if (n > 0) {
            p.imagePath.assign(target, static_cast<size_t>(n));
            // A replaced or removed executable is shown with this suffix.
            const std::string deleted = " (deleted)";
            if (p.imagePath.size() > deleted.size()
                && p.imagePath.compare(p.imagePath.size() - deleted.size(), deleted.size(), deleted) == 0)
                p.imagePath.resize(p.imagePath.size() - deleted.size());
        } else {
            // Another user's process, or a kernel thread: argv[0] if any.
            std::string cmdline;
            if (readWholeFile(base + "/cmdline", cmdline) != 0)
                continue;
            // A kernel thread has an empty command line and is left out of the list.
            p.imagePath = cmdline.substr(0, cmdline.find('\0'));
            if (p.imagePath.empty())
                continue;
        }
        if (p.ownerUid == ::geteuid())
            p.runtimeDir = startEnvironmentValue(base, "XDG_RUNTIME_DIR");
        list.push_back(std::move(p));
    }
    return list;
}

std::vector<ProcessEntry> listProcesses()
{
    return listProcesses("/proc");
}

pid_t currentProcessId() { return ::getpid(); }
uid_t currentUserId() { return ::geteuid(); }

} // namespace os
