// The vehicle flow's notices shown as the program shows them, from the
// sample vehicle data of the local update server: the managers ask for the
// notice, its document is loaded from the scene's address, and the user's
// answer in it goes back to the real vehicle manager, which goes on.
#include "managers/VehicleManager.h"

#include "foundation/settings/INI.h"
#include "foundation/settings/IniKey.h"
#include "events/PlatformFilter.h"
#include "events/SceneIds.h"
#include "scene/Bridge.h"
#include "scene/DefLanguages.h"
#include "scene/SceneController.h"
#include "scene/UpdateSceneController.h"
#include "server/api/InternetService.h"

#include "support/ProgramTest.h"
#include "testsupport/PopupHost.h"

#include <QFile>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QSignalSpy>

using namespace sceneid;

QCoreApplication* orvandoCreateApplication(int& argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_QUICK_BACKEND", "software");
    return new QGuiApplication(argc, argv);
}

using managertest::kDriver;
using managertest::kLoginComplete;
using managertest::kNewOwner;
using managertest::kPravenu;

class NoticePopups : public managertest::ProgramTest {
protected:
    void SetUp() override
    {
        LocalServerTest::SetUp();
        Q_INIT_RESOURCE(qml);
        Q_INIT_RESOURCE(resources);
        startProgram();
        setCommon(eKeyOfINI::NotificationSearchVersionRetryShowPravenu, "checked");

        QString error;
        ASSERT_TRUE(mPopups.open(mFacade, mScene, mUpdateScene, &error)) << qPrintable(error);
    }
    void TearDown() override
    {
        mPopup.reset();
        mPopups.close();
        ProgramTest::TearDown();
    }

    // The popup of the current scene, loaded and started as the shell does.
    QObject* showCurrent()
    {
        QString error;
        mPopup = mPopups.show(mScene->getSceneQmlAddress(), &error);
        EXPECT_TRUE(mPopup) << qPrintable(error);
        return mPopup.get();
    }
    void click(const char* name)
    {
        QObject* button = mPopup->findChild<QObject*>(QLatin1String(name));
        ASSERT_TRUE(button) << name;
        QMetaObject::invokeMethod(button, "clicked");
    }

    testsupport::PopupHost mPopups;
    std::unique_ptr<QObject> mPopup;
};

// A member without a registered vehicle: the notice's OK goes on to the
// login's vehicle list.
TEST_F(NoticePopups, NoRegisteredVehicleThenTheList)
{
    ASSERT_TRUE(managertest::logIn(*mScene, kNewOwner.brand, kNewOwner.id, kNewOwner.password));
    vehicleEvent(kLoginComplete);
    ASSERT_EQ(scene_AUTHENTICATED_VEHICLE, mScene->getSceneId());
    showCurrent();
    click("buttonOK");
    EXPECT_EQ(scene_VEHICLE_SELECT, mScene->getSceneId());
    EXPECT_EQ(1u, mScene->vehicleInfoList().size());
}

// The search-version notice on the way to the list: ticking "Do Not Show
// Again" stores it for the brand and goes on to the list.
TEST_F(NoticePopups, SearchVersionThenTheList)
{
    setCommon(eKeyOfINI::NotificationSearchVersionRetryShowLustrem, "");
    ASSERT_TRUE(managertest::logIn(*mScene, kDriver.brand, kDriver.id, kDriver.password));
    vehicleEvent(kLoginComplete);
    ASSERT_EQ(scene_SERCH_VERSION, mScene->getSceneId());
    showCurrent();
    click("checkbox");
    EXPECT_EQ(scene_VEHICLE_SELECT, mScene->getSceneId());
    EXPECT_EQ(2u, mScene->vehicleInfoList().size());
    EXPECT_EQ("checked", common(eKeyOfINI::NotificationSearchVersionRetryShowLustrem));
}

// The selected vehicle whose updates are not available: OK returns to the
// selected-vehicle page and no update starts.
TEST_F(NoticePopups, UpdatesUnavailableBackToTheVehicle)
{
    toSelectedVehicle(kPravenu);
    vehicleEvent(907);
    ASSERT_EQ(scene_UPDATE_PREPARATION, mScene->getSceneId());
    showCurrent();
    click("button_yes");
    EXPECT_EQ(scene_VEHICLE_SELECT_INFO, mScene->getSceneId());
}

// No network at the selected vehicle's next step: "Cancel" closes the
// notice over the selected-vehicle page; once the network is back the
// same step goes on to the save path page.
TEST_F(NoticePopups, NetworkErrorThenTheStepAgain)
{
    toSelectedVehicle(kDriver);
    mOnline = false;
    vehicleEvent(907);
    ASSERT_EQ(scene_NETWORK_VEHICLE_ERROR, mScene->getSceneId());
    EXPECT_EQ(scene_VEHICLE_SELECT_INFO, mScene->getBeforeSceneId());
    showCurrent();
    QSignalSpy closed(mScene, &SceneController::closingPopupRequested);
    click("button_no");
    EXPECT_EQ(1, closed.count());
    mOnline = true;
    mScene->sendCurrentViewMode(scene_VEHICLE_SELECT_INFO);
    vehicleEvent(907);
    EXPECT_EQ(scene_UPDATE_SAVE_PATH, mScene->getSceneId());
}
