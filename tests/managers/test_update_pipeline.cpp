// The update from a selected vehicle to the completion scene, on the real
// objects and services: the local update server serves the sample package
// (a plain file and a split zip), the download, archive and copy services
// do the work, the managers decide and the scene controllers show it.
#include "managers/UpdateManager.h"

#include "foundation/ApplicationContext.h"
#include "foundation/Deployment.h"
#include "foundation/settings/INI.h"
#include "foundation/settings/IniKey.h"
#include "managers/LiveUpdateManager.h"
#include "managers/LoginManager.h"
#include "events/SceneIds.h"
#include "managers/VehicleManager.h"
#include "events/HDownloadState.h"
#include "events/PlatformFilter.h"
#include "scene/DownloadSceneHooks.h"
#include "scene/LoginConstants.h"
#include "scene/QmlSceneController.h"
#include "scene/SceneController.h"
#include "scene/UpdateSceneController.h"
#include "server/api/InternetService.h"
#include "server/download/DownloadErrorInfo.h"
#include "testsupport/LocalServer.h"
#include "testsupport/TestFiles.h"
#include "os/drives/ProgramRun.h"
#include "managers/support/SeenDrive.h"
#include "platform/storage/StorageService.h"

#include "support/DamagedServer.h"
#include "support/ManagerRig.h"


#include <filesystem>
#include <QFile>
#include <QSignalSpy>

#include <zlib.h>

using namespace sceneid;

namespace {

std::int64_t signedCrcOf(const std::string& bytes)
{
    const auto crc = static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(bytes.data()),
                                                      static_cast<uInt>(bytes.size())));
    return static_cast<std::int32_t>(crc);
}

} // namespace

class UpdatePipeline : public testsupport::LocalServerTest {
protected:
    void SetUp() override
    {
        LocalServerTest::SetUp();
        start();
    }
    void start()
    {
        QFile::remove(QString::fromStdString(INI::commonFilePath()));
        QFile::remove(QString::fromStdString(INI::getIniFilePath(0)));
        InternetService::getInstance().setProbe([this] { return mOnline.load(); });
        HPlatformInterface::Services services = managertest::updateServices();
        services.storage = [this](HPlatformInterface* facade) {
            StorageOptions options = testsupport::storageOptions();
            if (!mMkfs.empty())
                options.mkfsVfat = options.mkfsExfat = mMkfs;
            return std::make_unique<StorageService>(facade, options);
        };
        mProgram = std::make_unique<managertest::Program>(services);
        ApplicationContext::getInstance().addGuid("KR", "KR00000001test");
        mFacade = mProgram->facade.get();
        mScene = mProgram->scene.get();
        mUpdateScene = mProgram->updateScene.get();
        mUpdate = mProgram->update.get();
        managertest::skipStartNotices(*mFacade);
        mStorage = managertest::useStorageFolder(*mProgram);
        QObject::connect(mScene, &SceneController::sceneIdChanged,
                         [this] { mScenes.push_back(mScene->getSceneId()); });
        QObject::connect(mUpdateScene, &UpdateSceneController::updateStatusChanged,
                         [this] { mStatuses.push_back(mUpdateScene->getUpdateStatus()); });
        QObject::connect(mUpdateScene, &UpdateSceneController::downloadPrograssChanged,
                         [this] { mProgress.push_back({mUpdateScene->getUpdateStatus(), mUpdateScene->getDownloadPrograss()}); });
    }
    void TearDown() override
    {
        stopServices();
        mDrive.reset();
        InternetService::getInstance().setProbe(nullptr);
        LocalServerTest::TearDown();
    }
    void stopServices()
    {
        mProgram.reset();
        mScenes.clear();
        mStatuses.clear();
        mProgress.clear();
    }

    // A dealer of the sample data logged in, on the multi-selection page.
    bool dealerOnItsPage()
    {
        mScene->setBrandType(0);
        mScene->setUserID("lm.dealer");
        mScene->setUserPW("sample-pass-dealer");
        QSignalSpy loginType(mScene, &SceneController::loginTypeChanged);
        mScene->onSceneState(LOGINM, LoginConstants::DealerLogin);
        if (!managertest::waitFor([&loginType] { return loginType.count() > 0; })
            || mScene->getLoginType() != LoginConstants::InDealer)
            return false;
        mScene->onSceneState(VEHICLEM, 112);
        return mScene->getSceneId() == scene_VEHICLE_LIST_MULTI_SELECTION;
    }
    // Whether a dealer progress report said the model's package is done.
    static bool modelDone(const QSignalSpy& progress)
    {
        for (const auto& args : progress) {
            if (args.at(0).toInt() == 2)
                return true;
        }
        return false;
    }

