#pragma once
// A display locale ("ko_KR", "en_UK", ...) together with the language code
// the update server knows it by ("ko", "e1", ...).
#include "foundation/Region.h"

#include <string>

class Language {
public:
    Language() = default;
    // The server code of `locale` in `region`: the language part of a text
    // of the form ll_CC, with the server's own codes "e1" (British English in
    // Europe and Turkey), "e2" (European Spanish on the European server),
    // "f1" (Canadian French) and "no" (Norwegian Bokmål); any other text is
    // only lower-cased.
    Language(const std::string& locale, const Region& region);

    // The server language code.
    const std::string& code() const { return mCode; }
    // The locale the language was made from.
    const std::string& locale() const { return mLocale; }

    bool isKorean() const { return mCode == "ko"; }

    bool operator==(const Language& other) const { return mCode == other.mCode; }
    bool operator!=(const Language& other) const { return mCode != other.mCode; }

private:
    std::string mLocale;
    std::string mCode;
};
