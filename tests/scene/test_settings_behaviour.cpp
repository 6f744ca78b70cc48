// The settings side of SceneController on real settings files in the
// test's temporary home: the documents of each region and language, the
// settings page's save and cancel, the agreements, the SD-card guide
// choice and the texts with a placeholder.
#include "scene/SceneController.h"
#include "scene/UpdateSceneController.h"
#include "scene/support/CommonSettings.h"

#include "foundation/ApplicationContext.h"
#include "foundation/settings/IniKey.h"
#include "platform/HPlatformInterface.h"
#include "testsupport/TestFiles.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

#include <memory>

namespace {

using testsupport::common;
using testsupport::facade;
using testsupport::setCommon;

// Runs the settings logic against stored values and checks both sides: what the controller's
// getters return and what the settings files hold. The controller counts regions and brands
// (region 0 is KR and 3 is EU, brand 1 is ZO and 2 is PV), while the common settings hold the
// letter codes. Agreements and auto-login are kept per region, auto-login in a section of the
// brand. Tests put stored values in place through the facade, change the controller as a page
// would, and then let save or cancel settle the difference.
std::string ofRegion(int region, eKeyOfINI key, int section = IniSection::COMMON)
{
    std::string value;
    facade()->getQebINI(region, toInt(key), value, section);
    return value;
}

// update is built with a pointer to scene and declared after it, so it is also destroyed first.
class SettingsBehaviour : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Written before the controllers are built, so that they start from Korea, LM and Korean
        // and not from what the test before left in the files.
        setCommon(eKeyOfINI::Region, "KR");
        setCommon(eKeyOfINI::Brand, "LM");
        setCommon(eKeyOfINI::CurrentLanguage, "ko_KR");
        scene = std::make_unique<SceneController>(facade());
        update = std::make_unique<UpdateSceneController>(facade(), scene.get());
    }
    std::unique_ptr<SceneController> scene;
    std::unique_ptr<UpdateSceneController> update;
};

} // namespace

TEST_F(SettingsBehaviour, DocumentsOfEveryRegionAndLanguage)
{
    // Each row gives the suffix expected for each document. The software licence follows region
    // and language together: RU gives ruRU with ru_RU but enRU with en_UK. Terms and consignment
    // look at the region only, koKR in Korea and enUS elsewhere. The collection column also
    // follows the language inside Korea, where en_US gives enKR. Pairs without a match of their
    // own fall back: is_IS in EU and fr_CA in CA to enUK, the unknown region XX to enUS.
    const struct {
        const char* region;
        const char* language;
        const char* software;
        const char* terms;
        const char* consignment;
        const char* collection;
    } cases[] = {
        {"KR", "ko_KR", "koKR", "koKR", "koKR", "koKR"},
        {"KR", "en_US", "koKR", "koKR", "koKR", "enKR"},
        {"US", "en_US", "enUS", "enUS", "enUS", "enUS"},
        {"NZ", "en_UK", "enUS", "enUS", "enUS", "enUS"},
        {"BR", "pt_PT", "enUS", "enUS", "enUS", "enUS"},
        {"AU", "en_UK", "enAU", "enUS", "enUS", "enUS"},
        {"ME", "ar_ME", "enME", "enUS", "enUS", "enUS"},
        {"RU", "ru_RU", "ruRU", "enUS", "enUS", "enUS"},
        {"RU", "en_UK", "enRU", "enUS", "enUS", "enUS"},
        {"TR", "tr_TR", "trTR", "enUS", "enUS", "enUS"},
        {"TR", "en_UK", "enUK", "enUS", "enUS", "enUS"},
        {"EU", "de_DE", "deDE", "enUS", "enUS", "enUS"},
        {"EU", "nb_NO", "nbNO", "enUS", "enUS", "enUS"},
        {"EU", "uk_UA", "ukUA", "enUS", "enUS", "enUS"},
        {"EU", "en_UK", "enUK", "enUS", "enUS", "enUS"},
        {"EU", "is_IS", "enUK", "enUS", "enUS", "enUS"},
        {"CA", "fr_EU", "frEU", "enUS", "enUS", "enUS"},
        {"CA", "fr_CA", "enUK", "enUS", "enUS", "enUS"},
        {"XX", "en_US", "enUS", "enUS", "enUS", "enUS"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.region) + " " + c.language);
        // Only the stored region code changes here, not the controller's region type, so the
        // choice of documents has to rest on the stored code.
        setCommon(eKeyOfINI::Region, c.region);
        scene->setCurrentLanguage(c.language);
        // Asked for after region and language are both set, because the software licence depends
        // on the pair.
        scene->sendSettingDocReadeRequest();
        EXPECT_EQ(QString("TermsOfUse/TermsOfUse_%1.html").arg(c.software), scene->getNaviSoftwareLicenseDoc());
        EXPECT_EQ(QString("License_C/License_C_%1.html").arg(c.terms), scene->getTermsofUseDoc());
        EXPECT_EQ(QString("License_D/License_D_%1.html").arg(c.consignment), scene->getConsignmentAgreeDoc());
        // These two return a complete qrc address, while the getters above return a path relative
        // to the document folder.
        EXPECT_EQ(QString("qrc:/Resource/doc/License_C/License_C_%1.html").arg(c.collection),
                  scene->termsOfUseCollectionPersonalInformation());
        EXPECT_EQ(QString("qrc:/Resource/doc/License_D/License_D_%1.html").arg(c.collection),
                  scene->termsOfUseProcessingPersonalInformation());
        EXPECT_EQ(QString("License.html"), scene->getLicenseDoc());
    }
}

