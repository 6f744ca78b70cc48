/*
 * Checks the web addresses BrandLinks builds from a brand, a region code and a language code, and
 * the document paths LicenseDocs picks for a region and language. Hosts and client ids come from
 * the process-wide deployment store, which the fixture empties and refills before each of its
 * tests. A test builds a short-lived BrandLinks and compares the whole address, in some cases
 * after overwriting one stored value. The configuration test does without the fixture: it loads
 * the shipped configInfo.xml into the emptied store and clears it again at the end.
 */
#include "foundation/BrandLinks.h"
#include "foundation/ConfigScript.h"
#include "foundation/Deployment.h"
#include "foundation/Language.h"
#include "foundation/LicenseDocs.h"

#include <gtest/gtest.h>

#include "testsupport/TestFiles.h"

#include <string>

namespace {

// The same constants go into the store and into the expected addresses. They hold only hex digits
// and hyphens, which a query carries without escaping.
const char* kLustremId = "c3d06b5e-9124-4f7c-8e61-a2b7f05d3c94";
const char* kZolId = "5e2c7b93-0d6f-4b18-9c3e-71f4a8d26e05";

class BrandLinksTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The store outlives a test, so leftovers of an earlier one are dropped before the values
        // below go in.
        deployment::clear();
        // Each host has its own name, so an address built from the wrong brand's host or the wrong
        // kind of host fails the comparison. Names under "invalid" are reserved and never resolve.
        deployment::setValues({
            {"LustremUpdatePortalHost", "update.lm.invalid"},
            {"ZolUpdatePortalHost", "update.zo.invalid"},
            {"PravenuUpdatePortalHost", "update.pv.invalid"},
            {"ZolDealerPortalHost", "dealer.zo.invalid"},
            {"PravenuDealerPortalHost", "dealer.pv.invalid"},
            {"LustremAccountHost", "account.lm.invalid"},
            {"ZolKoreaApiHost", "api.zo-kr.invalid"},
            {"ZolKoreaMemberHost", "member.zo-kr.invalid"},
            {"PravenuWebHost", "www.pv.invalid"},
            {"ZolRussiaWebHost", "www.zo-ru.invalid"},
            {"LustremOwnerPortalHost", "owners.lm.invalid"},
            {"ZolOwnerPortalHost", "owners.zo.invalid"},
            {"PravenuOwnerPortalHost", "owners.pv.invalid"},
            {"LustremClientId", kLustremId},
            {"ZolClientId", kZolId},
        });
    }
    void TearDown() override { deployment::clear(); }
};

// These are the brand numbers of the settings, where 0 is Lustrem, not the brand-code indexes of
// the server requests, which count the other way. 3 stands for no brand.
const Brand kLustrem(0);
const Brand kZol(1);
const Brand kPravenu(2);
const Brand kNone(3);

TEST_F(BrandLinksTest, PortalPagesFillRegionAndLanguage)
{
    // Region and language go into the path as given, so "EU" and "e1" make "/EU/e1/". The language
    // is the server code, not a locale such as "en_UK".
    EXPECT_EQ(BrandLinks(kPravenu, "EU", "e1").csCenterUrl(), "https://update.pv.invalid/EU/e1/csCenter");
    EXPECT_EQ(BrandLinks(kLustrem, "KR", "ko").csCenterUrl(), "https://update.lm.invalid/KR/ko/csCenter");
    EXPECT_EQ(BrandLinks(kZol, "RU", "ru").updateGuideUrl(), "https://update.zo.invalid/RU/ru/updateGuide/01");
    EXPECT_EQ(BrandLinks(kNone, "TR", "tr").updateGuideUrl(), "https://update.pv.invalid/TR/tr/updateGuide/01");
}

// In "../%2?x" the dots stay, "/" becomes "%2F", "%" becomes "%25" and "?" becomes "%3F", which
// gives "..%2F%252%3Fx". Unescaped, the slash would add a path level and the question mark would
// start a query. Filling the placeholders one after the other would put "ko" where the region's
// own "%2" stands.
TEST_F(BrandLinksTest, PlaceholderTextFromTheSettingsCannotReshapeTheAddress)
{
    // The region code comes from a settings file: it stays one path segment
    // and a "%2" inside it is not filled in.
    EXPECT_EQ(BrandLinks(kZol, "../%2?x", "ko").csCenterUrl(),
              "https://update.zo.invalid/..%2F%252%3Fx/ko/csCenter");
}

