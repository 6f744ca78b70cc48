// The login as a user goes through it: the real main window offscreen, its
// pages and popups, the real managers and scene controllers, and the local
// update server answering. Fields are typed into and buttons clicked with
// the mouse; a "start" builds the program's objects afresh on the same
// settings files, so what one start stores the next one finds.
#include "qml/support/QmlHarness.h"

#include "foundation/ApplicationContext.h"
#include "foundation/Deployment.h"
#include "foundation/settings/INI.h"
#include "foundation/settings/IniKey.h"
#include "events/SceneIds.h"
#include "managers/VehicleManager.h"
#include "scene/Bridge.h"
#include "scene/DefLanguages.h"
#include "scene/LoginConstants.h"
#include "scene/SceneController.h"
#include "scene/SceneTable.h"
#include "scene/UpdateSceneController.h"
#include "server/api/InternetService.h"
#include "testsupport/LocalServer.h"

#include "managers/support/ManagerRig.h"

#include <QApplication>
#include <QFile>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

#include <memory>
#include <vector>

QCoreApplication* orvandoCreateApplication(int& argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_QUICK_BACKEND", "software");
    // QTest's input events take the widgets application where widgets are
    // linked in, as they are here.
    auto* app = new QApplication(argc, argv);
    QGuiApplication::setQuitOnLastWindowClosed(false);
    return app;
}

using namespace sceneid;

namespace {

const char* const kLoginPath = "/api/ChkRegistV2";

class LoginJourney : public testsupport::LocalServerTest {
protected:
    void SetUp() override
    {
        LocalServerTest::SetUp();
        QFile::remove(QString::fromStdString(INI::commonFilePath()));
        QFile::remove(QString::fromStdString(INI::getIniFilePath(0)));
        InternetService::getInstance().setProbe([] { return true; });
        // The words the saved password's key is made of.
        deployment::setValues({{"AesType3WordA", "tests"}, {"AesType3WordB", "words"}});
        ApplicationContext::getInstance().addGuid("KR", "KR00000001test");
        // An earlier start chose Korea; its settings file is there.
        managertest::Program earlier(managertest::serverServices());
        earlier.facade->setQebINI(toInt(eKeyOfINI::Region), "KR", IniSection::COMMON);
    }
    void TearDown() override
    {
        stop();
        InternetService::getInstance().setProbe(nullptr);
        LocalServerTest::TearDown();
    }

    // A start of the program in Korea with the terms agreed: the window on
    // the real objects, as the program wires them.
    void start()
    {
        stop();
        mProgram = std::make_unique<managertest::Program>(managertest::serverServices());
        mProgram->vehicles->setQuitHandler([] {});
        HPlatformInterface* facade = mProgram->facade.get();
        // Not the first start; the vehicle list comes without its notice.
        facade->setQebINI(toInt(eKeyOfINI::FirstRunning), "1", IniSection::COMMON);
        facade->setQebINI(toInt(eKeyOfINI::NotificationSearchVersionRetryShowLustrem), "checked", IniSection::COMMON);
        scene()->setRegionType(0);
        scene()->setCurrentLanguage("en_US");
        scene()->setBrandType(0);
        scene()->setNaviSoftwareLicenseCheck(true);
        // The documents asked for, in order (the page stack writes the id
        // of its top page back before other listeners hear of a change).
        QObject::connect(scene(), &SceneController::sceneQmlAddressChanged,
                         [this] { mScenes.push_back(scene()->getSceneQmlAddress()); });

        qmltest::initResources();
        mEngine = std::make_unique<QQmlEngine>();
        BridgeObjects objects;
        objects.platform = facade;
        objects.scene = scene();
        objects.update = mProgram->updateScene.get();
        objects.texts = DefLanguages::getInstance();
        installBridge(mEngine.get(), objects);
        QString error;
        mRoot.reset(qmltest::create(*mEngine, "qrc:/qml/QebHome.qml", &error));
        ASSERT_TRUE(mRoot) << qPrintable(error);
        mWindow = qobject_cast<QQuickWindow*>(mRoot.get());
        ASSERT_TRUE(mWindow);
        mWindow->requestActivate();
        ASSERT_TRUE(QTest::qWaitForWindowActive(mWindow, 10000));
    }
    void stop()
    {
        mRoot.reset();
        mEngine.reset();
        mProgram.reset();
        mWindow = nullptr;
        mScenes.clear();
    }

    SceneController* scene() const { return mProgram->scene.get(); }
    UpdateSceneController* updateScene() const { return mProgram->updateScene.get(); }