    // A fresh exFAT drive on a loop device, mounted and seen by the
    // storage service; false (the test was skipped or failed) without.
    bool attachDrive(std::uint64_t sizeMiB = 64)
    {
        mDrive = managertest::attachSeenDrive(*mFacade, sizeMiB);
        return mDrive != nullptr;
    }
    // The drive chosen on the selected-vehicle page.
    void chooseDrive()
    {
        StorageDeviceInfo info;
        ASSERT_TRUE(mFacade->getRemovableDriveInfo(mDrive->mountPoint(), &info));
        const StorageDeviceList drives{{mDrive->mountPoint(), info}};
        mScene->setSelectedDriveList(drives);
    }
    // The drive's mount point as the storage service sees it now (a format
    // may mount it elsewhere).
    std::string drivePath() { return managertest::listedPathOf(*mFacade, *mDrive); }

    // Logs in, lists the vehicles and selects one of the sample package.
    // The hard-disk tests take the driver's Navi 8; the drive tests the
    // Navi 10, whose head unit reads exFAT.
    void selectVehicle(int diskIndex)
    {
        const bool drive = diskIndex > 0;
        ASSERT_TRUE(managertest::logIn(*mScene, 0, drive ? "lm.sdcard" : "lm.driver",
                                       drive ? "sample-pass-sd" : "sample-pass-lm"));
        mScene->onSceneState(VEHICLEM, 100);
        ASSERT_EQ(scene_VEHICLE_SELECT, mScene->getSceneId());
        mScene->setSelectedDeviceName(drive ? "Navi 10" : "Navi 8");
        mScene->onSceneState(VEHICLEM, 800);
        ASSERT_EQ(scene_VEHICLE_SELECT_INFO, mScene->getSceneId());
        ASSERT_EQ(drive ? "LM_VELA_NAV.inf" : "LM_ASTER_NAV.inf", mScene->selectedVehicle().commonInfoName);
        mScene->setSelectedDiskIndex(diskIndex);
        if (diskIndex > 0)
            chooseDrive();
        ASSERT_TRUE(mScene->sendSelectVehicleInfo());
        mScenes.clear();
        mScene->onSceneState(VEHICLEM, 907);
    }
    // The save path's OK on the hard-disk road: the download page, and the
    // download started.
    void startDownload()
    {
        mScene->sendCurrentViewMode(scene_UPDATE_DOWNLOAD);
        mUpdateScene->onUpdateSceneState(QmlSceneController::US_StartDownload, 0);
    }
    bool waitForScene(int scene, int timeoutMs = 60000)
    {
        return managertest::waitFor([this, scene] { return mScene->getSceneId() == scene; }, timeoutMs);
    }
    void expectPackageIn(const std::string& folder)
    {
        const nlohmann::json& package = packageJson();
        for (const char* kind : {"plain", "split"}) {
            const auto& file = package[kind];
            const std::vector<std::string> found = testsupport::filesNamed(folder, file["name"].get<std::string>());
            ASSERT_EQ(1u, found.size()) << kind << " in " << folder;
            const std::string bytes = testsupport::readFile(found.front());
            EXPECT_EQ(file["size"].get<std::size_t>(), bytes.size()) << kind;
            EXPECT_EQ(file["crc"].get<std::int64_t>(), signedCrcOf(bytes)) << kind;
        }
    }
    static const nlohmann::json& packageJson()
    {
        static const nlohmann::json doc =
            nlohmann::json::parse(testsupport::readFile(updateserver::sampleDataDir() + "/package.json"));
        return doc;
    }
    // Progress never goes back within a step (an update status).
    void expectMonotonicProgress()
    {
        for (size_t i = 1; i < mProgress.size(); ++i) {
            if (mProgress[i].first == mProgress[i - 1].first)
                EXPECT_GE(mProgress[i].second, mProgress[i - 1].second) << "status " << mProgress[i].first;
        }
    }

    std::atomic<bool> mOnline{true};
    std::string mMkfs;
    std::unique_ptr<testsupport::LoopDrive> mDrive;
    std::string mStorage;
    std::vector<int> mScenes;
    std::vector<int> mStatuses;
    std::vector<std::pair<int, int>> mProgress;
    std::unique_ptr<managertest::Program> mProgram;
    HPlatformInterface* mFacade = nullptr;
    SceneController* mScene = nullptr;
    UpdateSceneController* mUpdateScene = nullptr;
    UpdateManager* mUpdate = nullptr;
};