// The fixture holds only two dealer hosts, so Lustrem and no brand share Pravenu's. Region and
// language leave no trace in these addresses.
TEST_F(BrandLinksTest, DealerPortalsAreZolsOrPravenus)
{
    EXPECT_EQ(BrandLinks(kZol, "EU", "e1").dealerLoginUrl(), "https://dealer.zo.invalid/DealerLoginForm");
    EXPECT_EQ(BrandLinks(kZol, "EU", "e1").dealerRegisterUrl(), "https://dealer.zo.invalid/user/DealerRegForm");
    for (const Brand& b : {kLustrem, kPravenu, kNone}) {
        SCOPED_TRACE(b.toInt());
        EXPECT_EQ(BrandLinks(b, "EU", "de").dealerLoginUrl(), "https://dealer.pv.invalid/DealerLoginForm");
        EXPECT_EQ(BrandLinks(b, "EU", "de").dealerRegisterUrl(), "https://dealer.pv.invalid/user/DealerRegForm");
    }
}

TEST_F(BrandLinksTest, KoreanAccountPages)
{
    // The "host" parameter carries the whole update portal address with its colon and slashes
    // unescaped. The comparison pins that form and the order of the parameters.
    EXPECT_EQ(BrandLinks(kLustrem, "KR", "ko").findIdUrl(),
              std::string("https://account.lm.invalid/api/authorize/ccsp/oauth?clientId=") + kLustremId
                  + "&host=https://update.lm.invalid&scope=url.find");
    // Zol's address takes three stored values: the API host, the client id and, inside
    // "redirect_uri", the member host.
    EXPECT_EQ(BrandLinks(kZol, "KR", "ko").findIdUrl(),
              std::string("https://api.zo-kr.invalid/api/v1/user/oauth2/authorize?client_id=") + kZolId
                  + "&redirect_uri=https://member.zo-kr.invalid/kr/view/ccspredirect.do"
                    "&response_type=code&state=1&scope=url.find");
    EXPECT_EQ(BrandLinks(kPravenu, "KR", "ko").findIdUrl(),
              "https://www.pv.invalid/kr/ko/login/find-id/normal-member");
    // No brand gets Pravenu's page.
    EXPECT_EQ(BrandLinks(kNone, "KR", "ko").findIdUrl(), "https://www.pv.invalid/kr/ko/login/find-id/normal-member");

    // "state" and "style" stay in the query although they are empty. The path has "kr" in lower
    // case, unlike the upper-case region of the portal pages.
    EXPECT_EQ(BrandLinks(kLustrem, "KR", "ko").joinMemberUrl(),
              std::string("https://account.lm.invalid/auth.do?clientId=") + kLustremId
                  + "&redirectUrl=https://update.lm.invalid/kr/ko/welcome&state=&scope=signup&style=");
    // This page uses neither the client id nor the language: "en" does not change the "/kr/view/"
    // path.
    EXPECT_EQ(BrandLinks(kZol, "KR", "en").joinMemberUrl(),
              "https://member.zo-kr.invalid/kr/view/qmbr/mbr_ent/qmbr_mbr_ent_intro.do");
    EXPECT_EQ(BrandLinks(kNone, "KR", "ko").joinMemberUrl(),
              "https://www.pv.invalid/kr/ko/member-change/integrate/integrate-terms");
}

// Region RU leads to the Russian web host for Zol. Lustrem in the same region falls through to the
// owner portal page that other regions use.
TEST_F(BrandLinksTest, OnlyZolHasRussianPages)
{
    EXPECT_EQ(BrandLinks(kZol, "RU", "ru").findIdUrl(), "https://www.zo-ru.invalid/personal/recovery");
    EXPECT_EQ(BrandLinks(kZol, "RU", "ru").joinMemberUrl(), "https://www.zo-ru.invalid/personal");
    EXPECT_EQ(BrandLinks(kLustrem, "RU", "ru").findIdUrl(), "https://owners.lm.invalid/us/en/index.html");
    EXPECT_EQ(BrandLinks(kLustrem, "RU", "ru").joinMemberUrl(), "https://owners.lm.invalid/us/en/index.html");
}

// The path says "us/en" whatever region and language are passed. Zol's page has its own file name,
// while the others end in "index.html". An empty region counts as another region, not as Korea.
TEST_F(BrandLinksTest, OtherRegionsGetTheOwnerPortal)
{
    EXPECT_EQ(BrandLinks(kZol, "EU", "e1").findIdUrl(), "https://owners.zo.invalid/us/en/zol-owner-portal.html");
    EXPECT_EQ(BrandLinks(kPravenu, "TR", "tr").joinMemberUrl(), "https://owners.pv.invalid/us/en/index.html");
    EXPECT_EQ(BrandLinks(kNone, "", "ko").findIdUrl(), "https://owners.pv.invalid/us/en/index.html");
}

