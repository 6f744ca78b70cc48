/*
 * Parses answer bodies into result codes and data. The text answers go through split and readInt,
 * most of them by way of readSectionCode, and the notice list goes through tinyxml2. Each
 * constructor checks the shape before it indexes a piece, and malformed input ends in
 * kMalformedAnswer. Callers should look at returnCode before using the data, because a refusal
 * leaves the data empty too.
 */
#include "server/api/ServerResponses.h"

#include "foundation/Log.h"
#include "server/api/ResponseText.h"
#include "server/api/ServerRequests.h"

#include <tinyxml2.h>

using namespace responsetext;

namespace {

// The result code of an answer of the form "#!#<code>|...": the first field
// of section 1 split at `separator`. False when the answer has no section
// 1 or the code is not a number.
bool readSectionCode(const std::string& body, const std::string& separator, int& code,
                     std::vector<std::string>* fields = nullptr)
{
    // "#!#200|AB" splits into "" and "200|AB", so the code sits in section 1 and text before the
    // first marker is ignored. A lone "#!#" gives a single piece and fails the size test.
    const std::vector<std::string> sections = split(body, "#!#");
    if (sections.size() < 2)
        return false;
    const std::vector<std::string> items = splitAll(sections[1], separator);
    // Handed over before the code is read, so the fields are filled even when the code turns out
    // not to be a number.
    if (fields)
        *fields = items;
    // splitAll returns at least one piece, so items[0] exists even for an empty section.
    return readInt(items[0], code);
}

// Logs only the size of the body, under the tag of the constructor that calls it.
void markMalformed(IResponse& response, const char* tag, const std::string& body)
{
    response.returnCode = apicodes::kMalformedAnswer;
    logPrint(LOG_ERROR, tag, "malformed answer (%zu bytes)", body.size());
}

// A missing parent, a missing child and a child without text all give "", so callers need no null
// checks. The text is copied, so it outlives the document.
std::string childText(const tinyxml2::XMLElement* parent, const char* name)
{
    const tinyxml2::XMLElement* child = parent ? parent->FirstChildElement(name) : nullptr;
    const char* text = child ? child->GetText() : nullptr;
    return text ? text : std::string();
}

} // namespace

GuidResponse::GuidResponse(const std::string& body) : IResponse(requesttype::kGuid)
{
    const std::string tag = logTagOf(__PRETTY_FUNCTION__);
    LOG_PRINT(LOG_INFO, "parsing an answer of %zu bytes", body.size());
    const std::string text = removeNewlines(body);
    const size_t start = text.find("#!#");
    std::vector<std::string> fields;
    int code = 0;
    // The order matters: substr would throw for npos, and fields is filled only by
    // readSectionCode. The second field must be present and non-empty whatever the code is;
    // "#!#500|" counts as malformed, not as a refusal with 500.
    if (start == std::string::npos || !readSectionCode(text.substr(start), "|", code, &fields) || fields.size() < 2
        || fields[1].empty()) {
        markMalformed(*this, tag.c_str(), body);
        return;
    }
    // A GUID is printable text: a control byte (a NUL above all, which cuts
    // it short wherever it is passed on as C text) makes the answer unreadable.
    for (const char c : fields[1]) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
            markMalformed(*this, tag.c_str(), body);
            return;
        }
    }
    LOG_PRINT(LOG_INFO, "returnCode: %s", fields[0].c_str());
    returnCode = code;
    // An error code comes with no data.
    if (code != 200) {
        LOG_PRINT(LOG_ERROR, "GUID refused by the server: %d", code);
        return;
    }
    LOG_PRINT(LOG_INFO, "GUID: %s", fields[1].c_str());
    guid = fields[1];
    // The region is the first run of capital letters of the GUID.
    const size_t first = guid.find_first_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    // For example "12EUab" gives first 2 and end 4, hence "EU". A GUID without capitals leaves
    // region empty and is still accepted.
    if (first != std::string::npos) {
        size_t end = first;
        while (end < guid.size() && guid[end] >= 'A' && guid[end] <= 'Z')
            ++end;
        region = guid.substr(first, end - first);
        LOG_PRINT(LOG_INFO, "region: %s", region.c_str());
    }
}

DownloadCheckResponse::DownloadCheckResponse(const std::string& body) : IResponse(requesttype::kDownloadCheck)
{
    const std::string tag = logTagOf(__PRETTY_FUNCTION__);
    LOG_PRINT(LOG_INFO, "parsing an answer of %zu bytes", body.size());
    int code = 0;
    // Line breaks need no removal here: readInt stops at the first character after the digits, so
    // "#!#200" followed by a line break still reads 200.
    if (!readSectionCode(body, "|", code))
        markMalformed(*this, tag.c_str(), body);
    else
        returnCode = code;
}

UserDataConsentResponse::UserDataConsentResponse(const std::string& body) : IResponse(requesttype::kConsent)
{
    const std::string tag = logTagOf(__PRETTY_FUNCTION__);
    LOG_PRINT(LOG_INFO, "parsing an answer of %zu bytes", body.size());
    int code = 0;
    if (!readSectionCode(body, "|", code))
        markMalformed(*this, tag.c_str(), body);
    else
        returnCode = code;
}

