/*
 * Reads the server's data set once and builds the answer texts from it. load() fills the members
 * and checks vehicle ids; the other methods only read them. A vehicle list is made in two steps:
 * findAccount or guestVehicles supplies ids, and vehicleListAnswer looks these up in mVehicles and
 * lays their fields out in numbered sections. join, field and xmlEscape do the text work
 * underneath.
 */
#include "ServerData.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace updateserver {

namespace {

// The separator goes only between items, so an empty list gives an empty string and a single item
// stands alone.
std::string join(const std::vector<std::string>& items, const std::string& separator)
{
    std::string out;
    for (size_t i = 0; i < items.size(); ++i) {
        if (i)
            out += separator;
        out += items[i];
    }
    return out;
}

// An absent key or a value that is no string becomes an empty string, so the vehicle still fills
// its place in each joined list.
std::string field(const nlohmann::json& vehicle, const char* key)
{
    auto it = vehicle.find(key);
    return it != vehicle.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// Goes through the input once, character by character, so the '&' of an entity just written is not
// escaped again: "A&B" becomes "A&amp;B".
std::string xmlEscape(const std::string& text)
{
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    }
    return out;
}

} // namespace

// Meant for a fresh object: accounts and notices are appended, not replaced. When it returns
// false, the members read before the error keep their values.
bool ServerData::load(const std::string& dataDir, std::string& error)
{
    mDataDir = dataDir;
    std::ifstream in(dataDir + "/server.json");
    if (!in) {
        error = "cannot read " + dataDir + "/server.json";
        return false;
    }
    // Keys read with at() are required and throw when absent; those read with value() fall back to
    // a default. Either kind throws on a wrong type, and the catch below turns that into the error
    // text.
    try {
        const nlohmann::json doc = nlohmann::json::parse(in);
        mRegion = doc.value("region", std::string("KR"));
        mLanguages = doc.value("languages", std::vector<std::string>());
        for (const auto& a : doc.at("accounts")) {
            Account account;
            account.brand = a.at("brand").get<std::string>();
            account.id = a.at("id").get<std::string>();
            account.password = a.at("password").get<std::string>();
            account.userType = a.value("userType", std::string("U"));
            account.vehicles = a.value("vehicles", std::vector<std::string>());
            account.refusal = a.value("refusal", 0);
            mAccounts.push_back(account);
        }
        using GuestLists = std::map<std::string, std::vector<std::string>>;
        mGuestVehicles = doc.value("guestVehicles", GuestLists());
        // Kept in a named variable because items() only refers to the object; a temporary would be
        // gone while the loop still runs.
        const nlohmann::json regions = doc.value("regions", nlohmann::json::object());
        for (const auto& region : regions.items())
            mRegionGuestVehicles[region.key()] = region.value().value("guestVehicles", GuestLists());
        mVehicles = doc.at("vehicles");
        mPlatformImages = doc.value("platformImages", std::map<std::string, std::string>());
        mMapImages = doc.value("mapImages", std::map<std::string, std::string>());
        const nlohmann::json notices = doc.value("notices", nlohmann::json::object());
        mNoticeListUrl = notices.value("ltUrl", std::string());
        mNoticeRefused = notices.value("refusedRegions", std::vector<std::string>());
        for (const auto& n : notices.value("items", nlohmann::json::array()))
            mNotices.push_back({n.value("title", ""), n.value("pubDate", ""), n.value("dtlUrl", "")});
        mSection16 = doc.value("section16", std::string());
        mSection17 = doc.value("section17", std::string());
        // Checked at load because vehicleListAnswer fetches vehicles with at(), which would
        // otherwise throw in the middle of a request.
        for (const auto& account : mAccounts)
            for (const auto& id : account.vehicles)
                if (!mVehicles.contains(id))
                    throw std::runtime_error("account " + account.id + " names unknown vehicle " + id);
        for (const auto& region : mRegionGuestVehicles)
            for (const auto& brand : region.second)
                for (const auto& id : brand.second)
                    if (!mVehicles.contains(id))
                        throw std::runtime_error("region " + region.first + " names unknown vehicle " + id);
    } catch (const std::exception& e) {
        error = std::string("server.json: ") + e.what();
        return false;
    }
    return true;
}

// The pointer leads into mAccounts, so it holds only as long as that vector is not changed.
const Account* ServerData::findAccount(const std::string& brand, const std::string& id) const
{
    for (const auto& account : mAccounts)
        if (account.brand == brand && account.id == id)
            return &account;
    return nullptr;
}

// A regional list that is present but empty still counts: the guest then sees no vehicles, not the
// default ones. A brand found in neither place gives an empty list.
std::vector<std::string> ServerData::guestVehicles(const std::string& brand, const std::string& region) const
{
    const auto regional = mRegionGuestVehicles.find(region);
    if (regional != mRegionGuestVehicles.end()) {
        const auto own = regional->second.find(brand);
        if (own != regional->second.end())
            return own->second;
    }
    auto it = mGuestVehicles.find(brand);
    return it == mGuestVehicles.end() ? std::vector<std::string>() : it->second;
}

