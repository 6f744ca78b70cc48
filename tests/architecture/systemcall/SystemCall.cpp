// A source outside os/ that calls the system itself: the system call check
// must refuse it.
#include <unistd.h>

int currentProcess()
{
    return static_cast<int>(::getpid());
}
