#pragma once
// The parsed answers of the update server's API, one class per request
// type; each parses its body in the constructor. Answers are outside input:
// a short, empty or malformed answer never throws and never reads past its
// end; it gives returnCode 907 (apicodes::kMalformedAnswer) and no data.
#include "server/api/IResponse.h"
#include "server/api/ServerResponse.h"

#include <string>
#include <vector>

struct NoticeItem {
    std::string title;
    std::string pubDate;
    std::string dtlUrl;
    std::string ltUrl;
};

struct LanguageItem {
    std::string first;
    std::string second;
    std::vector<std::string> further;
};

// Type 0: the GUID the server issued and the region letters it begins with.
class GuidResponse : public IResponse {
public:
    explicit GuidResponse(const std::string& body);
    std::string guid;
    std::string region;
};

// Type 3: only the result code.
class DownloadCheckResponse : public IResponse {
public:
    explicit DownloadCheckResponse(const std::string& body);
};

// Type 7: only the result code.
class UserDataConsentResponse : public IResponse {
public:
    explicit UserDataConsentResponse(const std::string& body);
};

// Type 8: the region the server places the user's network in.
class RegionCheckResponse : public IResponse {
public:
    explicit RegionCheckResponse(const std::string& body);
    std::string region;
};

// Type 4: the languages the server offers.
class LanguageResponse : public IResponse {
public:
    explicit LanguageResponse(const std::string& body);
    std::vector<LanguageItem> languages;
};

// Type 6: the notice list (XML); a refused list gives 906 and no notices.
class NoticeResponse : public IResponse {
public:
    explicit NoticeResponse(const std::string& body);
    std::vector<NoticeItem> notices;
};
