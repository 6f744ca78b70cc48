// The download against a server that lies or cannot be trusted: a
// certificate that fails verification, a part that does not match the
// Range asked for, and error pages where volumes of a split set belong.
#include "server/download/support/DownloadFixture.h"

#include "foundation/Deployment.h"
#include "events/HDownloadState.h"
#include "testsupport/TestFiles.h"

#include <QDir>
#include <QFile>

#include <algorithm>

#include <new>

namespace {

const std::string kPlainUrl = "/pkg/SAMPLE/INFO/readme.txt";
std::string volumeUrl(int v) { return "/pkg/SAMPLE/MAP/map00" + std::to_string(v) + ".zip"; }

// The INF text with its ROOT_URL line replaced by `line`.
std::string withRootLine(std::string inf, const std::string& line)
{
    const size_t at = inf.find("ROOT_URL=");
    EXPECT_NE(at, std::string::npos);
    if (at != std::string::npos)
        inf.replace(at, inf.find("\r\n", at) + 2 - at, line + "\r\n");
    return inf;
}

bool contains(const std::vector<int>& list, int value) { return std::find(list.begin(), list.end(), value) != list.end(); }

} // namespace

class DownloadFaultTest : public DownloadServerTest {
protected:
    // Waits for the run to end with one error and the stop, takes the
    // service down and checks the error's state and detail.
    void expectOneError(std::unique_ptr<DownloadService>& service, int state, const std::string& detail)
    {
        ASSERT_TRUE(mListener.waitForError());
        ASSERT_TRUE(mListener.waitForState(UpdateStateDownloadStopped, 15000, false));
        service.reset(); // joins every thread
        const auto errors = mListener.errors();
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(errors[0].getState(), state);
        EXPECT_EQ(errors[0].getDetail(), detail);
    }
};

TEST_F(DownloadFaultTest, ACertificateThatFailsVerificationIsFinalAtOnce)
{
    // Without the test CA the server's certificate cannot be verified.
    deployment::setValue("CaFile", "");
    auto service = makeService();
    start(*service);
    expectOneError(service, UpdateStateDownloadError, "CERTIFICATE");
}

