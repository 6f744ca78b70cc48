#pragma once
// The local update server for tests: started below a fresh folder of the
// sandbox, over HTTPS with a throwaway CA that the client trusts through
// the deployment's "CaFile", with the tests' keys for the encrypted request
// fields and upload headers.
#include "foundation/Deployment.h"
#include "testsupport/TestFiles.h"
#include "tools/update-server/harness/LocalUpdateServer.h"

#include <gtest/gtest.h>

#include <QTimer>

#include <memory>
#include <string>

namespace testsupport {

// Keys of the encrypted request fields and upload headers used in tests.
const char* requestKey();
const char* requestIv();
const char* uploadKey();
const char* uploadIv();

// Starts a server below a fresh folder named after `hint`, with a fresh
// test CA filled into `setup.certificates` and the tests' keys where
// `setup` names none. Null, with `error` set, when it does not start.
std::unique_ptr<updateserver::LocalUpdateServer> startLocalServer(updateserver::LocalServerSetup& setup,
                                                                  std::string& error,
                                                                  const std::string& hint = "server");

// Points the deployment at `server`: the CA of `setup`, both API origins
// and the keys `setup` gave the server.
void pointDeploymentAt(const updateserver::LocalUpdateServer& server, const updateserver::LocalServerSetup& setup);

// Lets the requests a "hold" fault of `server` holds go on, from a timer
// of the creating thread's event loop, once the server holds one: a caller
// that gets its answer then knows that loop kept running while it waited.
class ReleaseFromTheEventLoop {
public:
    explicit ReleaseFromTheEventLoop(updateserver::LocalUpdateServer& server);
    bool released() const { return mReleased; }

private:
    QTimer mTimer;
    bool mReleased = false;
};

// A test suite fixture that runs one server for the whole suite and, before
// each test, points the deployment at it and clears its faults and journal;
// after it, lets the answers the test held go.
// A suite that serves data of its own defines its SetUpTestSuite as a call
// of startSuiteServer with that setup, or of startSuiteServerOnOwnData.
class LocalServerTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { startSuiteServer({}); }
    static void startSuiteServer(updateserver::LocalServerSetup setup);
    // On a data folder of the suite's own (the sample's server.json and an
    // empty files/ folder with `filesSubfolder` in it); returns the folder.
    static std::string startSuiteServerOnOwnData(const std::string& filesSubfolder = "");
    static void TearDownTestSuite();
    void SetUp() override;
    void TearDown() override;

    static updateserver::LocalUpdateServer& server() { return *sServer; }
    static std::string url(const std::string& path) { return sServer->origin() + path; }

    static inline std::unique_ptr<updateserver::LocalUpdateServer> sServer;
    static inline updateserver::LocalServerSetup sSetup;
    static inline updateserver::TestCertificates sCerts;
};

} // namespace testsupport
