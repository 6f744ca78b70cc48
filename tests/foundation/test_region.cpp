/*
 * Pins down the fixed tables behind Region and Brand. A Region is built from an id or from a code:
 * an id outside the four service regions gives an empty region, while an unknown code keeps its
 * text but has the id -1. Brand is built from a number, from which its index, code, code index and
 * settings section follow. The tests build their own objects and share no state, so their order
 * does not matter.
 */
#include "foundation/Brand.h"
#include "foundation/Region.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

TEST(Region, IdsAndCodesOfTheServiceRegions)
{
    struct Case {
        int id;
        const char* code;
    };
    for (const Case& c : {Case{0, "KR"}, Case{3, "EU"}, Case{4, "RU"}, Case{5, "TR"}}) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(Region(c.id).code(), c.code);
        EXPECT_EQ(Region(std::string(c.code)).toInt(), c.id);
        EXPECT_TRUE(Region(std::string(c.code)) == c.id);
    }
}

TEST(Region, SystemIdsOutsideTheServiceTableHaveNoCode)
{
    // 1 is "US" in the system numbering, but Region knows only the four
    // service regions.
    for (int id : {1, 2, 6, 9, -1, 10}) {
        SCOPED_TRACE(id);
        EXPECT_TRUE(Region(id).isEmpty());
    }
    const Region us(std::string("US"));
    EXPECT_EQ(us.toInt(), -1);
    EXPECT_TRUE(us == -1);
    EXPECT_TRUE(us != 1);
    // The id passed in is not kept: Region(1) equals -1, just as the region made from "US" does.
    EXPECT_TRUE(Region(1) == -1);
}

TEST(Region, CodesCompareByteForByte)
{
    EXPECT_TRUE(Region(std::string("KR")) == std::string("KR"));
    EXPECT_FALSE(Region(std::string("kr")) == std::string("KR"));
    EXPECT_FALSE(Region(std::string("kr")).isKorea());
    // No case folding takes place, so "kr" counts as an unknown code.
    EXPECT_EQ(Region(std::string("kr")).toInt(), -1);
}

TEST(Region, DefaultLocales)
{
    EXPECT_EQ(Region(std::string("KR")).defaultLanguage(), "ko_KR");
    EXPECT_EQ(Region(std::string("EU")).defaultLanguage(), "en_UK");
    EXPECT_EQ(Region(std::string("RU")).defaultLanguage(), "ru_RU");
    EXPECT_EQ(Region(std::string("TR")).defaultLanguage(), "tr_TR");
    EXPECT_EQ(Region(std::string("US")).defaultLanguage(), "");
    EXPECT_EQ(Region().defaultLanguage(), "");
}

TEST(Region, Classification)
{
    struct Case {
        const char* code;
        bool korea, europeServer, euOrTr, service, nonMember;
    };
    // The flags are independent of one another: CA and ME are non-member regions without being
    // service regions, KR is the reverse, and US is neither. RU shares the Europe server but is
    // left out of isEuOrTr().
    const Case cases[] = {
        {"KR", true, false, false, true, false},
        {"EU", false, true, true, true, true},
        {"RU", false, true, false, true, true},
        {"TR", false, true, true, true, true},
        {"US", false, false, false, false, false},
        {"CA", false, false, false, false, true},
        {"ME", false, false, false, false, true},
        {"dev", false, false, false, false, false},
        {"", false, false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        const Region r{std::string(c.code)};
        EXPECT_EQ(r.isKorea(), c.korea);
        EXPECT_EQ(r.isEuropeServerRegion(), c.europeServer);
        EXPECT_EQ(r.isEuOrTr(), c.euOrTr);
        EXPECT_EQ(r.isServiceRegion(), c.service);
        EXPECT_EQ(r.isNonMemberRegion(), c.nonMember);
    }
}

TEST(Region, SupportedRegionsOfAServiceRegion)
{
    using Set = std::set<std::string>;
    const Set all{"KR", "EU", "RU", "TR"};
    EXPECT_EQ(Region(std::string("dev")).supportedRegions(), all);
    EXPECT_EQ(Region(std::string("KR")).supportedRegions(), all);
    EXPECT_EQ(Region(std::string("TR")).supportedRegions(), Set{"TR"});
    EXPECT_EQ(Region(std::string("EU")).supportedRegions(), (Set{"EU", "RU", "TR"}));
    // A code without a service of its own, such as US, gets the same set as EU, whereas an empty
    // region gets nothing.
    EXPECT_EQ(Region(std::string("US")).supportedRegions(), (Set{"EU", "RU", "TR"}));
    EXPECT_TRUE(Region().supportedRegions().empty());

    // The argument is looked up in the set of the region asked, so direction matters: KR supports
    // TR, but TR does not support EU. An empty region does not even support itself.
    EXPECT_FALSE(Region(std::string("EU")).isServiceSupported(Region(std::string("KR"))));
    EXPECT_TRUE(Region(std::string("KR")).isServiceSupported(Region(std::string("TR"))));
    EXPECT_FALSE(Region(std::string("TR")).isServiceSupported(Region(std::string("EU"))));
    EXPECT_FALSE(Region().isServiceSupported(Region()));
}

TEST(Brand, BothNumberingsAndTheSettingsSections)
{
    struct Case {
        int number;
        int index;
        const char* code;
        int codeIndex;
        int iniSection;
    };
    // The code index runs against the number (0 gives 2, 2 gives 0), with 3 for no brand. The
    // settings section is the number plus 2, or 0 for no brand. toInt() returns even an unknown
    // number unchanged: 7 stays 7 while its index is -1.
    const Case cases[] = {
        {0, 0, "LM", 2, 2},   // Lustrem
        {1, 1, "ZO", 1, 3},   // Zol
        {2, 2, "PV", 0, 4},   // Pravenu
        {3, -1, "NA", 3, 0},  // none
        {-1, -1, "NA", 3, 0},
        {7, -1, "NA", 3, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        const Brand b(c.number);
        EXPECT_EQ(b.toInt(), c.number);
        EXPECT_EQ(b.toIndex(), c.index);
        EXPECT_EQ(b.toCode(), c.code);
        EXPECT_EQ(b.toCodeIndex(), c.codeIndex);
        EXPECT_EQ(b.toIniSection(), c.iniSection);
    }
}

} // namespace
