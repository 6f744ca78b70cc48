// The download service against a production HTTP server: nginx's HEAD,
// Range and 206 answers, the smallest share of the buffer budget, a stop half
// way and the resume, and the low-speed abort under limit_rate.
#include "server/download/support/NginxSuite.h"
#include "testsupport/PackageMaker.h"
#include "server/download/support/RecordingListener.h"

#include "foundation/Deployment.h"
#include "events/HDownloadState.h"
#include "server/api/InternetService.h"
#include "server/api/VehicleInfo.h"
#include "server/download/DownloadService.h"
#include "testsupport/TestFiles.h"

#include <QFileInfo>

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

namespace {

class NginxDownloadTest : public NginxSuite {
protected:
    static void SetUpTestSuite()
    {
        startNginx("nginx", [](const std::string& root) {
            sFiles.push_back(packagemaker::writeRandomFile(root, "small.bin", 300000, 1));
            sFiles.push_back(packagemaker::writeRandomFile(root, "large.bin", 16 << 20, 2));
            sFiles.push_back(packagemaker::writeRandomFile(root, "crawl.bin", 60000, 3));
        }, "4m");
    }

    static DownloadTimings timings()
    {
        // At 4 MB/s (the /slow/ location) a tick of 300 ms sees more than one MB.
        DownloadTimings t;
        t.tickMs = 300;
        t.unzipCheckMs = 20;
        t.retryBaseMs = 20;
        t.estimateFirstMs = 300;
        t.estimateStepMs = 100;
        t.estimateMaxMs = 400;
        return t;
    }

    std::unique_ptr<DownloadService> makeService(const std::vector<packagemaker::PlainFile>& files,
                                                 const std::string& location, DownloadTimings t = timings())
    {
        DownloadHost host;
        host.freeSpace = [](const std::string&, double& total, double& free) { total = free = 1000.0; };
        auto service = std::make_unique<DownloadService>(&mListener, host, t);
        VehicleInfo vehicle;
        vehicle.commonInfoName = "CAR.inf";
        vehicle.m_code = "C1";
        vehicle.swVersion = "C1.V1";
        EXPECT_TRUE(service->requestINFFileParser(packagemaker::infText(sServer->origin() + location, files), vehicle));
        service->setDownloadSavePath(mSavePath);
        return service;
    }

    static packagemaker::PlainFile file(const std::string& name)
    {
        for (const auto& f : sFiles)
            if (f.name == name)
                return f;
        return {};
    }
    std::string localPath(const std::string& name) const { return mSavePath + "/CAR/DATA/" + name; }
    static std::string served(const std::string& name) { return testsupport::readFile(sRoot + "/DATA/" + name); }

