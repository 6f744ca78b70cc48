#pragma once
// The update pipeline's test rig: the program's objects on the real
// services against the local update server, a sandboxed storage folder,
// and an exFAT drive on a loop device where one can be had. The tests
// select a vehicle of the sample data and follow the update to its scene.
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
#include "server/download/DownloadService.h"
#include "server/download/DownloadHost.h"
#include "testsupport/LocalServer.h"
#include "testsupport/TestFiles.h"
#include "os/drives/ProgramRun.h"
#include "managers/support/SeenDrive.h"
#include "platform/copy/CopyService.h"
#include "platform/storage/StorageService.h"

#include "ManagerRig.h"

#include <QDirIterator>

#include <filesystem>
#include <QFile>
#include <QSignalSpy>

#include <zlib.h>

namespace pipelinetest {

inline std::int64_t signedCrcOf(const std::string& bytes)
{
    const auto crc = static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(bytes.data()),
                                                      static_cast<uInt>(bytes.size())));
    return static_cast<std::int32_t>(crc);
}

// Every file below `folder` with that name.
inline QStringList filesNamed(const std::string& folder, const QString& name)
{
    QStringList found;
    QDirIterator it(QString::fromStdString(folder), {name}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        found << it.next();
    return found;
}

} // namespace pipelinetest

class UpdatePipeline : public testsupport::LocalServerTest {
protected:
    void SetUp() override
    {
        LocalServerTest::SetUp();
        start();
    }
    // The program's objects on fresh services; `sameStorage` keeps the
    // storage folder of the run before (a start of the program again).
    void start(bool sameStorage = false)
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
        if (mAdjustServices)
            mAdjustServices(services);
        mProgram = std::make_unique<managertest::Program>(services);
        ApplicationContext::getInstance().addGuid("KR", "KR00000001test");
        mFacade = mProgram->facade.get();
        mScene = mProgram->scene.get();
        mUpdateScene = mProgram->updateScene.get();
        mUpdate = mProgram->update.get();
        managertest::skipStartNotices(*mFacade);
        if (sameStorage && !mStorage.empty()) {
            mScene->setStorageFolder(QString::fromStdString(mStorage));
            mFacade->setQebINI(toInt(eKeyOfINI::StorageFolder), mStorage, IniSection::COMMON);
        } else {
            mStorage = managertest::useStorageFolder(*mProgram);
        }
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
        mDownload = nullptr;
        mCopy = nullptr;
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
        mScene->onSceneState(VEHICLEM, QmlSceneController::VMSS_LoginComplete + QmlSceneController::VMA_ModelMultiSelection);
        return mScene->getSceneId() == sceneid::scene_VEHICLE_LIST_MULTI_SELECTION;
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
    // `fetchDescription` false: the vehicle reached its page without its
    // description, as one matched from a drive's version file does.
    void selectVehicle(int diskIndex, bool fetchDescription = true)
    {
        const bool drive = diskIndex > 0;
        ASSERT_TRUE(managertest::logIn(*mScene, 0, drive ? "lm.sdcard" : "lm.driver",
                                       drive ? "sample-pass-sd" : "sample-pass-lm"));
        mScene->onSceneState(VEHICLEM, QmlSceneController::VMSS_LoginComplete);
        ASSERT_EQ(sceneid::scene_VEHICLE_SELECT, mScene->getSceneId());
        mScene->setSelectedDeviceName(drive ? "Navi 10" : "Navi 8");
        mScene->onSceneState(VEHICLEM, QmlSceneController::VMSS_VehicleInfoList);
        ASSERT_EQ(sceneid::scene_VEHICLE_SELECT_INFO, mScene->getSceneId());
        ASSERT_EQ(drive ? "LM_VELA_NAV.inf" : "LM_ASTER_NAV.inf", mScene->selectedVehicle().commonInfoName);
        mScene->setSelectedDiskIndex(diskIndex);
        if (diskIndex > 0)
            chooseDrive();
        if (fetchDescription) {
            ASSERT_TRUE(mScene->sendSelectVehicleInfo());
        }
        mScenes.clear();
        mScene->onSceneState(VEHICLEM, QmlSceneController::VMSS_SelectedVehicleInfo + QmlSceneController::VMA_StartRequestUpdateLimited);
    }
    // Yes on the format question, as its page answers: the question in
    // front, then the format step.
    void answerFormatYes()
    {
        mScene->sendCurrentViewMode(sceneid::scene_UPDATE_SD_CARD_FORMAT_INFO);
        mScene->onSceneState(UPDATEM, QmlSceneController::UMS_PrepareDrive);
    }
    // The save path's OK on the hard-disk road: the download page, and the
    // download started.
    void startDownload()
    {
        mScene->sendCurrentViewMode(sceneid::scene_UPDATE_DOWNLOAD);
        mUpdateScene->onUpdateSceneState(QmlSceneController::US_StartDownload, 0);
    }
    // The program again, on services whose download waits as long as the
    // server holds an answer back (no time-out gives a held HEAD up: the
    // test lets it go), its download and copy service kept at hand.
    void startForHeldAnswers()
    {
        stopServices();
        mAdjustServices = [this](HPlatformInterface::Services& services) {
            services.download = managertest::keptIn(mDownload, [](HPlatformInterface* facade) {
                DownloadTimings timings = deployedDownloadTimings();
                timings.headTimeoutMs = 600000;
                return std::make_unique<DownloadService>(facade, HPlatformInterface::downloadHostOf(facade), timings);
            });
            services.copy = managertest::keptIn(mCopy, services.copy);
        };
        start();
    }
    // After startForHeldAnswers: waits until the download and the copy
    // service are at rest, whatever the last answers set going done and
    // reported, and their events have reached the scenes.
    bool servicesAtRest()
    {
        DownloadService* download = mDownload.load();
        CopyService* copy = mCopy.load();
        const bool rest = download && download->waitUntilIdle(std::chrono::seconds(60))
            && (!copy || copy->waitUntilIdle(std::chrono::seconds(60)));
        QCoreApplication::processEvents();
        return rest;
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
            const QStringList found = pipelinetest::filesNamed(folder, QString::fromStdString(file["name"].get<std::string>()));
            ASSERT_EQ(1, found.size()) << kind << " in " << folder;
            const std::string bytes = testsupport::readFile(found.front().toStdString());
            EXPECT_EQ(file["size"].get<std::size_t>(), bytes.size()) << kind;
            EXPECT_EQ(file["crc"].get<std::int64_t>(), pipelinetest::signedCrcOf(bytes)) << kind;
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
            if (mProgress[i].first == mProgress[i - 1].first) {
                EXPECT_GE(mProgress[i].second, mProgress[i - 1].second) << "status " << mProgress[i].first;
            }
        }
    }

    std::atomic<bool> mOnline{true};
    std::string mMkfs;
    // Changes the services the next start() builds the program on.
    std::function<void(HPlatformInterface::Services&)> mAdjustServices;
    std::unique_ptr<testsupport::LoopDrive> mDrive;
    std::string mStorage;
    std::vector<int> mScenes;
    std::vector<int> mStatuses;
    std::vector<std::pair<int, int>> mProgress;
    std::unique_ptr<managertest::Program> mProgram;
    std::atomic<DownloadService*> mDownload{nullptr};
    std::atomic<CopyService*> mCopy{nullptr};
    HPlatformInterface* mFacade = nullptr;
    SceneController* mScene = nullptr;
    UpdateSceneController* mUpdateScene = nullptr;
    UpdateManager* mUpdate = nullptr;
};