TEST_F(UpdatePipeline, OntoTheHardDisk)
{
    selectVehicle(0);
    ASSERT_EQ(scene_UPDATE_SAVE_PATH, mScene->getSceneId());
    startDownload();
    ASSERT_TRUE(waitForScene(scene_UPDATE_DOWNLOAD_COMPLETE));

    expectPackageIn(mStorage);
    EXPECT_EQ((std::vector<int>{scene_UPDATE_SAVE_PATH, scene_UPDATE_DOWNLOAD, scene_UPDATE_DOWNLOAD_COMPLETE}),
              std::vector<int>(mScenes.begin(), mScenes.end()));
    // The statuses in their order, each step's repeats as one.
    std::vector<int> steps;
    for (int status : mStatuses) {
        if (steps.empty() || steps.back() != status)
            steps.push_back(status);
    }
    ASSERT_FALSE(steps.empty());
    EXPECT_EQ(1, steps.front());
    EXPECT_EQ(10, steps.back());
    EXPECT_TRUE(std::is_sorted(steps.begin(), steps.end())) << ::testing::PrintToString(steps);
    expectMonotonicProgress();
    EXPECT_EQ(0, mUpdateScene->getUpdateCompleteData().value("selectedDiskIndex").toInt());
    // The journal says every file is complete: a second start downloads nothing.
    server().clearRequests();
    startDownload();
    ASSERT_TRUE(waitForScene(scene_UPDATE_DOWNLOAD_COMPLETE));
    EXPECT_TRUE(server().requestsTo("/pkg/SAMPLE/MAP/map001.zip").empty() ||
                server().requestsTo("/pkg/SAMPLE/MAP/map001.zip").front()["method"] == "HEAD");
}

TEST_F(UpdatePipeline, ANetworkDropShowsItsSceneAndAResumeFinishes)
{
    selectVehicle(0);
    // The package host stops answering and the computer goes offline.
    server().setFault({{"path", "/pkg/"}, {"status", 503}});
    mOnline = false;
    startDownload();
    ASSERT_TRUE(waitForScene(scene_UPDATE_NETWORK_ERROR));
    EXPECT_EQ(3, mUpdateScene->getUpdateStatus());
    EXPECT_TRUE(mUpdateScene->getCopyPauseState());
    const size_t shown = std::count(mScenes.begin(), mScenes.end(), scene_UPDATE_NETWORK_ERROR);
    EXPECT_EQ(1u, shown);

    server().clearFault();
    mOnline = true;
    mScene->sendCurrentViewMode(scene_UPDATE_DOWNLOAD);
    mUpdateScene->sendDownloadResume();
    ASSERT_TRUE(waitForScene(scene_UPDATE_DOWNLOAD_COMPLETE));
    expectPackageIn(mStorage);
}

TEST_F(UpdatePipeline, AbortStopsTheDownloadAndIgnoresItsLateReports)
{
    selectVehicle(0);
    server().setFault({{"path", "/pkg/"}, {"delayMs", 400}});
    startDownload();
    ASSERT_TRUE(managertest::waitFor([this] { return mUpdateScene->getUpdateStatus() >= 1; }));
    mUpdateScene->onUpdatePageSceneState(scene_UPDATE_DOWNLOAD, QmlSceneController::UMA_PortableFileCopyAbort);
    EXPECT_EQ(UpdateManager::Mark::Aborted, mUpdate->mark());
    const int status = mUpdateScene->getUpdateStatus();
    managertest::waitFor([] { return false; }, 3000);
    EXPECT_EQ(status, mUpdateScene->getUpdateStatus());
    EXPECT_NE(scene_UPDATE_DOWNLOAD_COMPLETE, mScene->getSceneId());

    // A later start takes up what the journal holds and ends complete.
    server().clearFault();
    startDownload();
    ASSERT_TRUE(waitForScene(scene_UPDATE_DOWNLOAD_COMPLETE));
    expectPackageIn(mStorage);
}

