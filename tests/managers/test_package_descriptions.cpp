// A vehicle whose update has two descriptions: the map package and the data
// package, whose web pages come as a double-compressed package (an archive
// inside the archive, unpacked in two passes). Through the real pipeline
// onto the hard disk and onto a loop drive: every file of both descriptions
// where it belongs, with its size and CRC; each description's journal
// complete, the inner archive's files listed once after its entry lines;
// and a start after the program was ended in the middle of the update.
#include "scene/QmlSceneController.h"
#include "support/PipelineRig.h"

#include "events/HDownloadState.h"
#include "platform/archive/ArchiveService.h"
#include "server/download/DownloadHost.h"
#include "server/download/DownloadService.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <atomic>
#include <sstream>
#include <chrono>
#include <functional>

using namespace sceneid;
using pipelinetest::filesNamed;
using pipelinetest::signedCrcOf;

namespace {

std::vector<std::string> linesOf(const std::string& path)
{
    std::vector<std::string> lines;
    if (!QFileInfo::exists(QString::fromStdString(path)))
        return lines;
    std::istringstream in(testsupport::readFile(path));
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// Hands the archive service's events on to the facade, the end of the last
// unpacking late: the unpacked bytes are all counted, so the run's copy
// check ends on the hard disk; that end is held until the run is over and
// its last report is on its way to the managers.
class LateUnpackEnds : public IHPlatformListener {
public:
    LateUnpackEnds(HPlatformInterface* facade, std::function<DownloadService*()> download)
        : mFacade(facade)
        , mDownload(std::move(download))
    {
    }
    void onFileArchiveState(int& state, int& index, std::uint64_t& unzipped, std::uint64_t& total) override
    {
        if (state == ArchiveStateProgress)
            mUnpacked += static_cast<std::int64_t>(unzipped);
        if (state == ArchiveStateFinish && mUnpacked >= mFacade->getArchiveTotalBytes()) {
            DownloadService* download = mDownload();
            EXPECT_TRUE(download && download->waitUntilIdle(std::chrono::seconds(60)))
                << "the run did not end before the last unpacking's end was handed on";
        }
        mFacade->onFileArchiveState(state, index, unzipped, total);
    }
    void onFileArchiveError(DownloadErrorInfo& error) override { mFacade->onFileArchiveError(error); }

private:
    HPlatformInterface* mFacade;
    std::function<DownloadService*()> mDownload;
    std::int64_t mUnpacked = 0;  // the progress reports' bytes, on the archive's event thread
};

} // namespace

class TwoDescriptions : public UpdatePipeline {
protected:
    // The archive service of `services` reports the last unpacking's end
    // once the run has ended, through a listener that outlives the
    // fixture's services.
    void reportUnpackingEndsLate(HPlatformInterface::Services& services)
    {
        services.download = managertest::keptIn(mDownload, services.download);
        services.archive = [this](HPlatformInterface* facade) {
            mLateEnds = std::make_unique<LateUnpackEnds>(facade, [this] { return mDownload.load(); });
            return std::make_unique<ArchiveService>(mLateEnds.get(), [facade](std::int64_t bytes) {
                facade->setArchiveTotalBytes(facade->getArchiveTotalBytes() + bytes);
            });
        };
    }
    // The driver's Navi 12 (LM_CORVO_NAV.inf and LM_CORVO_DATA.inf), its
    // update onto the hard disk (0) or the loop drive (1), up to the
    // download page.
    void selectNavi12(int diskIndex)
    {
        ASSERT_TRUE(managertest::logIn(*mScene, 0, "lm.driver", "sample-pass-lm"));
        mScene->onSceneState(VEHICLEM, QmlSceneController::VMSS_LoginComplete);
        ASSERT_EQ(scene_VEHICLE_SELECT, mScene->getSceneId());
        mScene->setSelectedDeviceName("Navi 12");
        mScene->onSceneState(VEHICLEM, QmlSceneController::VMSS_VehicleInfoList);
        ASSERT_EQ("LM_CORVO_NAV.inf", mScene->selectedVehicle().firstInfName);
        mScene->setSelectedDiskIndex(diskIndex);
        if (diskIndex > 0) {
            StorageDeviceInfo info;
            const std::string path = drivePath();
            ASSERT_TRUE(mFacade->getRemovableDriveInfo(path, &info)) << path;
            mScene->setSelectedDriveList({{path, info}});
        }
        ASSERT_TRUE(mScene->sendSelectVehicleInfo());
        mScenes.clear();
        if (diskIndex == 0) {
            mScene->onSceneState(VEHICLEM, QmlSceneController::VMSS_SelectedVehicleInfo + QmlSceneController::VMA_StartRequestUpdateLimited);
            ASSERT_EQ(scene_UPDATE_SAVE_PATH, mScene->getSceneId());
            return;
        }
        // The preparation would format the drive FAT32, as this vehicle's
        // head unit reads it, and this machine's kernel mounts no FAT32
        // (the format's own tests cover it): the drive stays the empty
        // exFAT drive it was made, and the update goes on as after the
        // preparation.
        mScene->sendCurrentViewMode(scene_UPDATE_DOWNLOAD);
    }
    static const nlohmann::json& data() { return packageJson()["data"]; }
    // The data package below `root` (its description's folder on the hard
    // disk, or the drive): the plain file in its folder, and the inner
    // archive's files in the package's folder followed by the inner folder.
    void expectDataPackageIn(const std::string& root)
    {
        const auto& plain = data()["plain"];
        const std::string notes = root + "/" + plain["folder"].get<std::string>() + "/" + plain["name"].get<std::string>();
        ASSERT_TRUE(QFileInfo::exists(QString::fromStdString(notes))) << notes;
        EXPECT_EQ(plain["crc"].get<std::int64_t>(), signedCrcOf(testsupport::readFile(notes)));
        const auto& dbl = data()["double"];
        const std::string inner =
            root + "/" + dbl["folder"].get<std::string>() + "/" + dbl["innerFolder"].get<std::string>() + "/";
        for (const auto& file : dbl["files"]) {
            const std::string path = inner + file["path"].get<std::string>();
            SCOPED_TRACE(path);
            ASSERT_TRUE(QFileInfo::exists(QString::fromStdString(path)));
            const std::string bytes = testsupport::readFile(path);
            EXPECT_EQ(file["size"].get<std::size_t>(), bytes.size());
            EXPECT_EQ(file["crc"].get<std::int64_t>(), signedCrcOf(bytes));
        }
    }
    std::string journalOf(const std::string& vehicle) const
    {
        return mStorage + "/" + vehicle + "/" + vehicle + ".ver";
    }
    // A description's journal: header and entries complete; after the
    // entries of the data package one empty line and one line per inner
    // file, each once.
    void expectJournalComplete(const std::string& vehicle, bool withInnerFiles)
    {
        SCOPED_TRACE(vehicle);
        const std::vector<std::string> lines = linesOf(journalOf(vehicle));
        ASSERT_GE(lines.size(), 3u);
        EXPECT_EQ('1', lines[0].back()) << lines[0];
        EXPECT_EQ('1', lines[1].back()) << lines[1];
        EXPECT_EQ('1', lines[2].back()) << lines[2];
        if (!withInnerFiles) {
            EXPECT_EQ(3u, lines.size());
            return;
        }
        const auto& files = data()["double"]["files"];
        ASSERT_EQ(3u + 1u + files.size(), lines.size());
        EXPECT_TRUE(lines[3].empty());
        const std::string folder = vehicle + "\\" + data()["double"]["folder"].get<std::string>() + "\\"
                                   + data()["double"]["innerFolder"].get<std::string>();
        for (const auto& file : files) {
            std::string path = file["path"].get<std::string>();
            const std::size_t slash = path.rfind('/');
            const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
            std::string sub = slash == std::string::npos ? std::string() : "\\" + path.substr(0, slash);
            std::replace(sub.begin(), sub.end(), '/', '\\');
            const std::string line = folder + sub + "|" + name + "|0|0|" + std::to_string(file["size"].get<long long>()) + "|1";
            EXPECT_EQ(1, std::count(lines.begin(), lines.end(), line)) << line;
        }
    }

