// The download side of the update service, in process, against the local
// update server: the reports it makes and the checks before the install.
#include "selfupdater/VantrelService.h"

#include "foundation/Deployment.h"
#include "platform/selfupdate/StagedInstall.h"
#include "tests/selfupdater/support/VantrelServerTest.h"
#include "testsupport/TestFiles.h"

#include <QElapsedTimer>
#include <QThread>

#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <random>

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;
using vantrel::service::VantrelService;
using namespace vantreltest;

// One reportState call as it came in; `state` is the service's own code, and 3 is the one that
// marks mere progress.
struct Report {
    int state;
    double progress;
};

// Stands in for the service's listener. Reports pile up in order until take() empties them, and
// the mutex lets the service report from a worker thread while the test thread waits.
class Recorder : public vantrel::service::IVantrelService {
public:
    void reportState(const int& state, double progress) override
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mReports.push_back({state, progress});
        mChanged.notify_all();
    }
    // Waits for a report other than progress; its state, or 0 after the limit.
    int waitForEnd(int timeoutMs = 120000)
    {
        std::unique_lock<std::mutex> lock(mMutex);
        int end = 0;
        // The predicate scans the whole list, so an end reported before the wait began still
        // counts, and with several ends the latest wins. For example, states 3, 3, 12 give 12. At
        // the time limit `end` is still 0, which therefore means that nothing but progress, or
        // nothing at all, was reported.
        mChanged.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] {
            for (const Report& r : mReports)
                if (r.state != 3)
                    end = r.state;
            return end != 0;
        });
        return end;
    }
    std::vector<Report> take()
    {
        std::lock_guard<std::mutex> lock(mMutex);
        std::vector<Report> out;
        // Swapping leaves the recorder empty. Without this between two runs, the next waitForEnd()
        // would find the earlier run's end state and return at once.
        out.swap(mReports);
        return out;
    }

private:
    std::mutex mMutex;
    std::condition_variable mChanged;
    std::vector<Report> mReports;
};

class VantrelServiceTest : public VantrelServerTest {
protected:
    void SetUp() override
    {
        VantrelServerTest::SetUp();
        // A fatal failure in the base SetUp returns from that function alone, so it has to be
        // checked here before sFiles is used.
        if (HasFatalFailure())
            return;
        // 4 MB of noise: many progress steps.
        std::string bytes(4 << 20, '\0');
        // The fixed seed gives the same bytes on every run, so the size and the hash stay the same
        // too.
        std::mt19937 random(7);
        for (char& c : bytes)
            c = static_cast<char>(random());
        testsupport::writeFile(sFiles + "/orvando.bin", bytes);
        mDescription.source = "/pkg/vantrel/orvando.bin";
        mDescription.size = static_cast<long long>(bytes.size());
        mDescription.sha1 = sha1Hex(sFiles + "/orvando.bin");
        // With no package name the download counts as the program itself, not as an archive to
        // unpack.
        mDescription.package.clear();
    }
    void TearDown() override
    {
        VantrelServerTest::TearDown();
        deployment::clear();
    }

    // A service of an installation below a fresh folder, with the
    // description as given.
    std::unique_ptr<VantrelService> makeService(const Description& d)
    {
        // The description has to be on the server before initialize(), and the listener has to be
        // set before any thread can report. The recorder belongs to the fixture, so it outlives
        // the service that each test holds in a local variable.
        UpdateRun::writeDescription(server().origin(), d);
        const std::string install = testsupport::makeTempDir("install") + "/Orvando";
        fs::create_directories(install + "/package");
        auto service = std::make_unique<VantrelService>(install + "/package");
        service->setListener(&mRecorder);
        service->initialize();
        return service;
    }

    Description mDescription;
    Recorder mRecorder;
};

TEST_F(VantrelServiceTest, ProgressIsAFinitePercentageOfAKnownTotal)
{
    struct Case {
        int64_t total, now;
        double percent;
    };
    // A total of zero or less gives 0 instead of a division by it, and the result is held within 0
    // to 100: 300 of 200 gives 100, -5 of 200 gives 0.
    const Case cases[] = {{0, 0, 0.0}, {0, 5000, 0.0}, {-1, 10, 0.0}, {200, 0, 0.0},
                          {200, 100, 50.0}, {200, 200, 100.0}, {200, 300, 100.0}, {200, -5, 0.0}};
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(VantrelService::percentOf(c.total, c.now), c.percent) << c.total << " " << c.now;
}

