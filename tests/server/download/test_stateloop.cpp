// The download state loop's decisions, each against the local update
// server: the network watch, the restart when bytes are missing, the
// journal check after the unpack, the speed average and the remaining time.
#include "server/download/support/DownloadFixture.h"

#include "events/HDownloadState.h"
#include "server/api/InternetService.h"
#include "testsupport/TestFiles.h"

#include <QFile>

#include <algorithm>
#include <atomic>
#include <vector>

namespace {

constexpr std::int64_t kSecondNs = 1000000000;
constexpr std::int64_t kMiB = 1048576;

std::vector<StateEvent> eventsOf(const std::vector<StateEvent>& events, int state)
{
    std::vector<StateEvent> picked;
    for (const StateEvent& e : events)
        if (e.state == state)
            picked.push_back(e);
    return picked;
}

std::string volumeUrl(int v) { return "/pkg/SAMPLE/MAP/map00" + std::to_string(v) + ".zip"; }

} // namespace

using StateLoopTest = DownloadServerTest;

// One check a tick while the download runs: the third failure in a row ends
// it with error 9, and a success in between starts the count again.
TEST_F(StateLoopTest, TheThirdFailedNetworkCheckInARowEndsTheDownloadAndASuccessStartsTheCountAgain)
{
    // The server holds every answer: the download runs until the network
    // watch ends it.
    server().setFault({{"path", "/pkg/"}, {"hold", true}});
    std::atomic<int> checks{0};
    const std::vector<bool> answers = {false, false, true, false, false};
    InternetService::getInstance().setProbe([&] {
        const int n = checks++;
        return n < static_cast<int>(answers.size()) && answers[static_cast<std::size_t>(n)];
    });
    DownloadTimings timings = shortTimings();
    timings.headTimeoutMs = 600000;
    auto service = makeService(std::string(), {}, timings);
    start(*service);
    ASSERT_TRUE(mListener.waitForError());
    ASSERT_TRUE(service->waitUntilIdle(std::chrono::seconds(30)));
    const auto errors = mListener.errors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].getState(), UpdateStateNetworkError);
    EXPECT_EQ(errors[0].getDetail(), "1000");
    // Failure, failure, success, then three failures: the sixth check ends it.
    EXPECT_EQ(checks.load(), 6);
}

// Every job done but a byte short: the run builds its jobs afresh from the
// journal and asks again for what is not complete, and reports the end
// only once the bytes add up.
TEST_F(StateLoopTest, BytesMissingAfterTheLastJobRestartTheDownloadInsteadOfEndingIt)
{
    server().setFault({{"path", "/pkg/"}, {"hold", true}});
    DownloadTimings timings = shortTimings();
    timings.headTimeoutMs = 600000;
    auto service = makeService(std::string(), {}, timings);
    start(*service);
    ASSERT_TRUE(mListener.waitForState(UpdateStateDownloadStart));
    service->addReceivedBytes(-1);
    ASSERT_TRUE(server().releaseHeld());
    ASSERT_TRUE(mListener.waitForState(UpdateStateAllDownloadComplete));
    ASSERT_TRUE(mListener.errors().empty()) << mListener.errors().front().getDetail();
    const std::vector<int> states = mListener.stateNumbers();
    EXPECT_EQ(std::count(states.begin(), states.end(), UpdateStateAllDownloadComplete), 1);
    EXPECT_EQ(std::count(states.begin(), states.end(), UpdateStateDownloadStart), 2);
    // The restart asked for the volumes again (the journal marks them only
    // once unpacked) and found them complete; the plain file it left.
    EXPECT_EQ(countOf("HEAD", "/pkg/SAMPLE/MAP/map001.zip"), 2u);
    EXPECT_EQ(countOf("GET", "/pkg/SAMPLE/MAP/map001.zip"), 1u);
    EXPECT_EQ(countOf("HEAD", "/pkg/SAMPLE/INFO/readme.txt"), 1u);
    EXPECT_EQ(service->getReceivedBytes(), service->getExpectedBytes());
}

