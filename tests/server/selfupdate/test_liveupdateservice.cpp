/*
 * Tests how the program's start finds out about a newer release and hands over to the
 * self-updater. The first tests need no server: they derive the installation folder from a path,
 * start a recording script in Vantrel's place, and read the log when there is nothing to start.
 * The fixture then serves a release description from a local HTTPS server, points the deployment
 * value LiveUpdateOrigin at it and lets a fresh service fetch it. An outcome is judged by the
 * state, the version string, the action that decideNewVersion derives from both, and the file kept
 * in the temporary folder. Deployment values and the server's data outlive a single test, so
 * set-up resets the origin and removes the served description.
 */
#include "server/selfupdate/LiveUpdateService.h"
#include "server/selfupdate/VersionCheck.h"

#include "foundation/ConfigScript.h"
#include "foundation/Deployment.h"
#include "foundation/Log.h"
#include "testsupport/TestFiles.h"
#include "testsupport/LocalServer.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>

#include <chrono>

#include <gtest/gtest.h>

namespace {

using namespace selfupdate;

// The request path below the origin. The same folders are spelled out again in serve() and for the
// plain server's data, so a change here has to be made there too.
const char* const kInfoPath = "/UPDATE_PROGRAM_DOWNLOAD/UPDATE_CLIENT/CrossPlatform/packageinfo.xml";

// Only the version varies. Hash and size are repeated literally by the test that reads them back
// from the parsed script, and the whole text is compared with the kept file.
std::string description(const std::string& version)
{
    return "<?xml version=\"1.0\"?>\n<script><release><version>" + version
           + "</version><date>2024-03-01</date></release>"
             "<packages><package><name>orvando</name><hash>2fd4e1c67a2d28fced849ee1bb76e7391b93eb12</hash>"
             "<host>https://127.0.0.1</host><source>/p/orvando.tar</source><platform>linux</platform>"
             "<size>1048576</size></package></packages></script>\n";
}

// The function answers true only when the last folder is named exactly "package", and then gives
// the folder above it. Otherwise it answers false and gives the path back unchanged.
TEST(LiveUpdateServiceTest, InstallFolderIsTheFolderAbovePackage)
{
    struct Case { const char* dir; const char* install; bool found; };
    // The rows rule out simpler matching: a trailing slash does not count, "packages" higher up is
    // no match, "mypackage" merely ends in the word, and in "/opt/package/bin" the word is not the
    // last folder.
    const Case cases[] = {
        {"/opt/Orvando/package", "/opt/Orvando", true},
        {"/opt/Orvando/package/", "/opt/Orvando", true},
        {"/opt/packages/x/package", "/opt/packages/x", true},
        {"/opt/A/B", "/opt/A/B", false},
        {"/opt/mypackage", "/opt/mypackage", false},
        {"/opt/package/bin", "/opt/package/bin", false},
    };
    for (const Case& c : cases) {
        std::string install;
        EXPECT_EQ(LiveUpdateService::installPathFromApplicationDir(c.dir, install), c.found) << c.dir;
        EXPECT_EQ(install, c.install) << c.dir;
    }
}

// The argument vector has to be the name Orvando, the version and the flag in decimal, in this
// order. The call does not wait for the program's end, so the test learns of the arguments through
// a file.
TEST(LiveUpdateServiceTest, VantrelStartsDetachedWithItsThreeArguments)
{
    const std::string install = testsupport::makeTempDir("install");
    const std::string package = install + "/package";
    QDir().mkpath(QString::fromStdString(package));
    const std::string vantrel = package + "/Vantrel";
    // A stand-in that records its argument vector, one per line.
    testsupport::writeFile(vantrel, "#!/bin/sh\nd=$(dirname \"$0\")\n"
                                    "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$d/argv.tmp\"\n"
                                    "mv \"$d/argv.tmp\" \"$d/argv.txt\"\n");
    // Set after the content is written, since these permissions leave the owner no right to write.
    // The shell needs the read bit to load the script, the system the execute bit to start it.
    QFile::setPermissions(QString::fromStdString(vantrel), QFileDevice::ReadOwner | QFileDevice::ExeOwner);

    LiveUpdateService service(nullptr, nullptr, package);
    EXPECT_EQ(service.installPath(), install);
    EXPECT_EQ(service.vantrelPath(), vantrel);

    struct Case { const char* version; int flag; const char* expected; };
    // The third version holds blanks, a semicolon and a variable. It must arrive as one argument
    // with nothing expanded, which would fail if a shell took part in the start.
    const Case cases[] = {
        {"1.0.9.0", 0, "Orvando\n1.0.9.0\n0\n"},
        {"999.999.999.999", 1, "Orvando\n999.999.999.999\n1\n"},
        {"1.0 beta; rm -rf $HOME", 7, "Orvando\n1.0 beta; rm -rf $HOME\n7\n"},
    };
    // The script writes argv.tmp and renames it when done, so once this name exists the record is
    // complete and the wait below cannot read half of it.
    const std::string record = package + "/argv.txt";
    for (const Case& c : cases) {
        // Without this the wait would end at once on the previous row's record.
        QFile::remove(QString::fromStdString(record));
        EXPECT_TRUE(service.executeVantrelApp(c.version, c.flag));
        QElapsedTimer timer;
        timer.start();
        while (!testsupport::fileExists(record) && timer.elapsed() < 15000)
            QThread::msleep(10);
        ASSERT_TRUE(testsupport::fileExists(record)) << c.version;
        EXPECT_EQ(testsupport::readFile(record), c.expected);
    }
}

// A missing Vantrel is logged and answered: Orvando then starts as it is
// instead of quitting with nothing running.
TEST(LiveUpdateServiceTest, MissingVantrelIsLoggedAndAnswered)
{
    const std::string logDir = testsupport::makeTempDir("log");
    setLogDirPath(QString::fromStdString(logDir));
    // Only the folder above is created, so neither the package folder nor a Vantrel in it exists.
    LiveUpdateService service(nullptr, nullptr, testsupport::makeTempDir("empty") + "/package");
    // Begins as true so that the expectation of false can only be met by the call's own answer.
    bool started = true;
    EXPECT_NO_THROW(started = service.executeVantrelApp("1.0", 0));
    EXPECT_FALSE(started);
    // The log is read from its file next, so lines still held back have to be written out first.
    flushLog();
    // An error line names the program that could not be started.
    const std::string log = testsupport::logText(logDir);
    EXPECT_TRUE(testsupport::hasLogLine(log, "[LOG_ERROR]", {service.vantrelPath()})) << log;
    // Nothing was made in the empty installation to stand for it.
    EXPECT_FALSE(testsupport::fileExists(service.vantrelPath()));
}

// --- the check against the local update server -------------------------------

class NewVersionCheckTest : public testsupport::LocalServerTest {
protected:
    static void SetUpTestSuite() { sDataDir = startSuiteServerOnOwnData("pkg"); }
    void SetUp() override
    {
        LocalServerTest::SetUp();
        // Tests point this value at other servers, so it is set again each time. Removing the
        // description as well means that a test which serves nothing gets a 404 and not its
        // predecessor's body.
        deployment::setValue("LiveUpdateOrigin", sServer->origin());
        QFile::remove(QString::fromStdString(servedPath()));
    }

