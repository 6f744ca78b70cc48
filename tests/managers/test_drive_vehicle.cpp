// The vehicle a removable drive holds an update of, on the real objects: a
// loop-device drive with a software version file, the login at the local
// update server, the other brands' vehicle lists from the same server, and
// the vehicle manager's answer in the scene and the match states.
#include "managers/VehicleManager.h"

#include "foundation/ApplicationContext.h"
#include "foundation/Deployment.h"
#include "foundation/settings/INI.h"
#include "foundation/settings/IniKey.h"
#include "events/SceneIds.h"
#include "testsupport/LoopDrive.h"
#include "platform/GuiEventDoor.h"
#include "events/PlatformFilter.h"
#include "platform/storage/StorageService.h"
#include "scene/DefLanguages.h"
#include "scene/LoginConstants.h"
#include "scene/QmlSceneController.h"
#include "scene/SceneController.h"
#include "scene/UpdateSceneController.h"
#include "server/api/InternetService.h"
#include "server/inf/VersionFileControl.h"
#include "testsupport/LocalServer.h"
#include "testsupport/TestFiles.h"

#include "support/ManagerRig.h"

#include <QFile>

#include <filesystem>

using namespace sceneid;

namespace {

// Looks at the drive's vehicle from two sides: a drive that is there before the login, and one
// inserted while the vehicle pages are open. insertDrive writes a version file onto the loop drive
// and waits for its arrival, logInAsDriver brings the login's vehicle list, and the tests read the
// result from the scene, the selected device and the match states. SetUp fills mSkip where no
// drive can be made, and each test checks it before using the other members. A test that needs
// several versions pulls the drive before writing the next one.
const char* const kAsterVersion = "LA8.KOR.S5W_M.V001.001.240101";
// The part before the first dot is the model code that the same-software groups use: LC12 here and
// LA8 above meet in the group LC12,LA8.
const char* const kCorvoVersion = "LC12.KOR.CCN_M.V002.000.240201";
const char* const kMiraVersion = "ZM10.KOR.S5W_M.V003.001.240301"; // a vehicle of the brand Zol

// Counts the drive events as the managers get them: on the GUI thread,
// after those queued before.
struct DriveEvents : IHPlatformListener {
    // Neither counter is reset; a helper notes the value first and waits until it has grown.
    int arrived = 0;
    int removed = 0;
    // Type 1 counts as an arrival, every other type as a removal.
    void onDetectDriverInfo(StorageDeviceList&, int& eventType) override { ++(eventType == 1 ? arrived : removed); }
};

} // namespace

class DriveVehicle : public testsupport::LocalServerTest {
protected:
    void SetUp() override
    {
        LocalServerTest::SetUp();
        std::string reason;
        mDrive = testsupport::LoopDrive::create(64, reason);
        if (!mDrive || !mDrive->makeExfat("ORVCAR")) {
            // The return leaves mProgram and the raw pointers null, so a test body must look at
            // mSkip before anything else.
            mSkip = "no loop drive: " + reason;
            return;
        }
        // Removed before the program is built, so it does not start with settings saved by an
        // earlier test.
        QFile::remove(QString::fromStdString(INI::commonFilePath()));
        QFile::remove(QString::fromStdString(INI::getIniFilePath(0)));
        InternetService::getInstance().setProbe([] { return true; });
        HPlatformInterface::Services services = managertest::serverServices();
        // These options make the storage service count the test's loop drives as removable; the
        // drive would not be listed without them.
        services.storage = [](HPlatformInterface* facade) {
            return std::make_unique<StorageService>(facade, testsupport::storageOptions());
        };
        mProgram = std::make_unique<managertest::Program>(services);
        ApplicationContext::getInstance().addGuid("KR", "KR00000001test");
        mFacade = mProgram->facade.get();
        mScene = mProgram->scene.get();
        mUpdateScene = mProgram->updateScene.get();
        mVehicles = mProgram->vehicles.get();
        mVehicles->setQuitHandler([] {});
        mDriveDoor = std::make_unique<GuiEventDoor>(mFacade, PLATFORM_FILTER_SYSTEM, &mDriveEvents, mScene);
        mScene->setCurrentLanguage("en_US");
        setCommon(eKeyOfINI::FirstRunning, "1");
        setCommon(eKeyOfINI::NotificationSearchVersionRetryShowLustrem, "checked");
        deployment::setValue("SameSoftwareModelGroups", "");
    }
    void TearDown() override
    {
        // The door was given the facade and the scene, both owned by mProgram, so it goes first.
        // The drive goes last, when no storage service is left to watch it. After a skipped SetUp
        // the pointers are null and the resets do nothing.
        mDriveDoor.reset();
        mProgram.reset();
        mDrive.reset();
        InternetService::getInstance().setProbe(nullptr);
        // A test that ends early at a failed assertion leaves its own groups set, and the setting
        // outlives the fixture.
        deployment::setValue("SameSoftwareModelGroups", "");
        LocalServerTest::TearDown();
    }