    // Outlives the services: the teardown ends them first.
    std::unique_ptr<LateUnpackEnds> mLateEnds;
};

TEST_F(TwoDescriptions, BothGoOntoTheHardDisk)
{
    ASSERT_NO_FATAL_FAILURE(selectNavi12(0));
    startDownload();
    ASSERT_TRUE(waitForScene(scene_UPDATE_DOWNLOAD_COMPLETE));
    // Each description's package, unpacked, in its own folder.
    expectPackageIn(mStorage + "/LM_CORVO_NAV");
    expectDataPackageIn(mStorage + "/LM_CORVO_DATA");
    expectJournalComplete("LM_CORVO_NAV", false);
    expectJournalComplete("LM_CORVO_DATA", true);
    EXPECT_EQ(10, mUpdateScene->getUpdateStatus());
    expectMonotonicProgress();

    // Complete: a second start fetches and unpacks nothing again, and lists
    // the inner files no second time.
    server().clearRequests();
    startDownload();
    ASSERT_TRUE(waitForScene(scene_UPDATE_DOWNLOAD_COMPLETE));
    for (const auto& volume : data()["double"]["volumes"]) {
        for (const auto& request : server().requestsTo(volume["url"].get<std::string>()))
            EXPECT_EQ("HEAD", request["method"]) << volume["url"];
    }
    expectJournalComplete("LM_CORVO_DATA", true);
}

// The update is complete only once each unpacking's end is in its journal,
// however late that end comes: a program closed at the completion scene
// must not find a journal that says the package is not unpacked.
TEST_F(TwoDescriptions, TheCompletionWaitsForTheLastUnpackingsEnd)
{
    mAdjustServices = [this](HPlatformInterface::Services& services) { reportUnpackingEndsLate(services); };
    stopServices();
    start(true);
    ASSERT_NO_FATAL_FAILURE(selectNavi12(0));
    startDownload();
    ASSERT_TRUE(waitForScene(scene_UPDATE_DOWNLOAD_COMPLETE, 120000));
    expectJournalComplete("LM_CORVO_NAV", false);
    expectJournalComplete("LM_CORVO_DATA", true);
    EXPECT_EQ(10, mUpdateScene->getUpdateStatus());
}

TEST_F(TwoDescriptions, BothGoOntoALoopDrive)
{
    if (!attachDrive(256))
        return;
    ASSERT_NO_FATAL_FAILURE(selectNavi12(1));
    startDownload();
    ASSERT_TRUE(waitForScene(scene_UPDATE_DOWNLOAD_COMPLETE, 120000));

    const std::string drive = drivePath();
    ASSERT_FALSE(drive.empty());
    // Both descriptions' files on the drive, below its root as the head
    // unit reads them, checked against both journals.
    expectPackageIn(drive);
    expectDataPackageIn(drive);
    // The inner archive itself is unpacked, not copied.
    EXPECT_TRUE(filesNamed(drive, "HTML.EXE").isEmpty());
    // The first description's journal identifies the update on the drive.
    EXPECT_TRUE(QFileInfo::exists(QString::fromStdString(drive + "/LM_CORVO_NAV.ver")));
    expectJournalComplete("LM_CORVO_NAV", false);
    expectJournalComplete("LM_CORVO_DATA", true);
    EXPECT_EQ(10, mUpdateScene->getUpdateStatus());
    expectMonotonicProgress();
}

// The program ends (its objects go, as at a kill) once the data package is
// complete while the map's volumes are still held back; the next start
// takes up the journal: nothing of the data package is fetched or listed
// again, and the drive ends with every file.
TEST_F(TwoDescriptions, AStartAfterTheProgramEndedMidUpdateFinishesIt)
{
    startForHeldAnswers();
    if (!attachDrive(256))
        return;
    ASSERT_NO_FATAL_FAILURE(selectNavi12(1));
    server().setFault({{"path", "/pkg/SAMPLE/MAP/"}, {"hold", true}});
    startDownload();
    // The inner archive's files are journalled once its second pass is done.
    const std::string journal = journalOf("LM_CORVO_DATA");
    const std::size_t innerFiles = data()["double"]["files"].size();
    ASSERT_TRUE(managertest::waitFor([&] { return linesOf(journal).size() == 3 + 1 + innerFiles; }, 120000));
    ASSERT_NE(10, mUpdateScene->getUpdateStatus());
    const std::string drive = drivePath();
    ASSERT_FALSE(drive.empty());
    stopServices();

    // The answers held for the ended program go to nobody.
    server().clearFault();
    ASSERT_TRUE(server().releaseHeld());
    server().clearRequests();
    // The preparation at the next start empties the drive (its format).
    for (const QFileInfo& entry : QDir(QString::fromStdString(drive)).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)) {
        if (entry.isDir())
            ASSERT_TRUE(QDir(entry.absoluteFilePath()).removeRecursively());
        else
            ASSERT_TRUE(QFile::remove(entry.absoluteFilePath()));
    }
    start(true);
    ASSERT_NO_FATAL_FAILURE(selectNavi12(1));
    startDownload();
    ASSERT_TRUE(waitForScene(scene_UPDATE_DOWNLOAD_COMPLETE, 120000));
    for (const auto& volume : data()["double"]["volumes"]) {
        for (const auto& request : server().requestsTo(volume["url"].get<std::string>()))
            EXPECT_EQ("HEAD", request["method"]) << volume["url"];
    }
    ASSERT_EQ(drive, drivePath());
    expectPackageIn(drive);
    expectDataPackageIn(drive);
    expectJournalComplete("LM_CORVO_NAV", false);
    expectJournalComplete("LM_CORVO_DATA", true);
}