    static std::string servedPath() { return sDataDir + "/files" + kInfoPath; }
    // May be called repeatedly while the server runs: mkpath succeeds on an existing folder and
    // the body replaces the earlier one.
    static void serve(const std::string& body)
    {
        QDir().mkpath(QString::fromStdString(sDataDir + "/files/UPDATE_PROGRAM_DOWNLOAD/UPDATE_CLIENT/CrossPlatform"));
        testsupport::writeFile(servedPath(), body);
    }
    // The path comes from a static function, so all service objects share this file, and what one
    // check keeps is still there when the next one begins.
    static std::string localPath() { return LiveUpdateService::getTempDirPath() + "/packageInfo.xml"; }
    // One check from a fresh service, and the start-up decision on it for
    // the current version 1.0.9.0.
    static void expectCheck(int expectedState, const std::string& expectedVersion, NewVersionAction expectedAction)
    {
        LiveUpdateService service(nullptr, nullptr, "/opt/Orvando/package");
        int state = VERSION_INFO_NONE;
        // No description here gives "-" as its version. If it is still there afterwards, the check
        // left the argument alone, whereas an empty string means that a description was read which
        // names no release.
        std::string version = "-";
        service.requestNewQeBAppVersionInfo(state, version);
        EXPECT_EQ(state, expectedState);
        EXPECT_EQ(version, expectedVersion);
        EXPECT_EQ(decideNewVersion(state, "1.0.9.0", version), expectedAction);
    }

