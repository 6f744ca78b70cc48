#include "os/Thread.h"

#include <sys/syscall.h>
#include <unistd.h>

namespace os {

long currentThreadId()
{
    return static_cast<long>(::syscall(SYS_gettid));
}

} // namespace os
