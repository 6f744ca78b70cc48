/*
 * Turns termination signals into readable bytes on a socket pair, so that an event loop handles
 * them outside the signal handler. The handler and the setup share the global pair.
 */
#include "os/Signals.h"

#include <csignal>
#include <initializer_list>

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace os {

namespace {

int gSignalPipe[2] = {-1, -1};

void onSignal(int)
{
    const char byte = 1;
    // The writing end does not block: when the buffer is full the byte is dropped, and the bytes
    // already waiting still wake the loop.
    [[maybe_unused]] const ssize_t n = ::write(gSignalPipe[1], &byte, 1);
}

} // namespace

int terminationSignalDescriptor()
{
    if (gSignalPipe[0] >= 0)
        return gSignalPipe[0];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, gSignalPipe) != 0) {
        gSignalPipe[0] = gSignalPipe[1] = -1;
        return -1;
    }
    ::fcntl(gSignalPipe[1], F_SETFL, O_NONBLOCK);
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int sig : {SIGTERM, SIGINT, SIGHUP})
        ::sigaction(sig, &action, nullptr);
    return gSignalPipe[0];
}

void takeTerminationSignal(int fd)
{
    char byte = 0;
    [[maybe_unused]] const ssize_t n = ::read(fd, &byte, 1);
}

} // namespace os