TEST_F(BrandLinksTest, VehicleRegistrationIsOnZolsOwnerPortalInEveryRegion)
{
    for (const char* region : {"US", "EU", "KR", "RU"}) {
        SCOPED_TRACE(region);
        EXPECT_EQ(BrandLinks(kZol, region, "en").vehicleRegistrationUrl(),
                  "https://owners.zo.invalid/us/en/zol-owner-portal/vehicle-registration.html");
    }
    // With the host emptied the result is an empty string, not an address without a host.
    deployment::setValue("ZolOwnerPortalHost", "");
    EXPECT_EQ(BrandLinks(kZol, "US", "en").vehicleRegistrationUrl(), "");
}

TEST_F(BrandLinksTest, HostWithPortIsKept)
{
    // The host check has to let a colon and port through while it still refuses the forms listed
    // in the next test.
    deployment::setValue("PravenuUpdatePortalHost", "update.pv.invalid:8443");
    EXPECT_EQ(BrandLinks(kPravenu, "EU", "e1").csCenterUrl(), "https://update.pv.invalid:8443/EU/e1/csCenter");
}

TEST_F(BrandLinksTest, MissingOrMalformedDeploymentValuesGiveNoAddress)
{
    // A host value is a bare name, with a port if needed. One that is empty or brings a path, user
    // name, query, fragment, blank or scheme of its own makes the whole address empty.
    for (const char* bad : {"", "www.pv.invalid/path", "user@www.pv.invalid", "www.pv.invalid?q=1",
                            "www.pv.invalid#x", "bad host", "https://www.pv.invalid"}) {
        SCOPED_TRACE(bad);
        deployment::setValue("PravenuWebHost", bad);
        // Pravenu's Korean page takes nothing from the store but this host, so the bad value alone
        // decides the result.
        EXPECT_EQ(BrandLinks(kPravenu, "KR", "ko").findIdUrl(), "");
    }

    // The Korean Lustrem pages need the client id and the update portal too.
    deployment::setValue("LustremClientId", "");
    EXPECT_EQ(BrandLinks(kLustrem, "KR", "ko").findIdUrl(), "");
    EXPECT_EQ(BrandLinks(kLustrem, "KR", "ko").joinMemberUrl(), "");
    // The client id is put back first, so the next check fails for the update portal host alone.
    deployment::setValue("LustremClientId", kLustremId);
    deployment::setValue("LustremUpdatePortalHost", "");
    EXPECT_EQ(BrandLinks(kLustrem, "KR", "ko").findIdUrl(), "");

    // The member host appears only inside "redirect_uri", yet without it the whole address is
    // given up.
    deployment::setValue("ZolKoreaMemberHost", "");
    EXPECT_EQ(BrandLinks(kZol, "KR", "ko").findIdUrl(), "");
}

// The shipped configuration names every value the addresses need.
TEST(BrandLinksConfig, ShippedConfigurationHasEveryHostAndClientId)
{
    deployment::clear();
    ConfigScript config;
    ASSERT_TRUE(config.parseInfoXml(testsupport::sourceDir() + "/configInfo.xml"));
    for (int brand = 0; brand <= 3; ++brand) {
        // The three regions reach the three kinds of account page: Korean, Russian and owner
        // portal. Brand 3 adds the fallback for no brand.
        for (const char* region : {"KR", "RU", "EU"}) {
            SCOPED_TRACE(std::to_string(brand) + " " + region);
            const BrandLinks links{Brand(brand), region, "ko"};
            for (const std::string& url : {links.csCenterUrl(), links.updateGuideUrl(), links.dealerLoginUrl(),
                                           links.dealerRegisterUrl(), links.findIdUrl(), links.joinMemberUrl()})
                EXPECT_EQ(url.rfind("https://", 0), 0u) << url;
        }
    }
    deployment::clear();
}

// The region decides first: outside region 0, Korea, the variant is enUS even for a Korean locale.
// Within Korea the language chooses between koKR and enKR.
TEST(LicenseDocs, KoreanDocumentsOnlyInKorea)
{
    struct Case {
        int regionId;
        const char* locale;
        const char* variant;
    };
    const Case cases[] = {
        {0, "ko_KR", "koKR"},
        {0, "en_US", "enKR"},
        {3, "ko_KR", "enUS"},  // a Korean-language user elsewhere
        {3, "en_UK", "enUS"},
        {1, "en_US", "enUS"},
        {-1, "ko_KR", "enUS"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.regionId) + " " + c.locale);
        const LicenseDocs docs(c.regionId, Language(c.locale, Region(c.regionId)));
        EXPECT_EQ(docs.licenseCUrl(), std::string("qrc:/Resource/doc/License_C/License_C_") + c.variant + ".html");
        EXPECT_EQ(docs.licenseDUrl(), std::string("qrc:/Resource/doc/License_D/License_D_") + c.variant + ".html");
    }
}

} // namespace