RegionCheckResponse::RegionCheckResponse(const std::string& body) : IResponse(requesttype::kRegionCheck)
{
    const std::string tag = logTagOf(__PRETTY_FUNCTION__);
    LOG_PRINT(LOG_INFO, "parsing an answer of %zu bytes", body.size());
    std::vector<std::string> items;
    int code = 0;
    // Unlike the GUID answer, the second item may be empty: "#!#200|*|" passes with an empty
    // region.
    if (!readSectionCode(removeNewlines(body), "|*|", code, &items) || items.size() < 2) {
        markMalformed(*this, tag.c_str(), body);
        return;
    }
    returnCode = code;
    // An error code comes with no data.
    if (code == 200)
        region = items[1];
}

LanguageResponse::LanguageResponse(const std::string& body) : IResponse(requesttype::kLanguage)
{
    const std::string tag = logTagOf(__PRETTY_FUNCTION__);
    LOG_PRINT(LOG_INFO, "parsing an answer of %zu bytes", body.size());
    const char* failure = nullptr;
    const std::vector<std::string> sections = split(body, "#!#");
    std::vector<std::string> items;
    int code = 0;
    // The checks run left to right: sections[1] is read only once it exists, and items is assigned
    // and tested for empty before items[0] is read. split drops the empty piece after a closing
    // "|*|", which would otherwise count as a malformed language item.
    if (sections.size() < 2 || (items = split(sections[1], "|*|")).empty() || !readInt(items[0], code)) {
        returnCode = apicodes::kMalformedAnswer;
        // Both error branches and the loop set failure, and the block at the end acts on it, so
        // clearing and logging happen in one place.
        failure = "malformed answer";
    } else if ((returnCode = code) != 200) {
        failure = "LanguageRequest return code error";
    } else {
        // Item 0 is the result code. An answer with only "200" is a success with no languages.
        for (size_t i = 1; i < items.size(); ++i) {
            std::vector<std::string> pieces = split(items[i], "$");
            // The first two pieces are required: "a$b$c" gives first "a", second "b" and further
            // "c", while "a$" yields one piece and fails the whole answer.
            if (pieces.size() < 2) {
                returnCode = apicodes::kMalformedAnswer;
                failure = "malformed language item";
                break;
            }
            LanguageItem item;
            item.first = pieces[0];
            item.second = pieces[1];
            item.further.assign(pieces.begin() + 2, pieces.end());
            languages.push_back(item);
        }
    }
    if (failure) {
        // An answer is whole or none of it is handed over.
        languages.clear();
        LOG_PRINT(LOG_ERROR, "LanguageResponse Error: %s", failure);
        LOG_PRINT(LOG_ERROR, "LanguageResponse: %s", body.c_str());
    }
}

NoticeResponse::NoticeResponse(const std::string& body) : IResponse(requesttype::kNotice)
{
    const std::string tag = logTagOf(__PRETTY_FUNCTION__);
    LOG_PRINT(LOG_INFO, "parsing an answer of %zu bytes", body.size());
    tinyxml2::XMLDocument doc;
    const tinyxml2::XMLElement* root = nullptr;
    // root is looked up only after a successful parse; XML without a "root" element at the top
    // counts as malformed.
    if (body.empty() || doc.Parse(body.data(), body.size()) != tinyxml2::XML_SUCCESS
        || !(root = doc.FirstChildElement("root"))) {
        markMalformed(*this, tag.c_str(), body);
        return;
    }
    // Given once for the whole list and copied into every notice below.
    const std::string ltUrl = childText(root, "ltUrl");
    // Only an explicit "N" is a refusal; without a resultYn element the list is read as usual. The
    // success path does not set returnCode, so the value from IResponse stands.
    if (root->FirstChildElement("resultYn") && childText(root, "resultYn") == "N") {
        returnCode = apicodes::kNoticeRefused;
    } else if (const tinyxml2::XMLElement* items = root->FirstChildElement("items")) {
        for (const tinyxml2::XMLElement* item = items->FirstChildElement("item"); item;
             item = item->NextSiblingElement("item"))
            notices.push_back({childText(item, "title"), childText(item, "pubDate"), childText(item, "dtlUrl"), ltUrl});
    }
    // A refusal, a missing items element and an empty list all arrive here with no notices.
    // Otherwise only the first notice is logged.
    if (notices.empty()) {
        LOG_PRINT(LOG_INFO, "notice: %s", "empty");
    } else {
        const NoticeItem& n = notices.front();
        const std::string text = "title: " + n.title + "\n" + "pubDate: " + n.pubDate + "\n" + "dtlUrl: " + n.dtlUrl
                                 + "\n" + "ltUrl: " + n.ltUrl + "\n";
        LOG_PRINT(LOG_INFO, "notice: %s", text.c_str());
    }
}
