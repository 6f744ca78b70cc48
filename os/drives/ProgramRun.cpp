/*
 * Starts a child with posix_spawn, gathers its stdout and stderr through one pipe and waits for it
 * under a deadline. The parent alternates between looking at the child without blocking and
 * waiting briefly on the pipe. Once the child is reaped, what is left in the pipe is drained and
 * the output is cut to its cap.
 */
#include "os/drives/ProgramRun.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

extern char** environ;

namespace os::drives {

namespace {

constexpr size_t kMaxOutput = 8192;

void collectStatus(int status, ProgramResult& r)
{
    if (WIFEXITED(status)) {
        r.exited = true;
        r.exitStatus = WEXITSTATUS(status);
    } else if (WIFSIGNALED(status)) {
        r.signal = WTERMSIG(status);
    }
}

} // namespace

ProgramResult runProgram(const std::string& path, const std::vector<std::string>& arguments, int timeoutMs,
                         const std::vector<int>& inherited)
{
    ProgramResult r;
    if (path.empty() || path[0] != '/') {
        r.error = EINVAL;
        return r;
    }
    int pipeFds[2];
    if (pipe2(pipeFds, O_CLOEXEC) != 0) {
        r.error = errno;
        return r;
    }
    std::vector<std::string> args;
    args.push_back(path);
    args.insert(args.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    // The pointers refer into the strings of args, which must be complete by now: a later
    // push_back could move them.
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 2);
    // A descriptor duplicated onto itself loses its close-on-exec flag.
    for (const int fd : inherited) {
        if (fd > 2)
            posix_spawn_file_actions_adddup2(&actions, fd, fd);
    }
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    // Ignored signals and the signal mask pass through exec, so the child gets SIGPIPE back at its
    // default and nothing blocked, whatever this process has set.
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    posix_spawnattr_setsigdefault(&attr, &defaults);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);

    pid_t pid = -1;
    const int rc = posix_spawn(&pid, path.c_str(), &actions, &attr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
    // As long as the parent kept its own write end, the pipe would never report end of file.
    close(pipeFds[1]);
    if (rc != 0) {
        close(pipeFds[0]);
        r.error = rc;
        return r;
    }
    r.started = true;

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    bool pipeOpen = true;
    int status = 0;
    for (;;) {
        const pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid) {
            collectStatus(status, r);
            break;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                              deadline - std::chrono::steady_clock::now()).count();
        if (left <= 0) {
            kill(pid, SIGKILL);
            while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
            }
            r.timedOut = true;
            collectStatus(status, r);
            // A child that finished by itself just before the kill can still report a normal exit;
            // a run that reached the limit counts as timed out only.
            r.exited = false;
            break;
        }
        // Wake for output, or at least every 20 ms to look at the child.
        const int wait = static_cast<int>(left < 20 ? left : 20);
        if (pipeOpen) {
            pollfd p{pipeFds[0], POLLIN, 0};
            if (poll(&p, 1, wait) > 0) {
                char buf[1024];
                const ssize_t n = read(pipeFds[0], buf, sizeof(buf));
                if (n > 0) {
                    // Reading goes on past the cap, since a full pipe would block the child. The
                    // size is tested before the append, so 8191 bytes can grow to 9215 before the
                    // final cut.
                    if (r.output.size() < kMaxOutput)
                        r.output.append(buf, static_cast<size_t>(n));
                } else if (n == 0) {
                    pipeOpen = false;
                }
            }
        } else {
            // After end of file, poll on the pipe would return at once and spin, so the loop only
            // sleeps.
            poll(nullptr, 0, wait);
        }
    }
    // What the program wrote before it ended may still wait in the pipe.
    for (;;) {
        pollfd p{pipeFds[0], POLLIN, 0};
        // The zero timeout matters when a grandchild still holds the write end: only data already
        // there is read.
        if (!pipeOpen || poll(&p, 1, 0) <= 0)
            break;
        char buf[1024];
        const ssize_t n = read(pipeFds[0], buf, sizeof(buf));
        if (n <= 0)
            break;
        if (r.output.size() < kMaxOutput)
            r.output.append(buf, static_cast<size_t>(n));
    }
    close(pipeFds[0]);
    if (r.output.size() > kMaxOutput)
        r.output.resize(kMaxOutput);
    return r;
}

} // namespace os::drives
