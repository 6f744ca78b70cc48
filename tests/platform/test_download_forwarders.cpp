// The facade's download forwarders: calls reach the download service, its
// events reach the download subscribers, and after release (or without the
// service) every forwarder answers its fallback.
#include "platform/HPlatformInterface.h"

#include "events/HDownloadState.h"
#include "server/api/VehicleInfo.h"
#include "server/download/DownloadService.h"
#include "server/inf/INFFileData.h"
#include "testsupport/TestFiles.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>

// What every entry must give, before the keys a test sets (the last
// occurrence of a key counts).
#define ENTRY_KEYS "AG_VER=1\r\nAG_FILESIZE=0\r\nAG_FILECRC=0\r\nAG_NUMSPAN=0\r\nAG_ZIPSIZE=0\r\n" \
                   "DEST_PATH=\"$DESTDIR_MODEL$\"\r\nFILEINFO_PATH=/\r\n"

namespace {

// Records the reported states under a mutex so that the test thread can block until one it names
// has arrived. The full history is kept, not just the latest value, so waitFor also succeeds when
// the state came before the wait began or was followed by another.
class StateListener : public IHPlatformListener {
public:
    void onDownloadState(int& state, std::uint64_t, std::uint64_t, float, int, int) override
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mStates.push_back(state);
        mChanged.notify_all();
    }
    bool waitFor(int state)
    {
        std::unique_lock<std::mutex> lock(mMutex);
        // The predicate is tested before the first sleep and again after each wake-up, with the
        // mutex held. If the state does not come within 20 seconds the wait returns false, so a
        // lost event fails the test instead of hanging it.
        return mChanged.wait_for(lock, std::chrono::seconds(20), [&] {
            return std::find(mStates.begin(), mStates.end(), state) != mStates.end();
        });
    }

private:
    std::mutex mMutex;
    std::condition_variable mChanged;
    std::vector<int> mStates;
};

HPlatformInterface::Services downloadOnly()
{
    // Only the download factory is filled in, so a facade built from this has that service and its
    // fallbacks for the rest. The factory passes the facade on to the service.
    HPlatformInterface::Services services;
    services.download = [](HPlatformInterface* facade) {
        return std::make_unique<DownloadService>(facade, HPlatformInterface::downloadHostOf(facade));
    };
    return services;
}

// A description of one entry, for the vehicle "CAR".
const char* const kCarInf = "[HEADER]\r\nROOT_URL=https://127.0.0.1:1/pkg\r\nUPDATE_VERSION=2024.1\r\nDESTDIR_MODEL=x\r\n"
                            "[FILE1]\r\n" ENTRY_KEYS "AG_VER=1\r\n"
                            "AG_FILENAME=a.bin\r\nAG_FILESIZE=5\r\nAG_FILECRC=0\r\nAG_ZIPNAME=a.zip\r\n"
                            "AG_NUMSPAN=1\r\nAG_ZIPSIZE=0\r\nDEST_PATH=\"$DESTDIR_MODEL$\"\r\n";

VehicleInfo carVehicle()
{
    VehicleInfo vehicle;
    vehicle.commonInfoName = "CAR.inf";
    return vehicle;
}

// Shared by a facade built without services and by one that has been released, so both states are
// held to the same answers.
void expectFallbacks(HPlatformInterface& facade)
{
    INFFileData inf;
    std::int64_t total = 5;
    EXPECT_EQ(facade.getDownloadSavePath(), "");
    // -1 stands apart from the values a test sets: after 100 and 7 were stored through the facade,
    // reading -1 once it is released shows that the numbers lived in the service.
    EXPECT_EQ(facade.getArchiveTotalBytes(), -1);
    EXPECT_EQ(facade.getCopyRemainTime(), -1);
    EXPECT_FALSE(facade.isArchiveFinished());
    EXPECT_FALSE(facade.requestINFFileDownload(VehicleInfo()));
    EXPECT_FALSE(facade.requestUrlResposeStatus("https://127.0.0.1:1/"));
    EXPECT_FALSE(facade.reqeustDealerINFFileParser("/nonexistent.inf", nullptr, total));
    EXPECT_FALSE(facade.checkDownloadArchiveLast(inf, "/nonexistent.ver"));
    EXPECT_FALSE(facade.getINFFileDataList(0, inf));
    EXPECT_TRUE(facade.getINFFileDataList().empty());
    // The remaining calls return nothing to compare, so the check is that they come back at all.
    int type = 0;
    facade.startDownloadThreadFunction(type); // nothing happens
    facade.stopDownloadThreadFunction();
    facade.setArchiveBytes(10);
}

} // namespace

TEST(DownloadForwarders, WithoutTheServiceEveryForwarderAnswersItsFallback)
{
    HPlatformInterface facade{HPlatformInterface::Services{}};
    expectFallbacks(facade);
}

