/*
 * Carries short messages from a started program to its starter over a local socket pair and names
 * the sending process from kernel data. The starter opens the pair, hands over the writing end,
 * then waits on the channel and the process descriptor together and reads one message at a time.
 * The started program checks the descriptor it was given before it sends.
 */
#include "os/ReportChannel.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace os {

int openReportChannel(int& readEnd, int& writeEnd)
{
    int channel[2];
    // SOCK_SEQPACKET keeps message boundaries, so one send is one receive, and it reports the end
    // once all writers have closed.
    if (::socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, channel) != 0)
        return errno;
    const int on = 1;
    ::setsockopt(channel[0], SOL_SOCKET, SO_PASSCRED, &on, sizeof on);
    ::shutdown(channel[0], SHUT_WR);
    readEnd = channel[0];
    writeEnd = channel[1];
    return 0;
}

long receiveReport(int fd, char* buffer, std::size_t size, pid_t& sender)
{
    iovec part{buffer, size};
    // Control data is read through cmsghdr pointers, hence the alignment.
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(ucred))];
    msghdr message{};
    message.msg_iov = &part;
    message.msg_iovlen = 1;
    message.msg_control = control;
    message.msg_controllen = sizeof control;
    ssize_t got;
    do {
        got = ::recvmsg(fd, &message, MSG_CMSG_CLOEXEC);
    } while (got < 0 && errno == EINTR);
    sender = 0;
    for (cmsghdr* c = CMSG_FIRSTHDR(&message); c != nullptr; c = CMSG_NXTHDR(&message, c)) {
        if (c->cmsg_level == SOL_SOCKET && c->cmsg_type == SCM_CREDENTIALS) {
            ucred credentials{};
            std::memcpy(&credentials, CMSG_DATA(c), sizeof credentials);
            sender = credentials.pid;
        } else if (c->cmsg_level == SOL_SOCKET && c->cmsg_type == SCM_RIGHTS) {
            // The length without its header is the payload: with 4-byte ints, 8 bytes mean two
            // descriptors. Each is closed, as it would otherwise stay open in this process.
            const size_t count = (c->cmsg_len - CMSG_LEN(0)) / sizeof(int);
            for (size_t i = 0; i < count; ++i) {
                int passed = -1;
                std::memcpy(&passed, CMSG_DATA(c) + i * sizeof(int), sizeof passed);
                ::close(passed);
            }
        }
    }
    return got <= 0 ? -1 : static_cast<long>(got);
}

int waitForReportOrEnd(int channelFd, int processFd, int timeoutMs, bool& channelReady, bool& processEnded)
{
    pollfd fds[2] = {{channelFd, POLLIN, 0}, {processFd, POLLIN, 0}};
    // poll skips a negative descriptor and reports no events for it, so either one may be absent.
    const int n = ::poll(fds, 2, timeoutMs);
    // A hang-up counts as ready too: the caller then reads and learns of the end from the -1.
    channelReady = channelFd >= 0 && (fds[0].revents & (POLLIN | POLLHUP | POLLERR));
    processEnded = processFd >= 0 && (fds[1].revents & POLLIN);
    return n < 0 && errno != EINTR ? errno : 0;
}

bool adoptReportChannel(int fd)
{
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISSOCK(st.st_mode))
        return false;
    ::fcntl(fd, F_SETFD, FD_CLOEXEC);
    return true;
}

int sendReport(int fd, const std::string& text)
{
    ssize_t written;
    do {
        written = ::send(fd, text.data(), text.size(), MSG_NOSIGNAL);
    } while (written < 0 && errno == EINTR);
    // A message counts as sent only in full; a short count has no errno of its own and becomes
    // EIO.
    if (written == static_cast<ssize_t>(text.size()))
        return 0;
    return written < 0 ? errno : EIO;
}

} // namespace os
