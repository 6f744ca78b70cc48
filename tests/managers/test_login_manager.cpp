// The login flow on the real objects: the scene controller's events reach
// the login manager, which talks to the local update server through the
// real facade and authentication service; the settings files lie in the
// sandbox.
#include "managers/LoginManager.h"

#include "foundation/ApplicationContext.h"
#include "foundation/Clock.h"
#include "foundation/Deployment.h"
#include "foundation/settings/INI.h"
#include "foundation/settings/IniKey.h"
#include "events/SceneIds.h"
#include "events/PlatformFilter.h"
#include "scene/LoginConstants.h"
#include "scene/SceneController.h"
#include "testsupport/LocalServer.h"

#include "support/ManagerRig.h"

#include <QFile>

using namespace sceneid;

namespace {

// The accounts table logs in with this pair as a member, and expects the same pair to be refused
// when it is sent as a dealer's login.
const char* kMemberId = "lm.driver";
const char* kMemberPassword = "sample-pass-lm";

} // namespace

// Each test starts with a running program on empty settings and drives it through the scene
// controller as the pages would. Success and failure end differently: a successful login raises
// loginTypeChanged and leaves the loading scene in place, a refused or failed one requests an
// error scene. act() therefore watches both.
class LoginFlow : public testsupport::LocalServerTest {
protected:
    // The words of the key and the removal of both settings files come before startProgram, so the
    // first program of a test finds no saved login and no brand of an earlier login.
    void SetUp() override
    {
        LocalServerTest::SetUp();
        // The deployment's words of the saved-login key.
        deployment::setValues({{"AesType3WordA", "tests"}, {"AesType3WordB", "words"}});
        // A file left by an earlier test would change results:
        // ThePreviousLoginsBrandOutlivesTheProgram, for one, expects the value 3 that holds before
        // any login is recorded.
        QFile::remove(QString::fromStdString(INI::commonFilePath()));
        QFile::remove(QString::fromStdString(INI::getIniFilePath(0)));
        startProgram();
    }
    void TearDown() override
    {
        // The program goes first, while the server it talks to has not yet been torn down.
        stopProgram();
        LocalServerTest::TearDown();
    }

    // A fresh facade, scene controller and login manager, as a start of
    // the program finds them, on the settings files as they are.
    void startProgram()
    {
        // The facade is made first because the scene controller and the login manager are both
        // given a plain pointer to it. Nothing here touches the settings files, so stopProgram
        // followed by startProgram acts as a restart that keeps what was saved.
        mFacade = std::make_unique<HPlatformInterface>(managertest::serverServices());
        mFacade->initSystem();
        ApplicationContext::getInstance().addGuid("KR", "KR00000001test");
        mScene = std::make_unique<SceneController>(mFacade.get());
        mScene->setBrandType(0);
        mLogin = std::make_unique<LoginManager>(mFacade.get(), mScene.get());
        mLoginTypeSignals = 0;
        // The connection has no context object and ends with the scene controller, so each start
        // has to connect anew. The lambda uses the fixture, which outlives the controller.
        QObject::connect(mScene.get(), &SceneController::loginTypeChanged, [this] { ++mLoginTypeSignals; });
    }
    void stopProgram()
    {
        // The check lets this run when no facade exists. release() comes while the scene
        // controller and the login manager are still alive.
        if (mFacade)
            mFacade->release();
        // The condition is never true, so this always waits out its full 50 before the objects are
        // destroyed.
        managertest::waitFor([] { return false; }, 50);
        // Reverse order of creation: the login manager was given pointers to the other two, and
        // the scene controller one to the facade, so the facade must go last.
        mLogin.reset();
        mScene.reset();
        mFacade.reset();
    }

    // Sends a login page action and waits for the login to end: the login
    // type announced, or a scene other than the loading scene.
    bool act(int type)
    {
        // Cleared first, or the signal of an earlier login would end the wait at once.
        mLoginTypeSignals = 0;
        mScene->onSceneState(LOGINM, type);
        // This relies on onSceneState having requested the loading scene by the time it returns.
        // If the scene were still the login page here, the second condition would hold immediately
        // and the caller would check results before the answer came. False means that neither end
        // was reached in time.
        return managertest::waitFor(
            [this] { return mLoginTypeSignals > 0 || mScene->getSceneId() != scene_LOADING; });
    }

