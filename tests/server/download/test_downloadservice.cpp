// The download service against the local update server: a fresh run, resume,
// and the faults a real network and server produce.
#include "server/download/support/DownloadFixture.h"

#include "events/HDownloadState.h"
#include "server/api/InternetService.h"
#include "server/http/HttpClient.h"
#include "server/inf/INFFileData.h"
#include "testsupport/TestFiles.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <atomic>
#include <thread>

namespace {

const std::string kPlainUrl = "/pkg/SAMPLE/INFO/readme.txt";
std::string volumeUrl(int v) { return "/pkg/SAMPLE/MAP/map00" + std::to_string(v) + ".zip"; }

bool contains(const std::vector<int>& list, int value) { return std::find(list.begin(), list.end(), value) != list.end(); }

// Where `value` first comes in `list` (its size when never).
size_t firstAt(const std::vector<int>& list, int value)
{
    return static_cast<size_t>(std::find(list.begin(), list.end(), value) - list.begin());
}

// The INF text with one value of one entry replaced.
std::string withValue(std::string inf, const std::string& key, const std::string& oldValue, const std::string& value)
{
    const std::string from = key + "=" + oldValue + "\r\n";
    const size_t at = inf.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos)
        inf.replace(at, from.size(), key + "=" + value + "\r\n");
    return inf;
}

} // namespace

using DownloadServiceTest = DownloadServerTest;

namespace {

// The validator the server gives the file at `address` now.
std::string etagAt(const std::string& address)
{
    http::Session session;
    session.setUrl(address);
    return session.head().header("etag");
}

} // namespace

TEST_F(DownloadServiceTest, FreshRunReportsStartCompleteAndAllCompleteThenFinishesOnTheComputer)
{
    auto service = makeService();
    start(*service);
    ASSERT_TRUE(mListener.waitForState(UpdateStateAllDownloadComplete));
    // The volume set is checked on its own schedule: 10 may follow 11.
    ASSERT_TRUE(mListener.waitForState(UpdateStateDownloadComplete));
    ASSERT_TRUE(mListener.errors().empty()) << mListener.errors().front().getDetail();

    const std::vector<int> states = mListener.stateNumbers();
    ASSERT_FALSE(states.empty());
    EXPECT_EQ(states.front(), UpdateStateDownloadStart);
    EXPECT_EQ(std::count(states.begin(), states.end(), UpdateStateDownloadComplete), 1);
    EXPECT_EQ(std::count(states.begin(), states.end(), UpdateStateAllDownloadComplete), 1);
    // The sizes are reported in bytes: this package is far below one MiB.
    ASSERT_GT(service->getExpectedBytes(), 0);
    ASSERT_LT(service->getExpectedBytes(), 1048576);
    EXPECT_EQ(mListener.states().front().total, static_cast<std::uint64_t>(service->getExpectedBytes()));
    int lastProgress = 0;
    for (const StateEvent& e : mListener.states()) {
        if (e.state == UpdateStateDownloadComplete) {
            EXPECT_EQ(e.received, 1u); // the entry index of the split package
        }
        if (e.state == UpdateStateDownloading) {
            EXPECT_GT(e.received, 0u);
            EXPECT_LE(e.received, static_cast<std::uint64_t>(service->getExpectedBytes()));
            EXPECT_GE(e.progress, lastProgress);
            EXPECT_LE(e.progress, 100);
            EXPECT_GT(e.speed, 0);
            EXPECT_GE(e.remain, 0);
            lastProgress = e.progress;
        }
    }

    EXPECT_EQ(testsupport::readFile(plainPath()), servedFile(kPlainUrl));
    for (int v = 1; v <= 4; ++v)
        EXPECT_EQ(testsupport::readFile(volumePath(v)), servedFile(volumeUrl(v))) << v;
    EXPECT_EQ(service->getReceivedBytes(), service->getExpectedBytes());
    const std::string journal = testsupport::readFile(journalPath());
    EXPECT_NE(journal.find("readme.txt|1|"), std::string::npos) << journal;
    EXPECT_EQ(journal.find("readme.txt|1|" + package()["plain"]["crc"].dump() + "|960|0"), std::string::npos);

    // The archive service unpacks the split package: the update ends on the computer.
    mListener.clear();
    service->setArchiveBytes(service->getArchiveTotalBytes());
    ASSERT_TRUE(mListener.waitForState(FileCopyStateFinish));
    // Unzip progress may come first; then 27 at 100 %, 63 (the stop), 12 and 53.
    // A tick that reads the unzip counter just after it was set reports 100 %
    // once more before the next tick ends the phase: repeats of 27 are one.
    std::vector<int> tail;
    bool finished = false;
    for (const StateEvent& e : mListener.states()) {
        finished = finished || (e.state == ArchiveStateProgress && e.progress == 100);
        if (!finished || e.state == UpdateStateDownloadCalcDatas)
            continue;
        if (e.state == ArchiveStateProgress && !tail.empty() && tail.back() == ArchiveStateProgress)
            continue;
        tail.push_back(e.state);
    }
    EXPECT_EQ(tail, (std::vector<int>{ArchiveStateProgress, UpdateStateDownloadStopped, UpdateStateAllUnZipComplete,
                                      FileCopyStateFinish}));
    EXPECT_TRUE(service->isDownloadArchiveFinished());
}

