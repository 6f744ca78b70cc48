// A run works on the package it took at its start: a parse while it runs
// (another vehicle chosen, the description fetched again) changes what the
// program shows next, never what the running download, unpack and copy
// work on.
#include "server/download/support/DownloadFixture.h"

#include "events/HDownloadState.h"
#include "platform/HPlatformInterface.h"
#include "server/inf/INFFileData.h"
#include "testsupport/TestFiles.h"

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

namespace {

// The sample INF with its plain file and its split package renamed: a run
// on it would fetch and unpack other files.
std::string renamedInf(std::string inf)
{
    using Rename = std::pair<std::string, std::string>;
    for (const auto& [from, to] :
         {Rename{"AG_FILENAME=readme.txt", "AG_FILENAME=notes.txt"}, Rename{"AG_ZIPNAME=map.zip", "AG_ZIPNAME=other.zip"}}) {
        const size_t at = inf.find(from + "\r\n");
        EXPECT_NE(at, std::string::npos) << from;
        if (at != std::string::npos)
            inf.replace(at, from.size(), to);
    }
    return inf;
}

// The journal line of `name` ("destination|name|ver|crc|size|flag").
std::string journalLineOf(const std::string& journal, const std::string& name)
{
    const size_t at = journal.find("|" + name + "|");
    if (at == std::string::npos)
        return std::string();
    const size_t begin = journal.rfind('\n', at) + 1;
    return journal.substr(begin, journal.find('\n', at) - begin);
}

bool waitUntilStopped(const DownloadService& service)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    while (service.isRunning() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return !service.isRunning();
}

} // namespace

using RunPackageTest = DownloadServerTest;

TEST_F(RunPackageTest, AParseDuringTheRunChangesNothingTheRunDownloadsJournalsOrHandsToTheUnpack)
{
    // The first question the run asks its host comes once it has begun: the
    // description is parsed anew right then, from inside the run.
    DownloadService* running = nullptr;
    std::atomic<bool> parsed{false};
    DownloadHost host;
    host.selectedDiskIndex = [&] {
        if (!parsed.exchange(true)) {
            EXPECT_TRUE(running->requestINFFileParser(renamedInf(infText()), vehicle()));
        }
        return 0;
    };
    auto service = makeService(std::string(), host);
    running = service.get();
    start(*service);
    ASSERT_TRUE(mListener.waitForState(UpdateStateAllDownloadComplete));
    ASSERT_TRUE(mListener.waitForState(UpdateStateDownloadComplete));
    ASSERT_TRUE(mListener.errors().empty()) << mListener.errors().front().getDetail();
    ASSERT_TRUE(parsed.load());

    // What was downloaded and journalled is the package of the start.
    EXPECT_EQ(testsupport::readFile(plainPath()), servedFile("/pkg/SAMPLE/INFO/readme.txt"));
    EXPECT_EQ(countOf("HEAD", "/pkg/SAMPLE/INFO/notes.txt"), 0u);
    const std::string journal = testsupport::readFile(journalPath());
    const std::string line = journalLineOf(journal, "readme.txt");
    ASSERT_FALSE(line.empty()) << journal;
    EXPECT_EQ(line.back(), '1') << line;
    EXPECT_TRUE(journalLineOf(journal, "notes.txt").empty()) << journal;

    // The unpack is handed the description the run works on ...
    INFFileData current;
    ASSERT_TRUE(service->getINFFileDataList(0, current));
    EXPECT_EQ(current.getAgZipName(1), "map.zip");
    EXPECT_EQ(current.getAgFileName(0), "readme.txt");
    // ... while the parse is there for what comes next.
    ASSERT_EQ(service->getINFFileDataList().size(), 1u);
    EXPECT_EQ(service->getINFFileDataList()[0]->getAgZipName(1), "other.zip");

    // Once the run is over, the later parse is the current description.
    service->setArchiveBytes(service->getArchiveTotalBytes());
    ASSERT_TRUE(mListener.waitForState(FileCopyStateFinish));
    ASSERT_TRUE(waitUntilStopped(*service));
    EXPECT_EQ(service->getCurrentPackage(), nullptr);
    INFFileData next;
    ASSERT_TRUE(service->getINFFileDataList(0, next));
    EXPECT_EQ(next.getAgZipName(1), "other.zip");
}

