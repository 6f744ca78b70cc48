// The vehicle flow after a login, on the real objects: the login manager
// logs in at the local update server, the vehicle manager turns the login's
// vehicle list into the scene the pages show, and the selected vehicle's
// checks hand over to the update manager.
#include "managers/VehicleManager.h"

#include "foundation/ApplicationContext.h"
#include "foundation/settings/INI.h"
#include "foundation/settings/IniKey.h"
#include "managers/LiveUpdateManager.h"
#include "managers/LoginManager.h"
#include "events/SceneIds.h"
#include "managers/UpdateManager.h"
#include "events/PlatformFilter.h"
#include "scene/LoginConstants.h"
#include "scene/SceneController.h"
#include "scene/UpdateSceneController.h"
#include "server/api/InternetService.h"

#include "support/ProgramTest.h"

#include <QFile>
#include <QSignalSpy>

using namespace sceneid;

using managertest::Account;
using managertest::kDriver;
using managertest::kLoginComplete;
using managertest::kNewOwner;
using managertest::kPravenu;

// Drives the program by numbered events and checks which scene it lands on. A test first writes
// the stored settings, then logs in, then sends the login-complete event; later events answer the
// notice or start the checks of the selected vehicle. The order matters because the settings in
// force when an event arrives decide the scene. Program, settings and scene live for one test, so
// steps and table rows within it inherit what earlier ones left.
class VehicleFlow : public managertest::ProgramTest {
protected:
    void SetUp() override
    {
        // The program must be started before its vehicle manager can be fetched below.
        LocalServerTest::SetUp();
        startProgram();
        ApplicationContext::getInstance().addGuid("KR", "KR00000001test");
        mVehicles = mProgram->vehicles.get();
        // Quit requests are counted instead of ending the test process. The lambda holds this
        // fixture, so it is valid only while the fixture lives.
        mVehicles->setQuitHandler([this] { ++mQuits; });
    }

    // Logs in as the page does and waits for the login type.
    void login(const Account& account)
    {
        // A fatal assertion returns only from this helper; the calling test runs on after a failed
        // login.
        ASSERT_TRUE(managertest::logIn(*mScene, account.brand, account.id, account.password));
    }
    // A key that is absent also reads as 0, so an expected 0 means "not set" as much as "set to
    // 0".
    int match(const char* key) { return mUpdateScene->getVehicleMatchInfoState().value(key).toInt(); }

    int mQuits = 0;
    // Borrowed from the program, which keeps ownership.
    VehicleManager* mVehicles = nullptr;
};

