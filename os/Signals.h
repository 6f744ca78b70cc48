#pragma once
// The termination signals (SIGTERM, SIGINT, SIGHUP) as something an event
// loop can watch: each signal writes a byte to a descriptor.

namespace os {

// The descriptor to watch for reading, made on the first call and the
// signals' handlers set then; -1 when it cannot be made.
int terminationSignalDescriptor();

// Reads the byte a signal wrote, so that the descriptor rests again.
void takeTerminationSignal(int fd);

} // namespace os