TEST_F(SettingsBehaviour, SavingARegionChangeCarriesTheAgreementsOver)
{
    // Korea agreed to everything; Europe to nothing yet.
    for (eKeyOfINI key : {eKeyOfINI::TermsAgreeCheck, eKeyOfINI::ConsignmentAgreeCheck,
                          eKeyOfINI::NaviSoftwareLicenseCheck}) {
        // 0 is Korea and 3 is Europe. Opposite values show later whose settings a check was read
        // from.
        facade()->setQebINI(0, toInt(key), "1", IniSection::COMMON);
        facade()->setQebINI(3, toInt(key), "0", IniSection::COMMON);
    }
    const std::string folder = testsupport::makeTempDir("save");
    scene->setStorageFolder(QString::fromStdString(folder));
    scene->setBrandType(0);
    // The save compares each check with the value stored for the region being left. True equals
    // Korea's "1", so it counts as untouched and Europe's "0" takes its place. The false given to
    // the software licence below differs from Korea's "1", so it counts as the user's choice and
    // goes to Europe.
    scene->setTermsAgreeCheck(true);
    scene->setConsignmentAgreeCheck(true);
    scene->setNaviSoftwareLicenseCheck(false); // changed on the page, differs from Korea's stored value
    // Held in the controller only; the common settings get the language with the save.
    scene->sendCurrentLanguage("de_DE");
    scene->setAutoLogin(false);

    QSignalSpy region(scene.get(), &SceneController::regionChanged);
    QSignalSpy regionShow(scene.get(), &SceneController::regionInfoShowChanged);
    // Region goes from 0 to 3 and brand from 0 to 1, so this one save raises both notices. The
    // same call further down finds nothing changed and takes both back.
    scene->sendSettingsSave(3, 1);

    EXPECT_EQ("EU", common(eKeyOfINI::Region));
    EXPECT_EQ("ZO", common(eKeyOfINI::Brand));
    EXPECT_EQ("de_DE", common(eKeyOfINI::CurrentLanguage));
    EXPECT_EQ(folder, common(eKeyOfINI::StorageFolder));
    EXPECT_EQ(3, scene->getRegionType());
    // The header names the region saved, not the one before.
    EXPECT_EQ(QString("Europe"), scene->getLocation());
    EXPECT_EQ(1, scene->getBrandType());
    EXPECT_TRUE(scene->getRegionInfoShow());
    EXPECT_TRUE(scene->getBrandInfoShow());
    // At least one signal: the pages must hear of the change, but how often a save emits is left
    // open.
    EXPECT_GE(region.count(), 1);
    EXPECT_GE(regionShow.count(), 1);
    // Equal to Korea's stored value: Europe's own value is loaded.
    EXPECT_FALSE(scene->getTermsAgreeCheck());
    EXPECT_FALSE(scene->getConsignmentAgreeCheck());
    // Changed on the page: written for Europe.
    EXPECT_EQ("0", ofRegion(3, eKeyOfINI::NaviSoftwareLicenseCheck));
    // The save has chosen the documents anew for EU and de_DE; no separate document request was
    // made.
    EXPECT_EQ(QString("TermsOfUse/TermsOfUse_deDE.html"), scene->getNaviSoftwareLicenseDoc());

    // Saving again without a change shows no region notice.
    scene->sendSettingsSave(3, 1);
    EXPECT_FALSE(scene->getRegionInfoShow());
    EXPECT_FALSE(scene->getBrandInfoShow());
}