TEST_F(UpdatePipeline, OntoALoopDrive)
{
    if (!attachDrive())
        return;
    selectVehicle(1);
    // The sample vehicle keeps its map on an SD card: the guide comes first.
    ASSERT_EQ(scene_UPDATE_SD_CARD_INFO, mScene->getSceneId());
    mScene->onSceneState(UPDATEM, QmlSceneController::UMS_PrepareDrive);
    // Formatted, then the download page, whose download starts by itself:
    // nothing was downloaded before.
    ASSERT_TRUE(waitForScene(scene_UPDATE_DOWNLOAD));
    EXPECT_TRUE(mUpdateScene->getFormatState());
    ASSERT_TRUE(waitForScene(scene_UPDATE_DOWNLOAD_COMPLETE));

    const std::string drive = drivePath();
    ASSERT_FALSE(drive.empty());
    expectPackageIn(drive);
    EXPECT_EQ(10, mUpdateScene->getUpdateStatus());
    expectMonotonicProgress();
    EXPECT_EQ(1, mUpdateScene->getUpdateCompleteData().value("selectedDiskIndex").toInt());
}

TEST_F(UpdatePipeline, AFailedFormatIsShownAfterTheFifthTry)
{
    stopServices();
    mMkfs = "/bin/false";
    start();
    if (!attachDrive())
        return;
    selectVehicle(1);
    ASSERT_EQ(scene_UPDATE_SD_CARD_INFO, mScene->getSceneId());
    mScene->sendCurrentViewMode(scene_UPDATE_SD_CARD_FORMAT_INFO);
    mScene->onSceneState(UPDATEM, QmlSceneController::UMS_PrepareDrive);
    ASSERT_TRUE(waitForScene(scene_PORTABLE_DEVICE_FORMAT_ERROR));
    EXPECT_EQ(6, mUpdate->formatAttempts());
    EXPECT_EQ(1, std::count(mScenes.begin(), mScenes.end(), scene_PORTABLE_DEVICE_FORMAT_ERROR));
}

TEST_F(UpdatePipeline, ADrivePulledDuringTheUpdate)
{
    if (!attachDrive())
        return;
    selectVehicle(1);
    // The map's volumes come slowly; the drive goes while they do.
    server().setFault({{"path", "/pkg/SAMPLE/MAP/"}, {"delayMs", 1500}});
    mScene->onSceneState(UPDATEM, QmlSceneController::UMS_PrepareDrive);
    ASSERT_TRUE(waitForScene(scene_UPDATE_DOWNLOAD));
    ASSERT_TRUE(managertest::waitFor([this] { return mUpdateScene->getUpdateStatus() >= 1; }));
    const std::string drive = drivePath();
    ASSERT_TRUE(mDrive->unmount());
    ASSERT_TRUE(waitForScene(scene_PORTABLE_DEVICE_COPY_REMOVE_ERROR));
    EXPECT_TRUE(mUpdateScene->getCopyPauseState());
    managertest::waitFor([] { return false; }, 3000);
    EXPECT_NE(10, mUpdateScene->getUpdateStatus());
    EXPECT_EQ(0, std::count(mScenes.begin(), mScenes.end(), scene_UPDATE_DOWNLOAD_COMPLETE));
    EXPECT_EQ(1, std::count(mScenes.begin(), mScenes.end(), scene_PORTABLE_DEVICE_COPY_REMOVE_ERROR));
}

TEST_F(UpdatePipeline, PauseAndResumeTheDownload)
{
    selectVehicle(0);
    server().setFault({{"path", "/pkg/SAMPLE/MAP/"}, {"delayMs", 700}});
    startDownload();
    ASSERT_TRUE(managertest::waitFor([this] { return mUpdateScene->getUpdateStatus() >= 1; }));
    mUpdateScene->sendDownloadPause();
    EXPECT_EQ(3, mUpdateScene->getUpdateStatus());
    managertest::waitFor([] { return false; }, 3000);
    EXPECT_NE(scene_UPDATE_DOWNLOAD_COMPLETE, mScene->getSceneId());

    // The journal keeps what came: the resume finishes the rest.
    server().clearFault();
    mUpdateScene->sendDownloadResume();
    ASSERT_TRUE(waitForScene(scene_UPDATE_DOWNLOAD_COMPLETE));
    expectPackageIn(mStorage);
}

// A package whose files the server holds damaged: the byte at the middle of
// one file flipped, the size unchanged.
class DamagedPackage : public UpdatePipeline {
protected:
    void serveDamaged(const std::string& file)
    {
        std::string error;
        mDamaged = managertest::serveDamaged(file, mDamagedData, error);
        ASSERT_NE(mDamaged, nullptr) << error;
    }
    std::unique_ptr<updateserver::LocalUpdateServer> mDamaged;
    std::string mDamagedData;
};

