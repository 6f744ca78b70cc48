/*
 * Builds the web addresses for a brand, region and language. Hosts and client ids come from
 * deployment values, paths from the code, and address() joins origin, path and encoded query
 * items. The find-id and join pages branch on region first, then on brand, and otherwise fall back
 * to the owner portal. A missing or malformed host is logged and yields an empty string, which is
 * passed up to the caller instead of a partial address.
 */
#include "foundation/BrandLinks.h"

#include "foundation/Deployment.h"
#include "foundation/Log.h"

#include <QString>
#include <QUrl>

#include <initializer_list>
#include <utility>

namespace {

// These match Brand::toIndex. Pravenu (2) and no brand (-1) have no constant because they share
// the default branches.
constexpr int kLustrem = 0;
constexpr int kZol = 1;
constexpr int kKoreaId = 0;
constexpr int kRussiaId = 4;

using QueryItem = std::pair<const char*, std::string>;

// "https://" and the host that the deployment sets under `key`; empty when
// the value is missing or is anything but a host with an optional port.
std::string origin(const char* key)
{
    const std::string host = deployment::value(key);
    if (host.empty()) {
        LOG_PRINT(LOG_ERROR, "deployment value %s is not set", key);
        return std::string();
    }
    const QUrl url(QStringLiteral("https://") + QString::fromStdString(host), QUrl::StrictMode);
    // With the scheme in front, anything beyond host and port shows up as its own part:
    // "host:8443" passes, while "host/app" and even "host/" have a path and "user@host" has user
    // info.
    if (!url.isValid() || url.host().isEmpty() || !url.userInfo().isEmpty() || !url.path().isEmpty()
        || url.hasQuery() || url.hasFragment()) {
        LOG_PRINT(LOG_ERROR, "deployment value %s is not a host: %s", key, host.c_str());
        return std::string();
    }
    // The path is empty here, so the result has no trailing slash and callers append paths that
    // start with "/".
    return url.toString(QUrl::FullyEncoded).toStdString();
}

// Without `keep`, "/" is encoded too: "a/b" becomes "a%2Fb".
std::string encoded(const std::string& text, const QByteArray& keep = QByteArray())
{
    return QUrl::toPercentEncoding(QString::fromStdString(text), keep).toStdString();
}

// origin of `hostKey` + path + the query items in order. Values are
// percent-encoded, keeping ":" and "/" so that addresses read as they are.
// Empty when a value it needs is missing.
std::string address(const char* hostKey, const std::string& path, std::initializer_list<QueryItem> query = {})
{
    const std::string base = origin(hostKey);
    if (base.empty())
        return std::string();
    std::string url = base + path;
    // The first item follows "?", later ones "&", as in "?a=1&b=2". Names are appended unencoded,
    // so they must be plain literals; an "&" inside a value becomes "%26".
    char separator = '?';
    for (const auto& item : query) {
        url += separator;
        url += item.first;
        url += '=';
        url += encoded(item.second, ":/");
        separator = '&';
    }
    return url;
}

std::string clientId(const char* key)
{
    const std::string id = deployment::value(key);
    if (id.empty())
        LOG_PRINT(LOG_ERROR, "deployment value %s is not set", key);
    return id;
}

// An index other than 0 or 1, including the -1 of no brand, selects the Pravenu host.
const char* updatePortalKey(int brandIndex)
{
    switch (brandIndex) {
    case kLustrem: return "LustremUpdatePortalHost";
    case kZol: return "ZolUpdatePortalHost";
    default: return "PravenuUpdatePortalHost";
    }
}

const char* dealerPortalKey(int brandIndex)
{
    return brandIndex == kZol ? "ZolDealerPortalHost" : "PravenuDealerPortalHost";
}

std::string koreanFindId(int brandIndex)
{
    switch (brandIndex) {
    case kLustrem: {
        const std::string id = clientId("LustremClientId");
        const std::string portal = origin("LustremUpdatePortalHost");
        // address() checks only its own host. Without this test, a missing id or portal would
        // still give a link, with an empty or incomplete query value.
        if (id.empty() || portal.empty())
            return std::string();
        return address("LustremAccountHost", "/api/authorize/ccsp/oauth",
                       {{"clientId", id}, {"host", portal}, {"scope", "url.find"}});
    }
    case kZol: {
        const std::string id = clientId("ZolClientId");
        const std::string member = origin("ZolKoreaMemberHost");
        if (id.empty() || member.empty())
            return std::string();
        return address("ZolKoreaApiHost", "/api/v1/user/oauth2/authorize",
                       {{"client_id", id},
                        {"redirect_uri", member + "/kr/view/ccspredirect.do"},
                        {"response_type", "code"},
                        {"state", "1"},
                        {"scope", "url.find"}});
    }
    default:
        return address("PravenuWebHost", "/kr/ko/login/find-id/normal-member");
    }
}

std::string koreanJoinMember(int brandIndex)
{
    switch (brandIndex) {
    case kLustrem: {
        const std::string id = clientId("LustremClientId");
        const std::string portal = origin("LustremUpdatePortalHost");
        if (id.empty() || portal.empty())
            return std::string();
        // Items with an empty value are still written, so the query holds "state=" and ends in
        // "style=".
        return address("LustremAccountHost", "/auth.do",
                       {{"clientId", id},
                        {"redirectUrl", portal + "/kr/ko/welcome"},
                        {"state", ""},
                        {"scope", "signup"},
                        {"style", ""}});
    }
    case kZol:
        return address("ZolKoreaMemberHost", "/kr/view/qmbr/mbr_ent/qmbr_mbr_ent_intro.do");
    default:
        return address("PravenuWebHost", "/kr/ko/member-change/integrate/integrate-terms");
    }
}

} // namespace

