// The update server's answers. The first byte picks the parser; the rest is
// the answer's body. An answer is whole or an error with no data: a result
// code of its own (907 unreadable, 906 a refused notice list) or of the
// server other than 200 hands over nothing.
#include "fuzz/FuzzTarget.h"

#include <string>
#include <vector>

#include "server/api/InfoResponse.h"
#include "server/api/ResponseText.h"
#include "server/api/ServerResponse.h"
#include "server/api/ServerResponses.h"

namespace {

// Puts the separator between pieces only, so "a", "", "b" with "|" give "a||b". An empty list
// gives an empty text, the same as a list of one empty piece.
std::string joined(const std::vector<std::string>& pieces, const std::string& separator)
{
    std::string text;
    for (size_t i = 0; i < pieces.size(); ++i)
        text += (i ? separator : std::string()) + pieces[i];
    return text;
}

void checkResponseText(const std::string& text)
{
    // Each separator is tried alone on the same text. "|" is also a part of "|*|", so a text cut
    // by the longer one is cut differently by the shorter.
    for (const char* separator : {"#!#", "|*|", "|", "$", "@"}) {
        const std::string sep = separator;
        fuzz::require(joined(responsetext::splitAll(text, sep), sep) == text, "the pieces of splitAll make the text");
        // split drops only an empty last piece.
        std::vector<std::string> all = responsetext::splitAll(text, sep);
        // At most one piece goes: for "a||" and "|" the pieces "a", "", "" become "a", "", and the
        // inner empty piece must stay.
        if (!all.empty() && all.back().empty())
            all.pop_back();
        fuzz::require(responsetext::split(text, sep) == all, "split is splitAll without an empty last piece");
    }
    const std::string flat = responsetext::removeNewlines(text);
    fuzz::require(flat.find_first_of("\r\n") == std::string::npos, "removeNewlines leaves no line break");
    const std::string packed = responsetext::removeSpaces(text);
    int value = 0;
    responsetext::readInt(text, value);
    fuzz::require(responsetext::at({}, 3).empty(), "a piece past the end is empty");
}

} // namespace

// The parser number has to be taken first, since the body is built from what is then left in data
// and size.
ORVANDO_FUZZ_TARGET(server_answers)
{
    const unsigned which = fuzz::takeNumber(data, size, 1);
    const std::string body(reinterpret_cast<const char*>(data), size);
    const auto failed = [](const IResponse& r) { return r.returnCode != 200; };
    // Remainders 0 to 6 choose an answer class, and 7 falls to the default, the text helpers: a
    // first byte of 15 gives 7.
    switch (which % 8) {
    case 0: {
        GuidResponse r(body);
        if (failed(r))
            fuzz::require(r.guid.empty() && r.region.empty(), "a failed GUID answer hands over no GUID");
        else
            fuzz::require(!r.guid.empty(), "a GUID answer that succeeds has a GUID");
        break;
    }
    case 1:
        // The braces matter: with parentheses this statement would declare a new variable named
        // body instead of parsing the answer. Nothing is required of the result here, the parsing
        // only has to end normally.
        DownloadCheckResponse{body};
        break;
    case 2:
        UserDataConsentResponse{body};
        break;
    case 3: {
        RegionCheckResponse r(body);
        if (failed(r))
            fuzz::require(r.region.empty(), "a failed region answer hands over no region");
        break;
    }
    case 4: {
        LanguageResponse r(body);
        if (failed(r))
            fuzz::require(r.languages.empty(), "a failed language answer hands over no languages");
        break;
    }
    case 5: {
        NoticeResponse r(body);
        if (failed(r))
            fuzz::require(r.notices.empty(), "a failed notice answer hands over no notices");
        break;
    }
    case 6: {
        InfoResponse r(body);
        if (failed(r))
            fuzz::require(r.vehicles.empty(), "a failed vehicle list hands over no vehicles");
        break;
    }
    default:
        checkResponseText(body);
        break;
    }
    return 0;
}
