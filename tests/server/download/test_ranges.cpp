// A large plain file fetched in several ranges at once: from nginx whole
// with its CRC, and after a stop half way every range goes on where it
// ended; from the local update server, a range cut off midway is fetched
// again alone from where it ended, and a server that ignores the Range gets
// the file fetched in one transfer without a byte of its answers written
// at a range's offset.
#include "server/download/support/NginxSuite.h"
#include "testsupport/PackageMaker.h"
#include "server/download/support/RecordingListener.h"

#include "foundation/Deployment.h"
#include "events/HDownloadState.h"
#include "server/api/InternetService.h"
#include "server/api/VehicleInfo.h"
#include "server/download/DownloadService.h"
#include "server/download/RangedFile.h"
#include "testsupport/LocalServer.h"
#include "testsupport/TestFiles.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <thread>

namespace {

constexpr std::int64_t kSize = 8 << 20;
constexpr int kMostRanges = 4;

// Files of a megabyte and more in ranges of at least one, at most four.
DownloadTimings rangeTimings()
{
    DownloadTimings t;
    t.tickMs = 100;
    t.unzipCheckMs = 20;
    t.retryBaseMs = 20;
    t.estimateFirstMs = 300;
    t.rangeSplitBytes = 1 << 20;
    t.rangeMinBytes = 1 << 20;
    t.rangeMaxCount = kMostRanges;
    return t;
}

// The ranges a file of kSize bytes is split in with one worker per core.
int rangeCount() { return std::min(kMostRanges, std::max(3, static_cast<int>(std::thread::hardware_concurrency()))); }

std::string rangeHeader(int index, int count)
{
    const std::int64_t first = kSize / count * index;
    const std::int64_t end = index + 1 == count ? kSize : kSize / count * (index + 1);
    return "bytes=" + std::to_string(first) + "-" + std::to_string(end - 1);
}

std::unique_ptr<DownloadService> makeService(IHPlatformListener& listener, const std::string& rootUrl,
                                             const std::vector<packagemaker::PlainFile>& files,
                                             const std::string& savePath)
{
    DownloadHost host;
    host.freeSpace = [](const std::string&, double& total, double& free) { total = free = 1000.0; };
    auto service = std::make_unique<DownloadService>(&listener, host, rangeTimings());
    VehicleInfo vehicle;
    vehicle.commonInfoName = "CAR.inf";
    vehicle.m_code = "C1";
    vehicle.swVersion = "C1.V1";
    EXPECT_TRUE(service->requestINFFileParser(packagemaker::infText(rootUrl, files), vehicle));
    service->setDownloadSavePath(savePath);
    return service;
}

// The file arrived whole, every byte counted once, its ranges' journal gone.
void expectWholeFile(const DownloadService& service, const std::string& path, const std::string& served)
{
    EXPECT_TRUE(testsupport::readFile(path) == served);
    EXPECT_EQ(service.getReceivedBytes(), kSize);
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(RangedFile::journalPath(path))));
}

void start(DownloadService& service)
{
    int type = 1; // one worker per core
    service.startDownloadThreadFunction(type);
}

} // namespace

class NginxRangeTest : public NginxSuite {
protected:
    static void SetUpTestSuite()
    {
        startNginx("nginx-ranges", [](const std::string& root) {
            sFile = packagemaker::writeRandomFile(root, "large.bin", kSize, 7);
            sPartNamed = packagemaker::writeRandomFile(root, "large.bin.part", 64 << 10, 8);
        }, "512k");
    }

    std::string localPath() const { return mSavePath + "/CAR/DATA/large.bin"; }
    void expectWhole(const DownloadService& service) const
    {
        expectWholeFile(service, localPath(), testsupport::readFile(sRoot + "/DATA/large.bin"));
    }

    static inline packagemaker::PlainFile sFile;
    static inline packagemaker::PlainFile sPartNamed;
};