    static inline std::string sDataDir;
};


// The rows run in order on one temporary folder. "html page" follows rows that kept a description,
// so it also shows that a failed check removes what an earlier one left.
TEST_F(NewVersionCheckTest, StatesAndDecisions)
{
    struct Case {
        const char* name;
        std::string body;       // empty: nothing served (404)
        nlohmann::json fault;   // on the description's path; null for none
        bool unreachable;
        int state;
        const char* version;
        NewVersionAction action;
    };
    // Adds the first folder of kInfoPath to a fault, so that it strikes the request for the
    // description.
    const auto fault = [](nlohmann::json f) {
        f["path"] = "/UPDATE_PROGRAM_DOWNLOAD";
        return f;
    };
    const Case cases[] = {
        {"newer", description("1.0.10.0"), nullptr, false, VERSION_INFO_OK, "1.0.10.0", NEW_VERSION_UPDATE},
        {"same", description("1.0.9.0"), nullptr, false, VERSION_INFO_OK, "1.0.9.0", NEW_VERSION_RUN},
        {"older", description("1.0.8.12"), nullptr, false, VERSION_INFO_OK, "1.0.8.12", NEW_VERSION_RUN},
        {"no release", "<script/>", nullptr, false, VERSION_INFO_OK, "", NEW_VERSION_RUN},
        {"html page", "<html><body>Service Unavailable<br></body>", nullptr, false, VERSION_INFO_FILE_ERROR, "-",
         NEW_VERSION_RUN},
        {"empty body", " ", nullptr, false, VERSION_INFO_FILE_ERROR, "-", NEW_VERSION_RUN},
        // The server answered: an error page is no description, but the
        // network is there, so the program starts.
        {"not found", "", nullptr, false, VERSION_INFO_FILE_ERROR, "-", NEW_VERSION_RUN},
        {"server error", description("9.0"), fault({{"status", 503}}), false, VERSION_INFO_FILE_ERROR, "-",
         NEW_VERSION_RUN},
        // However badly it answers, a server that answered is no missing
        // network, and nothing of its answer is kept.
        {"redirects without end", description("9.0"), fault({{"redirectLoop", true}}), false,
         VERSION_INFO_FILE_ERROR, "-", NEW_VERSION_RUN},
        {"a header line of 1 MiB", description("9.0"), fault({{"longHeaderBytes", 1 << 20}}), false,
         VERSION_INFO_FILE_ERROR, "-", NEW_VERSION_RUN},
        {"2 GiB announced", description("9.0"), fault({{"hugeBytes", 2LL << 30}}), false, VERSION_INFO_FILE_ERROR,
         "-", NEW_VERSION_RUN},
        {"256 MiB sent", description("9.0"), fault({{"hugeBytes", 256LL << 20}, {"hugeChunked", true}}), false,
         VERSION_INFO_FILE_ERROR, "-", NEW_VERSION_RUN},
        {"unreachable", description("9.0"), nullptr, true, VERSION_INFO_NETWORK_ERROR, "-", NEW_VERSION_NO_NETWORK},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Takes away the previous row's body; "not found" depends on it.
        QFile::remove(QString::fromStdString(servedPath()));
        if (!c.body.empty())
            serve(c.body);
        if (!c.fault.is_null())
            sServer->setFault(c.fault);
        else
            sServer->clearFault();
        // Port 1 of the local host is expected to have no listener, so the connection itself
        // fails. This is the one row that counts as a missing network.
        deployment::setValue("LiveUpdateOrigin", c.unreachable ? "https://127.0.0.1:1" : sServer->origin());

        expectCheck(c.state, c.version, c.action);
        // No earlier, partial, error-page or unreadable description is left.
        if (c.state != VERSION_INFO_OK)
            EXPECT_FALSE(testsupport::fileExists(localPath()));
        else
            EXPECT_EQ(testsupport::readFile(localPath()), c.body);
        // Nothing under another name either.
        EXPECT_LE(QDir(QString::fromStdString(LiveUpdateService::getTempDirPath()))
                      .entryList(QDir::Files | QDir::Hidden)
                      .size(),
                  1);
    }
}

TEST_F(NewVersionCheckTest, DescriptionKeepsPackageHashAndSizeForVantrel)
{
    serve(description("2.0.0.0"));
    LiveUpdateService service(nullptr, nullptr, "/opt/Orvando/package");
    int state = VERSION_INFO_NONE;
    std::string version;
    service.requestNewQeBAppVersionInfo(state, version);
    ASSERT_EQ(state, VERSION_INFO_OK);
    // Stops the test before packages()[0] is read from an empty list.
    ASSERT_EQ(service.script().packages().size(), 1u);
    EXPECT_EQ(service.script().packages()[0].sha1, "2fd4e1c67a2d28fced849ee1bb76e7391b93eb12");
    EXPECT_EQ(service.script().packages()[0].size, 1048576);
}

// The standard description was removed in set-up and this one has another path and file name, so
// version 3.1 can only come from the address in the script. The local copy still gets its usual
// name.
TEST_F(NewVersionCheckTest, ConfiguredAddressIsFetchedUnchanged)
{
    testsupport::writeFile(sDataDir + "/files/pkg/other-name.xml", description("3.1"));
    const std::string config = testsupport::makeTempDir("cfg") + "/configInfo.xml";
    testsupport::writeFile(config, "<ConfigInfo><LiveUpdatingUrl><LiveUpdatingUrl>" + sServer->origin()
                                       + "/pkg/other-name.xml</LiveUpdatingUrl></LiveUpdatingUrl></ConfigInfo>");
    ConfigScript script;
    ASSERT_TRUE(script.parseInfoXml(config));
    deployment::setValue("CaFile", sCerts.caFile); // the file above holds no deployment values

    LiveUpdateService service(nullptr, &script, "/opt/Orvando/package");
    int state = VERSION_INFO_NONE;
    std::string version;
    service.requestNewQeBAppVersionInfo(state, version);
    EXPECT_EQ(state, VERSION_INFO_OK);
    EXPECT_EQ(version, "3.1");
    EXPECT_TRUE(testsupport::fileExists(localPath()));
}

TEST_F(NewVersionCheckTest, OnlyADescriptionOverVerifiedHttpsCanStartTheSelfUpdate)
{
    // The same newer description from a host without TLS, in a deployment
    // that allows plain http for its other transfers.
    const std::string dir = testsupport::makeTempDir("plain");
    const std::string data = updateserver::makeOwnDataDir(dir, "UPDATE_PROGRAM_DOWNLOAD/UPDATE_CLIENT/CrossPlatform");
    testsupport::writeFile(data + "/files" + kInfoPath, description("9.0.0.0"));
    updateserver::LocalServerSetup setup;
    setup.dataDir = data;
    setup.plainHttp = true;
    updateserver::LocalUpdateServer plain;
    std::string error;
    ASSERT_TRUE(plain.start(setup, dir + "/work", error)) << error;
    // Both servers now offer the same version, so the two rows differ in the transport alone.
    serve(description("9.0.0.0"));
    // Even with this permission the plain row expects VERSION_INFO_FILE_ERROR: the setting does
    // not extend to the description that starts a self-update.
    deployment::setValue("AllowPlainHttp", "true");

    struct Case {
        const char* name;
        std::string origin;
        int state;
        const char* version;
        NewVersionAction action;
    };
    const Case cases[] = {
        {"plain http", plain.origin(), VERSION_INFO_FILE_ERROR, "-", NEW_VERSION_RUN},
        {"verified https", sServer->origin(), VERSION_INFO_OK, "9.0.0.0", NEW_VERSION_UPDATE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        deployment::setValue("LiveUpdateOrigin", c.origin);
        expectCheck(c.state, c.version, c.action);
        // The self-updater reads the kept file: an untrusted one is not kept.
        EXPECT_EQ(testsupport::fileExists(localPath()), c.state == VERSION_INFO_OK);
    }
    EXPECT_EQ(plain.requestsTo(kInfoPath).size(), 1u);  // it was asked, and answered
    // The value would otherwise stay on for the tests that run after this one.
    deployment::setValue("AllowPlainHttp", "");
}

} // namespace

// The server is up, but its certificate comes from another authority than the one now trusted. The
// state is one of its own, while the decision is the same as without a network.
TEST_F(NewVersionCheckTest, ARefusedCertificateIsToldAsSuchAndNoUpdateStarts)
{
    serve(description("9.0"));
    updateserver::TestCertificates other;
    std::string error;
    ASSERT_TRUE(updateserver::makeTestCertificates(testsupport::makeTempDir("other-ca"), other, error)) << error;
    // Remembered because the value is shared by the whole process. expectCheck() uses EXPECT only,
    // so the line that puts it back is reached even when a check fails.
    const std::string ownCa = deployment::value("CaFile");
    deployment::setValue("CaFile", other.caFile);
    expectCheck(VERSION_INFO_CERTIFICATE_ERROR, "-", NEW_VERSION_NO_NETWORK);
    deployment::setValue("CaFile", ownCa);
    EXPECT_FALSE(testsupport::fileExists(localPath()));
}

TEST_F(NewVersionCheckTest, AServerThatTricklesIsCutOffByTheTotalLimit)
{
    // A byte every half second passes the stall limit; 4 KiB of it would
    // hold the start for half an hour. The limit leaves a loaded machine
    // the time to make the connection and read the answer's head.
    serve(description("9.0"));
    // At 500 ms a byte, 4096 bytes take 2048 s, about 34 minutes. The 6000 ms set below let
    // roughly a dozen bytes through.
    sServer->setFault({{"path", "/UPDATE_PROGRAM_DOWNLOAD"}, {"trickleMs", 500}});
    LiveUpdateService service(nullptr, nullptr, "/opt/Orvando/package");
    service.setTotalTimeoutMs(6000);
    int state = VERSION_INFO_NONE;
    std::string version = "-";
    const auto started = std::chrono::steady_clock::now();
    service.requestNewQeBAppVersionInfo(state, version);
    const auto took = std::chrono::steady_clock::now() - started;
    // The fault sits in the server that the suite shares, so it is cleared before anything is
    // judged.
    sServer->clearFault();
    // It answered: the program starts, without the trickle's bytes.
    EXPECT_EQ(state, VERSION_INFO_FILE_ERROR);
    EXPECT_EQ(version, "-");
    EXPECT_FALSE(testsupport::fileExists(localPath()));
    // Far below the half hour the trickle would take, however loaded the machine.
    EXPECT_LT(took, std::chrono::minutes(5));
}
