/*
 * Keeps one process-wide map of text values, with gMutex taken around each access. Values are
 * returned as copies, so a later write or clear does not affect a caller.
 */
#include "foundation/Deployment.h"

#include <mutex>

namespace deployment {

namespace {
std::mutex gMutex;
std::map<std::string, std::string>& values()
{
    // Built on first use, so it is ready even for static initializers of other files.
    static std::map<std::string, std::string> v;
    return v;
}
}

std::string value(const std::string& key, const std::string& fallback)
{
    std::lock_guard<std::mutex> lock(gMutex);
    // A key stored with an empty text counts as found: the fallback is not used.
    auto it = values().find(key);
    return it == values().end() ? fallback : it->second;
}

bool has(const std::string& key)
{
    std::lock_guard<std::mutex> lock(gMutex);
    return values().count(key) != 0;
}

void setValue(const std::string& key, const std::string& value)
{
    std::lock_guard<std::mutex> lock(gMutex);
    values()[key] = value;
}

void setValues(const std::map<std::string, std::string>& v)
{
    std::lock_guard<std::mutex> lock(gMutex);
    for (const auto& kv : v)
        values()[kv.first] = kv.second;
}

void clear()
{
    std::lock_guard<std::mutex> lock(gMutex);
    values().clear();
}

} // namespace deployment
