#pragma once
// The brands' web pages (customer centre, update guide, dealer portal,
// account recovery, sign-up), picked by brand, region and language.
//
// The hosts and the two client ids belong to the brands' web services and
// come from the deployment (foundation/Deployment.h), one key each:
//   LustremUpdatePortalHost, ZolUpdatePortalHost, PravenuUpdatePortalHost,
//   ZolDealerPortalHost, PravenuDealerPortalHost (European dealer portals;
//   Lustrem uses Pravenu's), LustremAccountHost, ZolKoreaApiHost,
//   ZolKoreaMemberHost, PravenuWebHost, ZolRussiaWebHost,
//   LustremOwnerPortalHost, ZolOwnerPortalHost, PravenuOwnerPortalHost,
//   LustremClientId, ZolClientId.
// A host value is a host name, optionally with ":port". Every address is
// https. When a value the address needs is missing or is not a host, the
// address is empty (and an error is logged): callers open nothing then.
#include "foundation/Brand.h"
#include "foundation/Region.h"

#include <string>

class BrandLinks {
public:
    BrandLinks(const Brand& brand, const std::string& regionCode, const std::string& languageCode);

    std::string csCenterUrl() const;
    std::string updateGuideUrl() const;
    // Zol's dealer portal for Zol, Pravenu's for every other brand.
    std::string dealerLoginUrl() const;
    std::string dealerRegisterUrl() const;
    // Korea: the brand's Korean account recovery; Russia and Zol: Zol's
    // Russian recovery page; otherwise the brand's owner portal.
    std::string findIdUrl() const;
    // Korea: the brand's Korean sign-up; Russia and Zol: Zol's Russian
    // personal page; otherwise the brand's owner portal.
    std::string joinMemberUrl() const;
    // Zol's owner portal page where a member registers a vehicle.
    std::string vehicleRegistrationUrl() const;

private:
    std::string portalPage(const char* pathTemplate) const;
    std::string ownerPortalUrl() const;

    Brand mBrand;
    Region mRegion;
    std::string mLanguage;
};
