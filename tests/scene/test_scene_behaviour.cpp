// SceneController's behaviour, group by group, on a real controller over
// the real facade with its settings files in the test's temporary home.
#include "scene/SceneController.h"
#include "scene/UpdateSceneController.h"
#include "scene/support/CommonSettings.h"

#include "foundation/ApplicationContext.h"
#include "foundation/settings/IniKey.h"
#include "platform/HPlatformInterface.h"
#include "events/PlatformFilter.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QSignalSpy>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using testsupport::common;
using testsupport::facade;
using testsupport::setCommon;

// Gives each test a fresh pair of controllers over the facade and checks them from outside:
// getters, Qt properties, signal spies, scene listeners and the stored settings. SetUp fixes
// region, brand and language before it builds the controllers, so a test starts from a known state
// and changes only what it is about. Many tests walk a table of cases on the same controller, so a
// row starts from what the rows before it left behind. How often and in which order signals come
// is checked as strictly as the values.
class SceneBehaviour : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Written before the controllers exist, so whatever they read while being built is this
        // set and not what another test left in the settings.
        setCommon(eKeyOfINI::Region, "KR");
        setCommon(eKeyOfINI::Brand, "LM");
        setCommon(eKeyOfINI::CurrentLanguage, "ko_KR");
        scene = std::make_unique<SceneController>(facade());
        // The update controller is handed a plain pointer to the scene controller, so the scene
        // has to be built first.
        update = std::make_unique<UpdateSceneController>(facade(), scene.get());
        scene->setRegionType(0);
    }

    // Declared before update: members are destroyed in reverse order, so the update controller
    // goes while the scene it points to is still alive.
    std::unique_ptr<SceneController> scene;
    std::unique_ptr<UpdateSceneController> update;
};

} // namespace

// ---- scenes -------------------------------------------------------------------------------

TEST_F(SceneBehaviour, TheSceneBeforeIsRecordedExceptAroundTheSettingsLayer)
{
    // The recorded flag tells whether the scene being left becomes the scene before. Going 2 -> 3
    // records 2, while 3 -> 10 and 10 -> 3 leave the earlier value alone. The target alone does
    // not decide: 99 is recorded when reached from 2 but not from 10. Asking for the current scene
    // again, 3 -> 3, records 3 as its own predecessor.
    const struct {
        int from;
        int to;
        bool recorded;
    } cases[] = {
        {1, 2, true},    {2, 3, true},     {3, 10, false},  {10, 3, false},  {11, 2, false},
        {2, 31, false},  {2, 32, false},   {2, 34, false},  {2, 35, false},  {2, 72, false},
        {2, 73, false},  {2, 74, false},   {2, 500, false}, {2, 501, false}, {10, 99, false},
        {2, 99, true},   {3, 3, true},     {7, 71, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " -> " + std::to_string(c.to));
        scene->sendCurrentViewMode(40);  // a known scene before
        scene->sendCurrentViewMode(c.from);
        // Read back instead of assumed to be 40, because the step from 40 to the row's first scene
        // follows the same recording rule.
        const int before = scene->getBeforeSceneId();
        // Created after the two preparing steps, so it counts only the change under test.
        QSignalSpy recorded(scene.get(), &SceneController::beforeSceneIdChanged);
        scene->sendCurrentViewMode(c.to);
        EXPECT_EQ(c.to, scene->getSceneId());
        EXPECT_EQ(c.recorded ? c.from : before, scene->getBeforeSceneId());
        EXPECT_EQ(c.recorded ? 1 : 0, recorded.count());
    }
}

