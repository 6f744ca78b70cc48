#pragma once
// The channel a started program reports through that it runs: a socket
// pair whose reading end learns from the kernel, with every message, which
// process sent it, so that only the started program itself can report,
// never a process that inherited the channel from it. Each call returns 0
// or the errno; nothing here logs.
#include <cstddef>
#include <string>
#include <sys/types.h>

namespace os {

// Makes the channel: `readEnd` only reads (and learns the sender), `writeEnd`
// is handed to the child. Both close on exec; closed with closeFile.
int openReportChannel(int& readEnd, int& writeEnd);

// One message of the channel and the process id the kernel gave it (the
// sender's own, whatever it writes): 0 when none came with it. Descriptors
// sent along are closed. The bytes received; -1 at the channel's end or on
// an error.
long receiveReport(int fd, char* buffer, std::size_t size, pid_t& sender);

// Waits up to timeoutMs for the channel (when channelFd >= 0) to have a
// message or to end, or for the process descriptor (when >= 0) to say its
// process ended. 0 (an interruption counts as nothing seen) or the errno.
int waitForReportOrEnd(int channelFd, int processFd, int timeoutMs, bool& channelReady, bool& processEnded);

// Takes the descriptor a starter passed as this program's channel: false
// when it is not a socket (never some other descriptor); it then closes on exec.
bool adoptReportChannel(int fd);

// Sends the whole text as one message, never raising SIGPIPE when the
// reader is gone: 0 or the errno.
int sendReport(int fd, const std::string& text);

} // namespace os