TEST_F(SettingsBehaviour, KoreaKeepsTheBrandInUse)
{
    scene->setBrandType(2);
    // For region 0 the brand argument is ignored: the 1 handed in is dropped, and the 2 in use
    // stays and is stored as PV.
    scene->sendSettingsSave(0, 1);
    EXPECT_EQ(2, scene->getBrandType());
    EXPECT_EQ("PV", common(eKeyOfINI::Brand));
    EXPECT_EQ("KR", common(eKeyOfINI::Region));
}

// The saved auto-login flag is the one the next cancel and the next start
// read: the brand's own section of the region's file.
TEST_F(SettingsBehaviour, SavedAutoLoginIsWhatTheBrandReadsBack)
{
    for (const bool on : {true, false}) {
        SCOPED_TRACE(on);
        // The file starts with the opposite of the value to be saved, so a save that wrote
        // nothing, or wrote to another section, would be noticed. Brand 2 belongs to the section
        // PV.
        facade()->setQebINI(0, toInt(eKeyOfINI::AutoLogin), on ? "0" : "1", IniSection::PV);
        scene->setBrandType(2);
        scene->setAutoLogin(on);
        scene->sendSettingsSave(0, 2);
        EXPECT_EQ(on ? "1" : "0", ofRegion(0, eKeyOfINI::AutoLogin, IniSection::PV));
        // Flipped in memory only, so the value expected after the cancel can come from nowhere but
        // the stored flag.
        scene->setAutoLogin(!on);
        scene->sendSettingsCancel();
        EXPECT_EQ(on, scene->getAutoLogin());
    }
}

// A region list without a selection hands -1: nothing of the set is saved
// and the region in use stays (it never silently becomes Korea).
TEST_F(SettingsBehaviour, NoRegionChosenSavesNothing)
{
    setCommon(eKeyOfINI::Region, "EU");
    setCommon(eKeyOfINI::Brand, "ZO");
    scene->setRegionType(3);
    scene->setBrandType(1);
    scene->sendCurrentLanguage("fr_EU");
    // -1 stands for no selection, while 10 and 42 lie past the last region number. All three are
    // refused in the same way.
    for (const int region : {-1, 10, 42}) {
        SCOPED_TRACE(region);
        // Cleared on each pass, so that a notice seen below could only come from this save.
        scene->setRegionInfoShow(false);
        scene->sendSettingsSave(region, 2);
        EXPECT_EQ("EU", common(eKeyOfINI::Region));
        EXPECT_EQ("ZO", common(eKeyOfINI::Brand));
        // Still the language from SetUp. The fr_EU chosen above would be a valid value, but a
        // refused region holds back the whole set and not just the region.
        EXPECT_EQ("ko_KR", common(eKeyOfINI::CurrentLanguage));
        EXPECT_EQ(3, scene->getRegionType());
        EXPECT_EQ(1, scene->getBrandType());
        EXPECT_FALSE(scene->getRegionInfoShow());
    }
}