TEST_F(SceneBehaviour, EachSceneShowsItsDocument)
{
    // Scene 32 is the row pair where the region matters: region 0 gets the Korean terms document,
    // region 3 the general one. Different scenes may share a document, as 7 and 71 do. Scenes 27,
    // 78 and the unknown 12345 have an empty address.
    const struct {
        int region;
        int scene;
        const char* document;
    } cases[] = {
        {0, 0, "qrc:/qml/QebHome.qml"},
        {0, 2, "qrc:/qml/scene/VehicleInfoList.qml"},
        {0, 7, "qrc:/qml/scene/UpdateDownload.qml"},
        {0, 71, "qrc:/qml/scene/UpdateDownload.qml"},
        {0, 12, "qrc:/qml/scene/UpdateDownloadCancel.qml"},
        {0, 79, "qrc:/qml/scene/PortableDeviceCopy.qml"},
        {0, 32, "qrc:/qml/popup/SettingsTermsAndConditionsKor.qml"},
        {3, 32, "qrc:/qml/popup/SettingsTermsAndConditions.qml"},
        {0, 27, ""},
        {0, 78, ""},
        {0, 12345, ""},
        {0, 50623, "qrc:/qml/scene/HiddenMenu.qml"},
        {0, 40107, "qrc:/qml/popup/UpdateCompleteDownLoadFolderNameError.qml"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scene);
        // Set before the scene is asked for, so the region is already in place when the document
        // is chosen.
        scene->setRegionType(c.region);
        scene->sendCurrentViewMode(c.scene);
        EXPECT_EQ(QString(c.document), scene->getSceneQmlAddress());
        // The id is taken over even when there is no document for it: after 12345 the address is
        // empty and the id is 12345.
        EXPECT_EQ(c.scene, scene->getSceneId());
    }
}

TEST_F(SceneBehaviour, BackToTheSceneBefore)
{
    scene->sendCurrentViewMode(2);
    scene->sendCurrentViewMode(3);
    ASSERT_EQ(2, scene->getBeforeSceneId());

    // The argument equal to the scene before: nothing happens.
    QSignalSpy ids(scene.get(), &SceneController::sceneIdChanged);
    // The scene before is 2 and the argument is 2, so the controller must stay on 3 without a
    // signal.
    scene->sendBeforeSceneViewMode(2);
    EXPECT_EQ(0, ids.count());
    EXPECT_EQ(3, scene->getSceneId());

    // Otherwise the scene before is shown, and stays the scene before.
    std::vector<std::string> order;
    QObject::connect(scene.get(), &SceneController::sceneIdChanged, [&] { order.push_back("id"); });
    QObject::connect(scene.get(), &SceneController::sceneQmlAddressChanged, [&] { order.push_back("address"); });
    scene->sendBeforeSceneViewMode(0);
    EXPECT_EQ(2, scene->getSceneId());
    EXPECT_EQ(2, scene->getBeforeSceneId());
    EXPECT_EQ(QString("qrc:/qml/scene/VehicleInfoList.qml"), scene->getSceneQmlAddress());
    // The id is announced before the address, and each once. A handler of the id signal must
    // therefore not count on the address signal having come already.
    EXPECT_EQ((std::vector<std::string>{"id", "address"}), order);
}