TEST_F(VantrelServiceTest, ProgressRisesByWholePointsAndStartsAgainOnEachAttempt)
{
    std::unique_ptr<VantrelService> service = makeService(mDescription);
    // Picks the package record the download works from, so it comes before runDownloadThread().
    ASSERT_TRUE(service->findScriptPackageFromXml());
    fs::create_directories(UpdateRun::downloadFolder());

    // The first attempt loses its connection half-way.
    server().setFault({{"path", "/pkg/vantrel/"}, {"drop", true}, {"count", 1}});
    service->runDownloadThread();
    ASSERT_EQ(mRecorder.waitForEnd(), 12);
    service->joinThreads();
    std::vector<Report> first = mRecorder.take();
    ASSERT_GE(first.size(), 2u);
    // The last report is the failure itself, state 12; it carries the percentage reached when the
    // connection broke.
    const double reached = first.back().progress;
    EXPECT_GT(reached, 10.0);
    EXPECT_LT(reached, 100.0);
    EXPECT_FALSE(fs::exists(service->downloadFilePath())) << "a partial package was kept";

    service->runDownloadThread();
    ASSERT_EQ(mRecorder.waitForEnd(), 4);
    service->joinThreads();
    const std::vector<Report> second = mRecorder.take();
    ASSERT_GE(second.size(), 3u);
    // Counted from 0 again: the first report is well below what the first
    // attempt reached.
    EXPECT_EQ(second.front().state, 3);
    EXPECT_LT(second.front().progress, reached);
    double last = 0.0;
    // The last report, the end state 4, is left out of the loop. As `last` starts at 0, the first
    // report must itself have reached at least 1 percent.
    for (size_t i = 0; i + 1 < second.size(); ++i) {
        EXPECT_EQ(second[i].state, 3);
        EXPECT_GE(second[i].progress - last, 1.0);
        EXPECT_LE(second[i].progress, 100.0);
        last = second[i].progress;
    }
    // Steps of at least one point up to 100 allow at most 100 progress reports, plus the one for
    // the end.
    EXPECT_LE(second.size(), 101u);
    EXPECT_EQ(second.back().state, 4);
    EXPECT_EQ(sha1Hex(service->downloadFilePath()), mDescription.sha1);
}

// A description whose file names no package: the download is the program
// itself, copied in as the program the description names with its
// permissions, beside the rest of the installed folder, and the old
// program is kept to go back to.
TEST_F(VantrelServiceTest, WithoutAPackageTheDownloadedFileIsInstalledAsTheProgram)
{
    std::unique_ptr<VantrelService> service = makeService(mDescription);
    const std::string program = service->installPath() + "/package";
    testsupport::writeFile(program + "/Orvando", "the old program");
    testsupport::writeFile(program + "/settings.ini", "kept");
    // The old program gets mode 0600, so the mode checked after the install cannot simply be the
    // old file's.
    fs::permissions(program + "/Orvando", fs::perms::owner_read | fs::perms::owner_write);
    ASSERT_TRUE(service->findScriptPackageFromXml());
    ASSERT_TRUE(service->findScriptFileFromXml());
    service->runDownloadThread();
    ASSERT_EQ(mRecorder.waitForEnd(), 4);
    service->joinThreads();
    // The download's end state 4 has to go, or the wait for the install would return it instead of
    // 7.
    mRecorder.take();

    service->runInstallThread();
    ASSERT_EQ(mRecorder.waitForEnd(), 7);
    service->joinThreads();
    ASSERT_TRUE(service->installPending());
    EXPECT_EQ(sha1Hex(program + "/Orvando"), mDescription.sha1);
    // The mask drops the set-id and sticky bits; what remains must be 0755.
    const fs::perms mode = fs::status(program + "/Orvando").permissions() & fs::perms::all;
    EXPECT_EQ(mode, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec | fs::perms::others_read
                        | fs::perms::others_exec);
    EXPECT_EQ(testsupport::readFile(program + "/settings.ini"), "kept");
    // After the switch the staged folder holds what was installed before, which is what a rollback
    // would put back.
    const vantrel::StagedInstall stage(service->installPath());
    EXPECT_EQ(testsupport::readFile(stage.stagedFolder() + "/Orvando"), "the old program");
}

