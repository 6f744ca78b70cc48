/*
 * Prepares download tests against the local update server: a fresh save folder, a connectivity
 * probe that answers yes, and services wired to the recording listener. A test gets a service from
 * makeService, which feeds it an INF text whose addresses point at the running server, and then
 * sets it going with start. The path helpers say where the files should land below the save
 * folder. The request helpers read the server's journal to show what was really asked for.
 */
#include "server/download/support/DownloadFixture.h"

#include "server/api/InternetService.h"
#include "server/inf/INFFileData.h"
#include "testsupport/TestFiles.h"

#include <chrono>
#include <fstream>
#include <thread>

void DownloadServerTest::SetUp()
{
    LocalServerTest::SetUp();
    // The sandbox has only loopback: the connectivity probe says online.
    InternetService::getInstance().setProbe([] { return true; });
    mSavePath = testsupport::makeTempDir("save");
}

void DownloadServerTest::TearDown()
{
    // The service is a singleton, so the probe would otherwise stay in place for later suites.
    InternetService::getInstance().setProbe({});
    LocalServerTest::TearDown();
}

// The pauses are milliseconds, so that four failed attempts pass quickly. The network timeouts
// stay at three seconds to leave a slow machine room to answer.
DownloadTimings DownloadServerTest::shortTimings()
{
    DownloadTimings t;
    t.tickMs = 20;
    t.unzipCheckMs = 20;
    t.driveRetryMs = 10;
    t.headTimeoutMs = 3000;
    t.connectTimeoutMs = 3000;
    t.retryBaseMs = 20;
    t.retryMaxMs = 100;
    t.maxFailedAttempts = 4;
    t.estimateFirstMs = 50;
    t.estimateStepMs = 10;
    t.estimateMaxMs = 100;
    t.infTimeoutMs = 3000;
    t.infConnectTimeoutMs = 3000;
    t.urlTimeoutMs = 3000;
    return t;
}

VehicleInfo DownloadServerTest::vehicle()
{
    VehicleInfo v;
    v.commonInfoName = "LM_ASTER_NAV.inf";
    v.infUrl = sServer->origin() + "/inf/LM_ASTER_NAV.inf";
    v.brand = "LUSTREM";
    v.m_code = "LA8";
    v.swVersion = "LA8.KOR.S5W_M.V001.001.240101";
    return v;
}

std::string DownloadServerTest::infText()
{
    std::string text = testsupport::readFile(updateserver::sampleDataDir() + "/files/inf/LM_ASTER_NAV.inf");
    const std::string marker = "@ORIGIN@";
    // The search resumes at the start of the inserted origin. It ends because an origin does not
    // contain the marker.
    for (size_t at = text.find(marker); at != std::string::npos; at = text.find(marker, at))
        text.replace(at, marker.size(), sServer->origin());
    return text;
}

const nlohmann::json& DownloadServerTest::package()
{
    // Parsed once, on the first call, and shared by later tests; hence the const reference.
    static const nlohmann::json doc =
        nlohmann::json::parse(testsupport::readFile(updateserver::sampleDataDir() + "/package.json"));
    return doc;
}

std::string DownloadServerTest::servedFile(const std::string& urlPath)
{
    // `urlPath` must begin with a slash, since it is appended directly to the folder name.
    return testsupport::readFile(updateserver::sampleDataDir() + "/files" + urlPath);
}

std::unique_ptr<DownloadService> DownloadServerTest::makeService(const std::string& inf, DownloadHost host,
                                                                 DownloadTimings timings)
{
    // Fills in just a missing callback, so a test can pass its own, for example one that throws.
    if (!host.freeSpace)
        host.freeSpace = [](const std::string&, double& total, double& free) { total = free = 1000.0; };
    // The service gets a plain pointer to the listener, so it must be gone before the fixture is.
    auto service = std::make_unique<DownloadService>(&mListener, std::move(host), timings);
    // The folder is read at this point: a test that wants another one must change `mSavePath`
    // before calling makeService.
    service->setDownloadSavePath(mSavePath);
    // An ASSERT cannot be used in a function that returns a value, so a failed parse is recorded
    // and the service is returned anyway.
    EXPECT_TRUE(service->requestINFFileParser(inf.empty() ? infText() : inf, vehicle()));
    service->setDownloadSavePath(mSavePath);
    return service;
}

void DownloadServerTest::start(DownloadService& service, int diskType)
{
    service.startDownloadThreadFunction(diskType);
}

std::string DownloadServerTest::plainPath() const { return mSavePath + "/LM_ASTER_NAV/INFO/readme.txt"; }

std::string DownloadServerTest::volumePath(int volume) const
{
    // The local names come from the product's own helper, with 4 as the number of volumes; they
    // need not match the names in the URLs.
    return mSavePath + "/LM_ASTER_NAV/MAP/" + InternetService::makeZipVolumeName("map.zip", volume, 4);
}

std::string DownloadServerTest::journalPath() const { return mSavePath + "/LM_ASTER_NAV/LM_ASTER_NAV.ver"; }

std::vector<std::string> DownloadServerTest::rangesOf(const std::string& path) const
{
    // HEAD requests are left out, and the order is that of the journal, so resumed downloads can
    // be compared range by range.
    std::vector<std::string> ranges;
    for (const auto& request : sServer->requestsTo(path))
        if (request.value("method", "") == "GET")
            ranges.push_back(request.value("range", ""));
    return ranges;
}

size_t DownloadServerTest::countOf(const std::string& method, const std::string& path) const
{
    size_t count = 0;
    for (const auto& request : sServer->requestsTo(path))
        if (request.value("method", "") == method)
            ++count;
    return count;
}

bool DownloadServerTest::waitFor(const std::function<bool()>& fact, int timeoutMs)
{
    return waitForFact(fact, timeoutMs);
}