    // The control of that name the user sees now: found in the window's
    // item tree (the stack's pages have no object parent), the last one
    // drawn winning; pages beneath the top one are hidden by the stack.
    QQuickItem* visible(const char* name) const { return qmltest::shownItem(*mWindow, name); }
    QQuickItem* waitVisible(const char* name) const
    {
        QQuickItem* item = nullptr;
        managertest::waitFor([&] { return (item = visible(name)) != nullptr; });
        return item;
    }
    bool click(const char* name)
    {
        QQuickItem* item = waitVisible(name);
        if (!item)
            return false;
        const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
        QTest::mouseClick(mWindow, Qt::LeftButton, Qt::KeyboardModifiers(), centre.toPoint());
        return true;
    }
    bool typeInto(const char* name, const QString& text)
    {
        if (!click(name))
            return false;
        for (const QChar c : text)
            QTest::keyClick(mWindow, c.toLatin1());
        return true;
    }
    // Replaces what the field holds with the text, as a user selecting all
    // of it and typing over it.
    bool retype(const char* name, const QString& text)
    {
        if (!click(name))
            return false;
        QTest::keyClick(mWindow, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(mWindow, Qt::Key_Backspace);
        for (const QChar c : text)
            QTest::keyClick(mWindow, c.toLatin1());
        return true;
    }
    // The vehicle flow asked for the scene (whether or not its page can be
    // shown yet).
    bool waitShown(int id, int timeoutMs = 20000)
    {
        return managertest::waitFor([this, id] { return shown(id); }, timeoutMs);
    }
    bool shown(int id) const
    {
        return std::find(mScenes.begin(), mScenes.end(), scenetable::documentOf(id, true)) != mScenes.end();
    }
    size_t loginRequests() const { return server().requestsTo(kLoginPath).size(); }
    bool boxChecked(const char* name) const
    {
        QQuickItem* box = visible(name);
        return box && box->property("isCheck").toBool();
    }
    // The member form filled and sent as a user does.
    void logInAs(const char* id, const char* password)
    {
        ASSERT_TRUE(typeInto("idControl", QString::fromLatin1(id)));
        ASSERT_TRUE(typeInto("pwControl", QString::fromLatin1(password)));
        // Auto login on, which switches remember on with it.
        ASSERT_TRUE(click("checkAutoLogin"));
        ASSERT_TRUE(click("button_login"));
    }

    std::unique_ptr<managertest::Program> mProgram;
    std::unique_ptr<QQmlEngine> mEngine;
    std::unique_ptr<QObject> mRoot;
    QQuickWindow* mWindow = nullptr;
    std::vector<QString> mScenes;
};

} // namespace

TEST_F(LoginJourney, AMemberRemembersAndTheNextStartLogsInByItself)
{
    start();
    ASSERT_TRUE(waitVisible("idControl"));
    EXPECT_EQ(0u, loginRequests());
    logInAs("lm.driver", "sample-pass-lm");
    ASSERT_TRUE(waitShown(scene_VEHICLE_SELECT));
    EXPECT_TRUE(shown(scene_LOADING));
    EXPECT_EQ(LoginConstants::InMember, scene()->getLoginType());
    EXPECT_EQ(2u, scene()->vehicleInfoList().size());
    EXPECT_EQ(1u, loginRequests());

    // The next start: no typing, no click.
    start();
    ASSERT_TRUE(waitShown(scene_VEHICLE_SELECT));
    EXPECT_EQ(LoginConstants::InMember, scene()->getLoginType());
    EXPECT_EQ("lm.driver", scene()->getUserID().toStdString());
    EXPECT_EQ(2u, loginRequests());
}

TEST_F(LoginJourney, WithoutAutoLoginTheNextStartWaitsOnTheFilledForm)
{
    start();
    ASSERT_TRUE(waitVisible("idControl"));
    ASSERT_TRUE(typeInto("idControl", "lm.driver"));
    ASSERT_TRUE(typeInto("pwControl", "sample-pass-lm"));
    // Typing ticks neither box; remember on, auto login stays off.
    EXPECT_FALSE(boxChecked("checkUserinfo"));
    EXPECT_FALSE(boxChecked("checkAutoLogin"));
    ASSERT_TRUE(click("checkUserinfo"));
    EXPECT_TRUE(boxChecked("checkUserinfo"));
    EXPECT_FALSE(boxChecked("checkAutoLogin"));
    ASSERT_TRUE(click("button_login"));
    ASSERT_TRUE(waitShown(scene_VEHICLE_SELECT));

    start();
    QQuickItem* id = waitVisible("idControl");
    ASSERT_TRUE(id);
    EXPECT_TRUE(managertest::waitFor([&] { return id->property("text").toString() == "lm.driver"; }));
    EXPECT_TRUE(boxChecked("checkUserinfo"));
    EXPECT_FALSE(boxChecked("checkAutoLogin"));
    EXPECT_EQ(1u, loginRequests());
    EXPECT_EQ(LoginConstants::Idle, scene()->getLoginType());
    ASSERT_TRUE(click("button_login"));
    ASSERT_TRUE(waitShown(scene_VEHICLE_SELECT));
    EXPECT_EQ(2u, loginRequests());
}

TEST_F(LoginJourney, AGuestWithTheSignUpGuideAndWithout)
{
    start();
    ASSERT_TRUE(click("button_nomember"));
    // The first time the sign-up guide comes; "not for 30 days" goes on as
    // a guest.
    ASSERT_TRUE(waitShown(scene_REGISTRATION));
    ASSERT_TRUE(click("check30DaysNoShow"));
    ASSERT_TRUE(waitShown(scene_VEHICLE_SELECT));
    EXPECT_EQ(LoginConstants::InNonMember, scene()->getLoginType());
    EXPECT_EQ(1u, scene()->vehicleInfoList().size());

    // Within the 30 days the guide stays away, also after a new start.
    start();
    ASSERT_TRUE(click("button_nomember"));
    ASSERT_TRUE(waitShown(scene_VEHICLE_SELECT));
    EXPECT_FALSE(shown(scene_REGISTRATION));
    EXPECT_EQ(LoginConstants::InNonMember, scene()->getLoginType());
}

TEST_F(LoginJourney, TheSignUpGuidesNextGoesOnAsAGuestAndAsksAgainNextTime)
{
    start();
    ASSERT_TRUE(click("button_nomember"));
    ASSERT_TRUE(waitShown(scene_REGISTRATION));
    ASSERT_TRUE(click("buttonNextRegistration"));
    ASSERT_TRUE(waitShown(scene_VEHICLE_SELECT));
    EXPECT_EQ(LoginConstants::InNonMember, scene()->getLoginType());

    start();
    ASSERT_TRUE(click("button_nomember"));
    EXPECT_TRUE(waitShown(scene_REGISTRATION));
}

TEST_F(LoginJourney, EachRefusalShowsItsPopupAndLeadsBackToTheForm)
{
    const struct {
        int code;
        int popup;
        const char* button; // what the user clicks to go back
    } cases[] = {
        {400, scene_LOGIN_INFORMATION_ERROR, "button_yes"},
        {401, scene_LOGIN_INFORMATION_ERROR, "button_yes"},
        {500, scene_LOGIN_INFORMATION_ERROR, "button_yes"},
        {402, scene_LOGIN_PASSWORD_ERROR, "button_yes"},
        {700, scene_LOGIN_SYSTEM_UPDATE, "button_yes"},
        {900, scene_LOGIN_SYSTEM_ERROR, "button_yes"},
        {901, scene_LOGIN_CONNECTION_TIME_OUT, "button_yes"},
        {903, scene_LOGIN_INACTIVE_ACCOUNT_ERROR, "button_no"},
        {904, scene_LOGIN_INTEGRATED_MEMBERSHIP, "button_no"},
        {905, scene_LOGIN_NETWORK_ERROR, "button_no"},
        {999, scene_LOGIN_SYSTEM_ERROR, "button_yes"},
    };
    start();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        mScenes.clear();
        server().setFault({{"path", kLoginPath}, {"result", c.code}, {"count", 1}});
        ASSERT_TRUE(waitVisible("idControl"));
        QQuickItem* id = visible("idControl");
        QQuickItem* password = visible("pwControl");
        if (id->property("text").toString().isEmpty())
            logInAs("lm.driver", "sample-pass-lm");
        else
            ASSERT_TRUE(click("button_login"));
        ASSERT_TRUE(waitShown(c.popup));
        EXPECT_EQ(LoginConstants::Idle, scene()->getLoginType());
        ASSERT_TRUE(click(c.button));
        // Back on the form the user filled, nothing logged in.
        ASSERT_TRUE(managertest::waitFor([&] { return visible(c.button) == nullptr && visible("idControl"); }));
        EXPECT_EQ("lm.driver", visible("idControl")->property("text").toString().toStdString());
        (void)password;
    }
    // The server answers again: the same form logs in.
    ASSERT_TRUE(click("button_login"));
    ASSERT_TRUE(waitShown(scene_VEHICLE_SELECT));
}