TEST_F(VantrelServiceTest, ARefusedPackageIsNotKept)
{
    struct Case {
        const char* name;
        std::string source;
        long long sizeDelta;
        std::string sha1;
        int state;
    };
    // Well formed, 40 hex digits, but not the hash of the served file, so it is the comparison
    // that refuses it.
    const std::string other = "0123456789abcdef0123456789abcdef01234567";
    // Each case spoils one thing. A missing file ends in 11, a failed check in 13: the wrong size
    // claims 4194305 bytes for a file of 4194304, and the malformed hash has the right digits
    // behind a prefix.
    const Case cases[] = {
        {"not on the server", "/pkg/vantrel/none.bin", 0, mDescription.sha1, 11},
        {"wrong size", mDescription.source, 1, mDescription.sha1, 13},
        {"wrong hash", mDescription.source, 0, other, 13},
        {"malformed hash", mDescription.source, 0, "sha1:" + mDescription.sha1, 13},
        {"source without a file name", "/pkg/vantrel/", 0, mDescription.sha1, 13},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Description d = mDescription;
        d.source = c.source;
        d.size += c.sizeDelta;
        d.sha1 = c.sha1;
        std::unique_ptr<VantrelService> service = makeService(d);
        ASSERT_TRUE(service->findScriptPackageFromXml());
        fs::create_directories(UpdateRun::downloadFolder());
        service->runDownloadThread();
        EXPECT_EQ(mRecorder.waitForEnd(), c.state);
        service->joinThreads();
        mRecorder.take();
        // Only the description is left in the download folder.
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(UpdateRun::downloadFolder()))
            names.push_back(e.path().filename().string());
        // The whole list is compared, so a partial download left under any other name fails too.
        EXPECT_EQ(names, std::vector<std::string>{"packageInfo.xml"});
    }
}

} // namespace

namespace {

// Of the description's package records, the first one of the platform
// "linux", spelt exactly so, is the one downloaded.
TEST_F(VantrelServiceTest, TheFirstLinuxPackageRecordIsTheOneDownloaded)
{
    const std::string host = server().origin();
    // The hash and size are merely well formed: this test looks up the record and downloads
    // nothing.
    auto record = [&host](const char* platform, const char* source) {
        return std::string("<package><name>orvando</name><hash>") + std::string(40, 'a') + "</hash><host>" + host
               + "</host><source>" + source + "</source><platform>" + platform
               + "</platform><size>10</size></package>\n";
    };
    fs::create_directories(UpdateRun::downloadFolder());
    // The order makes each mistake visible: ignoring the platform would pick /windows.zip,
    // ignoring case /capital.zip, and taking the last match /second.zip.
    testsupport::writeFile(UpdateRun::downloadFolder() + "/packageInfo.xml",
                           "<?xml version=\"1.0\"?>\n<script>\n<release><version>9.9</version><date>2099-12-31</date>"
                           "</release>\n<packages>\n"
                               + record("windows", "/windows.zip") + record("Linux", "/capital.zip")
                               + record("linux", "/first.zip")
                               + record("linux", "/second.zip") + "</packages>\n<install/>\n</script>\n");
    const std::string install = testsupport::makeTempDir("install") + "/Orvando";
    fs::create_directories(install + "/package");
    VantrelService service(install + "/package");
    service.initialize();
    ASSERT_TRUE(service.findScriptPackageFromXml());
    // The address is the record's host followed by its source; the local file takes the source's
    // file name inside the download folder.
    EXPECT_EQ(service.getDownloadUrl(), host + "/first.zip");
    EXPECT_EQ(service.downloadFilePath(), UpdateRun::downloadFolder() + "/first.zip");
}

} // namespace
