/*
 * Builds the resource address of a document from its name, the region and the language, as in
 * License_C_koKR.html for Korean in region 0.
 */
#include "foundation/LicenseDocs.h"

namespace {
constexpr int kKoreaId = 0;
}

LicenseDocs::LicenseDocs(int regionId, const Language& language)
    : mRegionId(regionId)
    , mLanguage(language)
{
}

std::string LicenseDocs::document(const char* name) const
{
    // Stays for other regions whatever the language, even Korean.
    const char* variant = "enUS";
    if (mRegionId == kKoreaId)
        variant = mLanguage.isKorean() ? "koKR" : "enKR";
    const std::string doc(name);
    return "qrc:/Resource/doc/" + doc + "/" + doc + "_" + variant + ".html";
}

std::string LicenseDocs::licenseCUrl() const
{
    return document("License_C");
}

std::string LicenseDocs::licenseDUrl() const
{
    return document("License_D");
}
