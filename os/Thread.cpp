/*
 * Asks the kernel for the calling thread's id and its processor time, which reads 0 when the clock
 * fails.
 */
#include "os/Thread.h"

#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

namespace os {

long currentThreadId()
{
    return static_cast<long>(::syscall(SYS_gettid));
}

long long currentThreadCpuNs()
{
    timespec now{};
    if (::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now) != 0)
        return 0;
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

} // namespace os