BrandLinks::BrandLinks(const Brand& brand, const std::string& regionCode, const std::string& languageCode)
    : mBrand(brand)
    , mRegion(regionCode)
    , mLanguage(languageCode)
{
}

// The template takes the region code at %1 and the language at %2: "KR" and "ko" turn
// "/%1/%2/csCenter" into "/KR/ko/csCenter". Both are encoded first, so a "/" in a code cannot add
// a path level.
std::string BrandLinks::portalPage(const char* pathTemplate) const
{
    // One pass, so that a "%2" inside the region code is never filled in.
    const QString path = QString::fromLatin1(pathTemplate)
                             .arg(QString::fromStdString(encoded(mRegion.code())),
                                  QString::fromStdString(encoded(mLanguage)));
    // The key functions expect toIndex. The brand-code index from toCodeIndex would swap Lustrem
    // and Pravenu.
    return address(updatePortalKey(mBrand.toIndex()), path.toStdString());
}

std::string BrandLinks::csCenterUrl() const
{
    return portalPage("/%1/%2/csCenter");
}

std::string BrandLinks::updateGuideUrl() const
{
    return portalPage("/%1/%2/updateGuide/01");
}

std::string BrandLinks::dealerLoginUrl() const
{
    return address(dealerPortalKey(mBrand.toIndex()), "/DealerLoginForm");
}

std::string BrandLinks::dealerRegisterUrl() const
{
    return address(dealerPortalKey(mBrand.toIndex()), "/user/DealerRegForm");
}

// The paths are fixed to "/us/en", whatever the region and language of this object.
std::string BrandLinks::ownerPortalUrl() const
{
    switch (mBrand.toIndex()) {
    case kLustrem: return address("LustremOwnerPortalHost", "/us/en/index.html");
    case kZol: return address("ZolOwnerPortalHost", "/us/en/zol-owner-portal.html");
    default: return address("PravenuOwnerPortalHost", "/us/en/index.html");
    }
}

// Uses the Zol host without looking at the brand.
std::string BrandLinks::vehicleRegistrationUrl() const
{
    return address("ZolOwnerPortalHost", "/us/en/zol-owner-portal/vehicle-registration.html");
}

// Korea has a page for each brand, Russia only for Zol; Lustrem in Russia, for example, gets the
// owner portal.
std::string BrandLinks::findIdUrl() const
{
    if (mRegion == kKoreaId)
        return koreanFindId(mBrand.toIndex());
    if (mRegion == kRussiaId && mBrand.toIndex() == kZol)
        return address("ZolRussiaWebHost", "/personal/recovery");
    return ownerPortalUrl();
}

// Chooses in the same order as findIdUrl, so a region or brand case added to one usually concerns
// the other.
std::string BrandLinks::joinMemberUrl() const
{
    if (mRegion == kKoreaId)
        return koreanJoinMember(mBrand.toIndex());
    if (mRegion == kRussiaId && mBrand.toIndex() == kZol)
        return address("ZolRussiaWebHost", "/personal");
    return ownerPortalUrl();
}
