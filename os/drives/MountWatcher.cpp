/*
 * Runs a thread that waits in poll on two descriptors: the mount table, where a change runs the
 * callback, and an eventfd, which stop writes to so that the endless wait ends. start sets up both
 * descriptors and the callback before the thread begins, and stop joins the thread before closing
 * them, so the loop does not poll a descriptor closed under it.
 */
#include "os/drives/MountWatcher.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

namespace os::drives {

MountWatcher::~MountWatcher()
{
    stop();
}

bool MountWatcher::start(std::function<void()> changed, int& error, const std::string& path)
{
    stop();
    mTableFd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (mTableFd < 0) {
        error = errno;
        return false;
    }
    mWakeFd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (mWakeFd < 0) {
        error = errno;
        close(mTableFd);
        mTableFd = -1;
        return false;
    }
    // The first poll after opening reports nothing: the kernel compares the
    // table's change count with the one it saw when the file was opened.
    mChanged = std::move(changed);
    mThread = std::thread([this] { loop(); });
    error = 0;
    return true;
}

// Must not be called from the callback, because a thread cannot join itself. A second call finds
// nothing to join or close.
void MountWatcher::stop()
{
    if (mThread.joinable()) {
        const std::uint64_t one = 1;
        (void)!write(mWakeFd, &one, sizeof(one));
        mThread.join();
    }
    if (mTableFd >= 0)
        close(mTableFd);
    if (mWakeFd >= 0)
        close(mWakeFd);
    mTableFd = mWakeFd = -1;
}

void MountWatcher::loop()
{
    for (;;) {
        pollfd fds[2] = {{mTableFd, POLLPRI, 0}, {mWakeFd, POLLIN, 0}};
        const int n = poll(fds, 2, -1);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        // A stop wins over a change reported by the same poll.
        if (fds[1].revents)
            return;
        if (fds[0].revents & (POLLPRI | POLLERR)) {
            if (mChanged)
                mChanged();
        } else if (fds[0].revents & (POLLNVAL | POLLHUP)) {
            return;
        }
    }
}

} // namespace os::drives
