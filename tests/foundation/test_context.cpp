/*
 * Checks the process-wide ApplicationContext: its starting values, per-brand flags, the pause of
 * the guide, the GUID of each region, the language and reads from a second thread. All tests use
 * the same single object, so what one test sets is still there in the next, and several put their
 * values back. The starting values can be seen only before the other tests have run. The guide
 * test replaces the clock, and the fixture restores it after each test.
 */
#include "foundation/ApplicationContext.h"
#include "foundation/Clock.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QSysInfo>

#include <atomic>
#include <string>
#include <thread>

namespace {

// Brand-code indexes.
constexpr int kPV = 0;
constexpr int kZO = 1;
constexpr int kLM = 2;

class ContextTest : public ::testing::Test {
protected:
    // An empty source removes the fixed time, which would otherwise stay in force for later tests.
    void TearDown() override { Clock::setSource({}); }

    static void fixNow(const QDateTime& now)
    {
        // The time is captured by value because the clock keeps the function after the caller's
        // variable is gone.
        Clock::setSource([now] { return now; });
    }

    // The text form in which the guide time is handed to the context: whole seconds and no time
    // zone.
    static std::string stamp(const QDateTime& t) { return t.toString("yyyy-MM-dd HH:mm:ss").toStdString(); }

    ApplicationContext& ctx = ApplicationContext::getInstance();
};

// Runs first, while the context is as the process made it.
TEST_F(ContextTest, StartsEmptyWithKorean)
{
    // googletest runs the tests of a suite in the order written unless shuffling is on, and these
    // checks depend on that.
    EXPECT_TRUE(ctx.getRegion().isEmpty());
    EXPECT_EQ(ctx.getLanguage().code(), "ko");
    EXPECT_EQ(ctx.getGuid(), "");
    EXPECT_FALSE(ctx.getTermsAgreeCheck());
    EXPECT_FALSE(ctx.getConsignmentAgreeCheck());
    EXPECT_FALSE(ctx.isDevelopMode());
    EXPECT_FALSE(ctx.getUseProxy());
    // Index 3 lies outside the brand table and gets the same defaults: flags off, guide allowed.
    for (int brand : {kPV, kZO, kLM, 3}) {
        EXPECT_FALSE(ctx.getAutoLogin(brand));
        EXPECT_FALSE(ctx.getSaveLoginInfo(brand));
        EXPECT_TRUE(ctx.isAllowToGuide(brand));
    }
    EXPECT_EQ(&ctx, &ApplicationContext::getInstance());
}

TEST_F(ContextTest, PerBrandFlagsAreKeyedByBrandCode)
{
    // Setters take the brand code and getters the index, so "LM" is read back with index 2.
    ctx.setAutoLogin("LM", true);
    ctx.setSaveLoginInfo("ZO", true);
    EXPECT_TRUE(ctx.getAutoLogin(kLM));
    EXPECT_FALSE(ctx.getAutoLogin(kPV));
    EXPECT_FALSE(ctx.getAutoLogin(kZO));
    EXPECT_TRUE(ctx.getSaveLoginInfo(kZO));
    EXPECT_FALSE(ctx.getSaveLoginInfo(kLM));
    // An index outside the table maps to no brand, even if someone stored
    // an empty brand code.
    ctx.setAutoLogin("", true);
    // Index 7 is looked up under the empty brand code, so it finds the flag just stored there.
    EXPECT_TRUE(ctx.getAutoLogin(7));
    ctx.setAutoLogin("", false);

    ctx.setAutoLogin("LM", false);
    EXPECT_FALSE(ctx.getAutoLogin(kLM));
    ctx.setSaveLoginInfo("ZO", false);
}

TEST_F(ContextTest, GuideIsPausedForThirtyDaysAfterItWasDismissed)
{
    const QDateTime now(QDate(2024, 3, 20), QTime(12, 0, 0));
    // The check must see exactly the time the stamps are made from. With a running clock "right
    // now" would already be past.
    fixNow(now);
    struct Case {
        const char* name;
        std::string time;
        bool allowed;
    };
    // The guide is held back only for a readable time that lies before now and is not too old.
    // With now at noon on 20 March, the date "2024-03-10" is read as a past day and blocks it,
    // while a time ahead, the present second or unreadable text does not.
    const Case cases[] = {
        {"29 days ago", stamp(now.addDays(-29)), false},
        {"31 days ago", stamp(now.addDays(-31)), true},
        {"one hour ago", stamp(now.addSecs(-3600)), false},
        {"one hour ahead", stamp(now.addSecs(3600)), true},
        {"right now", stamp(now), true},
        {"never", "", true},
        {"date only, 10 days ago", now.addDays(-10).toString("yyyy-MM-dd").toStdString(), false},
        {"unreadable", "dismissed", true},
        {"year only", "2024", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ctx.setAllowToGuide("PV", c.time);
        EXPECT_EQ(ctx.isAllowToGuide(kPV), c.allowed);
        // The dismissal belongs to one brand, so LM is not affected.
        EXPECT_TRUE(ctx.isAllowToGuide(kLM));
    }
    ctx.setAllowToGuide("PV", "");
}

TEST_F(ContextTest, GuidOfTheCurrentRegionAndFirstOneKept)
{
    ctx.setRegion("RU");
    // No GUID has been added for RU yet. The threading test adds one, so it has to come later.
    EXPECT_EQ(ctx.getGuid(), "");
    ctx.addGuid("EU", "guid-eu-1");
    ctx.addGuid("EU", "guid-eu-2");
    ctx.addGuid("KR", "guid-kr");
    EXPECT_EQ(ctx.getGuid(), "");
    ctx.setRegion("EU");
    // The second addGuid for EU did not replace the first value.
    EXPECT_EQ(ctx.getGuid(), "guid-eu-1");
    ctx.setRegion("KR");
    EXPECT_EQ(ctx.getGuid(), "guid-kr");
    EXPECT_TRUE(ctx.isKoreaRegion());
    EXPECT_FALSE(ctx.isEuropeServerRegion());
    EXPECT_FALSE(ctx.isNonMemberRegion());
    ctx.setRegion("TR");
    // Turkey uses the European server and is also a non-member region, so the two answers do not
    // exclude each other.
    EXPECT_TRUE(ctx.isEuropeServerRegion());
    EXPECT_TRUE(ctx.isNonMemberRegion());
    EXPECT_EQ(ctx.getRegion().code(), "TR");
}

// The code is worked out when setLanguage is called, with the region in force at that moment. A
// change of region therefore needs a new setLanguage call: "en_UK" stays "e1" in Korea until it is
// set again and becomes "en".
TEST_F(ContextTest, LanguageFollowsTheRegionSetBeforeIt)
{
    ctx.setRegion("EU");
    ctx.setLanguage("en_UK");
    EXPECT_EQ(ctx.getLanguage().code(), "e1");
    EXPECT_EQ(ctx.getLanguage().locale(), "en_UK");
    ctx.setRegion("KR");
    EXPECT_EQ(ctx.getLanguage().code(), "e1");  // not recomputed
    ctx.setLanguage("en_UK");
    EXPECT_EQ(ctx.getLanguage().code(), "en");
}

TEST_F(ContextTest, SwitchesAgreementsAndSystem)
{
    ctx.setTermsAgreeCheck(true);
    ctx.setConsignmentAgreeCheck(true);
    ctx.setDevelopMode(true);
    ctx.setUseProxy(true);
    ctx.setSdCardAllowInfo("checked");
    EXPECT_TRUE(ctx.getTermsAgreeCheck());
    EXPECT_TRUE(ctx.getConsignmentAgreeCheck());
    EXPECT_TRUE(ctx.isDevelopMode());
    EXPECT_TRUE(ctx.getUseProxy());
    EXPECT_EQ(ctx.getSdCardAllowInfo(), "checked");
    // The switches are put back because later tests share the context.
    ctx.setUseProxy(false);
    ctx.setDevelopMode(false);
    EXPECT_FALSE(ctx.getUseProxy());
    EXPECT_FALSE(ctx.isDevelopMode());

    // The server expects this exact text.
    EXPECT_EQ(ctx.getOsType(), "win");
    EXPECT_EQ(ctx.getOsVersion(), QSysInfo::productVersion().toStdString());
}

// Request building on worker threads reads the context while the GUI thread
// changes the settings: every read must see a whole value.
TEST_F(ContextTest, ReadersOnOtherThreadsSeeWholeValues)
{
    ctx.addGuid("EU", std::string(64, 'e'));  // kept only when none was there
    ctx.addGuid("RU", std::string(64, 'r'));
    ctx.setRegion("EU");
    // The value is read back because EU may still hold the GUID of an earlier test. This way the
    // test also works when run alone.
    const std::string eu = ctx.getGuid();
    ctx.setRegion("RU");
    const std::string ru = ctx.getGuid();
    // Set before the reader starts, since any locale other than the two it accepts would be
    // counted as torn.
    ctx.setLanguage("ru_RU");

    std::atomic<bool> done{false};
    std::atomic<int> torn{0};
    std::thread reader([&] {
        while (!done.load()) {
            const std::string region = ctx.getRegion().code();
            const std::string guid = ctx.getGuid();
            const std::string language = ctx.getLanguage().locale();
            ctx.getAutoLogin(kLM);
            // Each value is checked by itself. The three reads are separate calls, so region "EU"
            // together with the Russian GUID is a normal result of a switch in between.
            if ((region != "EU" && region != "RU") || (guid != eu && guid != ru)
                || (language != "en_UK" && language != "ru_RU"))
                ++torn;
        }
    });
    // Rounds 0 to 499 each add a new brand key, and later rounds write to the same keys again.
    for (int i = 0; i < 5000; ++i) {
        const bool europe = i % 2 == 0;
        ctx.setRegion(europe ? "EU" : "RU");
        ctx.setLanguage(europe ? "en_UK" : "ru_RU");
        // New keys make the map rebalance under the reader.
        ctx.setAutoLogin("K" + std::to_string(i % 500), europe);
    }
    // The flag has to be set before the join, or the reader would loop on and the join would never
    // return.
    done = true;
    reader.join();
    EXPECT_EQ(torn.load(), 0);
}

} // namespace