TEST_F(NginxRangeTest, ALargeFileArrivesWholeFromSeveralRangesAtOnce)
{
    auto service = makeService(mListener, sServer->origin(), {sFile}, mSavePath);
    start(*service);
    ASSERT_TRUE(mListener.waitForState(UpdateStateAllDownloadComplete, 30000));
    ASSERT_TRUE(mListener.errors().empty()) << mListener.errors().front().getDetail();
    expectWhole(*service);
    const int count = rangeCount();
    auto list = gets("/DATA/large.bin", static_cast<size_t>(count));
    ASSERT_EQ(list.size(), static_cast<size_t>(count));
    std::vector<std::string> ranges;
    for (const auto& r : list) {
        EXPECT_EQ(r.status, 206) << r.range;
        ranges.push_back(r.range);
    }
    std::sort(ranges.begin(), ranges.end());
    std::vector<std::string> wanted;
    for (int i = 0; i < count; ++i)
        wanted.push_back(rangeHeader(i, count));
    std::sort(wanted.begin(), wanted.end());
    EXPECT_EQ(ranges, wanted);
}

// Ranges are written into "<file>.part": a file of the package with that
// name would be written over by them, so the large one
// is fetched whole and both arrive intact.
TEST_F(NginxRangeTest, AFileNamedLikeAnothersRangesKeepsThatOneWhole)
{
    auto service = makeService(mListener, sServer->origin(), {sFile, sPartNamed}, mSavePath);
    start(*service);
    ASSERT_TRUE(mListener.waitForState(UpdateStateAllDownloadComplete, 30000));
    ASSERT_TRUE(mListener.errors().empty()) << mListener.errors().front().getDetail();
    EXPECT_TRUE(testsupport::readFile(localPath()) == testsupport::readFile(sRoot + "/DATA/large.bin"));
    EXPECT_TRUE(testsupport::readFile(mSavePath + "/CAR/DATA/large.bin.part")
                == testsupport::readFile(sRoot + "/DATA/large.bin.part"));
    // One transfer carried the whole file.
    const auto list = gets("/DATA/large.bin", 1);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_GE(list.front().bytesSent, kSize) << list.front().range;
}

TEST_F(NginxRangeTest, AStopHalfWayResumesEveryRangeWhereItEnded)
{
    const std::string slowUrl = sServer->origin() + "/slow";
    {
        auto service = makeService(mListener, slowUrl, {sFile}, mSavePath);
        start(*service);
        // Past nginx's first burst (half a megabyte a range), then half a
        // megabyte a second a range: stopped with a part of the file on disk.
        ASSERT_TRUE(waitForFact([&] { return service->getReceivedBytes() >= (3 << 20); }, 60000));
        service->stopDownloadThreadFunction();
        service.reset(); // joins every thread
    }
    ASSERT_TRUE(QFileInfo::exists(QString::fromStdString(RangedFile::journalPath(localPath()))));
    // Under its own name a file of full length would pass for a whole one.
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(localPath())));
    const auto first = gets("/slow/DATA/large.bin", static_cast<size_t>(rangeCount()));
    long long sentBefore = 0;
    for (const auto& r : first)
        sentBefore += r.bytesSent;
    ASSERT_LT(sentBefore, kSize);
    sServer->clearRequests();
    mListener.clear();

    auto service = makeService(mListener, slowUrl, {sFile}, mSavePath);
    start(*service);
    ASSERT_TRUE(mListener.waitForState(UpdateStateAllDownloadComplete, 60000));
    ASSERT_TRUE(mListener.errors().empty()) << mListener.errors().front().getDetail();
    expectWhole(*service);
    // Only the rest of each range is asked for again: what the stop kept
    // (at most the pieces in memory less than was sent) is not sent twice.
    const auto second = gets("/slow/DATA/large.bin", 1);
    long long sentAfter = 0;
    for (const auto& r : second) {
        EXPECT_EQ(r.status, 206) << r.range;
        sentAfter += r.bytesSent;
    }
    EXPECT_LT(sentAfter, kSize);
    EXPECT_GE(sentBefore + sentAfter, kSize);
}

// --- against the local update server and its faults ---------------------------

class RangeFaultTest : public testsupport::LocalServerTest {
protected:
    static void SetUpTestSuite()
    {
        sDataDir = startSuiteServerOnOwnData("pkg");
        sFile = packagemaker::writeRandomFile(sDataDir + "/files/pkg", "large.bin", kSize, 9);
    }
    void SetUp() override
    {
        LocalServerTest::SetUp();
        InternetService::getInstance().setProbe([] { return true; });
        mSavePath = testsupport::makeTempDir("save");
    }
    void TearDown() override
    {
        InternetService::getInstance().setProbe({});
        LocalServerTest::TearDown();
    }