TEST(DownloadForwarders, CallsReachTheServiceUntilRelease)
{
    HPlatformInterface facade(downloadOnly());
    StateListener listener;
    // Registering has to come before subscribeEvent, because a mask for a listener that is not in
    // the table is dropped.
    facade.setEventListener(&listener);
    facade.subscribeEvent(0x04, &listener);

    const std::string folder = testsupport::makeTempDir("save");
    facade.setDownloadSavePath(folder);
    EXPECT_EQ(facade.getDownloadSavePath(), folder);
    facade.setArchiveTotalBytes(100);
    facade.setArchiveBytes(40);
    // The total must still read 100 after 40 was stored as the archived bytes; the two values are
    // kept apart.
    EXPECT_EQ(facade.getArchiveTotalBytes(), 100);
    facade.setCopyRemainTime(7);
    EXPECT_EQ(facade.getCopyRemainTime(), 7);
    EXPECT_EQ(facade.getNeededSpace(), 0.0);
    EXPECT_FALSE(facade.isArchiveFinished());
    // No INF parsed: a start prepares nothing and a stop is reported to the download subscribers.
    int type = 0;
    facade.startDownloadThreadFunction(type);
    facade.stopDownloadThreadFunction();
    // Waiting, not reading at once, allows the stop to be reported from another thread. It has to
    // be seen before release takes the service away.
    EXPECT_TRUE(listener.waitFor(UpdateStateDownloadStopped));

    facade.release();
    expectFallbacks(facade);
}

TEST(DownloadForwarders, TheDescriptionListIsTheCallersOwnCopy)
{
    DownloadService* service = nullptr;
    HPlatformInterface::Services services;
    // The lambda keeps a borrowed pointer so that the test can parse into this very service. The
    // facade owns the object, so the pointer is not used after release.
    services.download = [&service](HPlatformInterface* facade) {
        auto made = std::make_unique<DownloadService>(facade, HPlatformInterface::downloadHostOf(facade));
        service = made.get();
        return made;
    };
    HPlatformInterface facade(std::move(services));
    // The factory must already have run inside the facade's constructor, otherwise the pointer
    // would still be null here.
    ASSERT_NE(service, nullptr);
    const VehicleInfo vehicle = carVehicle();
    ASSERT_TRUE(service->requestINFFileParser(kCarInf, vehicle));

    // Binding a returned temporary to a const reference extends its life to the end of the test,
    // so the list can still be read after release.
    const auto& list = facade.getINFFileDataList();
    ASSERT_EQ(list.size(), 1u);
    const int entries = list[0].getEntryCount();
    EXPECT_EQ(entries, 1);
    // Neither a new parse nor the end of the service touches what the caller holds.
    INFFileData::getInstance().clearINFData();
    facade.release();
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].getEntryCount(), entries);
    EXPECT_TRUE(facade.getINFFileDataList().empty());
}

TEST(DownloadForwarders, TheJournalIsThatOfTheDownloadServicesDescriptionNeverTheProcessWideOne)
{
    // A description parsed where the download service never saw it, with its
    // journal on disk: the facade's journal calls neither read nor write it.
    const std::string dir = testsupport::makeTempDir("journal-forwarders");
    const VehicleInfo vehicle = carVehicle();
    INFFileData& processWide = INFFileData::getInstance();
    ASSERT_TRUE(processWide.parseINFText(kCarInf, vehicle));
    std::filesystem::create_directories(dir + "/CAR");
    processWide.createVerFile(dir);
    const std::string journal = processWide.getVerFilePath(dir);
    const std::string before = testsupport::readFile(journal);
    // The journal must hold text and a set header flag first; with an empty one, the comparisons
    // below would pass without proving anything.
    ASSERT_FALSE(before.empty());
    ASSERT_NE(processWide.getVerFileHeaderFlag(dir), '\0');

    HPlatformInterface facade(downloadOnly());
    // The same folder gives a set flag through the process-wide description and '\0' here, since
    // this facade's service has parsed no description.
    EXPECT_EQ(facade.getVerFileHeaderFlag(dir), '\0');
    EXPECT_EQ(facade.checkVerFileVectorFlagStatus(journal), -1);
    facade.setVerFileHeaderFlag(dir, '1');
    facade.setVerFileVectorFlag(dir, processWide.getVerFileDestination(0), "a.bin", '1');
    facade.addVerFileDblDecomVector(dir, {{dir + "/CAR/inner.bin", 3}});
    // The whole text is compared with the copy read before the three writing calls, so a single
    // changed flag or an added entry would show.
    EXPECT_EQ(testsupport::readFile(journal), before);
    // The process-wide description outlives this test, so it is emptied for the tests that run
    // after it.
    processWide.clearINFData();
}