TEST_F(DownloadServiceTest, ResumeAsksForTheMissingRestAndCountsFromTheJournal)
{
    const std::string plain = servedFile(kPlainUrl);
    const std::string second = servedFile(volumeUrl(2));
    // A finished plain file, a complete first volume and half of the
    // second, each volume's bytes of the version the server has now.
    QDir().mkpath(QString::fromStdString(mSavePath + "/LM_ASTER_NAV/INFO"));
    QDir().mkpath(QString::fromStdString(mSavePath + "/LM_ASTER_NAV/MAP"));
    testsupport::writeFile(plainPath(), plain);
    testsupport::writeFile(volumePath(1), servedFile(volumeUrl(1)));
    testsupport::writeFile(volumePath(2), second.substr(0, second.size() / 2));
    const std::string tag = etagAt(url(volumeUrl(2)));
    ASSERT_FALSE(tag.empty());
    testsupport::writeFile(volumePath(1) + ".validator", etagAt(url(volumeUrl(1))));
    testsupport::writeFile(volumePath(2) + ".validator", tag);
    server().clearRequests();

    auto service = makeService();
    start(*service);
    ASSERT_TRUE(mListener.waitForState(UpdateStateAllDownloadComplete));
    ASSERT_TRUE(mListener.errors().empty());

    // Complete files are only HEADed; partial ones continue where they end.
    EXPECT_EQ(countOf("GET", kPlainUrl), 0u);
    EXPECT_EQ(countOf("HEAD", volumeUrl(1)), 1u);
    EXPECT_EQ(countOf("GET", volumeUrl(1)), 0u);
    EXPECT_EQ(rangesOf(volumeUrl(2)), std::vector<std::string>{"bytes=" + std::to_string(second.size() / 2) + "-"});
    // The rest only of that version.
    for (const auto& request : server().requestsTo(volumeUrl(2)))
        if (request.value("method", "") == "GET") {
            EXPECT_EQ(request["headers"].value("if-range", ""), tag);
        }
    EXPECT_EQ(rangesOf(volumeUrl(3)), std::vector<std::string>{"bytes=0-"});
    EXPECT_EQ(testsupport::readFile(volumePath(2)), second);
    EXPECT_EQ(service->getReceivedBytes(), service->getExpectedBytes());
}

