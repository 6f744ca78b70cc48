/*
 * Fixes the rules by which an update is offered: how two version texts compare, which texts count
 * as versions, and what each check state leads to. compareVersions reports through its return
 * value whether both texts are versions and through a pointer how they order. isNewerVersion and
 * decideNewVersion must answer "not newer" and "run" wherever that comparison is impossible.
 */
#include "server/selfupdate/VersionCheck.h"

#include <gtest/gtest.h>

namespace {

using namespace selfupdate;

TEST(VersionCheckTest, ComparesNumericComponents)
{
    struct Case { const char* a; const char* b; int expected; };
    // Components compare as numbers from the left, so 9 is below 10 and leading zeros do not
    // count. Missing components read as zero, which makes 1.2 equal to 1.2.0.0. The 20-digit
    // component is larger than 64 bits can hold and must still not disturb the one behind it.
    const Case cases[] = {
        {"1.0.9.0", "1.0.10.0", -1},
        {"1.9.0", "1.10.0", -1},
        {"1.10.0", "1.9.0", 1},
        {"2.0", "1.99.99", 1},
        {"1.2", "1.2.0.0", 0},
        {"01.002", "1.2", 0},
        {"1.0.0.0", "1.0.0.1", -1},
        {"99999999999999999999.1", "99999999999999999999.2", -1},
        {"0", "0.0", 0},
    };
    for (const Case& c : cases) {
        // 42 is no possible result, so a call that succeeds without writing its answer is noticed.
        int result = 42;
        ASSERT_TRUE(compareVersions(c.a, c.b, &result)) << c.a << " " << c.b;
        EXPECT_EQ(result, c.expected) << c.a << " vs " << c.b;
    }
}

TEST(VersionCheckTest, TextsThatAreNoVersionsAreNotNewer)
{
    const char* bad[] = {"", "1..2", "1.2.", ".1", "1.2a", " 1.2", "<html>", "1,2", "-1.0"};
    for (const char* text : bad) {
        int result = 0;
        // The bad text is tried on both sides: neither as the release nor as the current version
        // may it lead to an update.
        EXPECT_FALSE(compareVersions("1.0", text, &result)) << text;
        EXPECT_FALSE(isNewerVersion("1.0", text)) << text;
        EXPECT_FALSE(isNewerVersion(text, "9.9")) << text;
    }
}

TEST(VersionCheckTest, DecisionPerState)
{
    struct Case { int state; const char* current; const char* release; NewVersionAction expected; };
    // An update needs both an OK state and a strictly newer valid release. With VERSION_INFO_NONE
    // even 2.0 against 1.0 just runs the program.
    const Case cases[] = {
        {VERSION_INFO_OK, "1.0.9.0", "1.0.10.0", NEW_VERSION_UPDATE},
        {VERSION_INFO_OK, "1.0.10.0", "1.0.10.0", NEW_VERSION_RUN},
        {VERSION_INFO_OK, "1.0.10.0", "1.0.9.0", NEW_VERSION_RUN},
        {VERSION_INFO_OK, "1.0.0", "", NEW_VERSION_RUN},      // description without a release
        {VERSION_INFO_OK, "", "9.0", NEW_VERSION_RUN},        // no current version
        {VERSION_INFO_PARSE_ERROR, "1.0", "", NEW_VERSION_RUN},
        {VERSION_INFO_FILE_ERROR, "1.0", "", NEW_VERSION_RUN},
        {VERSION_INFO_NETWORK_ERROR, "1.0", "", NEW_VERSION_NO_NETWORK},
        {VERSION_INFO_NONE, "1.0", "2.0", NEW_VERSION_RUN},
    };
    for (const Case& c : cases)
        EXPECT_EQ(decideNewVersion(c.state, c.current, c.release), c.expected)
            << c.state << " " << c.current << " " << c.release;
}

TEST(VersionCheckTest, ConfiguredVersionWins)
{
    EXPECT_EQ(effectiveCurrentVersion("2.0.0.1", "1.0.0"), "2.0.0.1");
    EXPECT_EQ(effectiveCurrentVersion("", "1.0.0"), "1.0.0");
}

} // namespace
