/*
 * Checks the small conversions between the codes of settings, user interface and server requests,
 * the text helpers for splitting, replacing and trimming, and the server language code worked out
 * from a locale and a region. Nearly all of them are plain calls that share no state, so the tests
 * are tables of inputs and expected results and can run in any order. The brand tests matter most
 * to callers, because two opposite numberings are in use.
 */
#include "foundation/CodeTables.h"
#include "foundation/Language.h"
#include "foundation/Region.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(Codes, RegionCodesToSystemIds)
{
    // The position in this array is the expected id, so the order of the entries is part of the
    // test.
    const char* codes[] = {"KR", "US", "CA", "EU", "RU", "TR", "AU", "NZ", "BR", "ME"};
    for (int id = 0; id < 10; ++id)
        EXPECT_EQ(sendRegionToInt(codes[id]), id) << codes[id];
    // Codes match exactly: lower case, a trailing blank or an unlisted code gives -1.
    for (const char* other : {"", "kr", "dev", "KR ", "UK"})
        EXPECT_EQ(sendRegionToInt(other), -1) << other;
}

TEST(Codes, BrandCodesBothWays)
{
    // Brand numbers of the settings and the user interface.
    EXPECT_EQ(sendBrendToInt("LM"), 0);
    EXPECT_EQ(sendBrendToInt("ZO"), 1);
    EXPECT_EQ(sendBrendToInt("PV"), 2);
    // An unknown, empty or lower-case code gives 0, the same as "LM", so the result cannot tell a
    // caller that the code was bad.
    EXPECT_EQ(sendBrendToInt("NA"), 0);
    EXPECT_EQ(sendBrendToInt(""), 0);
    EXPECT_EQ(sendBrendToInt("pv"), 0);

    // Brand-code indexes of the server requests: the opposite order.
    EXPECT_EQ(toBrandCode(0), "PV");
    // ZO is 1 in both numberings, while PV and LM trade 0 and 2. Passing a settings number here
    // would therefore go unnoticed for ZO and swap the other two.
    EXPECT_EQ(toBrandCode(1), "ZO");
    EXPECT_EQ(toBrandCode(2), "LM");
    EXPECT_EQ(toBrandCode(3), "");
    EXPECT_EQ(toBrandCode(-1), "");
}

TEST(Codes, UserTypeCode)
{
    EXPECT_EQ(toUserTypeCode(2), "D");
    for (int type : {0, 1, 3, -1})
        EXPECT_EQ(toUserTypeCode(type), "U") << type;
}

// A piece ends at each "|", and text left after the last one makes a final piece. An empty rest is
// dropped, so "a|b|" gives two pieces, but empty pieces before a delimiter are kept.
// "+|Map/x.zip|123|0|||" has six delimiters and gives six pieces, the last two empty.
TEST(Codes, DelimitedListAppendsThePieces)
{
    struct Case {
        const char* text;
        std::vector<std::string> pieces;
    };
    const Case cases[] = {
        {"", {}},
        {"a", {"a"}},
        {"a|b|c", {"a", "b", "c"}},
        {"a|b|", {"a", "b"}},
        {"|", {""}},
        {"a||b", {"a", "", "b"}},
        {"|a", {"", "a"}},
        {"a||", {"a", ""}},
        {"+|Map/x.zip|123|0|||", {"+", "Map/x.zip", "123", "0", "", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::vector<std::string> list;
        getDelimitedList(list, c.text);
        EXPECT_EQ(list, c.pieces);
    }
}

TEST(Codes, DelimitedListKeepsWhatTheListHeld)
{
    // The pieces are added behind "old", so a caller that reuses a list has to clear it first.
    std::vector<std::string> list{"old"};
    getDelimitedList(list, "x|y");
    EXPECT_EQ(list, (std::vector<std::string>{"old", "x", "y"}));
}

TEST(Codes, ReplaceAll)
{
    struct Case {
        const char* text;
        const char* search;
        const char* replacement;
        const char* result;
    };
    const Case cases[] = {
        {"a\\b\\c", "\\", "/", "a/b/c"},
        {"--12-3", "-", "", "123"},
        {"aaa", "a", "aa", "aaaaaa"},  // goes on after each replacement
        {"abab", "ab", "b", "bb"},
        {"xyz", "q", "r", "xyz"},
        {"", "a", "b", ""},
        {"abc", "", "x", "abc"},       // nothing to search for
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string text = c.text;
        // The text is changed in place and also returned, so both results are compared.
        const std::string copy = replaceAll(text, c.search, c.replacement);
        EXPECT_EQ(text, c.result);
        EXPECT_EQ(copy, c.result);
    }
}

TEST(Language, ServerCodesOfLocales)
{
    struct Case {
        const char* locale;
        const char* region;
        const char* code;
    };
    const Case cases[] = {
        {"ko_KR", "KR", "ko"},
        {"ru_RU", "RU", "ru"},
        {"de_DE", "EU", "de"},
        // British English is "e1" only in Europe and Turkey.
        {"en_UK", "EU", "e1"},
        {"en_UK", "TR", "e1"},
        {"en_UK", "RU", "en"},
        {"en_UK", "KR", "en"},
        {"en_US", "EU", "en"},
        // European Spanish is "e2" on the European server.
        {"es_EU", "EU", "e2"},
        {"es_EU", "RU", "e2"},
        {"es_EU", "TR", "e2"},
        {"es_EU", "KR", "es"},
        {"es_EU", "", "es"},
        {"fr_CA", "", "f1"},
        {"fr_CA", "EU", "f1"},
        {"fr_FR", "EU", "fr"},
        {"nb_NO", "EU", "no"},
        {"nb_XX", "", "no"},
        // Other texts are only lower-cased.
        {"ko", "", "ko"},
        {"KO", "", "ko"},
        {"EN-GB", "EU", "en-gb"},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.locale) + " in " + c.region);
        // The explicit std::string selects the region code form, since a Region can also be made
        // from a number.
        const Language language(c.locale, Region(std::string(c.region)));
        EXPECT_EQ(language.code(), c.code);
        // Only the code is derived. The locale stays as given, so "KO" keeps its capitals while
        // its code is "ko".
        EXPECT_EQ(language.locale(), c.locale);
    }
}

// The language alone decides: "ko" without a country and without a region is Korean, while "en_US"
// in region 0 is not.
TEST(Language, IsKorean)
{
    EXPECT_TRUE(Language("ko_KR", Region(0)).isKorean());
    EXPECT_TRUE(Language("ko", Region()).isKorean());
    EXPECT_FALSE(Language("en_US", Region(0)).isKorean());
    EXPECT_FALSE(Language().isKorean());
}

} // namespace

TEST(Codes, TrimmedTakesOnlyTheGivenCharactersFromBothEnds)
{
    const struct {
        const char* text;
        const char* chars;  // null: the default white space
        const char* expected;
    } cases[] = {
        {" \t value \r\n", nullptr, "value"},
        {"\f\va b\v", nullptr, "a b"},
        {" \r\n", nullptr, ""},
        {"", nullptr, ""},
        {"\"quoted\"", "\"", "quoted"},
        {"  inner  space ", " ", "inner  space"},
        {"\tkept\t", " ", "\tkept\t"},
    };
    // A null entry has to select the call with one argument, so that the default set of characters
    // is what gets tested.
    for (const auto& c : cases)
        EXPECT_EQ(c.chars ? trimmed(c.text, c.chars) : trimmed(c.text), c.expected) << c.text;
}