TEST_F(VehicleFlow, AfterTheLogin)
{
    const struct {
        const char* what;
        Account account;
        const char* firstRunning;  // key 1
        const char* searchVersion; // the brand's search-version key
        // May hold a device name or a model code: "LC12" and "Navi 12" both preselect "Navi 12"
        // with state 5, while the unlisted "Navi 99" preselects nothing and gives 0.
        const char* lastMode;      // key 2
        int scene;
        size_t listed;             // vehicles on the list page
        const char* preselected;   // device of the last mode, "" none
        const char* state;         // a match state that must be set
        int stateValue;
    } cases[] = {
        {"a registered vehicle", kDriver, "1", "checked", "", scene_VEHICLE_SELECT, 2, "", "RegisterState", 3},
        {"no registered vehicle", kNewOwner, "1", "checked", "", scene_AUTHENTICATED_VEHICLE, 0, "", "RegisterState",
         0},
        {"the vehicle used last", kDriver, "1", "checked", "Navi 12", scene_VEHICLE_SELECT, 2, "Navi 12",
         "LastModeState", 5},
        {"the vehicle used last, by its model code", kDriver, "1", "checked", "LC12", scene_VEHICLE_SELECT, 2,
         "Navi 12", "LastModeState", 5},
        {"a last vehicle the list lacks", kDriver, "1", "checked", "Navi 99", scene_VEHICLE_SELECT, 2, "",
         "LastModeState", 0},
        {"search-version notice on", kDriver, "1", "", "", scene_SERCH_VERSION, 0, "", "LastModeState", 0},
        {"last mode wins over the notice", kDriver, "1", "", "Navi 8", scene_VEHICLE_SELECT, 2, "Navi 8",
         "LastModeState", 5},
        {"first start", kDriver, "", "checked", "", scene_STORAGE_PATH, 0, "", "StoragePathState", 8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each row writes these three settings, as the previous row's values would otherwise still
        // apply.
        setCommon(eKeyOfINI::FirstRunning, c.firstRunning);
        setCommon(eKeyOfINI::NotificationSearchVersionRetryShowLustrem, c.searchVersion);
        setCommon(eKeyOfINI::LastMode, c.lastMode);
        // Emptied so that a row expecting 0 vehicles, such as a notice page, does not see the list
        // of the row before.
        mScene->setVehicleInfoList({});
        login(c.account);
        vehicleEvent(kLoginComplete);
        EXPECT_EQ(c.scene, mScene->getSceneId());
        EXPECT_EQ(c.listed, mScene->vehicleInfoList().size());
        EXPECT_EQ(c.preselected, mScene->selectedVehicle().deviceName);
        EXPECT_EQ(c.stateValue, match(c.state));
        if (c.scene == scene_STORAGE_PATH) {
            // The row stored "", so the flag is already written when the notice appears, before it
            // is answered.
            EXPECT_EQ("1", common(eKeyOfINI::FirstRunning));
        }
    }
}

TEST_F(VehicleFlow, TheNoticesLeadOnToTheList)
{
    // Registration notice: its OK goes on with the login's list.
    login(kNewOwner);
    vehicleEvent(kLoginComplete);
    ASSERT_EQ(scene_AUTHENTICATED_VEHICLE, mScene->getSceneId());
    EXPECT_EQ(0, mScene->getAuthenticatedVehicle());
    vehicleEvent(1000);
    EXPECT_EQ(scene_VEHICLE_SELECT, mScene->getSceneId());
    // The list was held back while the notice showed and is filled by its OK.
    EXPECT_EQ(1u, mScene->vehicleInfoList().size());

    // Search-version notice: either answer shows the list.
    setCommon(eKeyOfINI::NotificationSearchVersionRetryShowLustrem, "");
    // With the setting now empty, asking for the list leads to the notice first.
    vehicleEvent(905);
    ASSERT_EQ(scene_SERCH_VERSION, mScene->getSceneId());
    vehicleEvent(1301);
    EXPECT_EQ(scene_VEHICLE_SELECT, mScene->getSceneId());

    // First start: storage path notice, then the licence notice, then the list.
    setCommon(eKeyOfINI::FirstRunning, "");
    login(kDriver);
    vehicleEvent(kLoginComplete);
    ASSERT_EQ(scene_STORAGE_PATH, mScene->getSceneId());
    vehicleEvent(1800);
    ASSERT_EQ(scene_LICENSE, mScene->getSceneId());
    vehicleEvent(1900);
    // The search-version setting is still empty from the step above, so that notice comes between
    // the licence and the list.
    EXPECT_EQ(scene_SERCH_VERSION, mScene->getSceneId());
    vehicleEvent(1300);
    EXPECT_EQ(scene_VEHICLE_SELECT, mScene->getSceneId());
    // Two vehicles instead of the earlier one: the list belongs to the second login.
    EXPECT_EQ(2u, mScene->vehicleInfoList().size());
}

TEST_F(VehicleFlow, TheSelectedVehiclesChecksBeforeTheUpdate)
{
    const struct {
        const char* what;
        Account account;
        bool online;
        int scene;
    } cases[] = {
        {"hard disk, online: the save path page", kDriver, true, scene_UPDATE_SAVE_PATH},
        {"hard disk, offline", kDriver, false, scene_NETWORK_VEHICLE_ERROR},
        {"service not available", kPravenu, true, scene_UPDATE_PREPARATION},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The offline row leaves this false, and the next row needs the server again to log in.
        mOnline = true;
        setCommon(eKeyOfINI::NotificationSearchVersionRetryShowPravenu, "checked");
        ASSERT_NO_FATAL_FAILURE(toSelectedVehicle(c.account));
        // Switched only after the vehicle is selected, so the offline row fails in the checks and
        // not in the login.
        mOnline = c.online;
        // Created anew for each row just before the event, so it counts that event's signals
        // alone.
        QSignalSpy offline(mUpdateScene, &UpdateSceneController::selectVehicleNetWorkJoin);
        vehicleEvent(907);
        EXPECT_EQ(c.scene, mScene->getSceneId());
        EXPECT_EQ(c.online ? 0 : 1, offline.count());
        if (c.scene == scene_UPDATE_SAVE_PATH) {
            // Reaching the save path page stores the device name, the same setting that preselects
            // a vehicle after a login.
            EXPECT_EQ(mScene->selectedVehicle().deviceName, common(eKeyOfINI::LastMode));
        }
    }
    // Checked after the loop, so it covers the three rows together.
    EXPECT_EQ(0, mQuits);
}

TEST_F(VehicleFlow, UnexpectedActionsChangeNothing)
{
    login(kDriver);
    // A known starting scene: an event that led anywhere else would show in the final check.
    mScene->sendCurrentViewMode(scene_LOADING);
    for (int type : {101, 903, 1003, 1250, 1899, 7777})
        vehicleEvent(type);
    EXPECT_EQ(scene_LOADING, mScene->getSceneId());
}

TEST_F(VehicleFlow, TheOtherBrandNoticesAnswers)
{
    login(kDriver);
    vehicleEvent(kLoginComplete);
    ASSERT_EQ(scene_VEHICLE_SELECT, mScene->getSceneId());

    // Cancel: on with the login's own list.
    mScene->sendCurrentViewMode(scene_OTHER_BRAND_VEHICLE_INFO);
    // The notice's scene was set by hand, so no other-brand vehicle has been matched at this
    // point.
    vehicleEvent(1101);
    EXPECT_EQ(scene_VEHICLE_SELECT, mScene->getSceneId());
    EXPECT_EQ(2u, mScene->vehicleInfoList().size());

    // Completed: announced, nothing else.
    QSignalSpy completed(mScene, &SceneController::otherBrandVehicleUpdateChanged);
    vehicleEvent(1110);
    EXPECT_EQ(1, completed.count());

    // OK without a matched vehicle: the brand stays.
    vehicleEvent(1100);
    EXPECT_EQ(0, mScene->getBrandType());
}
