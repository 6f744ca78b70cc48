#pragma once
// Where the user is: a region code ("KR", "EU", ...; the development server
// reports "dev"; empty means no region) and the fixed tables behind it.
#include <set>
#include <string>

class Region {
public:
    Region() = default;
    // A region with that code; the code is not validated.
    explicit Region(const std::string& code);
    // The code of a system region id (0 KR, 3 EU, 4 RU, 5 TR); empty otherwise.
    explicit Region(int id);

    const std::string& code() const { return mCode; }

    // The system region id of the code, or -1 when the code has none here.
    int toInt() const;

    bool operator==(const std::string& code) const { return mCode == code; }
    bool operator==(int id) const { return toInt() == id; }
    bool operator!=(int id) const { return !(*this == id); }
    bool operator==(const Region& other) const { return mCode == other.mCode; }
    bool operator!=(const Region& other) const { return mCode != other.mCode; }

    bool isKorea() const;
    // "EU", "RU" and "TR" talk to the European API host.
    bool isEuropeServerRegion() const;
    bool isEuOrTr() const;
    bool isServiceRegion() const;
    // Regions without member accounts (guest use only).
    bool isNonMemberRegion() const;
    bool isEmpty() const { return mCode.empty(); }

    // The default locale ("ko_KR", "en_UK", ...); empty, with an error
    // line, for a code outside the table.
    std::string defaultLanguage() const;

    // The regions a user whose network the server places in this service
    // region may choose.
    std::set<std::string> supportedRegions() const;
    bool isServiceSupported(const Region& other) const;

private:
    std::string mCode;
};