    // Fills in the page's fields only; nothing is sent until act(). The auto login tick is not
    // touched, so a test that needs it sets it separately.
    void enterLogin(const std::string& id, const std::string& password, bool save)
    {
        mScene->setUserID(QString::fromStdString(id));
        mScene->setUserPW(QString::fromStdString(password));
        mScene->setSaveUserInfo(save);
    }

    // Reads through the facade rather than from the file, so a saved password comes back readable
    // here although the file's text does not contain it. Tests of how it is stored look at
    // settingsFile() instead.
    std::string regionValue(eKeyOfINI key, int section)
    {
        std::string value;
        mFacade->getQebINIRegion(toInt(key), value, section);
        return value;
    }

    // Declared in order of creation, so even without stopProgram the members would be destroyed
    // login manager first and facade last.
    std::unique_ptr<HPlatformInterface> mFacade;
    std::unique_ptr<SceneController> mScene;
    std::unique_ptr<LoginManager> mLogin;
    // Login type changes since the last reset. act() resets it; tests that call onSceneState
    // directly and look at the count afterwards must do so themselves.
    int mLoginTypeSignals = 0;
};

// All rows run in one program, one after another, so each row first puts back whatever the row
// before could have left: the fault, the login type and the account.
TEST_F(LoginFlow, AnswersLeadToTheirScenes)
{
    const struct {
        const char* what;
        int action;
        const char* id;
        const char* password;
        nlohmann::json fault;  // null: the server answers as its data says
        // scene_LOADING for a successful login, because success is reported by the login type and
        // no further scene is requested.
        int scene;             // the scene requested at the end
        int loginType;
        // Compared only when a login type other than Idle is expected. The empty text therefore
        // counts in the guest row, but is just a filler in the refused ones.
        const char* account;
    } cases[] = {
        {"member", LoginConstants::MemberLogin, kMemberId, kMemberPassword, nullptr, scene_LOADING,
         LoginConstants::InMember, kMemberId},
        {"dealer", LoginConstants::DealerLogin, "lm.dealer", "sample-pass-dealer", nullptr, scene_LOADING,
         LoginConstants::InDealer, "lm.dealer"},
        {"guest", LoginConstants::NonMemberLogin, "", "", nullptr, scene_LOADING, LoginConstants::InNonMember, ""},
        {"wrong password", LoginConstants::MemberLogin, kMemberId, "wrong", nullptr, scene_LOGIN_INFORMATION_ERROR,
         LoginConstants::Idle, ""},
        {"member as dealer", LoginConstants::DealerLogin, kMemberId, kMemberPassword, nullptr,
         scene_LOGIN_INFORMATION_ERROR, LoginConstants::Idle, ""},
        {"400", LoginConstants::MemberLogin, kMemberId, kMemberPassword, {{"result", 400}},
         scene_LOGIN_INFORMATION_ERROR, LoginConstants::Idle, ""},
        {"401", LoginConstants::MemberLogin, kMemberId, kMemberPassword, {{"result", 401}},
         scene_LOGIN_INFORMATION_ERROR, LoginConstants::Idle, ""},
        {"402", LoginConstants::MemberLogin, kMemberId, kMemberPassword, {{"result", 402}},
         scene_LOGIN_PASSWORD_ERROR, LoginConstants::Idle, ""},
        {"500", LoginConstants::NonMemberLogin, "", "", {{"result", 500}}, scene_LOGIN_INFORMATION_ERROR,
         LoginConstants::Idle, ""},
        {"700", LoginConstants::MemberLogin, kMemberId, kMemberPassword, {{"result", 700}},
         scene_LOGIN_SYSTEM_UPDATE, LoginConstants::Idle, ""},
        {"900", LoginConstants::MemberLogin, kMemberId, kMemberPassword, {{"result", 900}},
         scene_LOGIN_SYSTEM_ERROR, LoginConstants::Idle, ""},
        {"901", LoginConstants::DealerLogin, "lm.dealer", "sample-pass-dealer", {{"result", 901}},
         scene_LOGIN_CONNECTION_TIME_OUT, LoginConstants::Idle, ""},
        {"903", LoginConstants::MemberLogin, kMemberId, kMemberPassword, {{"result", 903}},
         scene_LOGIN_INACTIVE_ACCOUNT_ERROR, LoginConstants::Idle, ""},
        {"904", LoginConstants::MemberLogin, kMemberId, kMemberPassword, {{"result", 904}},
         scene_LOGIN_INTEGRATED_MEMBERSHIP, LoginConstants::Idle, ""},
        {"905 in the answer", LoginConstants::MemberLogin, kMemberId, kMemberPassword, {{"result", 905}},
         scene_LOGIN_NETWORK_ERROR, LoginConstants::Idle, ""},
        {"an unknown code", LoginConstants::MemberLogin, kMemberId, kMemberPassword, {{"result", 123}},
         scene_LOGIN_SYSTEM_ERROR, LoginConstants::Idle, ""},
        {"an unreadable answer", LoginConstants::MemberLogin, kMemberId, kMemberPassword, {{"empty", true}},
         scene_LOGIN_SYSTEM_ERROR, LoginConstants::Idle, ""},
        {"no answer: connection dropped", LoginConstants::MemberLogin, kMemberId, kMemberPassword,
         {{"drop", true}}, scene_LOGIN_NETWORK_ERROR, LoginConstants::Idle, ""},
        {"no answer: server error status", LoginConstants::NonMemberLogin, "", "", {{"status", 503}},
         scene_LOGIN_NETWORK_ERROR, LoginConstants::Idle, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        server().clearFault();
        if (!c.fault.is_null()) {
            // The row is const, so the path is added to a copy. It limits the fault to the login
            // request and leaves the server's other answers alone.
            nlohmann::json fault = c.fault;
            fault["path"] = "/api/ChkRegistV2";
            server().setFault(fault);
        }
        // Without the reset, a refused row after a successful one would still show the earlier
        // login type. The account "before" makes it visible that a login writes the field, also
        // for the guest, where it has to become empty. Any signal raised by these setters is not
        // counted, as act() clears the counter afterwards.
        mScene->setLoginType(LoginConstants::Idle);
        mScene->setAccountEMail("before");
        enterLogin(c.id, c.password, false);
        ASSERT_TRUE(act(c.action));
        EXPECT_EQ(c.scene, mScene->getSceneId());
        EXPECT_EQ(c.loginType, mScene->getLoginType());
        if (c.loginType != LoginConstants::Idle) {
            // Exactly one signal: a login announced twice would fail here even with the right
            // type.
            EXPECT_EQ(1, mLoginTypeSignals);
            EXPECT_EQ(QString(c.account), mScene->getAccountEMail());
            // 0 is the brand that startProgram selected with setBrandType(0).
            EXPECT_EQ(0, mScene->getPreviousLoginBrand());
        }
    }
}

// Every row ends in the same popup scene; only the fault told to it differs. The dropped
// connection comes first and again last, after two FaultServer rows, so a value kept from an
// earlier failure would be noticed.
TEST_F(LoginFlow, TheNetworkErrorPopupIsToldWhatKeptTheAnswerAway)
{
    updateserver::TestCertificates other;
    std::string error;
    // A second, unrelated CA. With its file as CaFile, the program cannot verify the local
    // server's certificate, so the connection fails although the server is running and has no
    // fault set.
    ASSERT_TRUE(updateserver::makeTestCertificates(testsupport::makeTempDir("other-ca"), other, error)) << error;
    const std::string ownCa = deployment::value("CaFile");
    const struct {
        const char* what;
        nlohmann::json fault;
        bool otherCa;
        int told;
    } cases[] = {
        {"the connection dropped", {{"drop", true}}, false, SceneController::FaultNoNetwork},
        {"a certificate of another CA", nullptr, true, SceneController::FaultCertificate},
        {"status 503", {{"status", 503}}, false, SceneController::FaultServer},
        {"a redirect loop", {{"redirectLoop", true}}, false, SceneController::FaultServer},
        {"the connection dropped again", {{"drop", true}}, false, SceneController::FaultNoNetwork},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        server().clearFault();
        if (!c.fault.is_null()) {
            nlohmann::json fault = c.fault;
            fault["path"] = "/api/ChkRegistV2";
            server().setFault(fault);
        }
        // Set in every row, not only in the certificate row, so the row after it gets the server's
        // own CA back.
        deployment::setValue("CaFile", c.otherCa ? other.caFile : ownCa);
        // The row before ended on the network error scene, which is also the one expected next.
        // Going back to the login page keeps a leftover scene from passing as this row's result.
        mScene->sendCurrentViewMode(scene_LOGIN);
        enterLogin(kMemberId, kMemberPassword, false);
        ASSERT_TRUE(act(LoginConstants::MemberLogin));
        EXPECT_EQ(scene_LOGIN_NETWORK_ERROR, mScene->getSceneId());
        EXPECT_EQ(c.told, mScene->getTransferFault());
    }
    // The last row has already restored this. Repeating it here keeps it true if a row with the
    // other CA is ever added at the end.
    deployment::setValue("CaFile", ownCa);
}

TEST_F(LoginFlow, TheLoadingSceneComesBeforeTheRequest)
{
    std::vector<int> scenes;
    // Records every scene change from before the login on, because a look at the final scene alone
    // could not tell the order.
    QObject::connect(mScene.get(), &SceneController::sceneIdChanged,
                     [this, &scenes] { scenes.push_back(mScene->getSceneId()); });
    enterLogin(kMemberId, kMemberPassword, false);
    ASSERT_TRUE(act(LoginConstants::MemberLogin));
    ASSERT_FALSE(scenes.empty());
    // The first change, not just one of them: no other scene may come between the action and the
    // loading scene.
    EXPECT_EQ(scene_LOADING, scenes.front());
    const auto sent = server().waitForRequests("/api/ChkRegistV2", 1);
    // A single login action sends a single request.
    ASSERT_EQ(1u, sent.size());
    EXPECT_EQ(kMemberId, sent[0]["body"]["D1"]);
    EXPECT_EQ("LM", sent[0]["body"]["D2"]);
}

TEST_F(LoginFlow, ARefusalReplacesTheGuideAddress)
{
    // The text that comes with the refusal is what the guide address is taken from.
    server().setFault({{"path", "/api/ChkRegistV2"}, {"result", 903}, {"resultText", "https://guide.example/inactive"}});
    enterLogin(kMemberId, kMemberPassword, false);
    ASSERT_TRUE(act(LoginConstants::MemberLogin));
    EXPECT_EQ(scene_LOGIN_INACTIVE_ACCOUNT_ERROR, mScene->getSceneId());
    EXPECT_EQ("https://guide.example/inactive", mScene->getLoginGuideUrl());

    // A refusal without an address clears the one before.
    server().setFault({{"path", "/api/ChkRegistV2"}, {"result", 402}});
    // The fields still hold the login entered above, so only the scene is put back before the
    // second attempt.
    mScene->sendCurrentViewMode(scene_LOGIN);
    ASSERT_TRUE(act(LoginConstants::MemberLogin));
    EXPECT_EQ(scene_LOGIN_PASSWORD_ERROR, mScene->getSceneId());
    EXPECT_EQ("", mScene->getLoginGuideUrl());
}

TEST_F(LoginFlow, RetrySendsTheFailedLoginAgain)
{
    // With a count of 1 only the first request is dropped; the retry gets the server's normal
    // answer.
    server().setFault({{"path", "/api/ChkRegistV2"}, {"drop", true}, {"count", 1}});
    enterLogin("lm.dealer", "sample-pass-dealer", false);
    ASSERT_TRUE(act(LoginConstants::DealerLogin));
    EXPECT_EQ(scene_LOGIN_NETWORK_ERROR, mScene->getSceneId());

    // The page's fields changed meanwhile: the retry keeps the failed data.
    enterLogin("someone.else", "other", false);
    ASSERT_TRUE(act(LoginConstants::RetryLogin));
    // Type and account together show that the retry kept both the kind of login and its data. Had
    // it read the page, it would have sent "someone.else".
    EXPECT_EQ(LoginConstants::InDealer, mScene->getLoginType());
    EXPECT_EQ("lm.dealer", mScene->getAccountEMail());
    // The dropped request counts as well: one that failed and one retry make two.
    EXPECT_EQ(2u, server().waitForRequests("/api/ChkRegistV2", 2).size());
}

TEST_F(LoginFlow, LogoutReturnsToIdleWithItsSignal)
{
    enterLogin(kMemberId, kMemberPassword, false);
    ASSERT_TRUE(act(LoginConstants::MemberLogin));
    ASSERT_EQ(LoginConstants::InMember, mScene->getLoginType());
    // Logout is sent without act(), so the login's own signal has to be cleared by hand. The
    // checks follow without a wait, which requires the logout to be complete when onSceneState
    // returns.
    mLoginTypeSignals = 0;
    mScene->onSceneState(LOGINM, LoginConstants::Logout);
    EXPECT_EQ(LoginConstants::Idle, mScene->getLoginType());
    EXPECT_EQ(1, mLoginTypeSignals);
}

TEST_F(LoginFlow, TheSavedLoginIsStoredOnlyWhenAskedAndNeverInTheClear)
{
    const int lm = IniSection::LM;
    enterLogin(kMemberId, kMemberPassword, true);
    ASSERT_TRUE(act(LoginConstants::MemberLogin));
    ASSERT_EQ(LoginConstants::InMember, mScene->getLoginType());
    EXPECT_EQ(kMemberId, regionValue(eKeyOfINI::SavedID, lm));
    EXPECT_EQ(kMemberPassword, regionValue(eKeyOfINI::SavedPassword, lm));
    EXPECT_EQ("1", regionValue(eKeyOfINI::SaveLoginInfo, lm));
    const std::string file = managertest::settingsFile("qeb_KR.ini");
    // The facade gave the password back readable just above, so this shows that only the stored
    // form differs. The next check makes sure the entry is really there, marked by a leading "*",
    // as a missing entry would also pass this one.
    EXPECT_EQ(std::string::npos, file.find(kMemberPassword)) << file;
    EXPECT_NE(std::string::npos, file.find("SavedPassword=*")) << file;
    // The brand of the last login is kept in a different file from the saved login.
    EXPECT_NE(std::string::npos, managertest::settingsFile("qeb.ini").find("PreviousLoginBrand=LM"));

    // Logged in again without "remember": the saved login is gone.
    enterLogin(kMemberId, kMemberPassword, false);
    ASSERT_TRUE(act(LoginConstants::MemberLogin));
    // Both values are emptied and the flag becomes "0"; the search of the file below also rules
    // out that the id remains under some other key.
    EXPECT_EQ("", regionValue(eKeyOfINI::SavedID, lm));
    EXPECT_EQ("", regionValue(eKeyOfINI::SavedPassword, lm));
    EXPECT_EQ("0", regionValue(eKeyOfINI::SaveLoginInfo, lm));
    EXPECT_EQ(std::string::npos, managertest::settingsFile("qeb_KR.ini").find(kMemberId));

    // A guest login leaves the saved login alone.
    enterLogin(kMemberId, kMemberPassword, true);
    ASSERT_TRUE(act(LoginConstants::MemberLogin));
    // The save tick is still set from the line above, so it is the kind of login that keeps the
    // guest from changing what is saved.
    ASSERT_TRUE(act(LoginConstants::NonMemberLogin));
    EXPECT_EQ(kMemberId, regionValue(eKeyOfINI::SavedID, lm));
}

// Saved values are shown all or not at all: with the password missing, the id stays hidden and the
// save tick is off although "1" is stored. The same goes for an id with unusual bytes, such as
// 0x01, or 0xC3 and 0xA9, which are 195 and 169 and so above 127.
TEST_F(LoginFlow, BrandSelectionLoadsTheSavedLogin)
{
    const int lm = IniSection::LM;
    const struct {
        const char* what;
        const char* id;
        const char* password;
        const char* save;       // SaveLoginInfo
        const char* autoLogin;  // AutoLogin
        const char* shownId;
        bool shownSave;
        bool shownAuto;
        // Needs both a usable saved login and AutoLogin "1"; the rows with a missing password or
        // an unusable id have the flag set and still must not log in.
        bool logsIn;            // on the first brand selection
    } cases[] = {
        {"saved with auto login", kMemberId, kMemberPassword, "1", "1", kMemberId, true, true, true},
        {"saved without auto login", kMemberId, kMemberPassword, "1", "0", kMemberId, true, false, false},
        {"saving off", kMemberId, kMemberPassword, "0", "0", "", false, false, false},
        {"no password", kMemberId, "", "1", "1", "", false, false, false},
        {"id outside the printable range", "lm.dri\x01ver", kMemberPassword, "1", "1", "", false, false, false},
        {"id with a byte above 127", "lm.dr\xC3\xA9", kMemberPassword, "1", "1", "", false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Written through the running program's facade, in the form the program itself stores,
        // then read by a newly started one.
        mFacade->setQebINIRegion(toInt(eKeyOfINI::SavedID), c.id, lm);
        mFacade->setQebINIRegion(toInt(eKeyOfINI::SavedPassword), c.password, lm);
        mFacade->setQebINIRegion(toInt(eKeyOfINI::SaveLoginInfo), c.save, lm);
        mFacade->setQebINIRegion(toInt(eKeyOfINI::AutoLogin), c.autoLogin, lm);
        // The restart also matters for the automatic login, which happens only at the first brand
        // selection after a start; without it only the first row could show it.
        stopProgram();
        startProgram();

        mLoginTypeSignals = 0;
        // Sent directly instead of through act(), because most rows start no login, and the
        // loading scene has to be seen before the answer arrives.
        mScene->onSceneState(LOGINM, LoginConstants::SelectBrand);
        EXPECT_EQ(QString(c.shownId), mScene->getUserID());
        // The password is expected only along with an id: for an empty shownId the first character
        // is the terminating zero, so an empty field is expected even though the row stored a
        // password.
        EXPECT_EQ(c.shownId[0] ? QString(c.password) : QString(), mScene->getUserPW());
        EXPECT_EQ(c.shownSave, mScene->getSaveUserInfo());
        EXPECT_EQ(c.shownAuto, mScene->getAutoLogin());
        if (c.logsIn) {
            // Checked before the wait, as the selection must have requested the loading scene by
            // the time it returns.
            EXPECT_EQ(scene_LOADING, mScene->getSceneId());
            ASSERT_TRUE(managertest::waitFor([this] { return mLoginTypeSignals > 0; }));
            EXPECT_EQ(LoginConstants::InMember, mScene->getLoginType());
            // Only the first selection since the start logs in by itself.
            mScene->onSceneState(LOGINM, LoginConstants::SelectBrand);
            EXPECT_EQ(scene_LOGIN, mScene->getSceneId());
        } else {
            EXPECT_EQ(scene_LOGIN, mScene->getSceneId());
        }
    }
}

TEST_F(LoginFlow, BrandSelectionFetchesTheBrandsNotices)
{
    // Nothing is saved at this point, so the selection starts no login. The notices arrive later
    // than the call returns, hence the wait for a list that is not empty.
    mScene->onSceneState(LOGINM, LoginConstants::SelectBrand);
    ASSERT_TRUE(managertest::waitFor([this] { return !mScene->getNotices().isEmpty(); }));
    const QVariantList notices = mScene->getNotices();
    ASSERT_EQ(2, notices.size());
    EXPECT_EQ((QStringList{"Map update 2024 spring", "2024-03-01", "https://update.orvando.invalid/notices/1",
                           "https://update.orvando.invalid/notices"}),
              notices[0].toStringList());
    const auto sent = server().waitForRequests("/api/KR/LM/ko_KR/GetNotice", 1);
    // One selection asks for the notices once.
    EXPECT_EQ(1u, sent.size());
}

TEST_F(LoginFlow, TheGuestGuideAndItsThirtyDays)
{
    // Never dismissed: the guide is shown and nothing is sent.
    mScene->onSceneState(LOGINM, LoginConstants::PreNonMemberLogin);
    // No wait is needed: the guide is requested within the call, without asking the server.
    EXPECT_EQ(scene_REGISTRATION, mScene->getSceneId());
    EXPECT_TRUE(server().requestsTo("/api/ChkRegistV2").empty());

    // "Do not show for 30 days": the time is stored, the guest logs in.
    const QDateTime now = QDateTime::currentDateTime();
    // The clock stands still during the login, so the stored text can be compared exactly. With
    // the running clock, a login that crossed a full second would store a different one.
    Clock::setSource([now] { return now; });
    mScene->setJoinInfo(true);
    ASSERT_TRUE(act(LoginConstants::NonMemberLogin));
    // Removed as soon as the time has been stored, so the fixed time does not reach later logins
    // or tests.
    Clock::setSource(nullptr);
    EXPECT_EQ(LoginConstants::InNonMember, mScene->getLoginType());
    EXPECT_EQ(now.toString("yyyy-MM-dd HH:mm:ss").toStdString(),
              regionValue(eKeyOfINI::isAllowToGuide, IniSection::LM));

    // The next guest login goes straight on.
    mScene->setJoinInfo(false);
    mScene->sendCurrentViewMode(scene_LOGIN);
    ASSERT_TRUE(act(LoginConstants::PreNonMemberLogin));
    EXPECT_EQ(LoginConstants::InNonMember, mScene->getLoginType());
    // The login type was already InNonMember after the first login, so the second request is what
    // proves that the guest was logged in again.
    EXPECT_EQ(2u, server().waitForRequests("/api/ChkRegistV2", 2).size());
}

TEST_F(LoginFlow, ThePreviousLoginsBrandOutlivesTheProgram)
{
    // 3 stands for no login so far; it differs from both brand numbers used in these tests, 0 and
    // 1.
    EXPECT_EQ(3, mScene->getPreviousLoginBrand());
    mScene->setBrandType(1);
    enterLogin("zo.driver", "sample-pass-zo", false);
    ASSERT_TRUE(act(LoginConstants::MemberLogin));
    ASSERT_EQ(LoginConstants::InMember, mScene->getLoginType());
    EXPECT_EQ(1, mScene->getPreviousLoginBrand());
    stopProgram();
    startProgram();
    // startProgram selects brand 0, so a 1 here can only come from the settings file.
    EXPECT_EQ(1, mScene->getPreviousLoginBrand());
}

// A dealer's login, from a window where a member's login is saved with auto
// login (its ticks still set): nothing of the dealer is saved, and the next
// start logs the member in by itself, with the member's id.
TEST_F(LoginFlow, ADealersLoginLeavesTheMembersSavedLoginAsItWas)
{
    const int lm = IniSection::LM;
    enterLogin(kMemberId, kMemberPassword, true);
    mScene->setAutoLogin(true);
    ASSERT_TRUE(act(LoginConstants::MemberLogin));
    ASSERT_EQ(LoginConstants::InMember, mScene->getLoginType());

    // Set one by one instead of with enterLogin, which would also set the save tick. Both ticks
    // thus stay on, and the dealer's login runs under the conditions in which a member's would be
    // saved.
    mScene->setUserID("lm.dealer");
    mScene->setUserPW("sample-pass-dealer");
    ASSERT_TRUE(act(LoginConstants::DealerLogin));
    ASSERT_EQ(LoginConstants::InDealer, mScene->getLoginType());
    EXPECT_EQ(kMemberId, regionValue(eKeyOfINI::SavedID, lm));
    EXPECT_EQ(kMemberPassword, regionValue(eKeyOfINI::SavedPassword, lm));
    // The auto login flag is checked too, since the restart below depends on it.
    EXPECT_EQ("1", regionValue(eKeyOfINI::AutoLogin, lm));
    EXPECT_EQ(std::string::npos, managertest::settingsFile("qeb_KR.ini").find("lm.dealer"));

    stopProgram();
    startProgram();
    // Forgets the two logins made above, so the count at the end covers only what the restarted
    // program sends by itself.
    server().clearRequests();
    mLoginTypeSignals = 0;
    mScene->onSceneState(LOGINM, LoginConstants::SelectBrand);
    // Waits for the signal alone: a refused automatic login would request an error scene without
    // one, and the test would fail here by time-out.
    ASSERT_TRUE(managertest::waitFor([this] { return mLoginTypeSignals > 0; }));
    EXPECT_EQ(LoginConstants::InMember, mScene->getLoginType());
    const auto logins = server().requestsTo("/api/ChkRegistV2");
    ASSERT_EQ(1u, logins.size());
    // The login type alone would not show whose id was sent, so the request itself is checked.
    // value() gives an empty text if the key is missing, which then fails as a plain mismatch.
    EXPECT_EQ(kMemberId, logins[0]["body"].value("D1", std::string()));
}
