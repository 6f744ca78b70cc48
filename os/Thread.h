#pragma once

namespace os {

// Kernel id of the calling thread, as shown by tools such as top and gdb.
long currentThreadId();

// Processor time the calling thread has used so far, in nanoseconds.
long long currentThreadCpuNs();

} // namespace os