// The server's set changed since the first run: the complete first volume
// and half the second on disk are of the old set. Continuing them would
// splice two versions into one set; only the bytes of the version the
// server has now go on, so both are fetched again, and the set is
// complete only once it was checked whole.
TEST_F(DownloadServiceTest, AResumeContinuesOnlyBytesOfTheVersionTheServerHasNow)
{
    std::string oldFirst = servedFile(volumeUrl(1));
    std::string oldSecond = servedFile(volumeUrl(2));
    oldSecond.resize(oldSecond.size() / 2);
    // Other bytes in the middle, where the set's records are not.
    oldFirst[oldFirst.size() / 2] = static_cast<char>(oldFirst[oldFirst.size() / 2] ^ 0x5a);
    oldSecond[oldSecond.size() / 2] = static_cast<char>(oldSecond[oldSecond.size() / 2] ^ 0x5a);
    struct Case {
        const char* name;
        std::string firstTag;  // kept beside the volumes; "" for none
        std::string secondTag;
    };
    const Case cases[] = {
        {"validators of the old set", "\"old-1\"", "\"old-2\""},
        {"no validator kept (an earlier program's volumes)", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        mListener.clear();
        server().clearRequests();
        mSavePath = testsupport::makeTempDir("save");
        QDir().mkpath(QString::fromStdString(mSavePath + "/LM_ASTER_NAV/MAP"));
        testsupport::writeFile(volumePath(1), oldFirst);
        testsupport::writeFile(volumePath(2), oldSecond);
        if (!c.firstTag.empty()) {
            testsupport::writeFile(volumePath(1) + ".validator", c.firstTag);
            testsupport::writeFile(volumePath(2) + ".validator", c.secondTag);
        }
        auto service = makeService();
        start(*service);
        ASSERT_TRUE(mListener.waitForState(UpdateStateAllDownloadComplete));
        ASSERT_TRUE(mListener.errors().empty()) << mListener.errors().front().getDetail();
        const std::vector<int> states = mListener.stateNumbers();
        EXPECT_LT(firstAt(states, UpdateStateDownloadComplete), firstAt(states, UpdateStateAllDownloadComplete));
        EXPECT_EQ(rangesOf(volumeUrl(1)), std::vector<std::string>{"bytes=0-"});
        EXPECT_EQ(rangesOf(volumeUrl(2)), std::vector<std::string>{"bytes=0-"});
        for (int v = 1; v <= 4; ++v) {
            EXPECT_EQ(testsupport::readFile(volumePath(v)), servedFile(volumeUrl(v))) << v;
            // Each volume now carries the validator of its bytes.
            EXPECT_EQ(testsupport::readFile(volumePath(v) + ".validator"), etagAt(url(volumeUrl(v)))) << v;
        }
        EXPECT_EQ(service->getReceivedBytes(), service->getExpectedBytes());
    }
}

// A plain file's length is the one its description names: an answer of
// another length is refused before its body, never fetched to fail its
// CRC afterwards.
TEST_F(DownloadServiceTest, APlainFileOfAnotherLengthThanTheDescriptionNamesIsRefusedBeforeItsBody)
{
    for (const char* size : {"100", "961"}) {
        SCOPED_TRACE(size);
        mListener.clear();
        server().clearRequests();
        mSavePath = testsupport::makeTempDir("save");
        auto service = makeService(withValue(infText(), "AG_FILESIZE", "960", size));
        start(*service);
        ASSERT_TRUE(mListener.waitForError(60000));
        ASSERT_TRUE(service->waitUntilIdle(std::chrono::seconds(30)));
        service.reset();
        const auto errors = mListener.errors();
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(errors[0].getState(), UpdateStateDownloadError);
        EXPECT_EQ(errors[0].getDetail(), "SERVER");
        EXPECT_NE(errors[0].getFileName().find("readme.txt"), std::string::npos);
        EXPECT_EQ(countOf("GET", kPlainUrl), 0u);
        EXPECT_EQ(countOf("HEAD", kPlainUrl), static_cast<size_t>(shortTimings().maxFailedAttempts + 1));
        EXPECT_FALSE(testsupport::fileExists(plainPath()));
    }
}

TEST_F(DownloadServiceTest, EntriesTheJournalFindsFinishedStartTheCountersAndGetNoJob)
{
    // The split package was downloaded and unpacked in an earlier run.
    QDir().mkpath(QString::fromStdString(mSavePath + "/LM_ASTER_NAV/MAP"));
    testsupport::writeFile(mSavePath + "/LM_ASTER_NAV/MAP/map.bin", std::string(200000, 'm'));
    const std::int64_t zipSize = package()["split"]["zipSize"].get<std::int64_t>();

    auto service = makeService();
    start(*service);
    ASSERT_TRUE(mListener.waitForState(UpdateStateDownloadStart));
    EXPECT_GE(service->getReceivedBytes(), zipSize);
    EXPECT_EQ(service->getArchiveBytes(), 200000);
    EXPECT_EQ(service->getExpectedBytes(), zipSize + 960);
    ASSERT_TRUE(mListener.waitForState(UpdateStateAllDownloadComplete));
    EXPECT_EQ(service->getReceivedBytes(), service->getExpectedBytes());
    for (int v = 1; v <= 4; ++v)
        EXPECT_TRUE(server().requestsTo(volumeUrl(v)).empty()) << v;
    EXPECT_EQ(rangesOf(kPlainUrl), std::vector<std::string>{"bytes=0-"});
}

TEST_F(DownloadServiceTest, RangeIgnoredRestartsTheFileInsteadOfAppending)
{
    const std::string plain = servedFile(kPlainUrl);
    QDir().mkpath(QString::fromStdString(mSavePath + "/LM_ASTER_NAV/INFO"));
    testsupport::writeFile(plainPath(), plain.substr(0, 300));
    server().setFault({{"path", kPlainUrl}, {"ignoreRange", true}});

    auto service = makeService();
    start(*service);
    ASSERT_TRUE(mListener.waitForState(UpdateStateAllDownloadComplete));
    ASSERT_TRUE(mListener.errors().empty()) << mListener.errors().front().getDetail();
    EXPECT_EQ(rangesOf(kPlainUrl), std::vector<std::string>{"bytes=300-"});
    EXPECT_EQ(testsupport::readFile(plainPath()), plain);
    EXPECT_EQ(service->getReceivedBytes(), service->getExpectedBytes());
}

TEST_F(DownloadServiceTest, DamagedPartKeptFromAnEarlierRunFailsTheWholeFilesCrc)
{
    // Only the rest is fetched; the bytes already on disk count for the check.
    std::string part = servedFile(kPlainUrl).substr(0, 300);
    part[10] = static_cast<char>(part[10] ^ 0x20);
    QDir().mkpath(QString::fromStdString(mSavePath + "/LM_ASTER_NAV/INFO"));
    testsupport::writeFile(plainPath(), part);

    auto service = makeService();
    start(*service);
    ASSERT_TRUE(mListener.waitForError());
    service.reset(); // joins every thread
    EXPECT_EQ(rangesOf(kPlainUrl), std::vector<std::string>{"bytes=300-"});
    const auto errors = mListener.errors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].getState(), UpdateStateDownloadFileSizeError);
    EXPECT_EQ(errors[0].getDetail(), "FILE_SIZE");
    EXPECT_FALSE(testsupport::fileExists(plainPath()));
    EXPECT_FALSE(contains(mListener.stateNumbers(), UpdateStateAllDownloadComplete));
}

