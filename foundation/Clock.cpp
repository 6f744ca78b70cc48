#include "foundation/Clock.h"

#include <mutex>

namespace Clock {

namespace {
std::mutex gMutex;
Source gSource;
}

QDateTime now()
{
    std::lock_guard<std::mutex> lock(gMutex);
    return gSource ? gSource() : QDateTime::currentDateTime();
}

void setSource(Source source)
{
    std::lock_guard<std::mutex> lock(gMutex);
    gSource = std::move(source);
}

} // namespace Clock