// After the unpack the journal is checked against the folder: a file it
// names as complete that is gone ends the run with 64 "FILE_SIZE", and no
// end of the update is reported.
TEST_F(StateLoopTest, AJournalThatNoLongerMatchesTheFolderAfterTheUnpackIsError64)
{
    auto service = makeService();
    start(*service);
    ASSERT_TRUE(mListener.waitForState(UpdateStateAllDownloadComplete));
    ASSERT_TRUE(mListener.errors().empty()) << mListener.errors().front().getDetail();
    ASSERT_TRUE(QFile::remove(QString::fromStdString(plainPath())));
    mListener.clear();
    service->setArchiveBytes(service->getArchiveTotalBytes());
    ASSERT_TRUE(mListener.waitForError());
    ASSERT_TRUE(service->waitUntilIdle(std::chrono::seconds(30)));
    const auto errors = mListener.errors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].getState(), UpdateStateDownloadFileSizeError);
    EXPECT_EQ(errors[0].getDetail(), "FILE_SIZE");
    const std::vector<int> states = mListener.stateNumbers();
    EXPECT_EQ(std::count(states.begin(), states.end(), UpdateStateAllUnZipComplete), 0);
    EXPECT_EQ(std::count(states.begin(), states.end(), FileCopyStateFinish), 0);
    EXPECT_FALSE(service->isDownloadArchiveFinished());
}

// The speed reported while downloading is the mean of the last 20 ticks:
// bytes that came in one tick are in the speed of that tick and the 19
// after it, and in none later.
TEST_F(StateLoopTest, TheSpeedIsTheMeanOfTheLastTwentyTicks)
{
    // Every tick is one second by the loop's clock; the volumes are held,
    // so the download goes on after the plain file's bytes came.
    std::atomic<std::int64_t> clock{0};
    DownloadTimings timings = shortTimings();
    timings.clockNs = [&clock] { return clock += kSecondNs; };
    timings.headTimeoutMs = 600000;
    server().setFault({{"path", "/pkg/SAMPLE/MAP/"}, {"hold", true}});
    std::atomic<int> ticks{0};
    InternetService::getInstance().setProbe([&ticks] {
        ++ticks;
        return true;
    });
    auto service = makeService(std::string(), {}, timings);
    start(*service);
    ASSERT_TRUE(waitFor([&] { return service->getReceivedBytes() >= 960; }));
    const int afterBytes = ticks.load();
    ASSERT_TRUE(waitFor([&] { return ticks.load() >= afterBytes + 40; }, 60000));
    const auto reports = eventsOf(mListener.states(), UpdateStateDownloading);
    // The bytes came within a tick or two.
    EXPECT_GE(reports.size(), 20u);
    EXPECT_LE(reports.size(), 22u);
    // The last is the mean of 20 samples that hold 960 bytes or fewer (a
    // second each).
    EXPECT_GT(reports.back().speed, 0.0f);
    EXPECT_LE(static_cast<double>(reports.back().speed) * kMiB, 960.0 / 20 + 0.01);
    ASSERT_TRUE(server().releaseHeld());
    ASSERT_TRUE(mListener.waitForState(UpdateStateAllDownloadComplete));
}