TEST_F(SceneBehaviour, GoingBackFromTheInsertConfirmations)
{
    const std::pair<int, int> cases[] = {{67, 66}, {69, 68}, {47, 0}, {3, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        // The scene named in the argument is never entered here, so the argument alone picks the
        // target: 67 leads to 66 although the controller was somewhere else. 47 and 3 lead to the
        // home scene 0.
        scene->sendGotoBack(c.first);
        EXPECT_EQ(c.second, scene->getSceneId());
    }
}

TEST_F(SceneBehaviour, AQmlWriteOfTheSceneIdStoresAndSignalsNothing)
{
    QSignalSpy ids(scene.get(), &SceneController::sceneIdChanged);
    // The property accepts the write and the getter returns 42, but sceneIdChanged stays silent. A
    // change that pages must notice goes through sendCurrentViewMode, which signals.
    EXPECT_TRUE(scene->setProperty("nSceneID", 42));
    EXPECT_EQ(42, scene->getSceneId());
    EXPECT_EQ(0, ids.count());
}

TEST_F(SceneBehaviour, TheHomeSceneClearsTheAccount)
{
    scene->setAccountEMail("lm.driver");
    scene->sendCurrentViewMode(2);
    EXPECT_EQ(QString("lm.driver"), scene->getAccountEMail());
    // Scene 2 has just left the account in place, so the clearing is tied to entering scene 0 and
    // not to scene changes in general.
    scene->sendCurrentViewMode(0);
    EXPECT_TRUE(scene->getAccountEMail().isEmpty());
}

// ---- scene listeners ------------------------------------------------------------------------

namespace {

// Notes each call's state and type in order of arrival, then runs the reaction if one is set. The
// reaction runs inside the controller's delivery, so a test can use it to change the listeners
// while an event is still being handed out.
struct Recorder : IHSceneListener {
    std::vector<std::pair<int, int>> events;
    std::function<void()> reaction;
    void onSceneState(int state, int type) override
    {
        events.emplace_back(state, type);
        if (reaction)
            reaction();
    }
};

} // namespace

TEST_F(SceneBehaviour, ListenersGetTheEventsOfTheirFilterAndCanLeave)
{
    Recorder login, vehicle, update;
    // The order counts: the vehicle listener is registered before the update listener, so its
    // reaction can remove the other one before that one's turn comes.
    const std::pair<Recorder*, int> listeners[] = {{&login, LOGINM}, {&vehicle, VEHICLEM}, {&update, UPDATEM}};
    for (const auto& l : listeners) {
        scene->addSceneListener(l.first);
        scene->subscribeEvent(l.second, l.first);
    }
    // The vehicle listener's reaction takes the update listener away.
    vehicle.reaction = [&] { scene->removeSceneListener(&update); };
    scene->onSceneState(LOGINM, 1);
    // The mask fits both the vehicle and the update listener. The vehicle listener is called first
    // and removes the other, which must then be skipped within this same delivery; the login
    // listener's filter does not match.
    scene->onSceneState(VEHICLEM | UPDATEM, 907);
    // The only listener with this filter has left, so nobody records the event. The SETTINGM event
    // after it never had a subscriber.
    scene->onSceneState(UPDATEM, 40);
    scene->onSceneState(SETTINGM, 0);
    EXPECT_EQ((std::vector<std::pair<int, int>>{{LOGINM, 1}}), login.events);
    // A listener receives the whole mask that was sent, VEHICLEM | UPDATEM, and not just the bit
    // it subscribed to.
    EXPECT_EQ((std::vector<std::pair<int, int>>{{VEHICLEM | UPDATEM, 907}}), vehicle.events);
    EXPECT_TRUE(update.events.empty());
}

TEST_F(SceneBehaviour, SelectingABrandReachesTheLoginListener)
{
    Recorder login;
    scene->addSceneListener(&login);
    scene->subscribeEvent(LOGINM, &login);
    QSignalSpy setting(scene.get(), &SceneController::settingBrandChanged);
    QSignalSpy brand(scene.get(), &SceneController::brandChanged);
    scene->selectBrand(1);
    EXPECT_EQ(1, scene->getBrandType());
    EXPECT_EQ(1, scene->getSettingBrandType());
    EXPECT_EQ(1, setting.count());
    EXPECT_EQ(1, brand.count());
    // The listener gets type 0 although brand 1 was selected, so it has to ask the controller for
    // the brand.
    EXPECT_EQ((std::vector<std::pair<int, int>>{{LOGINM, 0}}), login.events);
}

// ---- brand, fonts, colours -----------------------------------------------------------------

TEST_F(SceneBehaviour, FontsAndColourFollowBrandAndLanguage)
{
    const QString dir = "qrc:/Resource/fonts/";
    // The font depends on brand and language together: Arabic moves brand 1 to NotoSans but leaves
    // brand 0 on its usual font, and brand 2 has separate files for Korean. The colour follows the
    // brand alone. Brand 7 gets the same fonts and colour as brand 3.
    const struct {
        int brand;
        const char* language;
        const char* regular;
        const char* bold;
        const char* emphasis;
        const char* colour;
    } cases[] = {
        {0, "en_US", "LustremSansTextGlobal-Regular.otf", "LustremSansTextGlobal-Medium.otf", "Medium", "#A36B4F"},
        {0, "ar_ME", "LustremSansTextGlobal-Regular.otf", "LustremSansTextGlobal-Medium.otf", "Medium", "#A36B4F"},
        {1, "ko_KR", "ZolSignatureRegular.ttf", "ZolSignatureBold.ttf", "Bold", "#05141F"},
        {1, "ar_ME", "NotoSans-Regular.ttf", "NotoSans-Bold.ttf", "Bold", "#05141F"},
        {2, "ko_KR", "PravenuSansHeadKROTFRegular.otf", "PravenuSansHeadKROTFMedium.otf", "Medium", "#002C5F"},
        {2, "de_DE", "PravenuSansHead-Regular.otf", "PravenuSansHead-Medium.otf", "Medium", "#002C5F"},
        {3, "ko_KR", "LustremSansTextGlobal-Regular.otf", "LustremSansTextGlobal-Medium.otf", "Medium", "#4B535D"},
        {7, "en_UK", "LustremSansTextGlobal-Regular.otf", "LustremSansTextGlobal-Medium.otf", "Medium", "#4B535D"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.brand) + " " + c.language);
        scene->setBrandType(c.brand);
        // Taken after the brand is set, so the expected signal count covers only what the language
        // does. In the second row the font is the same for en_US and ar_ME, so no signal may come.
        const QString fontBefore = scene->getFontInfo();
        QSignalSpy font(scene.get(), &SceneController::fontInfoChanged);
        scene->sendCurrentLanguage(c.language);
        EXPECT_EQ(dir + c.regular, scene->getFontInfo());
        EXPECT_EQ(dir + c.bold, scene->getBoldFontInfo());
        EXPECT_EQ((QStringList{"Regular", c.emphasis}), scene->getFontStyle());
        EXPECT_EQ(QString(c.colour), scene->getBrandColor());
        EXPECT_EQ(fontBefore == scene->getFontInfo() ? 0 : 1, font.count()); // on a change only
    }
}

