// The update from a selected vehicle to the completion scene, on the real
// objects and services: the local update server serves the sample package
// (a plain file and a split zip), the download, archive and copy services
// do the work, the managers decide and the scene controllers show it.
#include "scene/QmlSceneController.h"
#include "support/DamagedServer.h"
#include "support/PipelineRig.h"

#include "foundation/fileutils/FileUtils.h"
#include "testsupport/LoopDrive.h"

#include <QImage>

#include <condition_variable>
#include <mutex>
#include <thread>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

using namespace sceneid;
using pipelinetest::filesNamed;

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

namespace {

// Holds a mounted file system frozen: every write to it waits until it is
// thawed, by thaw() or, at the latest, after a minute (so a test that
// waits on it ends) or when the object goes.
class FrozenDisk {
public:
    explicit FrozenDisk(const std::string& mountPoint)
        : mFd(::open(mountPoint.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC))
    {
        mFrozen = mFd >= 0 && ::ioctl(mFd, FIFREEZE, 0) == 0;
        if (mFrozen)
            mBackstop = std::thread([this] {
                std::unique_lock<std::mutex> lock(mMutex);
                if (!mWake.wait_for(lock, std::chrono::minutes(1), [this] { return mThawAsked; }))
                    mThawedByBackstop = true;
                ::ioctl(mFd, FITHAW, 0);
            });
    }
    ~FrozenDisk()
    {
        thaw();
        if (mFd >= 0)
            ::close(mFd);
    }
    bool frozen() const { return mFrozen; }
    // Whether the disk was thawed because a minute had passed.
    bool thawedByBackstop()
    {
        std::lock_guard<std::mutex> lock(mMutex);
        return mThawedByBackstop;
    }
    void thaw()
    {
        {
            std::lock_guard<std::mutex> lock(mMutex);
            mThawAsked = true;
        }
        mWake.notify_all();
        if (mBackstop.joinable())
            mBackstop.join();
    }

private:
    int mFd;
    bool mFrozen = false;
    std::mutex mMutex;
    std::condition_variable mWake;
    bool mThawAsked = false;
    bool mThawedByBackstop = false;
    std::thread mBackstop;
};

} // namespace

TEST_F(UpdatePipeline, TheEndOfAnUnpackingLeavesTheDiskWorkToAThreadOfItsOwn)
{
    // The storage folder on a disk of its own, which the test can freeze
    // (sparse; as large as the download asks to find free).
    const auto disk =
        testsupport::LoopDrive::forTest(3072, testsupport::DriveFormat::Ext4, "", testsupport::DriveMount::Required);
    if (!disk)
        return;
    stopServices();
    mStorage = disk->mountPoint() + "/storage";
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(mStorage)));
    start(true);
    selectVehicle(0);
    startDownload();
    ASSERT_TRUE(waitForScene(scene_UPDATE_DOWNLOAD_COMPLETE));

    // The first entry as not yet unpacked, then its unpacking's end reported
    // again while the disk takes no writes.
    INFFileData inf;
    ASSERT_TRUE(mFacade->getINFFileDataList(0, inf));
    ASSERT_FALSE(mFacade->isDblDecomFile(inf.getAgFileName(0)));
    const std::string journal = inf.getVerFilePath(mStorage);
    inf.setVerFileVectorFlag(mStorage, inf.getVerFileDestination(0), inf.getAgFileName(0), '0');
    inf.setVerFileHeaderFlag(mStorage, '0');
    ASSERT_EQ(inf.checkVerFileVectorFlagStatus(journal), 1);
    FrozenDisk frozen(disk->mountPoint());
    if (!frozen.frozen())
        GTEST_SKIP() << "the file system cannot be frozen here";
    int state = ArchiveStateFinish;
    int index = 0;
    std::uint64_t unzipped = static_cast<std::uint64_t>(inf.getAgFileSize(0));
    std::uint64_t total = unzipped;
    mUpdate->onFileArchiveState(state, index, unzipped, total);
    // The GUI thread came back while the disk was still frozen.
    EXPECT_FALSE(frozen.thawedByBackstop());
    frozen.thaw();
    // Once the disk takes writes, the journal holds the entry and the whole
    // package as unpacked.
    EXPECT_TRUE(managertest::waitFor([&] { return inf.checkVerFileVectorFlagStatus(journal) == 0; }));
    EXPECT_TRUE(managertest::waitFor([&] { return inf.getVerFileHeaderFlag(mStorage) == '1'; }));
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
    startForHeldAnswers();
    selectVehicle(0);
    // The package's answers are held until the abort; then they come, late.
    server().setFault({{"path", "/pkg/"}, {"hold", true}});
    startDownload();
    ASSERT_TRUE(managertest::waitFor([this] { return mUpdateScene->getUpdateStatus() >= 1; }));
    ASSERT_TRUE(managertest::waitFor([] { return server().heldAnswers() > 0; }));
    mUpdateScene->onUpdatePageSceneState(scene_UPDATE_DOWNLOAD, QmlSceneController::UMA_PortableFileCopyAbort);
    EXPECT_EQ(UpdateManager::Mark::Aborted, mUpdate->mark());
    const int status = mUpdateScene->getUpdateStatus();
    ASSERT_TRUE(server().releaseHeld());
    ASSERT_TRUE(servicesAtRest());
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
    answerFormatYes();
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
    answerFormatYes();
    ASSERT_TRUE(waitForScene(scene_PORTABLE_DEVICE_FORMAT_ERROR));
    EXPECT_EQ(6, mUpdate->formatAttempts());
    EXPECT_EQ(1, std::count(mScenes.begin(), mScenes.end(), scene_PORTABLE_DEVICE_FORMAT_ERROR));
}

