#pragma once
// The update server's data set (server.json in the data folder) and the
// answer texts built from it, in the envelope the program reads: sections
// after the marker "#!#", lists joined with "|*|", fields with "|", "$"
// and "@".
#include <nlohmann/json.hpp>

#include <map>
#include <string>
#include <vector>

namespace updateserver {

struct Account {
    std::string brand;     // "LM", "ZO", "PV"
    std::string id;
    std::string password;
    std::string userType;  // "U" or "D"
    std::vector<std::string> vehicles;
    // The server's refusal of a login with the right password (402 locked
    // after too many attempts, 903 inactive, 904 to be switched to the
    // integrated membership); 0: the login is accepted.
    int refusal = 0;
};

struct NoticeEntry {
    std::string title;
    std::string pubDate;
    std::string dtlUrl;
};

class ServerData {
public:
    // False with a message when the file is missing or malformed.
    bool load(const std::string& dataDir, std::string& error);

    const std::string& dataDir() const { return mDataDir; }
    const std::string& region() const { return mRegion; }

    // Null when the brand has no such account.
    const Account* findAccount(const std::string& brand, const std::string& id) const;
    // The vehicles a guest of the brand sees in the region (the request's
    // region code, "EU"): the region's own list where the data gives one,
    // else the default list.
    std::vector<std::string> guestVehicles(const std::string& brand, const std::string& region) const;
    bool knowsBrand(const std::string& brand) const;

    // The vehicle-list answer for `user` with these vehicles; URLs start
    // with `origin` ("https://127.0.0.1:port").
    std::string vehicleListAnswer(const std::string& user, const std::vector<std::string>& vehicleIds,
                                  const std::string& origin) const;
    std::string languageAnswer() const;
    std::string regionAnswer() const;
    // The notice XML for a region; refused regions answer resultYn "N".
    std::string noticeXml(const std::string& region) const;

    // "#!#<code>|<text>"
    static std::string resultAnswer(int code, const std::string& text);

private:
    std::string mDataDir;
    std::string mRegion;
    std::vector<std::string> mLanguages;
    std::vector<Account> mAccounts;
    std::map<std::string, std::vector<std::string>> mGuestVehicles;
    std::map<std::string, std::map<std::string, std::vector<std::string>>> mRegionGuestVehicles;
    nlohmann::json mVehicles;
    std::map<std::string, std::string> mPlatformImages;
    std::map<std::string, std::string> mMapImages;
    std::vector<NoticeEntry> mNotices;
    std::vector<std::string> mNoticeRefused;
    std::string mNoticeListUrl;
    std::string mSection16;
    std::string mSection17;
};

} // namespace updateserver