TEST_F(DownloadServiceTest, EndOfTheDownloadIsReportedWithoutWaitingForTheNextTick)
{
    // The first tick runs at the start; the next would come ten minutes later.
    DownloadTimings timings = shortTimings();
    timings.tickMs = 600000;
    auto service = makeService(std::string(), {}, timings);
    start(*service);
    ASSERT_TRUE(mListener.waitForState(UpdateStateAllDownloadComplete, 60000));
    ASSERT_TRUE(mListener.errors().empty()) << mListener.errors().front().getDetail();
    EXPECT_EQ(service->getReceivedBytes(), service->getExpectedBytes());
    EXPECT_EQ(testsupport::readFile(plainPath()), servedFile(kPlainUrl));
}

TEST_F(DownloadServiceTest, DroppedConnectionNeverLeavesForeignBytesAndIsRetried)
{
    // The probe, then the GET cut after 300 bytes; the next attempt asks
    // for the rest.
    server().setFault({{"path", kPlainUrl}, {"cutBytes", 300}, {"count", 2}});
    auto service = makeService();
    start(*service);
    ASSERT_TRUE(mListener.waitForState(UpdateStateAllDownloadComplete));
    ASSERT_TRUE(mListener.errors().empty());
    EXPECT_EQ(testsupport::readFile(plainPath()), servedFile(kPlainUrl));
    EXPECT_EQ(rangesOf(kPlainUrl), (std::vector<std::string>{"bytes=0-", "bytes=300-"}));
}

TEST_F(DownloadServiceTest, ErrorAnswersNeverBecomeFileContent)
{
    // Two 500 answers to the GET (HEAD passes): retried with back-off.
    server().setFault({{"path", volumeUrl(3)}, {"status", 500}, {"count", 3}});
    auto service = makeService();
    start(*service);
    ASSERT_TRUE(mListener.waitForState(UpdateStateAllDownloadComplete));
    ASSERT_TRUE(mListener.errors().empty());
    EXPECT_EQ(testsupport::readFile(volumePath(3)), servedFile(volumeUrl(3)));
}