TEST_F(UpdatePipeline, ADrivePulledDuringTheUpdate)
{
    startForHeldAnswers();
    if (!attachDrive())
        return;
    selectVehicle(1);
    // The map's volumes are held until the drive went; then they come.
    server().setFault({{"path", "/pkg/SAMPLE/MAP/"}, {"hold", true}});
    answerFormatYes();
    ASSERT_TRUE(waitForScene(scene_UPDATE_DOWNLOAD));
    ASSERT_TRUE(managertest::waitFor([this] { return mUpdateScene->getUpdateStatus() >= 1; }));
    ASSERT_TRUE(managertest::waitFor([] { return server().heldAnswers() > 0; }));
    const std::string drive = drivePath();
    ASSERT_TRUE(mDrive->unmount());
    ASSERT_TRUE(waitForScene(scene_PORTABLE_DEVICE_COPY_REMOVE_ERROR));
    EXPECT_TRUE(mUpdateScene->getCopyPauseState());
    ASSERT_TRUE(server().releaseHeld());
    ASSERT_TRUE(servicesAtRest());
    EXPECT_NE(10, mUpdateScene->getUpdateStatus());
    EXPECT_EQ(0, std::count(mScenes.begin(), mScenes.end(), scene_UPDATE_DOWNLOAD_COMPLETE));
    EXPECT_EQ(1, std::count(mScenes.begin(), mScenes.end(), scene_PORTABLE_DEVICE_COPY_REMOVE_ERROR));
}

TEST_F(UpdatePipeline, PauseAndResumeTheDownload)
{
    startForHeldAnswers();
    selectVehicle(0);
    // The map's volumes are held until the pause; then they come.
    server().setFault({{"path", "/pkg/SAMPLE/MAP/"}, {"hold", true}});
    startDownload();
    ASSERT_TRUE(managertest::waitFor([this] { return mUpdateScene->getUpdateStatus() >= 1; }));
    ASSERT_TRUE(managertest::waitFor([] { return server().heldAnswers() > 0; }));
    mUpdateScene->sendDownloadPause();
    EXPECT_EQ(3, mUpdateScene->getUpdateStatus());
    ASSERT_TRUE(server().releaseHeld());
    ASSERT_TRUE(servicesAtRest());
    EXPECT_NE(scene_UPDATE_DOWNLOAD_COMPLETE, mScene->getSceneId());
    // The transfers' last reports leave the page paused.
    EXPECT_EQ(3, mUpdateScene->getUpdateStatus());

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
            if (state == lastState) {
                EXPECT_GE(args.at(4).toInt(), lastPercent);
            }
            lastState = state;
            lastPercent = args.at(4).toInt();
        }
        EXPECT_GT(reports, 0);
        // The dealer stays on the multi-selection page.
        EXPECT_EQ(scene_VEHICLE_LIST_MULTI_SELECTION, mScene->getSceneId());
    }
    EXPECT_EQ(2, filesNamed(mStorage, "map.bin").size());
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
    answerFormatYes();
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
    answerFormatYes();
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

