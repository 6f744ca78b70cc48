#pragma once
// A test suite fixture that runs the local update server for the whole
// suite, over HTTPS with a throwaway CA that the client trusts through the
// deployment's "CaFile", and points the API origins at it.
#include "foundation/Deployment.h"
#include "testsupport/TestFiles.h"
#include "tools/update-server/harness/LocalUpdateServer.h"

#include <gtest/gtest.h>

#include <memory>

namespace testing_local {

// Keys of the encrypted request fields and upload headers used in tests.
inline const char* requestKey() { return "0123456789abcdef0123456789abcdef"; }
inline const char* requestIv() { return "fedcba9876543210"; }
inline const char* uploadKey() { return "tests-upload-key-32-bytes-long!!"; }
inline const char* uploadIv() { return "tests-upload-iv!"; }

class LocalServerTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        std::string error;
        const std::string dir = testsupport::makeTempDir("server");
        ASSERT_TRUE(updateserver::makeTestCertificates(dir + "/trusted", sCerts, error)) << error;
        sServer = std::make_unique<updateserver::LocalUpdateServer>();
        updateserver::LocalServerSetup setup;
        setup.certificates = sCerts;
        setup.requestKey = requestKey();
        setup.requestIv = requestIv();
        setup.uploadKey = uploadKey();
        setup.uploadIv = uploadIv();
        ASSERT_TRUE(sServer->start(setup, dir + "/work", error)) << error;
    }

    static void TearDownTestSuite()
    {
        if (sServer)
            sServer->stop();
        sServer.reset();
    }

    void SetUp() override
    {
        ASSERT_TRUE(sServer && sServer->port() > 0);
        deployment::setValues({{"CaFile", sCerts.caFile},
                               {"ServerOrigin", sServer->origin()},
                               {"ServerOriginEU", sServer->origin()},
                               {"AesType2Key", requestKey()},
                               {"AesType2Iv", requestIv()},
                               {"AesType4Key", uploadKey()},
                               {"AesType4Iv", uploadIv()}});
        sServer->clearFault();
        sServer->clearRequests();
    }

    void TearDown() override
    {
        if (sServer)
            sServer->clearFault();
    }

    static updateserver::LocalUpdateServer& server() { return *sServer; }
    static std::string url(const std::string& path) { return sServer->origin() + path; }

    static inline std::unique_ptr<updateserver::LocalUpdateServer> sServer;
    static inline updateserver::TestCertificates sCerts;
};

} // namespace testing_local