// The vehicle's map description is fetched again on its own once the
// update has begun (as when the driver looks at another vehicle): the
// running update keeps both descriptions; it downloads, unpacks and checks
// the data package too, and marks both journals complete.
struct ReparsedRun {
    int diskIndex;       // 0: the hard disk; 1: an exFAT drive on a loop device
    bool lateUnpackEnds; // the unpackings' ends come after the run has ended
};

class TwoDescriptionsReparsed : public TwoDescriptions, public ::testing::WithParamInterface<ReparsedRun> {};

TEST_P(TwoDescriptionsReparsed, TheRunKeepsBothDescriptions)
{
    // The run's first question to its host comes once it has taken its
    // package: the parse is made right then, from inside the run.
    VehicleInfo mapOnly;
    std::atomic<bool> reparsed{false};
    mAdjustServices = [&](HPlatformInterface::Services& services) {
        services.download = [&](HPlatformInterface* facade) {
            DownloadHost host = HPlatformInterface::downloadHostOf(facade);
            host.selectedDiskIndex = [&, facade, chosenDisk = host.selectedDiskIndex] {
                if (!reparsed.exchange(true)) {
                    EXPECT_TRUE(facade->requestINFFileDownload(mapOnly));
                }
                return chosenDisk();
            };
            return std::make_unique<DownloadService>(facade, std::move(host));
        };
        if (GetParam().lateUnpackEnds)
            reportUnpackingEndsLate(services);
    };
    stopServices();
    start(true);

    const int diskIndex = GetParam().diskIndex;
    if (diskIndex > 0 && !attachDrive(256))
        return;
    ASSERT_NO_FATAL_FAILURE(selectNavi12(diskIndex));
    mapOnly = mScene->selectedVehicle();
    mapOnly.commonInfoName = mapOnly.firstInfName;
    mapOnly.infUrl = mapOnly.firstInfUrl;
    startDownload();
    ASSERT_TRUE(waitForScene(scene_UPDATE_DOWNLOAD_COMPLETE, 120000));
    ASSERT_TRUE(reparsed.load());

    const std::string drive = diskIndex > 0 ? drivePath() : std::string();
    expectPackageIn(diskIndex > 0 ? drive : mStorage + "/LM_CORVO_NAV");
    expectDataPackageIn(diskIndex > 0 ? drive : mStorage + "/LM_CORVO_DATA");
    expectJournalComplete("LM_CORVO_NAV", false);
    expectJournalComplete("LM_CORVO_DATA", true);
    EXPECT_EQ(UpdateSceneController::status_UP_COPY_DONE, mUpdateScene->getUpdateStatus());
}

INSTANTIATE_TEST_SUITE_P(Targets, TwoDescriptionsReparsed,
                         ::testing::Values(ReparsedRun{0, false}, ReparsedRun{1, false}, ReparsedRun{0, true}));
