// The program started as scripts/run sets it up (the same configuration
// tool, the same deployment values), driven from outside with the pointer
// and the keyboard through both regions: a member in Korea, a guest in
// Europe, and back; the service page's key sequence on the brand page of
// each region.
#include "testsupport/Journey.h"

#include "testsupport/TestFiles.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <filesystem>
#include <string>

QCoreApplication* orvandoCreateApplication(int& argc, char** argv)
{
    return new QCoreApplication(argc, argv);
}

namespace {

namespace fs = std::filesystem;

// The settings page's region applied: its notice, then the region's terms.
// `listOpen`: the settings page shows the region list already.
void changeRegion(journey::Journey& j, const QString& region, bool listOpen = false)
{
    if (!listOpen) {
        if (!j.now("country_combo").found) {
            ASSERT_TRUE(j.click("settingImg")) << j.shownNames();
        }
        ASSERT_TRUE(j.click("country_combo")) << j.shownNames();
    }
    ASSERT_TRUE(j.clickText(region)) << j.shownNames();
    ASSERT_TRUE(j.click("button_yes"));
    ASSERT_TRUE(j.waitShown("regionText").found) << j.shownNames();
    ASSERT_TRUE(j.click("button_yes"));
    ASSERT_TRUE(j.waitGone("regionText")) << j.shownNames();
    if (region == QLatin1String("South Korea")) {
        // Korea's terms, where they were not agreed to before; else the login.
        ASSERT_TRUE(journey::Journey::waitUntil(
            [&] { return j.now("idControl").found || j.now("naviSystemSWLicenseRadioUse").found; }))
            << j.shownNames();
        if (j.now("naviSystemSWLicenseRadioUse").found) {
            ASSERT_NO_FATAL_FAILURE(j.acceptTerms());
        }
    } else {
        ASSERT_TRUE(j.click("naviSystemSWLicenseRadioUse")) << j.shownNames();
        ASSERT_TRUE(j.click("button_yes"));
        ASSERT_TRUE(j.waitGone("naviSystemSWLicenseRadioUse")) << j.shownNames();
    }
}

// The notices between a login and the vehicle list (the save path, the
// version search guide), answered until the list shows the vehicle.
bool reachVehicleList(journey::Journey& j, const QString& vehicle)
{
    return journey::Journey::waitUntil(
        [&] {
            if (j.now("selectVehicleInfoListView").found && j.now("selectVehicleInfoListView").width > 0
                && j.waitText(vehicle, 0).found)
                return true;
            for (const char* notice : {"updatesavepathConfirmbtn", "buttonOK"}) {
                if (j.now(notice).found)
                    j.click(notice, 0);
            }
            return false;
        },
        90000);
}

// Which of the three brand tabs is highlighted; empty when none is.
QString highlightedTab(journey::Journey& j)
{
    QString tab;
    for (const char* name : {"btnLustrem", "btnZol", "btnPravenu"}) {
        if (j.now(name).checked)
            tab += QLatin1String(name);
    }
    return tab;
}

// Ctrl+Shift+Alt with F2, F4, F8 and F6, in this order.
void typeServiceSequence(journey::Journey& j)
{
    for (const char* key : {"ctrl+shift+alt+F2", "ctrl+shift+alt+F4", "ctrl+shift+alt+F8", "ctrl+shift+alt+F6"})
        j.key(key);
}

TEST(RegionJourney, AMemberInKoreaAndAGuestInEuropeReachTheirVehicles)
{
    journey::Journey j("region");
    if (!j.ready())
        GTEST_SKIP() << j.whyNotReady();
    ASSERT_NO_FATAL_FAILURE(journey::freshUserFolders());
    // Every server the deployment names is the local one.
    const std::string config = testsupport::readFile(fs::path(j.installedProgram()).parent_path().parent_path().string()
                                                     + "/configInfo.xml");
    EXPECT_EQ(std::string::npos, config.find(".invalid")) << config;
    ASSERT_TRUE(j.start()) << j.logTail();

    // Korea: the member logs in and reaches the vehicle list, their name
    // in the top bar.
    ASSERT_NO_FATAL_FAILURE(j.acceptTerms());
    ASSERT_TRUE(j.waitShown("idControl").found) << j.shownNames();
    const QString tab = highlightedTab(j);
    EXPECT_FALSE(tab.isEmpty()) << j.shownNames();
    EXPECT_TRUE(j.now("footer").found) << j.shownNames();
    ASSERT_TRUE(j.typeInto("idControl", "lm.driver"));
    ASSERT_TRUE(j.typeInto("pwControl", "sample-pass-lm"));
    ASSERT_TRUE(j.click("button_login"));
    ASSERT_TRUE(reachVehicleList(j, "Aster")) << j.shownNames() << j.logTail();
    EXPECT_EQ(QStringLiteral("lm.driver"), j.waitShown("accountName").text) << j.shownNames();
    j.shot("korea-vehicles");

    // Europe: nobody is logged in; the guest's vehicle comes from the
    // European server, not a network error.
    ASSERT_NO_FATAL_FAILURE(changeRegion(j, "Europe"));
    ASSERT_TRUE(j.waitShown("homeBrand_lustrem_btn").found) << j.shownNames();
    EXPECT_TRUE(j.waitGone("accountName")) << j.now("accountName").text.toStdString();
    j.shot("europe-brands");
    ASSERT_TRUE(j.click("homeBrand_lustrem_btn"));
    ASSERT_TRUE(reachVehicleList(j, "Navi 10 EU")) << j.shownNames() << j.logTail();
    EXPECT_FALSE(j.now("LoginPopupFrame").found) << j.shownNames();
    EXPECT_FALSE(j.now("accountName").found) << j.now("accountName").text.toStdString();
    j.shot("europe-vehicles");

    // Back in Korea: the brand page as it was left, its tab highlighted,
    // the footer shown.
    ASSERT_NO_FATAL_FAILURE(changeRegion(j, "South Korea"));
    ASSERT_TRUE(j.waitShown("idControl").found) << j.shownNames();
    journey::Journey::waitUntil([&] { return highlightedTab(j) == tab && j.now("footer").found; });
    j.shot("korea-again");
    EXPECT_EQ(tab, highlightedTab(j)) << j.shownNames();
    EXPECT_TRUE(j.now("footer").found) << j.shownNames();
}

TEST(RegionJourney, TheServiceKeySequenceOpensItsPageFromEachRegionsBrandPage)
{
    journey::Journey j("service-page");
    if (!j.ready())
        GTEST_SKIP() << j.whyNotReady();
    ASSERT_NO_FATAL_FAILURE(journey::freshUserFolders());
    ASSERT_TRUE(j.start()) << j.logTail();

    ASSERT_NO_FATAL_FAILURE(j.acceptTerms());
    ASSERT_TRUE(j.waitShown("idControl").found) << j.shownNames();
    typeServiceSequence(j);
    ASSERT_TRUE(j.waitShown("buttonHiddenMenu10").found) << j.shownNames() << j.logTail();
    j.shot("service-page-korea");
    ASSERT_TRUE(j.click("buttonHiddenMenu10"));
    ASSERT_TRUE(j.waitShown("idControl").found) << j.shownNames();
    // Away from the brand page the sequence opens nothing: the settings
    // page stays once the window has handled the sequence's last key.
    ASSERT_TRUE(j.click("settingImg")) << j.shownNames();
    ASSERT_TRUE(j.waitShown("country_combo").found) << j.shownNames();
    typeServiceSequence(j);
    // The region list, opened by a click after the keys, shows once the
    // window has handled every key before it.
    ASSERT_TRUE(j.click("country_combo")) << j.shownNames();
    ASSERT_TRUE(j.waitText("Europe").found) << j.shownNames();
    EXPECT_FALSE(j.now("buttonHiddenMenu10").found) << j.shownNames();
    EXPECT_TRUE(j.now("country_combo").found) << j.shownNames();

    ASSERT_NO_FATAL_FAILURE(changeRegion(j, "Europe", true));
    ASSERT_TRUE(j.waitShown("homeBrand_lustrem_btn").found) << j.shownNames();
    typeServiceSequence(j);
    ASSERT_TRUE(j.waitShown("buttonHiddenMenu10").found) << j.shownNames();
    j.shot("service-page-europe");
    ASSERT_TRUE(j.click("buttonHiddenMenu10"));
    EXPECT_TRUE(j.waitShown("homeBrand_lustrem_btn").found) << j.shownNames();
}

} // namespace