    std::string localPath() const { return mSavePath + "/CAR/DATA/large.bin"; }
    std::string served() const { return testsupport::readFile(sDataDir + "/files/pkg/DATA/large.bin"); }
    std::vector<std::string> ranges() const
    {
        std::vector<std::string> list;
        for (const auto& request : sServer->requestsTo(kPath))
            if (request.value("method", "") == "GET")
                list.push_back(request.value("range", ""));
        return list;
    }
    // The file's download, its HEAD answered and held while the server
    // turns to `fault`: the errors of the run, once it is at rest.
    std::vector<DownloadErrorInfo> errorsOnceTheHeadIsFollowedBy(const nlohmann::json& fault)
    {
        server().setFault({{"path", kPath}, {"hold", true}, {"count", 1}});
        auto service = makeService(mListener, url("/pkg"), {sFile}, mSavePath);
        start(*service);
        EXPECT_TRUE(server().waitForHeld(1));
        nlohmann::json next = fault;
        next["path"] = kPath;
        server().setFault(next);
        EXPECT_TRUE(server().releaseHeld());
        EXPECT_TRUE(mListener.waitForError(30000));
        EXPECT_TRUE(mListener.waitForState(UpdateStateDownloadStopped, 15000, false));
        EXPECT_TRUE(service->waitUntilIdle(std::chrono::seconds(30)));
        return mListener.errors();
    }
    void download()
    {
        auto service = makeService(mListener, url("/pkg"), {sFile}, mSavePath);
        start(*service);
        ASSERT_TRUE(mListener.waitForState(UpdateStateAllDownloadComplete, 60000));
        ASSERT_TRUE(mListener.errors().empty()) << mListener.errors().front().getDetail();
        expectWholeFile(*service, localPath(), served());
    }

    static constexpr const char* kPath = "/pkg/DATA/large.bin";
    RecordingListener mListener;
    std::string mSavePath;
    static inline std::string sDataDir;
    static inline packagemaker::PlainFile sFile;
};

TEST_F(RangeFaultTest, ARangeCutMidwayIsFetchedAgainAloneFromWhereItEnded)
{
    // The HEAD, then the first range asked for: cut after 300000 bytes.
    server().setFault({{"path", kPath}, {"cutBytes", 300000}, {"count", 2}});
    download();
    const int count = rangeCount();
    const std::vector<std::string> list = ranges();
    ASSERT_EQ(list.size(), static_cast<size_t>(count + 1));
    // Every range once, and the one cut once more from where it ended.
    int resumed = 0;
    for (int i = 0; i < count; ++i) {
        const std::string whole = rangeHeader(i, count);
        const std::int64_t first = kSize / count * i;
        const std::string rest = "bytes=" + std::to_string(first + 300000) + whole.substr(whole.find('-'));
        EXPECT_EQ(std::count(list.begin(), list.end(), whole), 1) << whole;
        resumed += static_cast<int>(std::count(list.begin(), list.end(), rest));
    }
    EXPECT_EQ(resumed, 1);
}

TEST_F(RangeFaultTest, AServerThatIgnoresTheRangeHasTheFileFetchedInOneTransfer)
{
    // Every answer is the whole file with status 200.
    server().setFault({{"path", kPath}, {"ignoreRange", true}});
    download();
    // The ranges asked for first (others of them may still be on their
    // way when the first answer comes back whole), then the whole file once.
    const std::vector<std::string> list = ranges();
    ASSERT_GE(list.size(), 2u);
    EXPECT_EQ(std::count(list.begin(), list.end(), "bytes=0-"), 1);
    EXPECT_NE(list.front(), "bytes=0-");
}

