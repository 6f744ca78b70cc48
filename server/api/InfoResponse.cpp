/*
 * Takes apart the text answer to a login or vehicle list request and builds one VehicleInfo for
 * each entry of section 5. The text is cut in steps: "#!#" between sections, "|*|" between list
 * items, then "|", "$" or "@" inside an item. Most lists are matched to the vehicles by position,
 * while platform and map images are looked up by platform. List lengths are checked before the
 * first vehicle is built, so a short answer gives kMalformedAnswer and no vehicles instead of a
 * partial list.
 */
#include "server/api/InfoResponse.h"

#include "foundation/Log.h"
#include "server/api/ResponseText.h"
#include "server/api/ServerFileName.h"
#include "server/api/ServerResponse.h"
#include "server/api/ServerRequests.h"

#include <map>

using namespace responsetext;

namespace {

// Sections 1 to 21 of the envelope.
constexpr size_t kSectionCount = 21;

std::vector<std::string> listOf(const std::string& section)
{
    return splitAll(section, "|*|");
}

// Cuts each item at its first bar: "P1|a.png|*|P2|b.png" maps P1 to a.png and P2 to b.png. Items
// without a bar are skipped, and the last of several equal keys wins.
std::map<std::string, std::string> mapOf(const std::string& section)
{
    std::map<std::string, std::string> out;
    for (const auto& item : listOf(section)) {
        const size_t bar = item.find('|');
        if (bar != std::string::npos)
            out[item.substr(0, bar)] = item.substr(bar + 1);
    }
    return out;
}

// A name the server gives for a local file: kept with its URL when safe,
// both cleared otherwise.
void keepSafeName(std::string& name, std::string& url, const char* what)
{
    // An empty name returns early and leaves the URL alone, which may then be a bare prefix. The
    // login fetch skips such a pair because the name is empty.
    if (name.empty() || acceptServerFileName(name, what))
        return;
    name.clear();
    url.clear();
}

} // namespace

InfoResponse::InfoResponse(const std::string& body) : IResponse(requesttype::kVehicleList)
{
    LOG_PRINT(LOG_INFO, "parsing a vehicle list answer of %zu bytes", body.size());
    parse(body);
}