// The dealer's list offers the models whose descriptions the login fetched,
// each with the size of its package; a model whose description cannot be
// read is not offered.
TEST_F(UpdatePipeline, TheDealerListHoldsEachModelsPackageSize)
{
    ASSERT_TRUE(dealerOnItsPage());
    const auto rowOf = [this](const QString& model) {
        for (const QVariant& row : mScene->getDriveNameAllList()) {
            if (row.toMap().value("currentDeviceName").toString() == model)
                return row.toMap();
        }
        return QVariantMap();
    };
    const nlohmann::json& package = packageJson();
    const qlonglong size = package["plain"]["size"].get<qlonglong>() + package["split"]["size"].get<qlonglong>();
    const QVariantMap navi10 = rowOf("Navi 10");
    ASSERT_FALSE(navi10.isEmpty());
    EXPECT_EQ(size, navi10.value("totalSize").toLongLong());
    EXPECT_EQ(QString("10"), navi10.value("platform").toString());

    ASSERT_TRUE(QFile::remove(QString::fromStdString(FileUtils::infsPath() + "LM_VELA_NAV.inf")));
    mScene->onSceneState(VEHICLEM, QmlSceneController::VMSS_LoginComplete + QmlSceneController::VMA_ModelMultiSelection);
    EXPECT_TRUE(rowOf("Navi 10").isEmpty());
}

// The pictures the vehicle pages show come with a member's login: in the
// Korean region each vehicle's platform and device pictures, in the folder
// the pages read them from.
TEST_F(UpdatePipeline, AMemberLoginBringsTheVehiclesPictures)
{
    const QString folder = mScene->getVehicleImagesPath();
    ASSERT_TRUE(managertest::logIn(*mScene, 0, "lm.driver", "sample-pass-lm"));
    std::vector<VehicleInfo> vehicles;
    mFacade->getLoginVehicleInfoList(vehicles);
    ASSERT_FALSE(vehicles.empty());
    for (const VehicleInfo& vehicle : vehicles) {
        SCOPED_TRACE(vehicle.deviceName);
        for (const std::string& name : {vehicle.platformImageName, vehicle.deviceImageName}) {
            ASSERT_FALSE(name.empty());
            const QImage picture(folder + QString::fromStdString(name));
            EXPECT_FALSE(picture.isNull()) << name;
        }
    }
}

// A vehicle that reached its page without its description (as one matched
// from a drive's version file at a later start does): Next fetches it, and
// the update runs to its end.
TEST_F(UpdatePipeline, AVehicleWithoutItsDescriptionHasItFetchedAtNext)
{
    selectVehicle(0, false);
    ASSERT_EQ(scene_UPDATE_SAVE_PATH, mScene->getSceneId());
    startDownload();
    ASSERT_TRUE(waitForScene(scene_UPDATE_DOWNLOAD_COMPLETE));
    expectPackageIn(mStorage);
}

// A run started when no description was ever fetched: the page says so,
// never "Preparing" for ever.
TEST_F(UpdatePipeline, ARunWithoutADescriptionSaysSoOnThePage)
{
    mScene->sendCurrentViewMode(scene_UPDATE_DOWNLOAD);
    int disk = 0;
    mFacade->startDownloadThreadFunction(disk);
    EXPECT_TRUE(waitForScene(scene_INF_DOWNLOAD_ERROR));
}

namespace {

const char* kUsersFile = "holiday.jpg";

bool usersFileOn(const std::string& folder)
{
    return QFile::exists(QString::fromStdString(folder + "/" + kUsersFile));
}

} // namespace

