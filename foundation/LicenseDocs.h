#pragma once
// The two personal-information documents of the resources, chosen by region
// and language: Korea has a Korean and an English version of its own.
#include "foundation/Language.h"

#include <string>

class LicenseDocs {
public:
    LicenseDocs(int regionId, const Language& language);

    // Consent to the collection of personal information.
    std::string licenseCUrl() const;
    // Consent to the processing of personal information.
    std::string licenseDUrl() const;

private:
    std::string document(const char* name) const;

    int mRegionId;
    Language mLanguage;
};