void InfoResponse::parse(const std::string& body)
{
    vehicles.clear();
    const std::string text = removeNewlines(body);
    const size_t start = text.find("#!#");
    if (start == std::string::npos) {
        returnCode = apicodes::kMalformedAnswer;
        LOG_PRINT(LOG_ERROR, "no sections in the answer (%zu bytes)", body.size());
        return;
    }
    // sections[k] is section k; sections[0] is the empty text before the marker.
    const std::vector<std::string> sections = splitAll(text.substr(start), "#!#");
    const std::vector<std::string> fields = splitAll(at(sections, 1), "|");
    int code = 0;
    if (!readInt(fields[0], code)) {
        returnCode = apicodes::kMalformedAnswer;
        LOG_PRINT(LOG_ERROR, "result code is not a number");
        return;
    }
    returnCode = code;
    if (code == 903 || code == 904 || code == 403) {
        additional = at(fields, 1);
        LOG_PRINT(LOG_INFO, "additional: %s", additional.c_str());
    }
    // Any code but 200 ends the parse here: returnCode keeps the server's number and the vehicle
    // list stays empty.
    if (code != 200) {
        LOG_PRINT(LOG_INFO, "returnCode: %s", fields[0].c_str());
        return;
    }

    // Section 1 holds the code, the user text, a field not read here, then one info per vehicle:
    // "200|u|x|a.inf$1|b.inf$0" has 5 fields and so 2 infos.
    const size_t infoCount = fields.size() > 3 ? fields.size() - 3 : 0;
    LOG_PRINT(LOG_INFO, "infos size: %zu", infoCount);
    const std::vector<std::string> list5 = at(sections, 5).empty() ? std::vector<std::string>() : listOf(sections[5]);
    const size_t count = list5.size();
    std::map<int, std::vector<std::string>> lists;
    // Index 0 is the empty text before the marker, so more than 21 entries are needed; this is
    // what makes sections[21] valid below. Lists longer than the vehicle count pass, and their
    // extra items are ignored.
    bool complete = sections.size() > kSectionCount && (count == 0 || fields.size() >= 3) && infoCount >= count;
    for (int k : {6, 8, 10, 11, 12, 13, 14, 15}) {
        lists[k] = count ? listOf(at(sections, k)) : std::vector<std::string>();
        complete = complete && lists[k].size() >= count;
    }
    if (!complete) {
        returnCode = apicodes::kMalformedAnswer;
        LOG_PRINT(LOG_ERROR, "vehicle list is incomplete (%zu sections, %zu vehicles, %zu infos)",
                 sections.size() - 1, count, infoCount);
        return;
    }
    const std::string& infPrefix = sections[4];
    const std::string& deviceImagePrefix = sections[7];
    const std::string& platformImagePrefix = sections[18];
    const std::string& mapImagePrefix = sections[20];
    const std::map<std::string, std::string> platformImages = mapOf(sections[19]);
    const std::map<std::string, std::string> mapImages = mapOf(sections[21]);

    for (size_t i = 0; i < count; ++i) {
        VehicleInfo v;
        v.resultCode = fields[0];
        v.userText = fields[1];

        const std::vector<std::string> a = split(fields[3 + i], "$");
        if (a.size() >= 2) {
            if (a[0].find('@') == std::string::npos) {
                v.commonInfoName = a[0];
                // The INF prefix is joined with a slash, the image prefixes further down without
                // one. Spaces are removed from the URL but not from the name.
                v.infUrl = removeSpaces(infPrefix + "/" + a[0]);
                keepSafeName(v.commonInfoName, v.infUrl, "INF name");
            } else {
                const std::vector<std::string> e = split(a[0], "@");
                if (e.size() >= 2) {
                    v.firstInfName = e[0];
                    v.firstInfUrl = removeSpaces(infPrefix + "/" + e[0]);
                    v.secondInfName = e[1];
                    v.secondInfUrl = removeSpaces(infPrefix + "/" + e[1]);
                    keepSafeName(v.firstInfName, v.firstInfUrl, "INF name");
                    keepSafeName(v.secondInfName, v.secondInfUrl, "INF name");
                }
            }
            v.serviceFlag = a[1];
        }

        // "B$Car|Dev|T|Y" gives brand B, vehicle name Car, device name Dev, second text T and a
        // registered vehicle. A fourth part other than exactly "Y" means not registered.
        const std::vector<std::string> b = split(list5[i], "|");
        const std::vector<std::string> h = split(at(b, 0), "$");
        if (h.size() >= 2) {
            v.brand = h[0];
            v.vehicleName = h[1];
        }
        if (b.size() >= 4) {
            v.deviceName = b[1];
            v.deviceText2 = b[2];
            v.isRegistered = b[3] == "Y";
        }

        v.deviceImageName = lists[6][i];
        v.deviceImageUrl = removeSpaces(deviceImagePrefix + lists[6][i]);
        keepSafeName(v.deviceImageName, v.deviceImageUrl, "device image name");
        v.m_code = lists[8][i];
        v.platform = lists[12][i];

        // A platform that is not in the map leaves the image's name and URL empty; the vehicle
        // stays in the list and no platform image is fetched for it.
        auto platformImage = platformImages.find(v.platform);
        if (platformImage != platformImages.end()) {
            v.platformImageName = platformImage->second;
            v.platformImageUrl = removeSpaces(platformImagePrefix + platformImage->second);
            keepSafeName(v.platformImageName, v.platformImageUrl, "platform image name");
        }
        auto mapImage = mapImages.find(v.platform);
        if (mapImage != mapImages.end()) {
            v.mapImageName = mapImage->second;
            v.mapImageUrl = removeSpaces(mapImagePrefix + mapImage->second);
            keepSafeName(v.mapImageName, v.mapImageUrl, "map image name");
        }

        v.swVersion = lists[10][i];
        v.type = lists[11][i];
        v.modelName = lists[13][i];
        const std::vector<std::string> d = split(lists[14][i], "|");
        if (d.size() >= 2) {
            v.vehicleNameEn = d[0];
            v.deviceNameEn = d[1];
        }
        v.swVersionIndex = lists[15][i];
        v.section16Text = sections[16];
        v.section17Text = sections[17];

        // This only logs: a vehicle whose flag is empty or has no '1' is still added to the list.
        if (v.serviceFlag.find('1') == std::string::npos)
            LOG_PRINT(LOG_INFO, "service unavailable vehicleName: %s, inEnglish: %s", v.vehicleName.c_str(),
                     v.vehicleNameEn.c_str());
        vehicles.push_back(v);
    }
    LOG_PRINT(LOG_INFO, "returnCode: %s", fields[0].c_str());
}