// The brands are fixed here, so one that appears only in server.json stays unknown.
bool ServerData::knowsBrand(const std::string& brand) const
{
    return brand == "LM" || brand == "ZO" || brand == "PV";
}

std::string ServerData::resultAnswer(int code, const std::string& text)
{
    return "#!#" + std::to_string(code) + "|" + text;
}

// Builds one list per section, in the order of ids, so the n-th entry of each belongs to the same
// vehicle. The ids must exist in mVehicles.
std::string ServerData::vehicleListAnswer(const std::string& user, const std::vector<std::string>& ids,
                                          const std::string& origin) const
{
    // The number in each name is the section the list goes into.
    std::vector<std::string> infos, list5, list6, list8, list10, list11, list12, list13, list14, list15;
    for (const auto& id : ids) {
        const nlohmann::json& v = mVehicles.at(id);
        infos.push_back(field(v, "inf") + "$" + field(v, "service"));
        list5.push_back(field(v, "brand") + "$" + field(v, "vehicleName") + "|" + field(v, "deviceName") + "|"
                        + field(v, "deviceText") + "|" + field(v, "registered"));
        list6.push_back(field(v, "deviceImage"));
        list8.push_back(field(v, "modelCode"));
        list10.push_back(field(v, "swVersion"));
        list11.push_back(field(v, "type"));
        list12.push_back(field(v, "platform"));
        list13.push_back(field(v, "modelName"));
        list14.push_back(field(v, "vehicleNameEn") + "|" + field(v, "deviceNameEn"));
        list15.push_back(field(v, "swVersionIndex"));
    }
    // Both maps are ordered by key, so the entries come out sorted whatever their order in the
    // data.
    std::vector<std::string> platformMap, mapMap;
    for (const auto& entry : mPlatformImages)
        platformMap.push_back(entry.first + "|" + entry.second);
    for (const auto& entry : mMapImages)
        mapMap.push_back(entry.first + "|" + entry.second);

    // Slot 0 stays unused, so an index equals the position after splitting the answer at "#!#",
    // where piece 0 is the empty text before the first marker.
    std::vector<std::string> sections(22);
    // For user "guest" and two vehicles this becomes "200|guest|2|" followed by the two info
    // entries, joined with "|".
    sections[1] = "200|" + user + "|" + std::to_string(ids.size());
    for (const auto& info : infos)
        sections[1] += "|" + info;
    sections[2] = "V2";
    sections[3] = "";
    sections[4] = origin + "/inf";
    sections[5] = join(list5, "|*|");
    sections[6] = join(list6, "|*|");
    sections[7] = origin + "/img/device/";
    sections[8] = join(list8, "|*|");
    sections[9] = "";
    sections[10] = join(list10, "|*|");
    sections[11] = join(list11, "|*|");
    sections[12] = join(list12, "|*|");
    sections[13] = join(list13, "|*|");
    sections[14] = join(list14, "|*|");
    sections[15] = join(list15, "|*|");
    sections[16] = mSection16;
    sections[17] = mSection17;
    sections[18] = origin + "/img/platform/";
    sections[19] = join(platformMap, "|*|");
    sections[20] = origin + "/img/map/";
    sections[21] = join(mapMap, "|*|");
    std::string out;
    // Empty sections are written too, as a bare marker; leaving one out would shift the number of
    // every section after it.
    for (size_t k = 1; k < sections.size(); ++k)
        out += "#!#" + sections[k];
    return out;
}

// Two languages "en" and "de" give "#!#200|*|en|*|de"; with none, only "#!#200" remains.
std::string ServerData::languageAnswer() const
{
    std::string out = "#!#200";
    for (const auto& language : mLanguages)
        out += "|*|" + language;
    return out;
}

std::string ServerData::regionAnswer() const
{
    return "#!#200|*|" + mRegion;
}

std::string ServerData::noticeXml(const std::string& region) const
{
    std::ostringstream xml;
    // The region has to equal an entry of the refused list exactly, including case.
    const bool refused = std::find(mNoticeRefused.begin(), mNoticeRefused.end(), region) != mNoticeRefused.end();
    xml << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<root>\n";
    xml << "  <resultYn>" << (refused ? "N" : "Y") << "</resultYn>\n";
    xml << "  <ltUrl>" << xmlEscape(mNoticeListUrl) << "</ltUrl>\n";
    xml << "  <items>\n";
    // A refused region still gets the list URL and an items element, only with nothing inside it.
    if (!refused) {
        for (const auto& notice : mNotices) {
            xml << "    <item><title>" << xmlEscape(notice.title) << "</title><pubDate>" << xmlEscape(notice.pubDate)
                << "</pubDate><dtlUrl>" << xmlEscape(notice.dtlUrl) << "</dtlUrl></item>\n";
        }
    }
    xml << "  </items>\n</root>\n";
    return xml.str();
}

} // namespace updateserver