// Where the description cannot be had, the page says why, and neither
// Next nor a Yes to the format touches the drive.
TEST_F(UpdatePipeline, ADescriptionThatCannotBeHadIsShownAndTheDriveKeepsItsData)
{
    if (!attachDrive())
        return;
    testsupport::writeFile(mDrive->mountPoint() + "/" + kUsersFile, "the user's own");
    server().setFault({{"path", "/inf"}, {"status", 404}});
    selectVehicle(1, false);
    EXPECT_EQ(scene_INF_DOWNLOAD_ERROR, mScene->getSceneId());
    answerFormatYes();
    EXPECT_EQ(scene_INF_DOWNLOAD_ERROR, mScene->getSceneId());
    EXPECT_EQ(0, mUpdate->formatAttempts());
    EXPECT_FALSE(mUpdateScene->getFormatState());
    EXPECT_TRUE(usersFileOn(mDrive->mountPoint()));
    EXPECT_EQ(0, std::count(mScenes.begin(), mScenes.end(), scene_UPDATE_DOWNLOAD));
}

// A vehicle whose update goes onto a USB stick: Next names the stick and
// asks before the format, as for an SD card. The format step reached
// another way (the network notice's Try Again) asks too; only Yes formats.
TEST_F(UpdatePipeline, AUsbStickIsFormattedOnlyAfterItsQuestionIsAnsweredYes)
{
    if (!attachDrive())
        return;
    testsupport::writeFile(mDrive->mountPoint() + "/" + kUsersFile, "the user's own");
    ASSERT_TRUE(managertest::logIn(*mScene, 0, "lm.driver", "sample-pass-lm"));
    mScene->onSceneState(VEHICLEM, QmlSceneController::VMSS_LoginComplete);
    ASSERT_EQ(scene_VEHICLE_SELECT, mScene->getSceneId());
    mScene->setSelectedDeviceName("Navi 12");
    mScene->onSceneState(VEHICLEM, QmlSceneController::VMSS_VehicleInfoList);
    ASSERT_EQ("USB", mScene->selectedVehicle().type);
    mScene->setSelectedDiskIndex(1);
    chooseDrive();
    ASSERT_TRUE(mScene->sendSelectVehicleInfo());
    mScene->onSceneState(VEHICLEM,
                         QmlSceneController::VMSS_SelectedVehicleInfo + QmlSceneController::VMA_StartRequestUpdateLimited);
    EXPECT_EQ(scene_UPDATE_SD_CARD_FORMAT_INFO, mScene->getSceneId());

    mScene->sendCurrentViewMode(scene_NETWORK_INFO);
    mScene->onSceneState(UPDATEM, QmlSceneController::UMS_PrepareDrive);
    EXPECT_EQ(scene_UPDATE_SD_CARD_FORMAT_INFO, mScene->getSceneId());
    EXPECT_EQ(0, mUpdate->formatAttempts());
    EXPECT_TRUE(usersFileOn(mDrive->mountPoint()));

    answerFormatYes();
    ASSERT_TRUE(waitForScene(scene_UPDATE_DOWNLOAD));
    EXPECT_TRUE(mUpdateScene->getFormatState());
    EXPECT_FALSE(usersFileOn(drivePath()));
    EXPECT_TRUE(waitForScene(scene_UPDATE_DOWNLOAD_COMPLETE));
}

// The download folder lacks the room the package needs: the Yes to the
// format shows the free-space popup with what is needed, and the drive
// keeps its data; before, it was formatted and the download stopped at
// once on the full disk.
TEST_F(UpdatePipeline, ADownloadFolderWithoutRoomIsNamedBeforeTheDriveIsFormatted)
{
    auto disk = testsupport::LoopDrive::forTest(32, testsupport::DriveFormat::Ext4, "",
                                                testsupport::DriveMount::Required);
    if (!disk || !attachDrive())
        return;
    mScene->setStorageFolder(QString::fromStdString(disk->mountPoint()));
    mFacade->setQebINI(toInt(eKeyOfINI::StorageFolder), disk->mountPoint(), IniSection::COMMON);
    testsupport::writeFile(mDrive->mountPoint() + "/" + kUsersFile, "the user's own");
    selectVehicle(1);
    ASSERT_EQ(scene_UPDATE_SD_CARD_INFO, mScene->getSceneId());
    answerFormatYes();
    ASSERT_TRUE(waitForScene(scene_HARDDISK_FREESIZE_ERROR));
    EXPECT_FALSE(mUpdateScene->getFormatState());
    EXPECT_TRUE(usersFileOn(mDrive->mountPoint()));
    EXPECT_EQ(0, std::count(mScenes.begin(), mScenes.end(), scene_UPDATE_DOWNLOAD));
    stopServices();
    EXPECT_TRUE(disk->unmount());
}