    static inline std::vector<packagemaker::PlainFile> sFiles;
};

TEST_F(NginxDownloadTest, HeadRangeAndPartialAnswersOfNginx)
{
    auto service = makeService({file("small.bin"), file("large.bin")}, "");
    int type = 0;
    service->startDownloadThreadFunction(type);
    ASSERT_TRUE(mListener.waitForState(UpdateStateAllDownloadComplete, 30000));
    ASSERT_TRUE(mListener.errors().empty()) << mListener.errors().front().getDetail();
    for (const char* name : {"small.bin", "large.bin"}) {
        EXPECT_EQ(testsupport::readFile(localPath(name)), served(name)) << name;
        const auto list = gets(std::string("/DATA/") + name);
        ASSERT_EQ(list.size(), 1u) << name;
        EXPECT_EQ(list[0].range, "bytes=0-");
        EXPECT_EQ(list[0].status, 206);
    }
}

// One worker per core and no buffer budget to share: every transfer writes
// pieces of the smallest size, many to a file and smaller than what one read
// of the connection could bring, and each file still arrives whole, its CRC
// streamed across all of its pieces.
TEST_F(NginxDownloadTest, SmallestPiecesStillDeliverEveryFileWhole)
{
    DownloadTimings t = timings();
    t.writeBudgetBytes = 0;
    auto service = makeService({file("small.bin"), file("large.bin"), file("crawl.bin")}, "", t);
    int type = 1;
    service->startDownloadThreadFunction(type);
    ASSERT_TRUE(mListener.waitForState(UpdateStateAllDownloadComplete, 30000));
    ASSERT_TRUE(mListener.errors().empty()) << mListener.errors().front().getDetail();
    for (const char* name : {"small.bin", "large.bin", "crawl.bin"})
        EXPECT_EQ(testsupport::readFile(localPath(name)), served(name)) << name;
}

TEST_F(NginxDownloadTest, StopHalfWayThenStartAgainTransfersOnlyTheRest)
{
    const auto large = file("large.bin");
    {
        auto service = makeService({large}, "/slow");
        int type = 0;
        service->startDownloadThreadFunction(type);
        // Half way: at least one buffer is on disk, and the page has been
        // given a remaining time (on a busy machine that can come late).
        const auto remainShown = [this] {
            for (const StateEvent& e : mListener.states())
                if (e.state == UpdateStateDownloading && e.remain > 0)
                    return true;
            return false;
        };
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while ((QFileInfo(QString::fromStdString(localPath("large.bin"))).size() < (6 << 20) || !remainShown())
               && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        service->stopDownloadThreadFunction();
        service.reset(); // joins every thread
    }
    const long long kept = QFileInfo(QString::fromStdString(localPath("large.bin"))).size();
    ASSERT_GT(kept, 0);
    ASSERT_LT(kept, large.size);
    const auto first = gets("/slow/DATA/large.bin");
    ASSERT_EQ(first.size(), 1u);
    // What was received but not kept is at most what a buffer holds.
    EXPECT_LE(first[0].bytesSent - kept, static_cast<long long>(timings().writeBufferBytes));
    sServer->clearRequests();
    std::vector<StateEvent> events = mListener.states();
    mListener.clear();

    auto service = makeService({large}, "/slow");
    int type = 0;
    service->startDownloadThreadFunction(type);
    ASSERT_TRUE(mListener.waitForState(UpdateStateAllDownloadComplete, 30000));
    ASSERT_TRUE(mListener.errors().empty());
    EXPECT_EQ(testsupport::readFile(localPath("large.bin")), served("large.bin"));
    const auto second = gets("/slow/DATA/large.bin");
    ASSERT_EQ(second.size(), 1u);
    EXPECT_EQ(second[0].range, "bytes=" + std::to_string(kept) + "-");
    EXPECT_EQ(second[0].status, 206);
    EXPECT_EQ(second[0].bytesSent, large.size - kept);

    // Progress while downloading: a speed, a progress and a remaining time.
    bool sawSpeed = false;
    bool sawRemain = false;
    for (const StateEvent& e : events)
        sawRemain = sawRemain || (e.state == UpdateStateDownloading && e.remain > 0);
    int last = 0;
    for (const StateEvent& e : mListener.states()) {
        if (e.state != UpdateStateDownloading)
            continue;
        sawSpeed = sawSpeed || e.speed >= 1;
        sawRemain = sawRemain || e.remain > 0;
        EXPECT_GE(e.progress, last);
        EXPECT_LE(e.progress, 100);
        EXPECT_GE(e.progress, 100 * kept / large.size - 1);
        last = e.progress;
    }
    EXPECT_TRUE(sawSpeed);
    EXPECT_TRUE(sawRemain);
}

TEST_F(NginxDownloadTest, TooSlowTransferIsAbandonedAndContinuedWhereItStopped)
{
    DownloadTimings t = timings();
    t.lowSpeedBytes = 8000000; // nginx sends 4 MB/s on /slow/: too slow for this limit
    t.lowSpeedSeconds = 1;
    const auto large = file("large.bin");
    auto service = makeService({large}, "/slow", t);
    int type = 0;
    service->startDownloadThreadFunction(type);
    ASSERT_TRUE(mListener.waitForState(UpdateStateAllDownloadComplete, 30000));
    ASSERT_TRUE(mListener.errors().empty()) << mListener.errors().front().getDetail();
    EXPECT_EQ(testsupport::readFile(localPath("large.bin")), served("large.bin"));
    // Every abandoned attempt is logged when nginx notices the client went
    // away, which may be after a later attempt's line: wait for the attempt
    // that began the file and the one that ended it, and do not rely on the
    // order of the lines.
    const std::string path = "/slow/DATA/large.bin";
    auto endsTheFile = [&](const NginxServer::Request& r) {
        return r.status == 206 && r.range == "bytes=" + std::to_string(large.size - r.bytesSent) + "-";
    };
    auto fromTheStart = [](const NginxServer::Request& r) { return r.range == "bytes=0-"; };
    const auto list = getsIn(sServer->waitForRequests([&](const std::vector<NginxServer::Request>& all) {
        const auto attempts = getsIn(all, path);
        return std::any_of(attempts.begin(), attempts.end(), endsTheFile)
            && std::any_of(attempts.begin(), attempts.end(), fromTheStart);
    }), path);
    ASSERT_GE(list.size(), 2u);
    EXPECT_TRUE(std::any_of(list.begin(), list.end(), endsTheFile));
    // Only the first attempt starts at the beginning; the others continue.
    EXPECT_EQ(std::count_if(list.begin(), list.end(), fromTheStart), 1);
    long long sent = 0;
    for (const auto& r : list)
        sent += r.bytesSent;
    EXPECT_LE(sent, large.size + static_cast<long long>(list.size()) * static_cast<long long>(t.writeBufferBytes));
}

} // namespace