TEST_F(SettingsBehaviour, CancelBringsTheStoredSetBackAndWritesNothing)
{
    const std::string folder = testsupport::makeTempDir("stored");
    setCommon(eKeyOfINI::StorageFolder, folder);
    setCommon(eKeyOfINI::Region, "KR");
    setCommon(eKeyOfINI::CurrentLanguage, "en_US");
    facade()->setQebINI(0, toInt(eKeyOfINI::TermsAgreeCheck), "1", IniSection::COMMON);
    facade()->setQebINI(0, toInt(eKeyOfINI::ConsignmentAgreeCheck), "0", IniSection::COMMON);
    facade()->setQebINI(0, toInt(eKeyOfINI::NaviSoftwareLicenseCheck), "1", IniSection::COMMON);
    // Stored under ZO because the cancel reads auto-login from the section of the brand in use,
    // which the next line sets to 1.
    facade()->setQebINI(0, toInt(eKeyOfINI::AutoLogin), "1", IniSection::ZO);
    scene->setBrandType(1);

    // The page changed everything.
    scene->setStorageFolder("/somewhere/else");
    scene->setRegionType(3);
    // The brand chosen on the page is kept apart from the brand in use. The cancel brings it back
    // to 1, the brand in use, although the common settings still hold LM from SetUp.
    scene->setSettingBrandType(2);
    scene->sendCurrentLanguage("fr_EU");
    scene->setTermsAgreeCheck(false);
    scene->setAutoLogin(false);

    // Created after the page's own language change, so the one signal counted is the cancel's step
    // from fr_EU to en_US.
    QSignalSpy language(scene.get(), &SceneController::languageChanged);
    scene->sendSettingsCancel();
    EXPECT_EQ(QString::fromStdString(folder), scene->getStorageFolder());
    EXPECT_EQ(0, scene->getRegionType());
    EXPECT_EQ(1, scene->getSettingBrandType());
    EXPECT_EQ(QString("en_US"), scene->getCurrentLanguage());
    ASSERT_EQ(1, language.count());
    EXPECT_TRUE(scene->getTermsAgreeCheck());
    EXPECT_FALSE(scene->getConsignmentAgreeCheck());
    EXPECT_TRUE(scene->getNaviSoftwareLicenseCheck());
    EXPECT_TRUE(scene->getAutoLogin());
    EXPECT_EQ(folder, common(eKeyOfINI::StorageFolder));
    EXPECT_EQ("en_US", common(eKeyOfINI::CurrentLanguage));
}

TEST_F(SettingsBehaviour, AgreementsAreWrittenOnlyInConsentMode)
{
    // The region is set to Korea here because the checks below read the agreements of region 0.
    ApplicationContext::getInstance().setRegion("KR");
    for (eKeyOfINI key : {eKeyOfINI::TermsAgreeCheck, eKeyOfINI::ConsignmentAgreeCheck,
                          eKeyOfINI::NaviSoftwareLicenseCheck})
        facade()->setQebINI(0, toInt(key), "0", IniSection::COMMON);
    std::vector<std::string> order;
    QObject::connect(scene.get(), &SceneController::termsAgreeCheckChanged, [&] { order.push_back("terms"); });
    QObject::connect(scene.get(), &SceneController::consignmentAgreeCheckChanged,
                     [&] { order.push_back("consignment"); });
    QObject::connect(scene.get(), &SceneController::naviSoftwareLicenseCheckChanged,
                     [&] { order.push_back("software"); });

    // The region notice flag is what makes consent mode. While it is off, the answers change the
    // controller's values and emit signals, but the stored "0" stays.
    scene->setRegionInfoShow(false);
    scene->sendTermsAgree(true, true); // consignment missing: false
    EXPECT_TRUE(scene->getNaviSoftwareLicenseCheck());
    EXPECT_TRUE(scene->getTermsAgreeCheck());
    EXPECT_FALSE(scene->getConsignmentAgreeCheck());
    // The consignment stays refused: only the changes are announced.
    EXPECT_EQ((std::vector<std::string>{"terms", "software"}), order);
    EXPECT_EQ("0", ofRegion(0, eKeyOfINI::TermsAgreeCheck));

    scene->setRegionInfoShow(true);
    // With the flag on, the answers are written. Terms and software licence were already true
    // before this call and are still stored as "1", so writing does not depend on a change, unlike
    // the signals.
    scene->sendTermsAgree(true, true, true);
    EXPECT_EQ("1", ofRegion(0, eKeyOfINI::TermsAgreeCheck));
    EXPECT_EQ("1", ofRegion(0, eKeyOfINI::ConsignmentAgreeCheck));
    EXPECT_EQ("1", ofRegion(0, eKeyOfINI::NaviSoftwareLicenseCheck));
}