TEST_F(DamagedPackage, IsShownOnceAndNeverReportedComplete)
{
    const struct {
        const char* what;
        const char* file;
        int scene;
    } cases[] = {
        {"a volume of the split archive", "/pkg/SAMPLE/MAP/map002.zip", scene_DECOMPRESSION_ERROR3},
        {"the plain file (its CRC)", "/pkg/SAMPLE/INFO/readme.txt", scene_UPDATE_ERROR},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        stopServices();
        start();
        serveDamaged(c.file);
        selectVehicle(0);
        startDownload();
        ASSERT_TRUE(waitForScene(c.scene));
        managertest::waitFor([] { return false; }, 2000);
        EXPECT_EQ(1, std::count(mScenes.begin(), mScenes.end(), c.scene));
        EXPECT_EQ(0, std::count(mScenes.begin(), mScenes.end(), scene_UPDATE_DOWNLOAD_COMPLETE));
        EXPECT_NE(10, mUpdateScene->getUpdateStatus());
        mDamaged.reset();
    }
}

TEST_F(UpdatePipeline, TheDealerDownloadsOneModelAfterTheOther)
{
    ASSERT_TRUE(dealerOnItsPage());

    QSignalSpy progress(mScene, &SceneController::dealerDownLoadProgressBar);
    for (const char* model : {"Navi 8", "Navi 10"}) {
        SCOPED_TRACE(model);
        progress.clear();
        mScene->setVehiclePlatformModelList(model);
        // State 2: this model's package is done.
        ASSERT_TRUE(managertest::waitFor([&progress] { return modelDone(progress); }));
        // Its progress came before (the sample is small: the unpacking's,
        // state 1, at the least), in percent, never going back in a state.
        int reports = 0;
        int lastState = -1, lastPercent = 0;
        for (const auto& args : progress) {
            const int state = args.at(0).toInt();
            if (state == 2)
                break;
            ++reports;
            if (state == lastState)
                EXPECT_GE(args.at(4).toInt(), lastPercent);
            lastState = state;
            lastPercent = args.at(4).toInt();
        }
        EXPECT_GT(reports, 0);
        // The dealer stays on the multi-selection page.
        EXPECT_EQ(scene_VEHICLE_LIST_MULTI_SELECTION, mScene->getSceneId());
    }
    EXPECT_EQ(2u, testsupport::filesNamed(mStorage, "map.bin").size());
}

// A notice over the dealer page (here the close confirmation) does not
// lose the run's reports: the page keeps them for when it is on top again.
TEST_F(UpdatePipeline, TheDealerRunReportsWhileANoticeCoversItsPage)
{
    ASSERT_TRUE(dealerOnItsPage());
    mUpdateScene->setDealerModeJoin(true); // as the dealer page does once it is built

    QSignalSpy progress(mScene, &SceneController::dealerDownLoadProgressBar);
    mScene->setVehiclePlatformModelList("Navi 8");
    mScene->sendCurrentViewMode(scene_CLOSE_PROGRAM);
    ASSERT_TRUE(managertest::waitFor([&progress] { return modelDone(progress); }));
    EXPECT_EQ(scene_CLOSE_PROGRAM, mScene->getSceneId());
}

TEST_F(UpdatePipeline, AWriteProtectedDriveIsNeitherFormattedNorWritten)
{
    std::string reason;
    mDrive = testsupport::LoopDrive::create(64, reason);
    if (!mDrive || !mDrive->makeExt4() || !mDrive->mount())
        GTEST_SKIP() << "no loop drive: " << reason;
    const auto remount = os::drives::runProgram("/usr/bin/mount", {"-o", "remount,ro", mDrive->mountPoint()}, 30000);
    if (!remount.started || remount.exitStatus != 0)
        GTEST_SKIP() << "read-only remount refused: " << remount.output;
    ASSERT_TRUE(managertest::waitFor([this] {
        StorageDeviceInfo info;
        return mFacade->getRemovableDriveInfo(mDrive->mountPoint(), &info);
    }));
    mUpdate->setWriteProtectRetryDelay(20);
    selectVehicle(1);
    mScene->onSceneState(UPDATEM, QmlSceneController::UMS_PrepareDrive);
    ASSERT_TRUE(waitForScene(scene_VEHICLE_REMOVABLE_STORAGE_DRIVER_LOCK));
    managertest::waitFor([] { return false; }, 500);
    EXPECT_EQ(1, std::count(mScenes.begin(), mScenes.end(), scene_VEHICLE_REMOVABLE_STORAGE_DRIVER_LOCK));
    EXPECT_EQ(0, std::count(mScenes.begin(), mScenes.end(), scene_UPDATE_DOWNLOAD));
    EXPECT_FALSE(mUpdateScene->getFormatState());
}

