/*
 * Appends each entry as one JSON line, under a lock so that lines from several threads do not mix.
 */
#include "RequestJournal.h"

namespace updateserver {

bool RequestJournal::open(const std::string& path)
{
    mOut.open(path, std::ios::app);
    return static_cast<bool>(mOut);
}

void RequestJournal::write(const nlohmann::json& entry)
{
    std::lock_guard<std::mutex> lock(mMutex);
    if (!mOut)
        return;
    // Invalid UTF-8 is replaced; a strict dump would throw.
    mOut << entry.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
    mOut.flush();
}

} // namespace updateserver