TEST_F(SettingsBehaviour, TheSdCardGuideChoiceIsSavedOnlyWhenAsked)
{
    QSignalSpy changed(scene.get(), &SceneController::sdCardInfoChanged);
    scene->sendAllowSDCardInfo(true);
    scene->sendAllowSDCardInfo(true);
    EXPECT_EQ(1, changed.count()); // on a change only
    EXPECT_TRUE(scene->getAllowSDCardInfo());
    EXPECT_FALSE(scene->isAllowSDCardInfoUserGuideShowHide()); // not saved yet
    // The guide query follows the stored text and not the value in memory, so it turns true only
    // here. The text "checked" stands for yes. Taking the choice back needs a save too, as the
    // last lines show.
    scene->sendSaveAllowSDCardInfo();
    EXPECT_EQ("checked", common(eKeyOfINI::SDCardAllowInfo));
    EXPECT_TRUE(scene->isAllowSDCardInfoUserGuideShowHide());
    scene->sendAllowSDCardInfo(false);
    scene->sendSaveAllowSDCardInfo();
    EXPECT_FALSE(scene->isAllowSDCardInfoUserGuideShowHide());
}

TEST_F(SettingsBehaviour, TextsWithAPlaceholder)
{
    scene->setBrandType(1);
    scene->setRegionType(3);
    // 7.3 has to become 8: rounding to the nearest whole number would give 7 and ask for less
    // space than is needed.
    scene->setNeededDownloadSpace(7.3);
    // kind picks what fills the placeholder: 0 the brand name, 1 the region name, 2 the selected
    // drive, 3 the space needed in GB. Another kind, such as 9, returns the text as it came. Only
    // the first placeholder is filled, so a second "%s" stays visible.
    const struct {
        int kind;
        const char* text;
        const char* expected;
    } cases[] = {
        {0, "Brand switched to \"%s\".", "Brand switched to \"ZOL\"."},
        {1, "The region has been changed to %s.", "The region has been changed to Europe."},
        {2, "Copy to %s?", "Copy to %s?"}, // no drive selected: unchanged
        {3, "Secure an additional %d GB.", "Secure an additional 8 GB."}, // 7.3 GB rounded up
        {3, "No placeholder", "No placeholder"},
        {9, "Other %s", "Other %s"},
        {0, "%s and %s", "ZOL and %s"}, // one placeholder only
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(QString::fromUtf8(c.expected), scene->sendInsertStringRequest(c.kind, c.text));
    }
    // A whole figure is shown as it is.
    scene->setNeededDownloadSpace(7.0);
    EXPECT_EQ(QString("7 GB"), scene->sendInsertStringRequest(3, "%d GB"));
    scene->setBrandType(3);
    // Brand 3 has no name, so the placeholder is replaced by nothing. This differs from kind 2
    // without a drive, where "%s" stays in the text.
    EXPECT_EQ(QString("Brand: ."), scene->sendInsertStringRequest(0, "Brand: %s."));
    scene->setRegionType(0);
    EXPECT_EQ(QString("In South Korea"), scene->sendInsertStringRequest(1, "In %s"));
}

TEST_F(SettingsBehaviour, TheFreeSpaceCheckLeavesTheShortfallWithTheUpdateController)
{
    scene->setStorageFolder(QString::fromStdString(testsupport::makeTempDir("space")));
    // Far more than any disk holds: the shortfall is reported.
    EXPECT_TRUE(scene->getHardDiskFreeSize(1LL << 60));
    // The check returned true, which means too little space. It was called on scene, yet the
    // figure is read from update, because SetUp linked the two.
    const double shortfall = update->getDealerFreeSize().toDouble();
    EXPECT_GT(shortfall, 1e8);
    EXPECT_TRUE(update->getDealerFreeSize().contains('.'));
    // Nothing needed: no shortfall unless the disk is nearly full.
    const QString before = update->getDealerFreeSize();
    // The free space of the machine is unknown, so the result is not asserted. Only when the check
    // finds enough space must the earlier shortfall be left as it was.
    if (!scene->getHardDiskFreeSize(0)) {
        EXPECT_EQ(before, update->getDealerFreeSize());
    }
}