TEST_F(DownloadFaultTest, AServerThatAnswersWronglyIsItsFaultAtOnce)
{
    // Answers no retry mends: the download ends at the first, named as the
    // server's fault (not the network's, not a retry that ran out).
    const struct {
        const char* name;
        nlohmann::json fault;
    } cases[] = {
        {"a redirect loop", {{"redirectLoop", true}}},
        {"a header line of 1 MiB", {{"longHeaderBytes", 1 << 20}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        nlohmann::json fault = c.fault;
        fault["path"] = kPlainUrl;
        server().setFault(fault);
        server().clearRequests();
        mListener.clear();
        auto service = makeService();
        start(*service);
        expectOneError(service, UpdateStateDownloadError, "SERVER");
        // One attempt: its request, and the redirects it followed (10 at most).
        EXPECT_LE(server().requestsTo(kPlainUrl).size(), 11u);
    }
}

TEST_F(DownloadFaultTest, APartThatDoesNotMatchTheRangeKeepsWhatIsOnDisk)
{
    const std::string plain = servedFile(kPlainUrl);
    QDir().mkpath(QString::fromStdString(mSavePath + "/LM_ASTER_NAV/INFO"));
    testsupport::writeFile(plainPath(), plain.substr(0, 300));
    // The HEAD and the first GET: the whole file as a 206 of another range.
    server().setFault({{"path", kPlainUrl}, {"wrongRange", true}, {"count", 2}});

    auto service = makeService();
    start(*service);
    ASSERT_TRUE(mListener.waitForState(UpdateStateAllDownloadComplete));
    ASSERT_TRUE(mListener.errors().empty()) << mListener.errors().front().getDetail();
    // The refused answer left the 300 good bytes: the next GET goes on from them.
    EXPECT_EQ(rangesOf(kPlainUrl), (std::vector<std::string> {"bytes=300-", "bytes=300-"}));
    EXPECT_EQ(testsupport::readFile(plainPath()), plain);
    EXPECT_EQ(service->getReceivedBytes(), service->getExpectedBytes());
}

TEST_F(DownloadFaultTest, AServerThatAnswersTheSamePartWronglyTwiceEndsTheRunAsItsFault)
{
    // Every GET of the rest after 300 bytes on disk is answered wrongly.
    const struct {
        const char* name;
        nlohmann::json fault;
    } cases[] = {
        {"the whole file as a 206 of another range", {{"wrongRange", true}}},
        {"a 206 of the range asked for, 200 bytes long", {{"method", "GET"}, {"truncateBytes", 200}}},
    };
    const std::string plain = servedFile(kPlainUrl);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        mListener.clear();
        server().clearRequests();
        mSavePath = testsupport::makeTempDir("save");
        QDir().mkpath(QString::fromStdString(mSavePath + "/LM_ASTER_NAV/INFO"));
        testsupport::writeFile(plainPath(), plain.substr(0, 300));
        nlohmann::json fault = c.fault;
        fault["path"] = kPlainUrl;
        server().setFault(fault);

        auto service = makeService();
        start(*service);
        expectOneError(service, UpdateStateDownloadError, "SERVER");
        // One retry on a new connection, not the whole ladder of retries.
        EXPECT_EQ(rangesOf(kPlainUrl), (std::vector<std::string> {"bytes=300-", "bytes=300-"}));
        EXPECT_EQ(testsupport::readFile(plainPath()), plain.substr(0, 300));
    }
}

TEST_F(DownloadFaultTest, AnErrorPageIsNeverTakenAsAVolume)
{
    // Twice a small page with status 200 where the second volume is: a
    // length no volume of this set can have.
    server().setFault({{"path", volumeUrl(2)}, {"status", 200}, {"count", 2}});
    auto service = makeService();
    start(*service);
    ASSERT_TRUE(mListener.waitForState(UpdateStateAllDownloadComplete));
    ASSERT_TRUE(mListener.waitForState(UpdateStateDownloadComplete));
    ASSERT_TRUE(mListener.errors().empty()) << mListener.errors().front().getDetail();
    EXPECT_EQ(countOf("GET", volumeUrl(2)), 1u);
    EXPECT_EQ(testsupport::readFile(volumePath(2)), servedFile(volumeUrl(2)));
}

TEST_F(DownloadFaultTest, APageAtTheStartOfTheFirstVolumeIsNotResumed)
{
    // Left by an earlier run from a page served as the volume.
    QDir().mkpath(QString::fromStdString(mSavePath + "/LM_ASTER_NAV/MAP"));
    testsupport::writeFile(volumePath(1), "<html><body>Service unavailable</body></html>");
    auto service = makeService();
    start(*service);
    ASSERT_TRUE(mListener.waitForState(UpdateStateAllDownloadComplete));
    ASSERT_TRUE(mListener.waitForState(UpdateStateDownloadComplete));
    ASSERT_TRUE(mListener.errors().empty()) << mListener.errors().front().getDetail();
    EXPECT_EQ(rangesOf(volumeUrl(1)), std::vector<std::string> {"bytes=0-"});
    EXPECT_EQ(testsupport::readFile(volumePath(1)), servedFile(volumeUrl(1)));
}

TEST_F(DownloadFaultTest, AnHtmlPageServedInPlaceOfAVolumeNeverBecomesIt)
{
    // The page comes with status 200 to the HEAD and the GET of the first
    // attempts; the last volume's length takes any size up to a volume's.
    for (int volume : {1, 2, 4}) {
        SCOPED_TRACE(volume);
        mListener.clear();
        mSavePath = testsupport::makeTempDir("save");
        server().clearFault();
        server().setFault({{"path", volumeUrl(volume)}, {"page", true}, {"count", 2}});
        auto service = makeService();
        start(*service);
        ASSERT_TRUE(mListener.waitForState(UpdateStateAllDownloadComplete));
        ASSERT_TRUE(mListener.waitForState(UpdateStateDownloadComplete));
        ASSERT_TRUE(mListener.errors().empty()) << mListener.errors().front().getDetail();
        service.reset();
        for (int v = 1; v <= 4; ++v)
            EXPECT_TRUE(testsupport::readFile(volumePath(v)) == servedFile(volumeUrl(v))) << "volume " << v;
    }
}

TEST_F(DownloadFaultTest, AVolumeLeftByAnEarlierRunThatIsNoPartOfTheSetIsFetchedAgain)
{
    // Of the full length, so that count and total size of the set agree.
    for (int volume : {1, 4}) {
        SCOPED_TRACE(volume);
        mListener.clear();
        server().clearRequests();
        mSavePath = testsupport::makeTempDir("save");
        QDir().mkpath(QString::fromStdString(mSavePath + "/LM_ASTER_NAV/MAP"));
        for (int v = 1; v <= 4; ++v)
            testsupport::writeFile(volumePath(v), servedFile(volumeUrl(v)));
        std::string page = "<html><body>Service unavailable</body></html>";
        page.resize(servedFile(volumeUrl(volume)).size(), ' ');
        testsupport::writeFile(volumePath(volume), page);

        auto service = makeService();
        start(*service);
        ASSERT_TRUE(mListener.waitForState(UpdateStateAllDownloadComplete));
        ASSERT_TRUE(mListener.waitForState(UpdateStateDownloadComplete));
        ASSERT_TRUE(mListener.errors().empty()) << mListener.errors().front().getDetail();
        service.reset();
        EXPECT_EQ(rangesOf(volumeUrl(volume)), std::vector<std::string> {"bytes=0-"});
        for (int v = 1; v <= 4; ++v)
            EXPECT_TRUE(testsupport::readFile(volumePath(v)) == servedFile(volumeUrl(v))) << "volume " << v;
    }
}

TEST_F(DownloadFaultTest, FailuresNoRetryCanMendEndTheRunAtOnceWithTheirOwnError)
{
    const std::string plainOrigin = "http://127.0.0.1:" + std::to_string(server().port());
    struct Case {
        const char* name;
        std::string inf;
        nlohmann::json fault;
        std::string detail;
        size_t plainFileRequests; // what reached the server for the plain file
    };
    const std::vector<Case> cases = {
        // The deployment allows no plain http: nothing is sent.
        {"plain http", withRootLine(infText(), "ROOT_URL=" + plainOrigin + "/pkg"), nullptr, "PLAIN_HTTP", 0},
        {"a redirect from https to http", infText(),
         {{"path", kPlainUrl}, {"location", plainOrigin + kPlainUrl}}, "REDIRECT", 1},
        {"an address without a host", withRootLine(infText(), "ROOT_URL=https:///pkg"), nullptr, "URL", 0},
        {"an address of another scheme", withRootLine(infText(), "ROOT_URL=ftp://127.0.0.1/pkg"), nullptr, "URL",
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        mListener.clear();
        mSavePath = testsupport::makeTempDir("save");
        server().clearFault();
        server().clearRequests();
        if (!c.fault.is_null())
            server().setFault(c.fault);
        auto service = makeService(c.inf);
        start(*service);
        expectOneError(service, UpdateStateDownloadError, c.detail);
        // Never tried again: one request at most for the file.
        EXPECT_EQ(server().requestsTo(kPlainUrl).size(), c.plainFileRequests);
        EXPECT_FALSE(contains(mListener.stateNumbers(), UpdateStateAllDownloadComplete));
    }
}

TEST_F(DownloadFaultTest, AServerThatKeepsAnsweringAnotherPartIsAServerFault)
{
    // Every ranged GET of the plain file gets the whole file as a part that
    // starts one byte late.
    const std::string plain = servedFile(kPlainUrl);
    QDir().mkpath(QString::fromStdString(mSavePath + "/LM_ASTER_NAV/INFO"));
    testsupport::writeFile(plainPath(), plain.substr(0, 300));
    server().setFault({{"path", kPlainUrl}, {"wrongRange", true}});
    auto service = makeService();
    start(*service);
    expectOneError(service, UpdateStateDownloadError, "SERVER");
    // The good part stays for the next run.
    EXPECT_EQ(testsupport::readFile(plainPath()), plain.substr(0, 300));
}

TEST_F(DownloadFaultTest, AFailureInsideTheStartEndsTheRunWithAnError)
{
    // Memory running out while the run is prepared: the start task throws.
    DownloadHost host;
    host.freeSpace = [](const std::string&, double&, double&) { throw std::bad_alloc(); };
    auto service = makeService(std::string(), host);
    start(*service);
    expectOneError(service, UpdateStateDownloadError, "INTERNAL");
}

TEST_F(DownloadFaultTest, AFileGoneFromTheServerAfterItsHeadIsNotFoundAndNotAskedForAgain)
{
    // The HEAD finds the plain file; while its answer is held, the file
    // leaves the server, so that its GET is answered 404.
    server().setFault({{"path", kPlainUrl}, {"hold", true}, {"count", 1}});
    auto service = makeService();
    start(*service);
    ASSERT_TRUE(server().waitForHeld(1));
    server().setFault({{"path", kPlainUrl}, {"status", 404}});
    ASSERT_TRUE(server().releaseHeld());
    expectOneError(service, UpdateStateDownloadError, "404");
    EXPECT_NE(mListener.errors()[0].getFileName().find("readme.txt"), std::string::npos);
    // Its HEAD and its GET, and nothing after them.
    EXPECT_EQ(server().requestsTo(kPlainUrl).size(), 2u);
    EXPECT_FALSE(contains(mListener.stateNumbers(), UpdateStateAllDownloadComplete));
}

TEST_F(DownloadFaultTest, AVolumeGoneFromTheDiskBeforeTheSetIsCompleteEndsTheRunAsZipRename)
{
    // The last volume's HEAD is held until the first volume is on disk;
    // then another program removes that one: every volume was fetched, the
    // set on disk never becomes whole.
    server().setFault({{"path", volumeUrl(4)}, {"hold", true}, {"count", 1}});
    DownloadTimings timings = shortTimings();
    timings.headTimeoutMs = 600000;
    auto service = makeService(std::string(), {}, timings);
    start(*service);
    ASSERT_TRUE(server().waitForHeld(1));
    const std::string first = servedFile(volumeUrl(1));
    ASSERT_TRUE(waitFor([&] {
        return testsupport::fileExists(volumePath(1)) && testsupport::readFile(volumePath(1)) == first;
    }));
    ASSERT_TRUE(QFile::remove(QString::fromStdString(volumePath(1))));
    ASSERT_TRUE(server().releaseHeld());
    expectOneError(service, UpdateStateDownloadRenameError, "ZIP_RENAME");
    EXPECT_FALSE(contains(mListener.stateNumbers(), UpdateStateAllDownloadComplete));
    // Every volume was fetched once: the set is not fetched again.
    for (int v = 1; v <= 4; ++v) {
        size_t gets = 0;
        for (const auto& request : server().requestsTo(volumeUrl(v)))
            gets += request.value("method", "") == "GET" ? 1 : 0;
        EXPECT_EQ(gets, 1u) << v;
    }
}

TEST_F(DownloadFaultTest, AGetWhoseHeadCannotBeTakenAfterItsHeadIsTheServersFaultAtOnce)
{
    // The HEAD finds the plain file; while its answer is held, the server
    // starts to answer with a header line of 1 MiB, past what the client
    // takes.
    server().setFault({{"path", kPlainUrl}, {"hold", true}, {"count", 1}});
    auto service = makeService();
    start(*service);
    ASSERT_TRUE(server().waitForHeld(1));
    server().setFault({{"path", kPlainUrl}, {"longHeaderBytes", 1 << 20}});
    ASSERT_TRUE(server().releaseHeld());
    expectOneError(service, UpdateStateDownloadError, "SERVER");
    // The HEAD and the GET, never tried again.
    EXPECT_EQ(server().requestsTo(kPlainUrl).size(), 2u);
}
