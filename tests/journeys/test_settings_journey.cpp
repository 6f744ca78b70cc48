// The settings as a user meets them, driven from outside with the pointer:
// the deletion of earlier downloads from the storage folder, the terms
// answered again, region, brand and language changed and applied with
// their notices; and a start in Arabic, whose window is mirrored until a
// served region and its language are chosen.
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

// The settings page from the top bar's icon.
void openSettings(journey::Journey& j)
{
    ASSERT_TRUE(j.click("settingImg")) << j.shownNames();
    ASSERT_TRUE(j.waitShown("country_combo").found) << j.shownNames();
}

// Waits until the control shows exactly that text.
bool waitShowing(journey::Journey& j, const QString& objectName, const QString& text, int timeoutMs = 30000)
{
    return journey::Journey::waitUntil([&] { return j.now(objectName).text == text; }, timeoutMs);
}

// Picks the entry showing `text` from a list box of the settings page.
void choose(journey::Journey& j, const QString& box, const QString& text)
{
    ASSERT_TRUE(j.click(box)) << box.toStdString();
    ASSERT_TRUE(j.clickText(text)) << text.toStdString() << " " << j.shownNames();
    ASSERT_TRUE(waitShowing(j, box, text)) << box.toStdString() << " shows " << j.now(box).text.toStdString();
}

// True while the window lays itself out from right to left: the top bar's
// home icon stands right of its close icon. Either way both are within the
// window.
bool mirrored(journey::Journey& j)
{
    const journey::Shown logo = j.waitShown("topLogo");
    const journey::Shown home = j.waitShown("homeImg");
    const journey::Shown close = j.waitShown("exitImg");
    EXPECT_TRUE(logo.found && home.found && close.found) << j.shownNames();
    const journey::Shown window = j.now("ApplicationWindow");
    for (const journey::Shown* icon : {&home, &close}) {
        EXPECT_GE(icon->x, window.x);
        EXPECT_LE(icon->x + icon->width, window.x + window.width);
    }
    return home.x > close.x;
}

TEST(SettingsJourney, DeletesEarlierDownloadsAnswersTheTermsAndChangesRegionBrandAndLanguage)
{
    journey::Journey j("settings");
    if (!j.ready())
        GTEST_SKIP() << j.whyNotReady();
    ASSERT_NO_FATAL_FAILURE(journey::freshUserFolders());
    ASSERT_TRUE(j.start()) << j.logTail();
    ASSERT_NO_FATAL_FAILURE(j.acceptTerms());
    ASSERT_TRUE(j.waitShown("idControl").found) << j.shownNames();
    EXPECT_FALSE(mirrored(j));

    openSettings(j);
    j.shot("settings-korea");
    // Korea: no brand to choose, the region and language boxes wide.
    EXPECT_EQ(QStringLiteral("South Korea"), j.now("country_combo").text);
    EXPECT_FALSE(j.now("brand_combo").found);
    EXPECT_EQ(397, j.now("country_combo").width);

    // What earlier downloads and the user left in the storage folder the
    // page names: only map data folders (a version file named as the
    // folder) go, with all they hold.
    const std::string storage = j.now("storageFolder").text.toStdString();
    ASSERT_FALSE(storage.empty()) << j.shownNames();
    const struct {
        const char* file;
        bool goes;
    } entries[] = {
        {"LA8_2024/LA8_2024.ver", true},
        {"LA8_2024/maps/region1.dat", true},
        {"LC12.KOR/LC12.KOR.ver", true},
        {"Old/Old.ver.bak", false},
        {"Photos/holiday.jpg", false},
        {"Mixed/Other.ver", false},
        {".hidden/.hidden.ver", false},
        {"notes.ver", false},
    };
    for (const auto& e : entries)
        testsupport::writeFile(storage + "/" + e.file, "data");

    ASSERT_TRUE(j.click("deleteButton"));
    ASSERT_TRUE(j.waitShown("bodyText").found) << j.shownNames();
    j.shot("delete-question");
    ASSERT_TRUE(j.click("button_yes"));
    const journey::Shown result = j.waitShown("resultText", 60000);
    ASSERT_TRUE(result.found) << j.shownNames();
    EXPECT_EQ(QStringLiteral("Files are deleted."), result.text);
    j.shot("delete-done");
    for (const auto& e : entries)
        EXPECT_EQ(!e.goes, fs::exists(storage + "/" + e.file)) << e.file;
    EXPECT_FALSE(fs::exists(storage + "/LA8_2024"));
    ASSERT_TRUE(j.click("button_yes"));
    ASSERT_TRUE(j.waitShown("country_combo").found) << j.shownNames();

    // The terms: the answers given at the start are shown; one is taken
    // back, and the page shows it so when opened again.
    ASSERT_TRUE(j.click("termsButton"));
    ASSERT_TRUE(j.waitShown("consignmentAgreeRadioUse").found) << j.shownNames();
    EXPECT_TRUE(j.now("consignmentAgreeRadioUse").checked);
    // The licence, agreed to, is only shown, not asked again.
    EXPECT_FALSE(j.now("naviSystemSWLicenseRadioUse").found);
    ASSERT_TRUE(j.click("consignmentAgreeUnUse"));
    j.shot("terms-changed");
    ASSERT_TRUE(j.click("button_yes"));
    ASSERT_TRUE(j.waitShown("country_combo").found) << j.shownNames();
    ASSERT_TRUE(j.click("termsButton"));
    ASSERT_TRUE(j.waitShown("consignmentAgreeUnUse").found) << j.shownNames();
    EXPECT_TRUE(j.now("consignmentAgreeUnUse").checked);
    EXPECT_FALSE(j.now("consignmentAgreeRadioUse").checked);
    ASSERT_TRUE(j.click("button_yes"));
    ASSERT_TRUE(j.waitShown("country_combo").found) << j.shownNames();

    // Europe: the brand box appears, the boxes narrow, the language is the
    // region's first; a brand and another language are picked.
    choose(j, "country_combo", "Europe");
    ASSERT_TRUE(j.waitShown("brand_combo").found) << j.shownNames();
    EXPECT_EQ(261, j.now("country_combo").width);
    EXPECT_EQ(QStringLiteral("English"), j.now("language_combobox").text);
    choose(j, "brand_combo", "ZOL");
    choose(j, "language_combobox", "German");
    j.shot("settings-europe");
    EXPECT_EQ(QStringLiteral("ZOL"), j.now("brand_combo").text);
    EXPECT_EQ(QStringLiteral("German"), j.now("language_combobox").text);

    // Apply: the region notice, then the region's own terms to agree to.
    ASSERT_TRUE(j.click("button_yes"));
    ASSERT_TRUE(j.waitShown("regionText").found) << j.shownNames();
    j.shot("region-notice");
    ASSERT_TRUE(j.click("button_yes"));
    ASSERT_TRUE(j.waitShown("naviSystemSWLicenseRadioUse").found) << j.shownNames();
    j.shot("europe-terms");
    ASSERT_TRUE(j.click("naviSystemSWLicenseRadioUse"));
    ASSERT_TRUE(j.click("button_yes"));
    ASSERT_TRUE(j.waitGone("naviSystemSWLicenseRadioUse")) << j.shownNames();
    j.shot("europe-home");

    // The choices were kept: the page shows them when opened again.
    openSettings(j);
    EXPECT_EQ(QStringLiteral("Europe"), j.now("country_combo").text);
    EXPECT_EQ(QStringLiteral("ZOL"), j.now("brand_combo").text);
    EXPECT_EQ(QStringLiteral("German"), j.now("language_combobox").text);

    // Only the brand changed: the brand notice.
    choose(j, "brand_combo", "PRAVENU");
    ASSERT_TRUE(j.click("button_yes"));
    ASSERT_TRUE(j.waitShown("brandText").found) << j.shownNames();
    j.shot("brand-notice");
    ASSERT_TRUE(j.click("button_yes"));
    ASSERT_TRUE(j.waitGone("brandText")) << j.shownNames();
    openSettings(j);
    EXPECT_EQ(QStringLiteral("PRAVENU"), j.now("brand_combo").text);
    j.shot("settings-pravenu");
}