TEST_F(LoginJourney, EachSampleAccountsRefusalShowsItsOwnPopup)
{
    // The server's own answers, no fault placed: what a user typing these
    // ids and passwords meets.
    const struct {
        const char* id;
        const char* password;
        int popup;
        const char* title;   // what the popup's title says
        const char* button;  // what the user clicks to go back
        bool guide;          // the refusal names the page to go to
    } cases[] = {
        {"lm.driver", "not-the-password", scene_LOGIN_INFORMATION_ERROR, "Incorrect Login Information", "button_yes", false},
        {"nobody.here", "sample-pass-lm", scene_LOGIN_INFORMATION_ERROR, "Incorrect Login Information", "button_yes", false},
        {"lm.locked", "sample-pass-locked", scene_LOGIN_PASSWORD_ERROR, "Exceed Password Attempt Limit", "button_yes", false},
        {"lm.locked", "any-password", scene_LOGIN_PASSWORD_ERROR, "Exceed Password Attempt Limit", "button_yes", false},
        {"lm.inactive", "sample-pass-inactive", scene_LOGIN_INACTIVE_ACCOUNT_ERROR, "Inactive Account", "button_no", true},
        {"lm.inactive", "not-the-password", scene_LOGIN_INFORMATION_ERROR, "Incorrect Login Information", "button_yes", false},
        {"lm.integrate", "sample-pass-integrate", scene_LOGIN_INTEGRATED_MEMBERSHIP, "Switching to an Integrated Membership", "button_no", true},
    };
    start();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.id) + " / " + c.password);
        mScenes.clear();
        scene()->setLoginGuideUrl(QString());
        ASSERT_TRUE(waitVisible("idControl"));
        ASSERT_TRUE(retype("idControl", QString::fromLatin1(c.id)));
        ASSERT_TRUE(retype("pwControl", QString::fromLatin1(c.password)));
        ASSERT_TRUE(click("button_login"));
        ASSERT_TRUE(waitShown(c.popup));
        QQuickItem* title = waitVisible("title");
        ASSERT_TRUE(title);
        EXPECT_EQ(QString::fromLatin1(c.title), title->property("text").toString().trimmed());
        for (int other : {scene_LOGIN_INFORMATION_ERROR, scene_LOGIN_PASSWORD_ERROR, scene_LOGIN_INACTIVE_ACCOUNT_ERROR,
                          scene_LOGIN_INTEGRATED_MEMBERSHIP, scene_LOGIN_SYSTEM_ERROR}) {
            if (other != c.popup) {
                EXPECT_FALSE(shown(other)) << other;
            }
        }
        const QString guide = scene()->getLoginGuideUrl();
        if (c.guide) {
            EXPECT_TRUE(guide.startsWith(QString::fromStdString(server().origin()) + "/")) << guide.toStdString();
        } else {
            EXPECT_TRUE(guide.isEmpty()) << guide.toStdString();
        }
        EXPECT_EQ(LoginConstants::Idle, scene()->getLoginType());
        ASSERT_TRUE(click(c.button));
        ASSERT_TRUE(managertest::waitFor([&] { return visible(c.button) == nullptr && visible("idControl"); }));
    }
    // The member's own password still logs in.
    ASSERT_TRUE(retype("idControl", "lm.driver"));
    ASSERT_TRUE(retype("pwControl", "sample-pass-lm"));
    ASSERT_TRUE(click("button_login"));
    ASSERT_TRUE(waitShown(scene_VEHICLE_SELECT));
}

