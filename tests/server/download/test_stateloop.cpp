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
    EXPECT_EQ(reports.back().received, static_cast<std::uint64_t>(5 * kMiB)); // in bytes
    EXPECT_EQ(service->getRemainTime(), 3);
    service->informCopyedBytes(18 * kMiB);
    ASSERT_TRUE(mListener.waitForState(FileCopyStateFinish));
}

// The elapsed-time report after the last phase: each phase from its first
// byte to its end, in seconds from the download's first byte, and the whole
// run up to the end of its last phase. The loop's clock stands still but
// where the test moves it on, between the events that mark each phase.
TEST_F(StateLoopTest, TheElapsedTimeReportTimesEachPhaseFromItsFirstByteToItsEnd)
{
    constexpr std::int64_t kMs = 1000000;
    for (const bool toDrive : {false, true}) {
        SCOPED_TRACE(toDrive ? "onto a drive" : "onto the hard disk");
        mListener.clear();
        mSavePath = testsupport::makeTempDir("save");
        std::atomic<std::int64_t> clock{100 * kSecondNs};
        DownloadTimings timings = shortTimings();
        timings.clockNs = [&clock] { return clock.load(); };
        timings.headTimeoutMs = 600000;
        const std::string drive = testsupport::makeTempDir("drive");
        DownloadHost host;
        if (toDrive) {
            host.selectedDiskIndex = [] { return 1; };
            host.selectedDrivePath = [drive] { return drive; };
            host.removableDriveValid = [](const std::string&) { return true; };
            host.copyHandOver = [](const CopyHandOverItem&) { return true; };
        }
        // The plain file's bytes come at 100 s; the volumes are held until 107.25 s.
        server().setFault({{"path", "/pkg/SAMPLE/MAP/"}, {"hold", true}});
        auto service = makeService("", host, timings);
        start(*service, toDrive ? 1 : 0);
        // A phase's start is noted as a tick begins; a tick that reports
        // its bytes may have begun before they came, the next one did not.
        const auto ticksSaw = [&](int state) {
            const auto reports = eventsOf(mListener.states(), state);
            return std::count_if(reports.begin(), reports.end(), [](const StateEvent& e) { return e.received > 0; });
        };
        ASSERT_TRUE(waitFor([&] { return ticksSaw(UpdateStateDownloading) >= 2; }));
        clock = 107250 * kMs;
        ASSERT_TRUE(server().releaseHeld());
        ASSERT_TRUE(mListener.waitForState(UpdateStateAllDownloadComplete));
        server().clearFault();
        // The unpack's first byte at 110 s, its last at 113.5 s.
        clock = 110 * kSecondNs;
        service->setArchiveBytes(1);
        ASSERT_TRUE(waitFor([&] { return ticksSaw(ArchiveStateProgress) >= 2; }));
        clock = 113500 * kMs;
        service->setArchiveBytes(service->getArchiveTotalBytes() - 1);
        if (toDrive) {
            // The copy's first byte at 120 s, its last at 125.125 s.
            ASSERT_TRUE(mListener.waitForState(FileCopyStateStarted));
            clock = 120 * kSecondNs;
            service->informCopyedBytes(1);
            ASSERT_TRUE(waitFor([&] { return ticksSaw(FileCopyStateProgress) >= 2; }));
            clock = 125125 * kMs;
            service->informCopyedBytes(service->getCopyTotalBytes());
        }
        // The report follows the finish event.
        ASSERT_TRUE(waitFor([&] { return service->lastElapsedTimes().total > 0; }));
        ASSERT_TRUE(mListener.errors().empty()) << mListener.errors().front().getDetail();
        const ElapsedTimes times = service->lastElapsedTimes();
        const auto expectPhase = [](const ElapsedPhase& p, double start, double end, std::int64_t bytes) {
            EXPECT_TRUE(p.told);
            EXPECT_DOUBLE_EQ(p.start, start);
            EXPECT_DOUBLE_EQ(p.end, end);
            EXPECT_DOUBLE_EQ(p.elapsed, end - start);
            EXPECT_DOUBLE_EQ(p.megabytes, static_cast<double>(bytes) / kMiB);
        };
        expectPhase(times.download, 0.0, 7.25, service->getExpectedBytes());
        expectPhase(times.archive, 10.0, 13.5, service->getArchiveTotalBytes());
        if (toDrive) {
            expectPhase(times.copy, 20.0, 25.125, service->getCopyTotalBytes());
            EXPECT_DOUBLE_EQ(times.total, 25.125);
        } else {
            EXPECT_FALSE(times.copy.told);
            EXPECT_DOUBLE_EQ(times.total, 13.5);
        }
    }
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
