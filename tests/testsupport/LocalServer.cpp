/*
 * Gives a test suite one running update server and makes the client under test talk to it.
 * Starting fills keys and certificates into the setup in place, and pointing the deployment reads
 * that same setup, so it has to come after the start. The fixture keeps server and setup in
 * statics shared by the suite's tests.
 */
#include "testsupport/LocalServer.h"

#include "foundation/Deployment.h"
#include "testsupport/TestFiles.h"

namespace testsupport {

const char* requestKey() { return "0123456789abcdef0123456789abcdef"; }
const char* requestIv() { return "fedcba9876543210"; }
const char* uploadKey() { return "tests-upload-key-32-bytes-long!!"; }
const char* uploadIv() { return "tests-upload-iv!"; }

std::unique_ptr<updateserver::LocalUpdateServer> startLocalServer(updateserver::LocalServerSetup& setup,
                                                                  std::string& error, const std::string& hint)
{
    // The key alone decides for the pair: an IV given without a key is replaced too.
    if (setup.requestKey.empty()) {
        setup.requestKey = requestKey();
        setup.requestIv = requestIv();
    }
    if (setup.uploadKey.empty()) {
        setup.uploadKey = uploadKey();
        setup.uploadIv = uploadIv();
    }
    return updateserver::startWithTestCa(makeTempDir(hint), setup, error);
}

void pointDeploymentAt(const updateserver::LocalUpdateServer& server, const updateserver::LocalServerSetup& setup)
{
    deployment::setValues({{"CaFile", setup.certificates.caFile},
                           {"ServerOrigin", server.origin()},
                           {"ServerOriginEU", server.origin()},
                           {"AesType2Key", setup.requestKey},
                           {"AesType2Iv", setup.requestIv},
                           {"AesType4Key", setup.uploadKey},
                           {"AesType4Iv", setup.uploadIv}});
}

void LocalServerTest::startSuiteServer(updateserver::LocalServerSetup setup)
{
    // The certificates are copied after the start, because the start fills them in.
    std::string error;
    sSetup = std::move(setup);
    sServer = startLocalServer(sSetup, error);
    sCerts = sSetup.certificates;
    ASSERT_TRUE(sServer) << error;
}

std::string LocalServerTest::startSuiteServerOnOwnData(const std::string& filesSubfolder)
{
    updateserver::LocalServerSetup setup;
    setup.dataDir = updateserver::makeOwnDataDir(makeTempDir("data"), filesSubfolder);
    startSuiteServer(setup);
    // `setup` was passed by value, so its dataDir is still intact here.
    return setup.dataDir;
}

void LocalServerTest::TearDownTestSuite()
{
    if (sServer)
        sServer->stop();
    sServer.reset();
}

void LocalServerTest::SetUp()
{
    ASSERT_TRUE(sServer && sServer->port() > 0);
    pointDeploymentAt(*sServer, sSetup);
    sServer->clearFault();
    sServer->clearRequests();
}

// GoogleTest calls this even after a fatal failure in SetUp, hence the check for a suite without a
// server.
void LocalServerTest::TearDown()
{
    if (!sServer)
        return;
    sServer->clearFault();
    // No answer held for this test comes into the journal of the next.
    EXPECT_TRUE(sServer->releaseHeld()) << "held answers still wait";
}

// Looks every 10 ms and releases once, then stops. The lambda keeps a reference, so `server` must
// outlive this object's timer.
ReleaseFromTheEventLoop::ReleaseFromTheEventLoop(updateserver::LocalUpdateServer& server)
{
    QObject::connect(&mTimer, &QTimer::timeout, [this, &server] {
        if (mReleased || server.heldAnswers() == 0)
            return;
        mReleased = true;
        mTimer.stop();
        server.releaseHeld();
    });
    mTimer.start(10);
}

} // namespace testsupport