TEST_F(LoginJourney, TheNetworkRefusalsRetryLogsInOnceTheServerAnswers)
{
    start();
    server().setFault({{"path", kLoginPath}, {"result", 905}, {"count", 1}});
    logInAs("lm.driver", "sample-pass-lm");
    ASSERT_TRUE(waitShown(scene_LOGIN_NETWORK_ERROR));
    ASSERT_TRUE(click("button_yes"));
    ASSERT_TRUE(waitShown(scene_VEHICLE_SELECT));
    EXPECT_EQ(LoginConstants::InMember, scene()->getLoginType());
    EXPECT_EQ(2u, loginRequests());
}

TEST_F(LoginJourney, ADealerLogsInOnTheVerifiersPageAndGetsTheDealersPage)
{
    start();
    logInAs("lm.driver", "sample-pass-lm");
    ASSERT_TRUE(waitShown(scene_VEHICLE_SELECT));
    // The verifiers' login is a key on the vehicle pages (the list page is
    // the current scene).
    scene()->setProperty("nSceneID", scene_VEHICLE_SELECT);
    QTest::keyClick(mWindow, Qt::Key_F5, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_TRUE(waitShown(scene_AUTOTEST_LOGIN));
    QQuickItem* id = waitVisible("idControl");
    ASSERT_TRUE(id);
    EXPECT_TRUE(id->property("text").toString().isEmpty());
    ASSERT_TRUE(typeInto("idControl", "lm.dealer"));
    ASSERT_TRUE(typeInto("pwControl", "sample-pass-dealer"));
    ASSERT_TRUE(click("loginButton"));
    ASSERT_TRUE(waitShown(scene_VEHICLE_LIST_MULTI_SELECTION));
    EXPECT_EQ(LoginConstants::InDealer, scene()->getLoginType());
}