TEST_F(SceneBehaviour, ALanguageMirrorsExactlyForArabic)
{
    // The match is on the full code: "ar" without a country does not mirror. The last row switches
    // mirroring on again after it was off.
    const std::pair<const char*, bool> cases[] = {{"ar_ME", true}, {"en_US", false}, {"ar", false}, {"ar_ME", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        QSignalSpy language(scene.get(), &SceneController::languageChanged);
        QSignalSpy current(scene.get(), &SceneController::currentLanguageChanged);
        scene->sendCurrentLanguage(c.first);
        EXPECT_EQ(c.second, scene->getLayoutMirroringEnabled());
        EXPECT_EQ(QString(c.first), scene->getCurrentLanguage());
        // Must stop the test on failure, since the next line reads the first recorded signal and
        // needs one to be there.
        ASSERT_EQ(1, language.count());
        EXPECT_EQ(QString(c.first), language.first().first().toString());
        EXPECT_EQ(1, current.count());
    }
    EXPECT_EQ("ko_KR", common(eKeyOfINI::CurrentLanguage)); // not written to the settings
}

TEST_F(SceneBehaviour, TheBrandWriteAlsoSetsTheSettingsBrand)
{
    std::vector<std::string> order;
    QObject::connect(scene.get(), &SceneController::settingBrandChanged, [&] { order.push_back("setting"); });
    QObject::connect(scene.get(), &SceneController::brandChanged, [&] { order.push_back("brand"); });
    EXPECT_TRUE(scene->setProperty("nBrandType", 2));
    // The same value again still sends both signals, which is why the expected order holds two
    // pairs.
    EXPECT_TRUE(scene->setProperty("nBrandType", 2));
    EXPECT_EQ(2, scene->getSettingBrandType());
    EXPECT_EQ((std::vector<std::string>{"setting", "brand", "setting", "brand"}), order);

    // The settings page picked another brand: the brand written again takes
    // the settings brand back.
    order.clear();
    EXPECT_TRUE(scene->setProperty("nSettingBrandType", 0));
    EXPECT_TRUE(scene->setProperty("nBrandType", 2));
    EXPECT_EQ(2, scene->getSettingBrandType());
    // The first "setting" comes from the direct write of 0, the pair after it from writing brand
    // 2. The brand itself was 2 all along, yet the write still brings the settings brand from 0
    // back to 2.
    EXPECT_EQ((std::vector<std::string>{"setting", "setting", "brand"}), order);
}

// A value written twice is announced once; a write the pages take as a
// request (a scene asked for, a login's outcome, a check's answer, a consent
// round, an update step) is announced each time.
TEST_F(SceneBehaviour, AValueWrittenTwiceIsAnnouncedOnceARequestEachTime)
{
    // One row of the table: how to write a value, the property to read it back from, and how many
    // signals two equal writes must give, 1 for a plain value and 2 for a request. The signal is
    // kept as text so that both controllers fit into one table.
    struct Case {
        const char* name;
        QObject* target;
        const char* signal;
        std::function<void()> write;
        int announced;
    };
    SceneController* s = scene.get();
    UpdateSceneController* u = update.get();
    const QVariantList notices{QVariantList{"title", "2026-01-02", "https://example.invalid/1", ""}};
    // The rows share the two controllers, so their order matters: each first write must differ
    // from what is there by then. The nBrandType row leaves the settings brand at 1, so the next
    // row writes 2; the mirroring row leaves ar_ME, so the nCurrentLanguage row can write en_US.
    // Check this when adding or moving a row.
    const Case cases[] = {
        {"nSaveUserInfo", s, SIGNAL(saveUserInfoChanged()), [s] { s->setProperty("nSaveUserInfo", true); }, 2},
        {"nAutoLogin", s, SIGNAL(autoLoginChanged()), [s] { s->setProperty("nAutoLogin", true); }, 2},
        {"nBrandType", s, SIGNAL(brandChanged()), [s] { s->setProperty("nBrandType", 1); }, 2},
        {"nSettingBrandType", s, SIGNAL(settingBrandChanged()), [s] { s->setProperty("nSettingBrandType", 2); }, 1},
        {"nTermsAgreeCheck", s, SIGNAL(termsAgreeCheckChanged()), [s] { s->setProperty("nTermsAgreeCheck", true); }, 1},
        {"nConsignmentAgreeCheck", s, SIGNAL(consignmentAgreeCheckChanged()),
         [s] { s->setProperty("nConsignmentAgreeCheck", true); }, 1},
        {"nNaviSoftwareLicenseCheck", s, SIGNAL(naviSoftwareLicenseCheckChanged()),
         [s] { s->setProperty("nNaviSoftwareLicenseCheck", true); }, 1},
        {"nBrandInfoShow", s, SIGNAL(brandInfoShowChanged()), [s] { s->setProperty("nBrandInfoShow", true); }, 1},
        {"nRegionSearviceDisable", s, SIGNAL(regionSearviceDisableChanged()),
         [s] { s->setProperty("nRegionSearviceDisable", true); }, 1},
        {"nAllowSDCardInfo", s, SIGNAL(sdCardInfoChanged()), [s] { s->sendAllowSDCardInfo(true); }, 1},
        {"nFontInfo", s, SIGNAL(fontInfoChanged()), [s] { s->setFontInfo("qrc:/fonts/Other.ttf"); }, 1},
        {"notices", s, SIGNAL(noticesChanged()), [s, notices] { s->setNotices(notices); }, 2},
        {"nLayoutMirroringEnabled", s, SIGNAL(layoutMirroringEnabledChanged()),
         [s] { s->sendCurrentLanguage("ar_ME"); }, 1},
        {"nDownloadPrograss", u, SIGNAL(downloadPrograssChanged()), [u] { u->setDownloadPrograss(5); }, 2},
        {"nReceiveSize", u, SIGNAL(receiveSizeChanged()), [u] { u->setReceiveSize(7); }, 2},
        {"nTotalSize", u, SIGNAL(totalSizeChanged()), [u] { u->setTotalSize(9); }, 1},
        {"nDownloadSpeed", u, SIGNAL(downloadSpeedChanged()), [u] { u->setDownloadSpeed(1.5f); }, 2},
        {"nDownRemainTime", u, SIGNAL(downRemainTimeChanged()), [u] { u->setDownRemainTime(12); }, 2},
        {"nCopyPrograss", u, SIGNAL(copyPrograssChanged()), [u] { u->setCopyPrograss(3); }, 2},
        {"nFormatState", u, SIGNAL(formatStateChanged()), [u] { u->setFormatState(true); }, 1},
        {"nTempFileDeleteCheck", u, SIGNAL(tempFileDeleteCheckChanged()),
         [u] { u->setProperty("nTempFileDeleteCheck", true); }, 1},
        {"nDealerModeJoin", u, SIGNAL(dealerModeJoinChanged()), [u] { u->setProperty("nDealerModeJoin", true); }, 1},
        // requests
        {"nSceneID", s, SIGNAL(sceneIdChanged()), [s] { s->sendCurrentViewMode(2); }, 2},
        {"nCurrentLanguage", s, SIGNAL(currentLanguageChanged()), [s] { s->sendCurrentLanguage("en_US"); }, 2},
        {"nLoginType", s, SIGNAL(loginTypeChanged()), [s] { s->setLoginType(LoginConstants::InMember); }, 2},
        {"nAuthenticatedVehicle", s, SIGNAL(authenticatedVehicleChanged()), [s] { s->setAuthenticatedVehicle(1); },
         2},
        {"nTempFileDeletingStatus", s, SIGNAL(tempFileDeletingStatusChanged()),
         [s] { s->setProperty("nTempFileDeletingStatus", 0); }, 2},
        {"nRegionInfoShow", s, SIGNAL(regionInfoShowChanged()), [s] { s->setProperty("nRegionInfoShow", true); }, 2},
        {"nUpdateStatus", u, SIGNAL(updateStatusChanged()), [u] { u->setUpdateStatus(2); }, 2},
        {"nUpdateNetworkState", u, SIGNAL(updateNetworkStateChanged()), [u] { u->setUpdateNetworkState(1); }, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QVariant before = c.target->property(c.name);
        QSignalSpy spy(c.target, c.signal);
        // A signal name that does not exist gives an invalid spy, which would count nothing; the
        // test stops here instead of reporting a wrong count.
        ASSERT_TRUE(spy.isValid());
        c.write();
        const QVariant after = c.target->property(c.name);
        EXPECT_NE(before, after); // the first write is a change
        c.write();
        // The second write must not change the value, so the count below differs between rows only
        // by the announcing.
        EXPECT_EQ(after, c.target->property(c.name));
        EXPECT_EQ(c.announced, spy.count());
    }
}

TEST_F(SceneBehaviour, ReadOnlyPropertiesRefuseQmlWrites)
{
    for (const char* name : {"nCurrentLanguage", "nFontInfo", "nBrandColor", "nLoginType", "nStorageFolder",
                             "nAccountEMail", "nBeforeSceneID", "nNetworkState", "notices"}) {
        SCOPED_TRACE(name);
        const QVariant before = scene->property(name);
        // A name that is no declared property would also return false here, but Qt would then keep
        // "x" as a dynamic property, so the comparison below fails for a misspelt name.
        EXPECT_FALSE(scene->setProperty(name, QVariant(QStringLiteral("x"))));
        EXPECT_EQ(before, scene->property(name));
    }
}

// ---- region and login questions ------------------------------------------------------------

TEST_F(SceneBehaviour, RegionQuestions)
{
    // The two answers are not opposites: US and an empty region give false for both, and no row
    // gives true for both.
    const struct {
        const char* region;
        bool brandSelection;
        bool nonMember;
    } cases[] = {
        {"KR", true, false}, {"US", false, false}, {"EU", false, true}, {"TR", false, true},
        {"CA", false, true}, {"ME", false, true}, {"", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.region);
        // The region is changed under a living controller, so the questions must follow the stored
        // region at the time of the call.
        setCommon(eKeyOfINI::Region, c.region);
        EXPECT_EQ(c.brandSelection, scene->hasBrandSelection());
        EXPECT_EQ(c.nonMember, scene->isNonMemberRegion());
        // Checked in one direction only. Elsewhere the guide also depends on the brand and on when
        // it was declined, which the next test covers.
        if (c.nonMember) {
            EXPECT_FALSE(scene->isAllowToGuide());
        }
    }
}

TEST_F(SceneBehaviour, TheSignUpGuidePausesThirtyDaysAfterItWasDeclined)
{
    setCommon(eKeyOfINI::Region, "KR");
    scene->setBrandType(2); // never declined
    EXPECT_TRUE(scene->isAllowToGuide());
    scene->setBrandType(0);
    const QDateTime now = QDateTime::currentDateTime();
    // The stored text is the time of the decline. With 29 and 31 days the cases stay a full day
    // away from the limit, so the seconds the test takes cannot tip them. A text that is no time
    // counts as not declined.
    const struct {
        QString stored;
        bool allowed;
    } cases[] = {
        {now.addSecs(-60).toString("yyyy-MM-dd HH:mm:ss"), false},
        {now.addDays(-29).toString("yyyy-MM-dd HH:mm:ss"), false},
        {now.addDays(-31).toString("yyyy-MM-dd HH:mm:ss"), true},
        {"not a time", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored.toStdString());
        // Brand 0 was set above and its values are in the LM section, so the time has to be
        // written there to be found.
        facade()->setQebINI(0, toInt(eKeyOfINI::isAllowToGuide), c.stored.toStdString(), IniSection::LM);
        EXPECT_EQ(c.allowed, scene->isAllowToGuide());
    }
}

TEST_F(SceneBehaviour, AutoLoginIsSavedForTheBrandOnlyWhenAsked)
{
    ApplicationContext::getInstance().setRegion("KR");
    scene->setBrandType(1);
    // Puts a known "0" into the section of brand 1, so the "0" read back after the first call
    // shows that nothing was saved.
    facade()->setQebINI(0, toInt(eKeyOfINI::AutoLogin), "0", IniSection::ZO);
    QSignalSpy changed(scene.get(), &SceneController::autoLoginChanged);
    scene->sendAutoLogin(true, false);
    std::string stored;
    facade()->getQebINI(0, toInt(eKeyOfINI::AutoLogin), stored, IniSection::ZO);
    EXPECT_EQ("0", stored);
    // The first argument is the value, the second asks for saving. Only this call turns the stored
    // "0" into "1", but both calls signal, hence the count of 2.
    scene->sendAutoLogin(true, true);
    facade()->getQebINI(0, toInt(eKeyOfINI::AutoLogin), stored, IniSection::ZO);
    EXPECT_EQ("1", stored);
    EXPECT_TRUE(scene->getAutoLogin());
    EXPECT_EQ(2, changed.count());
}

// ---- window requests and the selected drive -----------------------------------------------

TEST_F(SceneBehaviour, TheRegionFormOfFinishStoresTheRegionForTheRestart)
{
    // Without a region the call must not ask for a restart.
    scene->sendFinishComplete();
    EXPECT_FALSE(scene->restartRequested());
    scene->sendFinishComplete(42); // no such region: nothing stored, no restart
    EXPECT_FALSE(scene->restartRequested());
    EXPECT_EQ("KR", common(eKeyOfINI::Region));
    scene->sendFinishComplete(5);
    EXPECT_TRUE(scene->restartRequested());
    EXPECT_EQ("TR", common(eKeyOfINI::Region));
    // Storing region 5 also replaces the language: ko_KR from SetUp becomes tr_TR, so the restart
    // finds a matching pair.
    EXPECT_EQ("tr_TR", common(eKeyOfINI::CurrentLanguage));
}

TEST_F(SceneBehaviour, TheNetworkCheckSignalsEveryCall)
{
    QSignalSpy state(scene.get(), &SceneController::networkStateChanged);
    scene->sendNetworkChecking();
    scene->sendNetworkChecking();
    EXPECT_EQ(2, state.count());
    // The result depends on the network of the machine running the test, so both values are
    // accepted; only the number of signals is fixed.
    EXPECT_TRUE(scene->getNetworkState() == 0 || scene->getNetworkState() == 1);
}

TEST_F(SceneBehaviour, TheSelectedDrivePath)
{
    const std::pair<QStringList, const char*> cases[] = {
        {{}, ""},
        {{"file:///media/user/STICK/"}, "/media/user/STICK"},
        {{"/media/user/SD", "/media/user/OTHER"}, "/media/user/SD"},
        {{"/"}, "/"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.second);
        scene->setSelectedDrivePaths(c.first);
        EXPECT_EQ(QString(c.second), scene->getSelectDrivePathInfo());
    }
    scene->setSelectedDrivePaths({});
    EXPECT_FALSE(scene->existSelectedDrive());
}

TEST_F(SceneBehaviour, TheLocationNamesTheStoredRegion)
{
    const std::pair<const char*, const char*> cases[] = {
        {"KR", "Korea"}, {"EU", "Europe"}, {"NZ", "New Zealand"}, {"ME", "Middle East"}, {"??", ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        setCommon(eKeyOfINI::Region, c.first);
        scene->setLocationName(0);
        EXPECT_EQ(QString(c.second), scene->getLocation());
    }
}