// In the copy phase the rate is the bytes copied between two estimates
// over the time between them, and the remaining time the bytes left over
// that rate, rounded: exact values by the loop's clock.
TEST_F(StateLoopTest, TheRemainingTimeIsTheBytesLeftOverTheRateOfTheLastEstimate)
{
    std::atomic<std::int64_t> clock{0};
    DownloadTimings timings = shortTimings();
    timings.clockNs = [&clock] { return clock += kSecondNs; };
    const std::string drive = testsupport::makeTempDir("drive");
    DownloadHost host;
    host.selectedDiskIndex = [] { return 1; };
    host.selectedDrivePath = [drive] { return drive; };
    host.removableDriveValid = [](const std::string&) { return true; };
    host.copyHandOver = [](const CopyHandOverItem&) { return true; };
    auto service = makeService("", host, timings);
    start(*service, 1);
    ASSERT_TRUE(mListener.waitForState(UpdateStateAllDownloadComplete));
    service->setArchiveBytes(service->getArchiveTotalBytes());
    ASSERT_TRUE(mListener.waitForState(FileCopyStateStarted));
    // 18 MiB to copy, of which 5 MiB are copied in one second: 13 MiB
    // left at 5 MiB a second is 2.6 seconds, reported as 3.
    service->addCopyTotalBytes(18 * kMiB - service->getCopyTotalBytes());
    ASSERT_EQ(service->getCopyTotalBytes(), 18 * kMiB);
    const auto copyReports = [&] { return eventsOf(mListener.states(), FileCopyStateProgress).size(); };
    ASSERT_TRUE(waitFor([&] { return copyReports() >= 2; }));
    service->informCopyedBytes(5 * kMiB);
    const size_t before = copyReports();
    ASSERT_TRUE(waitFor([&] { return copyReports() >= before + 4; }));
    const auto reports = eventsOf(mListener.states(), FileCopyStateProgress);
    EXPECT_EQ(reports.back().remain, 3);
    EXPECT_EQ(reports.back().received, 5u);
    EXPECT_EQ(service->getRemainTime(), 3);
    service->informCopyedBytes(18 * kMiB);
    ASSERT_TRUE(mListener.waitForState(FileCopyStateFinish));
}

// The host goes down mid-file and stays away, the computer online, and its
// retries wait far longer than the test: while no byte arrives the loop
// reports the download reconnecting (no speed, no time left, no further
// speed report), and once no byte came for the reconnect limit it ends the
// run with the network error, long before the first retry would be due.
TEST_F(StateLoopTest, AHostGoneIsReconnectingUntilTheLimitWithoutAByteEndsItWithTheNetworkError)
{
    server().setFault({{"path", volumeUrl(2)}, {"rateKiBs", 8}});
    DownloadTimings timings = shortTimings();
    timings.lowSpeedBytes = 1;
    timings.lowSpeedSeconds = 60;
    timings.retryBaseMs = 600000;
    timings.retryMaxMs = 600000;
    timings.reconnectLimitMs = 1000;
    auto service = makeService(std::string(), {}, timings);
    start(*service);
    // At 8 KiB a second the second volume takes some eight seconds; the
    // host goes once half of it arrived and every other file is complete.
    const std::int64_t halfWay = static_cast<std::int64_t>(servedFile(volumeUrl(2)).size() / 2);
    ASSERT_TRUE(waitFor([&] {
        const std::int64_t expected = service->getExpectedBytes();
        return expected > 0 && service->getReceivedBytes() >= expected - halfWay;
    }));
    server().kill();

    ASSERT_TRUE(mListener.waitForState(UpdateStateDownloadReconnecting, 30000));
    // The guard is far below the first retry's ten minutes: only the
    // reconnect limit can end the run in it.
    ASSERT_TRUE(mListener.waitForError(30000));
    ASSERT_TRUE(mListener.waitForState(UpdateStateDownloadStopped, 15000, false));
    service.reset();
    std::string restartError;
    ASSERT_TRUE(server().restart(restartError)) << restartError;
    const auto errors = mListener.errors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].getState(), UpdateStateNetworkError);
    EXPECT_EQ(errors[0].getDetail(), "1000");
    const auto states = mListener.states();
    const auto first = std::find_if(states.begin(), states.end(), [](const StateEvent& e) {
        return e.state == UpdateStateDownloadReconnecting;
    });
    ASSERT_NE(first, states.end());
    for (auto e = first; e != states.end(); ++e) {
        EXPECT_NE(e->state, UpdateStateDownloading) << "a speed made up while no byte came";
        if (e->state == UpdateStateDownloadReconnecting) {
            EXPECT_EQ(e->speed, 0.0f);
            EXPECT_EQ(e->remain, 0);
            EXPECT_GT(e->received + static_cast<std::uint64_t>(e->progress), 0u);
        }
    }
    EXPECT_GE(std::count_if(first, states.end(), [](const StateEvent& e) {
                  return e.state == UpdateStateDownloadReconnecting;
              }),
              2);
}