TEST_F(DownloadServiceTest, FatalErrorsStopTheDownloadAndAreReportedOnce)
{
    struct Case {
        const char* name;
        std::string inf;
        nlohmann::json fault;
        int state;
        std::string detail;
        std::string file; // "" when the record names none
        std::uint64_t entry; // the INF entry the failing file belongs to
    };
    const std::string crc = package()["plain"]["crc"].dump();
    const std::vector<Case> cases = {
        {"CRC mismatch", withValue(infText(), "AG_FILECRC", crc, "12345"), nullptr, UpdateStateDownloadFileSizeError,
         "FILE_SIZE", "readme.txt", 0},
        {"HEAD 404", "", {{"path", kPlainUrl}, {"status", 404}}, UpdateStateDownloadError, "404", "readme.txt", 0},
        {"missing volume", "", {{"path", volumeUrl(2)}, {"status", 404}}, UpdateStateDownloadError, "404", "map.z02", 1},
        // An empty 200 answer is no file of 960 bytes: its length is
        // refused before any body.
        {"empty answer", "", {{"path", kPlainUrl}, {"empty", true}}, UpdateStateDownloadError, "SERVER",
         "readme.txt", 0},
        {"server keeps failing", "", {{"path", kPlainUrl}, {"status", 503}}, UpdateStateDownloadError, "RETRY",
         "readme.txt", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        mListener.clear();
        mSavePath = testsupport::makeTempDir("save");
        server().clearFault();
        if (!c.fault.is_null())
            server().setFault(c.fault);
        auto service = makeService(c.inf);
        start(*service);
        ASSERT_TRUE(mListener.waitForError());
        ASSERT_TRUE(mListener.waitForState(UpdateStateDownloadStopped, 15000, false));
        // The error ends the run by itself.
        ASSERT_TRUE(service->waitUntilIdle(std::chrono::seconds(30)));
        service.reset(); // joins every thread
        const auto errors = mListener.errors();
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(errors[0].getState(), c.state);
        EXPECT_EQ(errors[0].getDetail(), c.detail);
        EXPECT_NE(errors[0].getFileName().find(c.file), std::string::npos) << errors[0].getFileName();
        EXPECT_FALSE(contains(mListener.stateNumbers(), UpdateStateAllDownloadComplete));
        if (c.state == UpdateStateDownloadFileSizeError) {
            EXPECT_FALSE(testsupport::fileExists(plainPath()));
        }
        // The entries download side by side: one whose files all arrived
        // before the error stopped the run is complete, the failing one never.
        for (const StateEvent& event : mListener.states())
            if (event.state == UpdateStateDownloadComplete) {
                EXPECT_NE(event.received, c.entry);
            }
    }
}

TEST_F(DownloadServiceTest, VolumesFinishingOutOfOrderAreCheckedUntilTheSetIsComplete)
{
    // The second volume's HEAD fails twice, its first answer held until
    // the last volume is complete on disk: that one finishes first.
    // (No time-out gives the held HEAD up first.)
    server().setFault({{"path", volumeUrl(2)}, {"status", 500}, {"hold", true}, {"count", 2}});
    DownloadTimings timings = shortTimings();
    timings.headTimeoutMs = 600000;
    // The set is looked at again only seconds after the last volume found
    // it incomplete: the download's end waits for that look.
    timings.unzipCheckMs = 2000;
    auto service = makeService(std::string(), {}, timings);
    start(*service);
    const std::string last = servedFile(volumeUrl(4));
    ASSERT_TRUE(waitFor([&] {
        return testsupport::fileExists(volumePath(4)) && testsupport::readFile(volumePath(4)) == last;
    }));
    ASSERT_EQ(countOf("GET", volumeUrl(2)), 0u);
    ASSERT_TRUE(server().releaseHeld());
    ASSERT_TRUE(mListener.waitForState(UpdateStateAllDownloadComplete));
    ASSERT_TRUE(mListener.waitForState(UpdateStateDownloadComplete));
    ASSERT_TRUE(mListener.errors().empty());
    const auto states = mListener.stateNumbers();
    EXPECT_EQ(std::count(states.begin(), states.end(), UpdateStateDownloadComplete), 1);
    // Complete is said only after the set was checked whole.
    EXPECT_LT(firstAt(states, UpdateStateDownloadComplete), firstAt(states, UpdateStateAllDownloadComplete));
    const auto requests = server().requests();
    size_t lastVolumeDone = 0;
    size_t secondDone = 0;
    for (size_t i = 0; i < requests.size(); ++i) {
        if (requests[i].value("method", "") != "GET")
            continue;
        if (requests[i].value("path", "") == volumeUrl(4))
            lastVolumeDone = i;
        if (requests[i].value("path", "") == volumeUrl(2))
            secondDone = i;
    }
    EXPECT_LT(lastVolumeDone, secondDone);
}

TEST_F(DownloadServiceTest, NetworkLossForThreeTicksStopsWithError9)
{
    // The server holds every answer, and no time-out gives one up: the
    // download stays running until the lost network stops it.
    server().setFault({{"path", "/pkg/"}, {"hold", true}});
    InternetService::getInstance().setProbe([] { return false; });
    DownloadTimings timings = shortTimings();
    timings.headTimeoutMs = 600000;
    auto service = makeService(std::string(), {}, timings);
    start(*service);
    ASSERT_TRUE(mListener.waitForError());
    ASSERT_TRUE(mListener.waitForState(UpdateStateDownloadStopped, 15000, false));
    const auto errors = mListener.errors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].getState(), UpdateStateNetworkError);
    EXPECT_EQ(errors[0].getDetail(), "1000");
}

