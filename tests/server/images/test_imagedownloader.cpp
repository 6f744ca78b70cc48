#include "server/images/ImageDownloader.h"

#include "foundation/Deployment.h"
#include "testsupport/TestFiles.h"
#include "testsupport/LocalServer.h"

#include <QDir>
#include <QElapsedTimer>
#include <QThread>

#include <set>

#include <gtest/gtest.h>

namespace {

const char* const kNames[] = {"lm_aster_navi8.png", "lm_corvo_navi12.png", "pv_tarn_nav.png", "zo_mira_nav.png"};

class ImageDownloaderTest : public testsupport::LocalServerTest {
protected:
    void SetUp() override
    {
        LocalServerTest::SetUp();
        mFolder = testsupport::makeTempDir("images") + "/VehicleImages/";
    }

    static std::string url(const std::string& name) { return sServer->origin() + "/img/device/" + name; }
    static std::string served(const std::string& name)
    {
        return testsupport::readFile(updateserver::sampleDataDir() + "/files/img/device/" + name);
    }

    std::string mFolder;
};

TEST_F(ImageDownloaderTest, FetchesABatchAndKeepsOrReplacesExistingFiles)
{
    for (bool overwrite : {false, true}) {
        SCOPED_TRACE(overwrite ? "overwrite" : "keep");
        sServer->clearRequests();
        QDir().mkpath(QString::fromStdString(mFolder));
        testsupport::writeFile(mFolder + kNames[0], "old");
        {
            ImageDownloader downloader(mFolder, overwrite);
            for (int round = 0; round < 3; ++round) // more items than workers
                for (const char* name : kNames)
                    downloader.add({url(name), name, ""});
            downloader.wait();
            EXPECT_FALSE(downloader.hasFailedUrls());
        }
        EXPECT_EQ(testsupport::readFile(mFolder + kNames[0]), overwrite ? served(kNames[0]) : "old");
        for (size_t i = 1; i < 4; ++i)
            EXPECT_EQ(testsupport::readFile(mFolder + kNames[i]), served(kNames[i]));
        EXPECT_EQ(sServer->requestsTo(std::string("/img/device/") + kNames[0]).size(), overwrite ? 3u : 0u);
    }
}

TEST_F(ImageDownloaderTest, RefusedAndUnsafeNamesAreRecordedAndNothingIsSaved)
{
    const std::string outside = testsupport::makeTempDir("outside");
    ImageDownloader downloader(mFolder);
    downloader.add({url("missing.png"), "missing.png", ""});
    downloader.add({url(kNames[1]), "../escaped.png", ""});
    downloader.add({url(kNames[2]), outside + "/abs.png", ""});
    downloader.add({url(kNames[3]), kNames[3], ""});
    downloader.wait();

    EXPECT_TRUE(downloader.hasFailedUrls());
    const std::string failed = downloader.failedUrls();
    EXPECT_NE(failed.find(url("missing.png") + ";"), std::string::npos) << failed;
    EXPECT_NE(failed.find(url(kNames[1]) + ";"), std::string::npos) << failed;
    EXPECT_NE(failed.find(url(kNames[2]) + ";"), std::string::npos) << failed;
    EXPECT_EQ(failed.find(url(kNames[3])), std::string::npos) << failed;

    EXPECT_FALSE(testsupport::fileExists(mFolder + "missing.png")); // the 404 page is not an image
    EXPECT_FALSE(testsupport::fileExists(mFolder + "../escaped.png"));
    EXPECT_FALSE(testsupport::fileExists(outside + "/abs.png"));
    EXPECT_EQ(QDir(QString::fromStdString(mFolder)).entryList(QDir::Files | QDir::Hidden).size(), 1);
}

TEST_F(ImageDownloaderTest, ServerErrorIsNotSavedOverTheImage)
{
    QDir().mkpath(QString::fromStdString(mFolder));
    testsupport::writeFile(mFolder + kNames[0], "old");
    sServer->setFault({{"path", "/img/"}, {"status", 500}});
    ImageDownloader downloader(mFolder, true);
    downloader.add({url(kNames[0]), kNames[0], ""});
    downloader.wait();
    EXPECT_EQ(testsupport::readFile(mFolder + kNames[0]), "old");
    EXPECT_FALSE(downloader.hasFailedUrls());
}

TEST_F(ImageDownloaderTest, AnImagePastItsCapLeavesNothingBehind)
{
    struct Case {
        const char* name;
        long long bytes;
        bool chunked;
    };
    const Case cases[] = {
        {"2 GiB announced", 2LL << 30, false},
        {"64 MiB sent without a length", 64LL << 20, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sServer->setFault({{"path", "/img/device/"}, {"hugeBytes", c.bytes}, {"hugeChunked", c.chunked}});
        QDir().mkpath(QString::fromStdString(mFolder));
        testsupport::writeFile(mFolder + kNames[0], "old");
        {
            ImageDownloader downloader(mFolder, true);
            downloader.add({url(kNames[0]), kNames[0], ""});
            downloader.add({url(kNames[1]), kNames[1], ""});
            downloader.wait();
            // Both are reported as failed, as a refused image is.
            const std::string failed = downloader.failedUrls();
            EXPECT_NE(failed.find(url(kNames[0]) + ";"), std::string::npos) << failed;
            EXPECT_NE(failed.find(url(kNames[1]) + ";"), std::string::npos) << failed;
        }
        // The image before stays; neither the answer nor a part of it is kept.
        EXPECT_EQ(testsupport::readFile(mFolder + kNames[0]), "old");
        EXPECT_EQ(QDir(QString::fromStdString(mFolder)).entryList(QDir::Files | QDir::Hidden),
                  QStringList{QString(kNames[0])});
    }
}

TEST_F(ImageDownloaderTest, TimeOutIsRetriedWithinItsLimit)
{
    // An attempt times out because its answer never comes (the server
    // holds the body until the client gives up), whatever the machine's
    // speed; the limit only has to let a small image through on a loaded
    // machine (an ASan build on oversubscribed cores).
    ImageDownloadLimits limits;
    limits.totalTimeoutMs = 3000;
    limits.maxRetries = 2;
    // An image no other test here fetches: the answers another test's
    // stopped transfers still get from the server are not counted here.
    const std::string name = "gen5w.png";
    const std::string path = "/img/platform/" + name;
    const std::string address = sServer->origin() + path;
    const std::string image = testsupport::readFile(updateserver::sampleDataDir() + "/files" + path);
    {
        // The program's first TLS connection also loads the TLS library and
        // the CA file: paid here, not by the attempt after the time-out,
        // which must reach the server within its limit.
        ImageDownloader warmUp(testsupport::makeTempDir("warm") + "/", true, limits);
        warmUp.add({url(kNames[1]), kNames[1], ""});
        warmUp.wait();
    }

    // The first answer never comes: the second attempt gets the image.
    sServer->setFault({{"path", path}, {"hang", true}, {"count", 1}});
    {
        ImageDownloader downloader(mFolder, true, limits);
        downloader.add({address, name, ""});
        downloader.wait();
        EXPECT_FALSE(downloader.hasFailedUrls());
    }
    EXPECT_EQ(testsupport::readFile(mFolder + name), image);
    EXPECT_EQ(sServer->waitForRequests(path, 2, 10000).size(), 2u);

    // It never comes: one attempt and two retries, then it is given up.
    sServer->clearRequests();
    sServer->setFault({{"path", path}, {"hang", true}});
    const std::string other = testsupport::makeTempDir("late") + "/";
    {
        ImageDownloader downloader(other, true, limits);
        downloader.add({address, name, ""});
        downloader.wait();
    }
    EXPECT_FALSE(testsupport::fileExists(other + name));
    EXPECT_EQ(sServer->waitForRequests(path, 3, 10000).size(), 3u);
}

TEST_F(ImageDownloaderTest, StopCancelsRunningTransfers)
{
    // Every answer's body is held back until its client goes away, and the
    // transfers have no time limit: only the stop can end them.
    sServer->setFault({{"path", "/img/"}, {"hang", true}});
    ImageDownloadLimits limits;
    limits.totalTimeoutMs = 0;
    {
        ImageDownloader downloader(mFolder, true, limits);
        for (int round = 0; round < 3; ++round)
            for (const char* name : kNames)
                downloader.add({url(name), name, ""});
        // The server has the first five requests: their transfers run.
        QElapsedTimer timer;
        timer.start();
        size_t arrived = 0;
        while ((arrived = sServer->requests().size()) < ImageDownloader::kMaxWorkers && timer.elapsed() < 60000)
            QThread::msleep(10);
        downloader.stop();
        downloader.wait();  // returns only once the held transfers were cancelled
        EXPECT_EQ(arrived, ImageDownloader::kMaxWorkers);
        EXPECT_FALSE(downloader.hasFailedUrls());
    }
    // Nothing more was asked for, and nothing of the held answers is kept.
    EXPECT_EQ(sServer->requests().size(), ImageDownloader::kMaxWorkers);
    EXPECT_TRUE(QDir(QString::fromStdString(mFolder)).entryList(QDir::Files | QDir::Hidden).isEmpty());
    sServer->clearFault();
}

TEST_F(ImageDownloaderTest, BatchOutOfTimeListsWhatItDidNotFetch)
{
    // The platform images never come; the device images come at once.
    sServer->setFault({{"path", "/img/platform/"}, {"hang", true}});
    const std::string slowUrl = sServer->origin() + "/img/platform/ccnc.png";
    QDir().mkpath(QString::fromStdString(mFolder));
    testsupport::writeFile(mFolder + "gen5w.png", "kept");  // no transfer needed
    const auto budget = std::chrono::seconds(8);  // ample for the fast images on a loaded machine
    {
        ImageDownloader downloader(mFolder);
        downloader.add({sServer->origin() + "/img/platform/gen5w.png", "gen5w.png", ""});
        downloader.add({slowUrl, "ccnc.png", ""});
        for (const char* name : kNames)
            downloader.add({url(name), name, ""});
        EXPECT_FALSE(downloader.waitUntil(std::chrono::steady_clock::now() + budget));
        EXPECT_EQ(downloader.failedUrls(), slowUrl + ";");
    }
    EXPECT_FALSE(testsupport::fileExists(mFolder + "ccnc.png"));
    EXPECT_EQ(testsupport::readFile(mFolder + "gen5w.png"), "kept");
    for (const char* name : kNames)
        EXPECT_EQ(testsupport::readFile(mFolder + name), served(name));

    // The next batch fetches what the last one missed; one in time reports nothing.
    sServer->clearFault();
    {
        ImageDownloader downloader(mFolder);
        downloader.add({slowUrl, "ccnc.png", ""});
        EXPECT_TRUE(downloader.waitUntil(std::chrono::steady_clock::now() + std::chrono::seconds(60)));
        EXPECT_FALSE(downloader.hasFailedUrls());
    }
    EXPECT_EQ(testsupport::readFile(mFolder + "ccnc.png"),
              testsupport::readFile(updateserver::sampleDataDir() + "/files/img/platform/ccnc.png"));
}

TEST_F(ImageDownloaderTest, WaitWithoutItemsReturns)
{
    ImageDownloader downloader(mFolder);
    downloader.wait();
    EXPECT_FALSE(downloader.hasFailedUrls());
    EXPECT_EQ(downloader.failedUrls(), "");
}

} // namespace

TEST_F(ImageDownloaderTest, ABatchKeepsOneConnectionPerWorkerAndLeavesOnlyWholeFiles)
{
    {
        ImageDownloader downloader(mFolder, true);
        for (int i = 0; i < 40; ++i)
            downloader.add({url(kNames[i % 4]), "v" + std::to_string(i) + ".png", ""});
        downloader.add({url("missing.png"), "missing.png", ""});
        downloader.wait();
    }
    std::set<int> connections;
    size_t gets = 0;
    for (const auto& r : sServer->requests()) {
        if (r.value("method", "") != "GET")
            continue;
        ++gets;
        connections.insert(r.value("remotePort", 0));
    }
    EXPECT_EQ(gets, 41u);
    EXPECT_LE(connections.size(), ImageDownloader::kMaxWorkers);
    for (int i = 0; i < 40; ++i)
        EXPECT_EQ(testsupport::readFile(mFolder + "v" + std::to_string(i) + ".png"), served(kNames[i % 4])) << i;
    // Nothing under a temporary name, and no file for the refused one.
    EXPECT_EQ(QDir(QString::fromStdString(mFolder)).entryList(QDir::Files | QDir::Hidden).size(), 40);
}

TEST_F(ImageDownloaderTest, AKeptFileNamedTwiceInABatchIsFetchedOnce)
{
    {
        ImageDownloader downloader(mFolder);
        for (int round = 0; round < 6; ++round)
            downloader.add({url(kNames[1]), kNames[1], ""});
        downloader.wait();
        EXPECT_FALSE(downloader.hasFailedUrls());
    }
    EXPECT_EQ(testsupport::readFile(mFolder + kNames[1]), served(kNames[1]));
    EXPECT_EQ(sServer->requestsTo(std::string("/img/device/") + kNames[1]).size(), 1u);
}
