/*
 * Checks by example how a start's argument list is read and how region, brand and font are picked
 * from short codes. Each expectation is a fixed input with its expected result; there is no
 * fixture and no state shared between the tests, and the AppEngine lookups are called without an
 * engine object.
 */
#include "selfupdater/AppEngine.h"
#include "platform/selfupdate/VantrelNames.h"

#include <gtest/gtest.h>

namespace {

using vantrel::readStartArguments;

TEST(StartArgumentsTest, OnlyOrvandosStartIsAccepted)
{
    struct Case {
        std::vector<std::string> argv;
        bool accepted;
        const char* version;
        bool tuning;
    };
    // In these rows acceptance needs at least four entries, "Orvando" spelt exactly so, and a
    // version of numbers joined by single dots. The fourth entry must be there but never causes a
    // refusal: just the exact text "1" turns tuning on, so "01" and "1 " leave it off. A fifth
    // entry is ignored. A refused row must also leave version empty and tuning false.
    const Case cases[] = {
        {{"Vantrel"}, false, "", false},
        {{"Vantrel", "Orvando", "1.0"}, false, "", false},
        {{"Vantrel", "orvando", "1.0", "0"}, false, "", false},
        {{"Vantrel", "Orvando ", "1.0", "0"}, false, "", false},
        {{"Vantrel", "ORVANDO", "1.0", "0"}, false, "", false},
        {{"Vantrel", "", "1.0", "0"}, false, "", false},
        {{"Vantrel", "Orvando", "1.0.2025.0601", "0"}, true, "1.0.2025.0601", false},
        {{"Vantrel", "Orvando", "1.0", "1"}, true, "1.0", true},
        {{"Vantrel", "Orvando", "1.0", "2"}, true, "1.0", false},
        {{"Vantrel", "Orvando", "1.0", "01"}, true, "1.0", false},
        {{"Vantrel", "Orvando", "1.0", "1 "}, true, "1.0", false},
        {{"Vantrel", "Orvando", "1.0", ""}, true, "1.0", false},
        {{"Vantrel", "Orvando", "", "0"}, false, "", false},
        {{"Vantrel", "Orvando", "1.0;rm -rf", "0"}, false, "", false},
        {{"Vantrel", "Orvando", " 1.0", "0"}, false, "", false},
        {{"Vantrel", "Orvando", "1..0", "0"}, false, "", false},
        {{"Vantrel", "Orvando", "v1.0", "0"}, false, "", false},
        {{"Vantrel", "Orvando", "1.0\n", "0"}, false, "", false},
        {{"Vantrel", "Orvando", "999.999.999.999", "1"}, true, "999.999.999.999", true},
        {{"Vantrel", "Orvando", "1.0", "1", "extra"}, true, "1.0", true},
    };
    for (const Case& c : cases) {
        const vantrel::StartArguments a = readStartArguments(c.argv);
        // PrintToString quotes and escapes the entries, so a trailing space or newline shows in
        // the failure text.
        const std::string label = ::testing::PrintToString(c.argv);
        EXPECT_EQ(a.accepted, c.accepted) << label;
        EXPECT_EQ(a.version, c.version) << label;
        EXPECT_EQ(a.tuning, c.tuning) << label;
    }
}

TEST(StartArgumentsTest, RegionBrandAndFontTables)
{
    using vantrel::AppEngine;
    EXPECT_EQ(AppEngine::regionTypeOf("KR"), 0);
    EXPECT_EQ(AppEngine::regionTypeOf("EU"), 3);
    EXPECT_EQ(AppEngine::regionTypeOf("ME"), 9);
    // Codes match by exact case, and an unknown or empty one gives -1.
    EXPECT_EQ(AppEngine::regionTypeOf("kr"), -1);
    EXPECT_EQ(AppEngine::regionTypeOf("JP"), -1);
    EXPECT_EQ(AppEngine::regionTypeOf(""), -1);
    EXPECT_EQ(AppEngine::brandTypeOf("LM"), 0);
    EXPECT_EQ(AppEngine::brandTypeOf("ZO"), 1);
    EXPECT_EQ(AppEngine::brandTypeOf("PV"), 2);
    // Unlike regions, an unknown brand falls back to 0, the same value as "LM".
    EXPECT_EQ(AppEngine::brandTypeOf("0"), 0);
    EXPECT_EQ(AppEngine::brandTypeOf(""), 0);
    const QString base = QStringLiteral("qrc:/Resource/fonts/");
    EXPECT_EQ(AppEngine::fontFor(0, "ar_ME"), base + "LustremSansTextGlobal-Regular.otf");
    EXPECT_EQ(AppEngine::fontFor(1, "ar_ME"), base + "NotoSans-Regular.ttf");
    // Brands 1 and 2 have a font of their own for ko_KR; an unknown brand such as 7 gets brand 0's
    // font even there.
    EXPECT_EQ(AppEngine::fontFor(1, "ko_KR"), base + "ZolSignatureRegular.ttf");
    EXPECT_EQ(AppEngine::fontFor(2, "ko_KR"), base + "PravenuSansHeadKROTFRegular.otf");
    EXPECT_EQ(AppEngine::fontFor(2, "en_US"), base + "PravenuSansHead-Regular.otf");
    EXPECT_EQ(AppEngine::fontFor(7, "ko_KR"), base + "LustremSansTextGlobal-Regular.otf");
}

} // namespace