// The host goes down in the middle of a file and stays away, the computer
// still online: after the retries the network error, once, with what had
// arrived kept; with the host back, the next start asks only for the rest.
TEST_F(DownloadServiceTest, AHostGoneMidFileIsANetworkErrorAndTheNextStartFetchesTheRest)
{
    const std::string served = servedFile(volumeUrl(2));
    server().setFault({{"path", volumeUrl(2)}, {"rateKiBs", 8}});
    DownloadTimings timings = shortTimings();
    timings.lowSpeedBytes = 1;
    timings.lowSpeedSeconds = 60;
    auto service = makeService(std::string(), {}, timings);
    start(*service);
    // At 8 KiB a second the second volume's 64 KiB take some eight
    // seconds; the host goes once half of them arrived and every other
    // file is complete.
    const std::int64_t halfWay = static_cast<std::int64_t>(served.size() / 2);
    ASSERT_TRUE(waitFor([&] {
        const std::int64_t expected = service->getExpectedBytes();
        return expected > 0 && service->getReceivedBytes() >= expected - halfWay;
    }));
    server().kill();

    ASSERT_TRUE(mListener.waitForError(60000));
    ASSERT_TRUE(mListener.waitForState(UpdateStateDownloadStopped, 15000, false));
    service.reset();
    const auto errors = mListener.errors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].getState(), UpdateStateNetworkError);
    EXPECT_EQ(errors[0].getDetail(), "1000");
    const std::string kept = testsupport::readFile(volumePath(2));
    ASSERT_GT(kept.size(), 0u);
    ASSERT_LT(kept.size(), served.size());
    EXPECT_EQ(kept, served.substr(0, kept.size()));

    std::string error;
    ASSERT_TRUE(server().restart(error)) << error;
    server().clearRequests();
    mListener.clear();
    auto again = makeService(std::string(), {}, timings);
    start(*again);
    ASSERT_TRUE(mListener.waitForState(UpdateStateAllDownloadComplete));
    ASSERT_TRUE(mListener.errors().empty()) << mListener.errors().front().getDetail();
    EXPECT_EQ(rangesOf(volumeUrl(2)), std::vector<std::string>{"bytes=" + std::to_string(kept.size()) + "-"});
    EXPECT_EQ(testsupport::readFile(volumePath(2)), served);
}

TEST_F(DownloadServiceTest, AHostThatSendsAByteNowAndThenEndsTheRunWithTheNetworkErrorAndKeepsWhatArrived)
{
    // Ten bytes a second, the Range kept, far below a floor of 1000 bytes
    // a second held for one second: every attempt brings a few bytes.
    const std::string served = servedFile(kPlainUrl);
    server().setFault({{"path", kPlainUrl}, {"rateBytes", 10}});
    DownloadTimings timings = shortTimings();
    timings.lowSpeedBytes = 1000;
    timings.lowSpeedSeconds = 1;
    auto service = makeService(std::string(), {}, timings);
    start(*service);
    // Each attempt counts: the attempts run out in a few seconds.
    ASSERT_TRUE(mListener.waitForError(60000));
    ASSERT_TRUE(mListener.waitForState(UpdateStateDownloadStopped, 15000, false));
    service.reset();
    const auto errors = mListener.errors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].getState(), UpdateStateNetworkError);
    EXPECT_EQ(errors[0].getDetail(), "1000");
    EXPECT_EQ(rangesOf(kPlainUrl).size(), static_cast<size_t>(shortTimings().maxFailedAttempts + 1));
    // What arrived is kept, and every attempt went on from it.
    const std::string kept = testsupport::readFile(plainPath());
    ASSERT_GT(kept.size(), 0u);
    ASSERT_LT(kept.size(), served.size());
    EXPECT_EQ(kept, served.substr(0, kept.size()));
    EXPECT_NE(rangesOf(kPlainUrl).back(), "bytes=0-");
}

