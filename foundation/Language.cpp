/*
 * Derives the update server's language code from a display locale, once, at construction.
 * serverCode handles text of another form first, then the special locales, then falls back to the
 * two language letters.
 */
#include "foundation/Language.h"

#include "foundation/Log.h"

namespace {

bool isAsciiLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

std::string toLowerAscii(std::string text)
{
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
}

// "ll_CC": two letters, an underscore, two letters.
bool isLocaleForm(const std::string& text)
{
    return text.size() == 5 && isAsciiLetter(text[0]) && isAsciiLetter(text[1]) && text[2] == '_'
        && isAsciiLetter(text[3]) && isAsciiLetter(text[4]);
}

std::string serverCode(const std::string& locale, const Region& region)
{
    // For example, "zh-Hans" has no ll_CC form and becomes "zh-hans".
    if (!isLocaleForm(locale))
        return toLowerAscii(locale);
    if (locale == "en_UK" && region.isEuOrTr())
        return "e1";
    // Settled here for both outcomes: outside the European server "es_EU" gives plain "es".
    if (locale == "es_EU")
        return region.isEuropeServerRegion() ? "e2" : "es";
    if (locale == "fr_CA")
        return "f1";
    const std::string language = toLowerAscii(locale.substr(0, 2));
    // So "nb_NO" gives "no", while "ko_KR" passes through as "ko".
    if (language == "nb")
        return "no";
    return language;
}

} // namespace

Language::Language(const std::string& locale, const Region& region)
    : mLocale(locale)
    , mCode(serverCode(locale, region))
{
    LOG_PRINT(LOG_INFO, "created language: %s", mCode.c_str());
}