    void setCommon(eKeyOfINI key, const std::string& value)
    {
        mFacade->setQebINI(toInt(key), value, IniSection::COMMON);
    }
    // Mounts the drive with `version` in its software version file and waits
    // until the managers have heard of it.
    bool insertDrive(const std::string& version)
    {
        // Noted before the mount, so that the arrival this mount causes is the one waited for.
        const int before = mDriveEvents.arrived;
        if (!mDrive->mount())
            return false;
        std::filesystem::create_directories(mDrive->mountPoint() + "/swversion");
        // Drive events reach the managers on the GUI thread, and waitFor below lets them through,
        // so the file is complete by the time a manager looks at the drive.
        testsupport::writeFile(mDrive->mountPoint() + "/swversion/swversion.info", version + "\n");
        return managertest::waitFor([this, before] {
            StorageDeviceInfo info;
            // Both are needed: the event shows that the managers were told, the listing that the
            // facade can be asked about this mount point.
            return mDriveEvents.arrived > before && mFacade->getRemovableDriveInfo(mDrive->mountPoint(), &info);
        });
    }
    // Another program's removable drive with version information (another
    // test's, on a shared machine) may be looked at before this one.
    bool otherDrives() const
    {
        StorageDeviceList drives;
        mFacade->getRemovableDriveInfo(drives);
        for (const auto& drive : drives) {
            // A foreign drive without readable version information does not count, since it cannot
            // be taken for an update.
            VersionFileControl version;
            if (drive.first != mDrive->mountPoint()
                && mFacade->getRemovableStorageNavigationVersionInfo(version, drive.first))
                return true;
        }
        return false;
    }
    bool pullDrive()
    {
        const int before = mDriveEvents.removed;
        // Copied before the unmount, so the wait asks about the place where the drive was,
        // whatever the drive reports afterwards.
        const std::string mountPoint = mDrive->mountPoint();
        // A failed unmount returns false at once, without waiting for an event that will not come.
        return mDrive->unmount() && managertest::waitFor([this, mountPoint, before] {
                   StorageDeviceInfo info;
                   return mDriveEvents.removed > before && !mFacade->getRemovableDriveInfo(mountPoint, &info);
               });
    }
    void logInAsDriver()
    {
        // A failed assertion here leaves only this helper; the test body runs on to its own scene
        // checks.
        ASSERT_TRUE(managertest::logIn(*mScene, 0, "lm.driver", "sample-pass-lm")); // Aster, Corvo
        mScene->onSceneState(VEHICLEM, QmlSceneController::VMSS_LoginComplete);
    }
    // A key that is not in the map reads as 0, the same as a state that was set to 0.
    int match(const char* key) { return mUpdateScene->getVehicleMatchInfoState().value(key).toInt(); }
    bool waitForScene(int scene)
    {
        return managertest::waitFor([this, scene] { return mScene->getSceneId() == scene; });
    }

    std::string mSkip;
    std::unique_ptr<testsupport::LoopDrive> mDrive;
    std::unique_ptr<managertest::Program> mProgram;
    // Declared before the door that points to it, so it is destroyed after the door.
    DriveEvents mDriveEvents;
    std::unique_ptr<GuiEventDoor> mDriveDoor;
    // This and the three pointers below are borrowed from mProgram and end with it in TearDown.
    HPlatformInterface* mFacade = nullptr;
    SceneController* mScene = nullptr;
    UpdateSceneController* mUpdateScene = nullptr;
    VehicleManager* mVehicles = nullptr;
};

