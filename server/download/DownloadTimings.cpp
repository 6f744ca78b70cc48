#include "server/download/DownloadHost.h"

#include "foundation/Deployment.h"
#include "foundation/Log.h"

#include <QString>

#include <algorithm>

namespace {

constexpr unsigned kMostMs = 600000;

// The deployment's value of `key` as milliseconds; `fallback` when it is
// not set, empty or no whole number from 1 to kMostMs.
unsigned deployedMs(const char* key, unsigned fallback)
{
    const std::string text = deployment::value(key);
    if (text.empty())
        return fallback;
    bool ok = false;
    const unsigned ms = QString::fromStdString(text).trimmed().toUInt(&ok);
    if (!ok || ms < 1 || ms > kMostMs) {
        LOG_PRINT(LOG_WARN, "%s is no time in milliseconds (1 to %u): \"%s\"; %u kept", key, kMostMs, text.c_str(),
                  fallback);
        return fallback;
    }
    return ms;
}

} // namespace

DownloadTimings deployedDownloadTimings()
{
    DownloadTimings timings;
    timings.backOff = [](unsigned& baseMs, unsigned& maxMs) {
        baseMs = deployedMs("DownloadRetryBaseMs", baseMs);
        maxMs = std::max(deployedMs("DownloadRetryMaxMs", maxMs), baseMs);
    };
    return timings;
}
