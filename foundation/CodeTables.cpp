#include "foundation/CodeTables.h"

#include "foundation/Log.h"

#include <iterator>

namespace {

const char* const kRegionCodes[] = {"KR", "US", "CA", "EU", "RU", "TR", "AU", "NZ", "BR", "ME"};

} // namespace

int sendRegionToInt(const std::string& regionCode)
{
    for (int id = 0; id < static_cast<int>(std::size(kRegionCodes)); ++id) {
        if (regionCode == kRegionCodes[id])
            return id;
    }
    return -1;
}

std::string regionCodeOf(int regionId)
{
    if (regionId < 0 || regionId >= static_cast<int>(std::size(kRegionCodes)))
        return {};
    return kRegionCodes[regionId];
}

int sendBrendToInt(const std::string& brandCode)
{
    LOG_PRINT(LOG_INFO, "[ %s ]", brandCode.c_str());
    int brand = 0;
    if (brandCode == "ZO")
        brand = 1;
    else if (brandCode == "PV")
        brand = 2;
    LOG_PRINT(LOG_INFO, "[ %d ]", brand);
    return brand;
}

std::string toBrandCode(int brandCodeIndex)
{
    switch (brandCodeIndex) {
    case 0: return "PV";
    case 1: return "ZO";
    case 2: return "LM";
    default: return std::string();
    }
}

std::string toUserTypeCode(int userType)
{
    return userType == 2 ? "D" : "U";
}

void getDelimitedList(std::vector<std::string>& list, const std::string& text)
{
    std::string::size_type start = 0;
    while (start < text.size()) {
        const auto bar = text.find('|', start);
        if (bar == std::string::npos) {
            list.push_back(text.substr(start));
            return;
        }
        list.push_back(text.substr(start, bar - start));
        start = bar + 1;
    }
}

std::string replaceAll(std::string& text, const std::string& search, const std::string& replacement)
{
    if (search.empty())
        return text;
    std::string::size_type pos = 0;
    while ((pos = text.find(search, pos)) != std::string::npos) {
        text.replace(pos, search.size(), replacement);
        pos += replacement.size();
    }
    return text;
}

std::string trimmed(const std::string& text, const char* chars)
{
    const std::size_t first = text.find_first_not_of(chars);
    if (first == std::string::npos)
        return std::string();
    const std::size_t last = text.find_last_not_of(chars);
    return text.substr(first, last - first + 1);
}
