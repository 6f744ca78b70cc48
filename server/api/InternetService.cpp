/*
 * Builds file names for parts and volumes, and answers whether a network is reachable. The name
 * builders work on their arguments alone: splitName cuts the path, a number goes into the base or
 * the extension, and a length check ends both. The connection check runs on the singleton and
 * shares its probe with setProbe under gProbeMutex.
 */
#include "server/api/InternetService.h"

#include "foundation/Log.h"
#include "os/NetworkState.h"

#include <mutex>
#include <random>

namespace {

// Longest file name the program builds.
constexpr size_t kMaxName = 255;

// Splits the file name of `path` into base name and extension (with its
// "."); false when the path names no file.
bool splitName(const std::string& path, std::string& base, std::string& extension)
{
    const size_t slash = path.find_last_of("/\\");
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    // A path ending in a slash, such as "maps/", leaves an empty name and is refused here.
    if (name.empty() || name == "." || name == "..")
        return false;
    // The last dot decides: "a.tar.gz" gives "a.tar" and ".gz".
    const size_t dot = name.rfind('.');
    if (dot == std::string::npos) {
        base = name;
        extension.clear();
    } else {
        base = name.substr(0, dot);
        extension = name.substr(dot);
    }
    return true;
}

// Guards mProbe, which one thread may replace while another copies it.
std::mutex gProbeMutex;

} // namespace

InternetService& InternetService::getInstance()
{
    static InternetService instance;
    return instance;
}

InternetService::InternetService()
{
    static const char alphabet[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    std::random_device device;
    std::mt19937 generator(device());
    // The range is inclusive: 62 characters have indexes 0 to 61, and 62 would pick the closing
    // NUL.
    std::uniform_int_distribution<int> pick(0, 61);
    mAgentName = "XARO_";
    for (int i = 0; i < 8; ++i)
        mAgentName += alphabet[pick(generator)];
}

void InternetService::setProbe(Probe probe)
{
    std::lock_guard<std::mutex> lock(gProbeMutex);
    mProbe = std::move(probe);
}

bool InternetService::requestInternetConnectedStateCheck()
{
    Probe probe;
    {
        // Only the copy is made under the lock; the probe runs after its release, so a slow probe
        // does not block setProbe and one that calls setProbe does not deadlock.
        std::lock_guard<std::mutex> lock(gProbeMutex);
        probe = mProbe;
    }
    const bool connected = probe ? probe() : osnet::hasNetworkConnection();
    if (connected)
        return true;
    LOG_PRINT(LOG_DEBUG, "[ERR_NETWORK_HTTP][InternetGetConnectedState][agent_name:%s][flag:%d]", mAgentName.c_str(), 0);
    // A later successful check leaves this value in place.
    mLastError = 1000;
    return false;
}

std::string InternetService::makeSplitPartName(const std::string& path, int part)
{
    std::string base, extension;
    if (!splitName(path, base, extension))
        return std::string();
    if (part > 0) {
        char digits[16];
        // Three digits are a minimum: part 1000 gives "1000", and the longest int still fits the
        // buffer.
        std::snprintf(digits, sizeof digits, "%03d", part);
        base += digits;
    }
    const std::string name = base + extension;
    return name.size() <= kMaxName ? name : std::string();
}

std::string InternetService::makeZipVolumeName(const std::string& path, int volume, int count)
{
    std::string base, extension;
    if (!splitName(path, base, extension))
        return std::string();
    // With a count of 3, volumes 1 and 2 of "x.zip" become "x.z01" and "x.z02", while volume 3
    // stays "x.zip".
    if (volume > 0 && volume < count) {
        char digits[16];
        std::snprintf(digits, sizeof digits, ".z%02d", volume);
        extension = digits;
    }
    const std::string name = base + extension;
    return name.size() <= kMaxName ? name : std::string();
}