// A server that answers every request for a part with another part (the
// whole file as a 206): each part is asked for again once, on a new
// connection, and the second wrong answer for the same part ends the run
// as the server's fault, whatever retries are left. The bytes on disk stay.
TEST_F(RangeFaultTest, ThePartAnsweredWronglyTwiceEndsTheRunAsTheServersFault)
{
    struct Case {
        const char* name;
        std::int64_t onDisk; // of the whole file, left by an earlier transfer
    };
    const Case cases[] = {{"ranges", 0}, {"the rest of the whole file", 300000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        mListener.clear();
        server().clearRequests();
        mSavePath = testsupport::makeTempDir("save");
        if (c.onDisk > 0) {
            QDir().mkpath(QString::fromStdString(mSavePath + "/CAR/DATA"));
            testsupport::writeFile(localPath(), served().substr(0, static_cast<std::size_t>(c.onDisk)));
        }
        server().setFault({{"path", kPath}, {"wrongRange", true}});
        auto service = makeService(mListener, url("/pkg"), {sFile}, mSavePath);
        start(*service);
        ASSERT_TRUE(mListener.waitForError(60000));
        ASSERT_TRUE(service->waitUntilIdle(std::chrono::seconds(30)));
        service.reset();
        const auto errors = mListener.errors();
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(errors[0].getState(), UpdateStateDownloadError);
        EXPECT_EQ(errors[0].getDetail(), "SERVER");
        // No part asked for more than twice, and one of them twice.
        const std::vector<std::string> list = ranges();
        ASSERT_FALSE(list.empty());
        int most = 0;
        for (const std::string& range : list)
            most = std::max(most, static_cast<int>(std::count(list.begin(), list.end(), range)));
        EXPECT_EQ(most, 2);
        if (c.onDisk > 0) {
            EXPECT_EQ(list, (std::vector<std::string> {"bytes=300000-", "bytes=300000-"}));
            EXPECT_TRUE(testsupport::readFile(localPath()) == served().substr(0, static_cast<std::size_t>(c.onDisk)));
        }
    }
}

TEST_F(RangeFaultTest, ADiskThatFillsWhileTheRangesArriveIsOneDiskFullErrorAndNoRetry)
{
    // Room for a third of the file: the ranges fill the disk as they come.
    const testsupport::SmallTmpfs small(mSavePath, "3m");
    if (!small.mounted())
        GTEST_SKIP() << "cannot mount a small tmpfs here";
    auto service = makeService(mListener, url("/pkg"), {sFile}, mSavePath);
    start(*service);
    ASSERT_TRUE(mListener.waitForError(30000));
    ASSERT_TRUE(mListener.waitForState(UpdateStateDownloadStopped, 15000, false));
    ASSERT_TRUE(service->waitUntilIdle(std::chrono::seconds(30)));
    service.reset();
    const auto errors = mListener.errors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].getState(), UpdateStateDownloadError);
    EXPECT_EQ(errors[0].getDetail(), "DISK_FULL");
    EXPECT_NE(errors[0].getFileName().find("large.bin"), std::string::npos) << errors[0].getFileName();
    // A full disk is not retried: no range is asked for twice.
    const std::vector<std::string> list = ranges();
    for (const std::string& range : list)
        EXPECT_EQ(std::count(list.begin(), list.end(), range), 1) << range;
}

TEST_F(RangeFaultTest, AFileGoneFromTheServerAfterItsHeadIsNotFoundAndNoRangeIsAskedForAgain)
{
    // The HEAD finds the file; while its answer is held, the file leaves
    // the server, so that every range is answered 404.
    const auto errors = errorsOnceTheHeadIsFollowedBy({{"status", 404}});
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].getState(), UpdateStateDownloadError);
    EXPECT_EQ(errors[0].getDetail(), "404");
    const std::vector<std::string> list = ranges();
    ASSERT_FALSE(list.empty());
    for (const std::string& range : list)
        EXPECT_EQ(std::count(list.begin(), list.end(), range), 1) << range;
}

TEST_F(RangeFaultTest, RangesThatMeetARedirectLoopAfterTheHeadAreTheServersFaultAtOnce)
{
    // The HEAD finds the file; while its answer is held, the server starts
    // to send that address back to itself.
    const auto errors = errorsOnceTheHeadIsFollowedBy({{"redirectLoop", true}});
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].getState(), UpdateStateDownloadError);
    EXPECT_EQ(errors[0].getDetail(), "SERVER");
    // The HEAD, and each range once with the redirects it followed.
    EXPECT_LE(server().requestsTo(kPath).size(), 1u + 11u * kMostRanges);
}