TEST_F(DownloadServiceTest, ATransferBelowOneMebibytePerSecondStillReportsItsProgressAndSpeed)
{
    // Every file comes at about a kilobyte a second (a byte each
    // millisecond), slow but not slow enough to be given up.
    server().setFault({{"path", "/pkg/"}, {"slow", true}, {"holdMs", 0}, {"byteMs", 1}});
    DownloadTimings timings = shortTimings();
    timings.lowSpeedBytes = 1;
    timings.lowSpeedSeconds = 60;
    auto service = makeService(std::string(), {}, timings);
    start(*service);
    ASSERT_TRUE(mListener.waitForState(UpdateStateDownloading));
    service->stopDownloadThreadFunction();
    ASSERT_TRUE(mListener.waitForState(UpdateStateDownloadStopped, 15000, false));
    for (const StateEvent& e : mListener.states()) {
        if (e.state != UpdateStateDownloading)
            continue;
        EXPECT_GT(e.speed, 0.0f);
        EXPECT_LT(e.speed, 1.0f) << "in MiB/s";
        EXPECT_LE(e.progress, 100);
    }
}

TEST_F(DownloadServiceTest, ALateTickReportsTheSpeedOfTheTimeThatPassed)
{
    // By the loop's clock every tick comes ten seconds after the one before,
    // five hundred times its period: the bytes of a tick came in ten
    // seconds. The volumes are held until the plain file's bytes were
    // reported, so the download is reported on several ticks.
    constexpr std::int64_t kStepNs = 10000000000;
    std::atomic<std::int64_t> clock{0};
    DownloadTimings timings = shortTimings();
    timings.clockNs = [&clock] { return clock += kStepNs; };
    timings.headTimeoutMs = 600000;
    server().setFault({{"path", "/pkg/SAMPLE/MAP/"}, {"hold", true}});
    auto service = makeService(std::string(), {}, timings);
    start(*service);
    ASSERT_TRUE(mListener.waitForState(UpdateStateDownloading));
    ASSERT_TRUE(server().releaseHeld());
    ASSERT_TRUE(mListener.waitForState(UpdateStateAllDownloadComplete));
    ASSERT_TRUE(mListener.errors().empty()) << mListener.errors().front().getDetail();
    const double package = static_cast<double>(service->getExpectedBytes());
    ASSERT_GT(package, 0);
    int reports = 0;
    for (const StateEvent& e : mListener.states()) {
        if (e.state != UpdateStateDownloading)
            continue;
        ++reports;
        // No ten seconds brought more than the whole package.
        EXPECT_GT(e.speed, 0.0f);
        EXPECT_LE(static_cast<double>(e.speed) * 1048576.0 * 10.0, package) << "MiB/s";
    }
    EXPECT_GT(reports, 0);
}

TEST_F(DownloadServiceTest, StopCancelsRunningTransfersAndJoinsEveryThread)
{
    // Every file comes at a kilobyte a second: the package takes minutes,
    // and the stop comes once the first bytes arrived, while the transfers
    // run.
    server().setFault({{"path", "/pkg/"}, {"rateKiBs", 1}});
    auto service = makeService();
    start(*service);
    ASSERT_TRUE(mListener.waitForState(UpdateStateDownloadStart));
    ASSERT_TRUE(waitFor([&] { return service->getReceivedBytes() > 0; }));
    EXPECT_FALSE(service->waitUntilIdle(std::chrono::milliseconds(0))); // the run is active
    service->stopDownloadThreadFunction();
    ASSERT_TRUE(mListener.waitForState(UpdateStateDownloadStopped, 15000, false));
    // The stop is done once the held transfers have given up.
    ASSERT_TRUE(service->waitUntilIdle(std::chrono::seconds(30)));
    EXPECT_FALSE(service->isRunning());
    service.reset();
    EXPECT_TRUE(mListener.errors().empty());
    EXPECT_FALSE(contains(mListener.stateNumbers(), UpdateStateAllDownloadComplete));
}

TEST_F(DownloadServiceTest, TooLittleDiskSpaceAsksForThePopupAndDoesNotStart)
{
    double needed = -1;
    DownloadHost host;
    host.freeSpace = [](const std::string&, double& total, double& free) { total = free = 2.5; };
    host.showLackOfSpace = [&](double gb) { needed = gb; };
    auto service = makeService("", host);
    start(*service);
    service.reset();
    // The popup is told what the check asked for: more than the free 2.5 GB.
    EXPECT_GT(needed, 2.5);
    EXPECT_FALSE(contains(mListener.stateNumbers(), UpdateStateDownloadStart));
    EXPECT_TRUE(server().requests().empty());
}