TEST_F(DriveVehicle, AfterTheLoginTheDrivesVehicleLeadsOn)
{
    if (!mSkip.empty())
        GTEST_SKIP() << mSkip;
    // Semicolons part the groups and commas the models. With PT12,LV10;LC12,LA8 the drive's LA8
    // shares a group with LC12, and the login lists both, so the user is asked. With LV10,LA8 only
    // LA8 is listed, so Navi 8 is selected without a question.
    const struct {
        const char* what;
        const char* version;
        const char* groups;    // the deployment's same-software groups
        int scene;             // right after the login's list
        const char* selected;  // the device then selected, null: not looked at
        const char* state;
        int stateValue;
    } cases[] = {
        {"one of the login's vehicles", kAsterVersion, "", scene_VEHICLE_SELECT_INFO, "Navi 8", "MatchState", 2},
        {"a vehicle of a same-software group", kAsterVersion, "PT12,LV10;LC12,LA8", scene_TOP_MODEL_VEHICLE, nullptr,
         "SameSoftWareState", 7},
        {"a group the login lists one vehicle of", kAsterVersion, "LV10,LA8", scene_VEHICLE_SELECT_INFO, "Navi 8",
         "SameSoftWareState", 0},
        {"another brand's vehicle", kMiraVersion, "", scene_VEHICLE_SELECT, "", "MatchState", 0},
        {"a vehicle nobody lists", "QX1.KOR.S5W_M.V001.001.240101", "", scene_VEHICLE_SELECT, "", "MatchState", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        deployment::setValue("SameSoftwareModelGroups", c.groups);
        ASSERT_TRUE(insertDrive(c.version));
        if (otherDrives())
            GTEST_SKIP() << "another removable drive with an update is attached";
        mScene->setBrandType(0);
        logInAsDriver();
        // Checked without waiting: a match in the login's own list is settled before logInAsDriver
        // returns.
        EXPECT_EQ(c.scene, mScene->getSceneId());
        // An empty string is a real expectation, that no device is selected; only null leaves the
        // check out.
        if (c.selected) {
            EXPECT_EQ(c.selected, mScene->selectedVehicle().deviceName);
        }
        EXPECT_EQ(c.stateValue, match(c.state));
        // The other brands' lists come afterwards; only a match there asks.
        ASSERT_TRUE(managertest::waitFor([this] { return !mVehicles->driveLookupPending(); }));
        // Compares pointers, not text. It holds because the table's row was filled from this same
        // constant.
        const bool otherBrand = c.version == kMiraVersion;
        // For the vehicle nobody lists, the finished lookup must leave the scene as it was.
        EXPECT_EQ(otherBrand ? scene_OTHER_BRAND_VEHICLE_INFO : c.scene, mScene->getSceneId());
        EXPECT_EQ(otherBrand, mUpdateScene->getOtherBrandPortableJoin());
        // The flag stays set once the other brand has matched, and the next row expects it to be
        // false.
        mUpdateScene->setOtherBrandPortableJoin(false);
        // The next row mounts this same drive again with another version, so it has to be out by
        // then.
        ASSERT_TRUE(pullDrive());
    }
}

TEST_F(DriveVehicle, TheNoticesAnswersGoOnWithTheirVehicle)
{
    if (!mSkip.empty())
        GTEST_SKIP() << mSkip;
    // Same software: the group's first listed vehicle goes on.
    deployment::setValue("SameSoftwareModelGroups", "LC12,LA8");
    ASSERT_TRUE(insertDrive(kAsterVersion));
    if (otherDrives())
        GTEST_SKIP() << "another removable drive with an update is attached";
    logInAsDriver();
    ASSERT_EQ(scene_TOP_MODEL_VEHICLE, mScene->getSceneId());
    // The Corvo stands first although the version on the drive is the Aster's.
    EXPECT_EQ((QStringList{"Corvo", "Aster"}), mScene->getSameSoftwareVehicles());
    EXPECT_EQ((QStringList{"Corvo", "Aster"}), mScene->getSameSoftwareVehiclesEnglish());
    mScene->onSceneState(VEHICLEM, QmlSceneController::VMSS_NotificationTopModelVehicle);
    EXPECT_EQ(scene_VEHICLE_SELECT_INFO, mScene->getSceneId());
    // Navi 12 is the Corvo's device; the drive's own model would have given Navi 8.
    EXPECT_EQ("Navi 12", mScene->selectedVehicle().deviceName);
    ASSERT_TRUE(pullDrive());

    // Another brand: its name and model for the notice, and Yes switches
    // to that brand.
    ASSERT_TRUE(insertDrive(kMiraVersion));
    if (otherDrives())
        GTEST_SKIP() << "another removable drive with an update is attached";
    // The groups are still set, but the drive's ZM10 is in none of them, so this login leads to
    // the other brands' lists.
    logInAsDriver();
    // Waits, unlike the check after the first login, because the other brands' lists come from the
    // server later.
    ASSERT_TRUE(waitForScene(scene_OTHER_BRAND_VEHICLE_INFO));
    EXPECT_EQ(DefLanguages::textOf("LID_PC_10100_02"), mScene->getMatchedBrand());
    EXPECT_EQ("MIRA", mScene->getMatchedModel());
    mScene->onSceneState(VEHICLEM, QmlSceneController::VMSS_NotificationOtherBrandVehicleInfo);
    EXPECT_EQ(1, mScene->getBrandType());
}

TEST_F(DriveVehicle, ADriveInsertedOnTheVehiclePages)
{
    if (!mSkip.empty())
        GTEST_SKIP() << mSkip;
    // No drive of this test is mounted yet, so the login stops at the vehicle list.
    logInAsDriver();
    ASSERT_EQ(scene_VEHICLE_SELECT, mScene->getSceneId());
    // One of the login's vehicles: chosen at once.
    ASSERT_TRUE(insertDrive(kCorvoVersion));
    // The drive's event changes the scene this time, not a call made by the test, so the change
    // has to be waited for.
    ASSERT_TRUE(waitForScene(scene_VEHICLE_SELECT_INFO));
    EXPECT_EQ("Navi 12", mScene->selectedVehicle().deviceName);
    // The same value as when the drive was there before the login.
    EXPECT_EQ(2, match("MatchState"));
    ASSERT_TRUE(pullDrive());

    // Another brand's, over the selected-vehicle page: the notice may
    // return to the page.
    ASSERT_TRUE(insertDrive(kMiraVersion));
    ASSERT_TRUE(waitForScene(scene_OTHER_BRAND_VEHICLE_INFO));
    EXPECT_TRUE(mUpdateScene->getOtherBrandPortableJoin());
    // The first drive led to the selected-vehicle page, and pulling it did not lead away, so that
    // is the page the notice returns to.
    EXPECT_EQ(scene_VEHICLE_SELECT_INFO, mScene->getBeforeSceneId());
}

TEST_F(DriveVehicle, AnUpdateOntoTheDriveMarksTheExternalStorage)
{
    if (!mSkip.empty())
        GTEST_SKIP() << mSkip;
    logInAsDriver();
    mScene->setSelectedDeviceName("Navi 8"); // an SD-card device
    mScene->onSceneState(VEHICLEM, QmlSceneController::VMSS_VehicleInfoList);
    ASSERT_TRUE(insertDrive(kAsterVersion));
    StorageDeviceInfo info;
    ASSERT_TRUE(mFacade->getRemovableDriveInfo(mDrive->mountPoint(), &info));
    // Set by hand, in place of the page that would offer the drives. Disk index 0 below means the
    // hard disk and index 1 this drive.
    mScene->setSelectedDriveList({{mDrive->mountPoint(), info}});

    mScene->setSelectedDiskIndex(0);
    // The page's state and the action asked for travel as one number, their sum.
    mScene->onSceneState(VEHICLEM, QmlSceneController::VMSS_SelectedVehicleInfo + QmlSceneController::VMA_StartRequestUpdateLimited);
    EXPECT_EQ(0, match("RemovableState"));

    // The first request may have led away from the selected-vehicle page, and the second must
    // start from there as well.
    mScene->sendCurrentViewMode(scene_VEHICLE_SELECT_INFO);
    mScene->setSelectedDiskIndex(1);
    mScene->onSceneState(VEHICLEM, QmlSceneController::VMSS_SelectedVehicleInfo + QmlSceneController::VMA_StartRequestUpdateLimited);
    // With the same vehicle and the same action, only the disk index differs, and that alone
    // brings the SD card page and the removable state.
    EXPECT_EQ(scene_UPDATE_SD_CARD_INFO, mScene->getSceneId());
    EXPECT_EQ(QmlSceneController::RemovableStorageSelected, match("RemovableState"));
}