TEST_F(DamagedPackage, ADriveTooSmallForThePackageIsNotFormatted)
{
    // The package's description claims a map larger than the drive.
    stopServices();
    start();
    serveDamaged("/pkg/SAMPLE/INFO/readme.txt");
    const std::string inf = mDamagedData + "/files/inf/LM_VELA_NAV.inf";
    std::string text = testsupport::readFile(inf);
    const std::string from = "AG_FILESIZE=200000";
    ASSERT_NE(std::string::npos, text.find(from));
    text.replace(text.find(from), from.size(), "AG_FILESIZE=209715200");
    testsupport::writeFile(inf, text);
    if (!attachDrive())
        return;
    selectVehicle(1);
    mScene->onSceneState(UPDATEM, QmlSceneController::UMS_PrepareDrive);
    ASSERT_TRUE(waitForScene(scene_PORTABLE_DEVICE_LACK_OF_SPACE_INFO));
    const QVariantMap space = mUpdateScene->getRemovableSpace();
    EXPECT_TRUE(space.value("requiredSpace").toString().startsWith("0.20")) << space.value("requiredSpace").toString().toStdString();
    EXPECT_TRUE(space.value("remainingSpace").toString().startsWith("0.06"));
    EXPECT_FALSE(mUpdateScene->getFormatState());
    EXPECT_EQ(0, std::count(mScenes.begin(), mScenes.end(), scene_UPDATE_DOWNLOAD));
}

TEST_F(UpdatePipeline, APausedCopyKeepsFurtherErrorPopupsAway)
{
    const auto networkError = [this] {
        DownloadErrorInfo error(UpdateStateNetworkError);
        error.setDetail("1000");
        mFacade->onDownloadError(error);
    };
    // Paused on the copy page: the service's late network error shows nothing.
    mScene->sendCurrentViewMode(scene_PORTABLE_DEVICE_COPY);
    mUpdateScene->onUpdatePageSceneState(scene_PORTABLE_DEVICE_COPY, QmlSceneController::UMA_PortableFileCopyPause);
    EXPECT_EQ(UpdateManager::Mark::Paused, mUpdate->mark());
    networkError();
    managertest::waitFor([] { return false; }, 300);
    EXPECT_EQ(scene_PORTABLE_DEVICE_COPY, mScene->getSceneId());

    // Resumed: the next error is shown, once.
    mUpdateScene->onUpdatePageSceneState(scene_PORTABLE_DEVICE_COPY, QmlSceneController::UMA_PortableFileCopyResume);
    EXPECT_EQ(UpdateManager::Mark::None, mUpdate->mark());
    networkError();
    networkError();
    ASSERT_TRUE(waitForScene(scene_UPDATE_NETWORK_ERROR));
    managertest::waitFor([] { return false; }, 300);
    EXPECT_EQ(1, std::count(mScenes.begin(), mScenes.end(), scene_UPDATE_NETWORK_ERROR));
}

TEST_F(UpdatePipeline, AVehicleWithTwoDescriptionsGetsBothOntoTheHardDisk)
{
    ASSERT_TRUE(managertest::logIn(*mScene, 0, "lm.driver", "sample-pass-lm"));
    mScene->onSceneState(VEHICLEM, 100);
    ASSERT_EQ(scene_VEHICLE_SELECT, mScene->getSceneId());
    mScene->setSelectedDeviceName("Navi 12"); // LM_CORVO_NAV.inf and LM_CORVO_DATA.inf
    mScene->onSceneState(VEHICLEM, 800);
    mScene->setSelectedDiskIndex(0);
    ASSERT_TRUE(mScene->sendSelectVehicleInfo());
    mScene->onSceneState(VEHICLEM, 907);
    ASSERT_EQ(scene_UPDATE_SAVE_PATH, mScene->getSceneId());
    startDownload();
    ASSERT_TRUE(waitForScene(scene_UPDATE_DOWNLOAD_COMPLETE));
    // Each description's package, unpacked, in its own folder.
    expectPackageIn(mStorage + "/LM_CORVO_NAV");
    expectPackageIn(mStorage + "/LM_CORVO_DATA");
}