TEST_F(RunPackageTest, TheCopyIsHandedTheEntriesOfThePackageTheRunStartedWith)
{
    const std::string drive = testsupport::makeTempDir("drive");
    DownloadService* running = nullptr;
    std::atomic<bool> parsed{false};
    std::mutex handedMutex;
    std::vector<std::string> handed; // "entry name <- source"
    DownloadHost host;
    host.selectedDiskIndex = [&] {
        if (!parsed.exchange(true)) {
            EXPECT_TRUE(running->requestINFFileParser(renamedInf(infText()), vehicle()));
        }
        return 1;
    };
    host.selectedDrivePath = [&] { return drive; };
    host.removableDriveValid = [](const std::string&) { return true; };
    host.copyHandOver = [&](const CopyHandOverItem& item) {
        std::lock_guard<std::mutex> lock(handedMutex);
        handed.push_back((item.inf ? item.inf->getAgFileName(item.index) : std::string("?")) + " <- " + item.source);
        return true;
    };
    auto service = makeService(std::string(), host);
    running = service.get();
    start(*service);
    ASSERT_TRUE(mListener.waitForState(UpdateStateAllDownloadComplete));
    ASSERT_TRUE(mListener.errors().empty()) << mListener.errors().front().getDetail();
    ASSERT_TRUE(parsed.load());

    std::lock_guard<std::mutex> lock(handedMutex);
    EXPECT_EQ(handed, std::vector<std::string>{"readme.txt <- " + plainPath()});
}

TEST_F(RunPackageTest, TheUnpackMarksItsEntryInTheJournalOfTheRunningPackage)
{
    // The facade's journal calls, as the unpack's end makes them, while
    // another vehicle has been chosen since the run began.
    DownloadService* running = nullptr;
    std::atomic<bool> parsed{false};
    VehicleInfo other = vehicle();
    other.commonInfoName = "LM_OTHER_NAV.inf";
    HPlatformInterface::Services services;
    services.download = [&](HPlatformInterface* facade) {
        DownloadHost host;
        host.freeSpace = [](const std::string&, double& total, double& free) { total = free = 1000.0; };
        host.selectedDiskIndex = [&] {
            if (!parsed.exchange(true)) {
                EXPECT_TRUE(running->requestINFFileParser(infText(), other));
            }
            return 0;
        };
        auto made = std::make_unique<DownloadService>(facade, std::move(host), shortTimings());
        running = made.get();
        return made;
    };
    HPlatformInterface facade(std::move(services));
    facade.setEventListener(&mListener);
    facade.subscribeEvent(0x04, &mListener);
    facade.setDownloadSavePath(mSavePath);
    ASSERT_TRUE(running->requestINFFileParser(infText(), vehicle()));
    int type = 0;
    facade.startDownloadThreadFunction(type);
    // Every entry downloaded (and so marked), not only the first.
    ASSERT_TRUE(mListener.waitForState(UpdateStateAllDownloadComplete));
    ASSERT_TRUE(mListener.errors().empty()) << mListener.errors().front().getDetail();
    ASSERT_TRUE(parsed.load());
    // Marked once the run has ended, as a late unpacking marks it.
    running->stopDownloadThreadFunction();
    ASSERT_TRUE(running->waitUntilIdle(std::chrono::seconds(30)));

    const PackageSnapshotPtr package = facade.getRunPackage();
    ASSERT_TRUE(package && !package->empty());
    const INFFileData& unpacked = *package->description(0);
    ASSERT_EQ(unpacked.getVehicleName(), "LM_ASTER_NAV");
    EXPECT_EQ(facade.getVerFileHeaderFlag(mSavePath), '0');
    facade.setVerFileVectorFlag(mSavePath, unpacked.getVerFileDestination(1), unpacked.getAgFileName(1), '1');
    const std::string line = journalLineOf(testsupport::readFile(journalPath()), "map.bin");
    ASSERT_FALSE(line.empty());
    EXPECT_EQ(line.back(), '1') << line;
    EXPECT_EQ(facade.checkVerFileVectorFlagStatus(journalPath()), 0);
    facade.release();
}