// The settings file a program set up for the Middle East leaves: its
// region and the region's language, Arabic.
void setUpForTheMiddleEast()
{
    const char* config = std::getenv("XDG_CONFIG_HOME");
    ASSERT_NE(nullptr, config);
    testsupport::writeFile(std::string(config) + "/Orvando/qeb.ini", "[common]\r\nRegion=ME\r\nCurrentLanguage=ar_ME\r\n");
}

TEST(SettingsJourney, ArabicMirrorsTheWindowUntilAServedRegionIsChosen)
{
    journey::Journey j("settings-arabic");
    if (!j.ready())
        GTEST_SKIP() << j.whyNotReady();
    ASSERT_NO_FATAL_FAILURE(journey::freshUserFolders());
    setUpForTheMiddleEast();
    ASSERT_TRUE(j.start()) << j.logTail();

    // The server does not serve the Middle East from here: its notice, in
    // a window laid out from right to left.
    ASSERT_TRUE(j.waitText("Regional Change Information").found) << j.shownNames();
    j.shot("region-not-served");
    EXPECT_TRUE(mirrored(j));

    // OK: the settings page with the served region and its language, and
    // the window the right way round again.
    ASSERT_TRUE(j.click("button_yes"));
    ASSERT_TRUE(j.waitShown("country_combo").found) << j.shownNames();
    EXPECT_TRUE(waitShowing(j, "country_combo", "South Korea")) << j.now("country_combo").text.toStdString();
    EXPECT_TRUE(waitShowing(j, "language_combobox", "Korean")) << j.now("language_combobox").text.toStdString();
    j.shot("settings-served-region");
    EXPECT_FALSE(mirrored(j));

    // Applied: the region notice, then Korea's terms.
    ASSERT_TRUE(j.click("button_yes"));
    ASSERT_TRUE(j.waitShown("regionText").found) << j.shownNames();
    ASSERT_TRUE(j.click("button_yes"));
    ASSERT_NO_FATAL_FAILURE(j.acceptTerms());
    ASSERT_TRUE(j.waitShown("idControl").found) << j.shownNames();
    j.shot("korea-home");
    EXPECT_FALSE(mirrored(j));
}

} // namespace
