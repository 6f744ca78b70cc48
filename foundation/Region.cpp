/*
 * Answers questions about a region by looking its code up in small constant tables; the comparison
 * is exact, so "kr" is not "KR". Ids and codes convert through one table in both directions, and a
 * code without a row there, such as "dev", is still a usable region with id -1. The regions open
 * to a user start from the service set and are narrowed by the user's own code.
 */
#include "foundation/Region.h"

#include "foundation/Log.h"

#include <utility>

namespace {

struct RegionId {
    int id;
    const char* code;
};

const RegionId kRegionIds[] = {
    {0, "KR"},
    {3, "EU"},
    {4, "RU"},
    {5, "TR"},
};

const std::pair<const char*, const char*> kDefaultLanguages[] = {
    {"KR", "ko_KR"},
    {"EU", "en_UK"},
    {"RU", "ru_RU"},
    {"TR", "tr_TR"},
};

const std::set<std::string>& serviceRegions()
{
    static const std::set<std::string> regions{"KR", "EU", "RU", "TR"};
    return regions;
}

const std::set<std::string>& nonMemberRegions()
{
    static const std::set<std::string> regions{"CA", "EU", "RU", "AU", "NZ", "BR", "ME", "TR"};
    return regions;
}

} // namespace

Region::Region(const std::string& code)
    : mCode(code)
{
}

// An id without a row leaves the code empty: Region(1) is the empty region, and its toInt() gives
// -1.
Region::Region(int id)
{
    for (const auto& entry : kRegionIds) {
        if (entry.id == id) {
            mCode = entry.code;
            break;
        }
    }
}

int Region::toInt() const
{
    for (const auto& entry : kRegionIds) {
        if (mCode == entry.code)
            return entry.id;
    }
    return -1;
}

bool Region::isKorea() const
{
    return mCode == "KR";
}

bool Region::isEuropeServerRegion() const
{
    return mCode == "EU" || mCode == "RU" || mCode == "TR";
}

bool Region::isEuOrTr() const
{
    return mCode == "EU" || mCode == "TR";
}

bool Region::isServiceRegion() const
{
    return serviceRegions().count(mCode) != 0;
}

bool Region::isNonMemberRegion() const
{
    return nonMemberRegions().count(mCode) != 0;
}

std::string Region::defaultLanguage() const
{
    for (const auto& entry : kDefaultLanguages) {
        if (mCode == entry.first)
            return entry.second;
    }
    LOG_PRINT(LOG_ERROR, "matched region not found");
    return std::string();
}

std::set<std::string> Region::supportedRegions() const
{
    if (mCode.empty())
        return {};
    if (mCode == "TR")
        return {"TR"};
    if (mCode == "KR" || mCode == "dev")
        return serviceRegions();
    // Narrows a copy, since the shared set must stay whole. "EU" and an unknown code alike end up
    // with EU, RU and TR.
    std::set<std::string> regions = serviceRegions();
    regions.erase("KR");
    return regions;
}

bool Region::isServiceSupported(const Region& other) const
{
    return supportedRegions().count(other.mCode) != 0;
}