TEST_F(DownloadServiceTest, FinishedPlainFilesAreHandedToTheCopyService)
{
    std::vector<CopyHandOverItem> handed;
    std::mutex mutex;
    const std::string drive = testsupport::makeTempDir("drive");
    DownloadHost host;
    host.selectedDiskIndex = [] { return 1; };
    host.selectedDrivePath = [drive] { return drive; };
    host.removableDriveValid = [](const std::string&) { return true; };
    host.copyHandOver = [&](const CopyHandOverItem& item) {
        std::lock_guard<std::mutex> lock(mutex);
        handed.push_back(item);
        return true;
    };
    auto service = makeService("", host);
    start(*service);
    ASSERT_TRUE(mListener.waitForState(UpdateStateAllDownloadComplete));
    service.reset();
    ASSERT_EQ(handed.size(), 1u);
    EXPECT_EQ(handed[0].source, plainPath());
    EXPECT_EQ(handed[0].destination, drive + "/INFO/readme.txt");
    EXPECT_EQ(handed[0].index, 0);
}

TEST_F(DownloadServiceTest, ASecondRunOntoADriveEndsItsCopyOnlyWhenItsOwnBytesAreCopied)
{
    const std::string drive = testsupport::makeTempDir("drive");
    DownloadHost host;
    host.selectedDiskIndex = [] { return 1; };
    host.selectedDrivePath = [drive] { return drive; };
    host.removableDriveValid = [](const std::string&) { return true; };
    host.copyHandOver = [](const CopyHandOverItem&) { return true; };
    auto service = makeService("", host);

    // The first update: its copy reaches the copy total and the run ends.
    start(*service, 1);
    ASSERT_TRUE(mListener.waitForState(UpdateStateAllDownloadComplete));
    service->setArchiveBytes(service->getArchiveTotalBytes());
    ASSERT_TRUE(mListener.waitForState(FileCopyStateStarted));
    ASSERT_GT(service->getCopyTotalBytes(), 0);
    service->informCopyedBytes(service->getCopyTotalBytes() + 10);
    ASSERT_TRUE(mListener.waitForState(FileCopyStateFinish));
    ASSERT_TRUE(mListener.waitForState(UpdateStateDownloadStopped));

    // The second update onto the drive: nothing of it is copied yet, so a
    // tick after the copy began reports progress and no end.
    mListener.clear();
    start(*service, 1);
    ASSERT_TRUE(mListener.waitForState(UpdateStateAllDownloadComplete));
    service->setArchiveBytes(service->getArchiveTotalBytes());
    ASSERT_TRUE(mListener.waitForState(FileCopyStateStarted));
    ASSERT_TRUE(mListener.waitForState(FileCopyStateProgress));
    const std::vector<int> states = mListener.stateNumbers();
    EXPECT_FALSE(contains(states, FileCopyStateFinish));
    service->informCopyedBytes(service->getCopyTotalBytes() + 10);
    EXPECT_TRUE(mListener.waitForState(FileCopyStateFinish));
    EXPECT_TRUE(mListener.errors().empty());
}

TEST_F(DownloadServiceTest, AnInvalidRemovableDriveIsReportedAndNothingStarts)
{
    DownloadHost host;
    host.selectedDiskIndex = [] { return 1; };
    host.selectedDrivePath = [] { return std::string("/nonexistent-drive"); };
    host.removableDriveValid = [](const std::string&) { return false; };
    auto service = makeService("", host);
    start(*service);
    ASSERT_TRUE(mListener.waitForCopyState(FileCopyStateDriveInvalid));
    service.reset();
    EXPECT_EQ(mListener.copyStates(), std::vector<int>{FileCopyStateDriveInvalid});
    EXPECT_TRUE(server().requests().empty());
}

TEST_F(DownloadServiceTest, AFullDiskIsOneErrorAndNoDeleteAndRetryLoop)
{
    // A file system of 96 KiB: the package (about 200 KiB) does not fit.
    QDir().mkpath(QString::fromStdString(mSavePath));
    const testsupport::SmallTmpfs small(mSavePath, "96k");
    if (!small.mounted())
        GTEST_SKIP() << "cannot mount a small tmpfs here";

    auto service = makeService();
    start(*service);
    ASSERT_TRUE(mListener.waitForError());
    ASSERT_TRUE(mListener.waitForState(UpdateStateDownloadStopped, 15000, false));
    service.reset();
    const auto errors = mListener.errors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].getState(), UpdateStateDownloadError);
    EXPECT_EQ(errors[0].getDetail(), "DISK_FULL");
    size_t gets = 0;
    for (int v = 1; v <= 4; ++v)
        gets += countOf("GET", volumeUrl(v));
    EXPECT_LE(gets, 4u); // every volume asked for once at most
}
