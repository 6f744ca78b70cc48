#pragma once
// A suite of download tests against one nginx on loopback for the whole
// suite: plain http allowed, the connectivity probe answered yes, a fresh
// save folder and an empty request log before each test. Header-only.
#include "testsupport/NginxServer.h"
#include "server/download/support/RecordingListener.h"

#include "foundation/Deployment.h"
#include "server/api/InternetService.h"
#include "testsupport/TestFiles.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class NginxSuite : public ::testing::Test {
protected:
    // From the suite's SetUpTestSuite: `writeFiles` fills the web root
    // (below a fresh folder named after `hint`), then nginx serves it, its
    // /slow/ location at `slowRate`.
    static void startNginx(const std::string& hint, const std::function<void(const std::string& root)>& writeFiles,
                           const std::string& slowRate)
    {
        if (!NginxServer::available())
            return;
        const std::string dir = testsupport::makeTempDir(hint);
        sRoot = dir + "/www";
        writeFiles(sRoot);
        sServer = std::make_unique<NginxServer>();
        std::string error;
        if (!sServer->start(dir, sRoot, slowRate, error)) {
            sServer.reset();
            sError = error;
        }
    }
    static void TearDownTestSuite() { sServer.reset(); }

    void SetUp() override
    {
        if (!NginxServer::available())
            GTEST_SKIP() << "nginx is not installed (" << NginxServer::program() << ")";
        ASSERT_TRUE(sServer) << sError;
        deployment::setValue("AllowPlainHttp", "true");
        InternetService::getInstance().setProbe([] { return true; });
        sServer->clearRequests();
        mSavePath = testsupport::makeTempDir("save");
    }
    void TearDown() override
    {
        deployment::setValue("AllowPlainHttp", "");
        InternetService::getInstance().setProbe({});
    }

    static std::vector<NginxServer::Request> getsIn(const std::vector<NginxServer::Request>& all,
                                                     const std::string& path)
    {
        std::vector<NginxServer::Request> list;
        for (const auto& r : all)
            if (r.method == "GET" && r.path == path)
                list.push_back(r);
        return list;
    }
    // The GETs to `path` once at least `count` of them are in nginx's log,
    // which it writes after the answer has left.
    static std::vector<NginxServer::Request> gets(const std::string& path, size_t count = 1)
    {
        return getsIn(sServer->waitForRequests([&](const std::vector<NginxServer::Request>& all) {
            return getsIn(all, path).size() >= count;
        }), path);
    }

    RecordingListener mListener;
    std::string mSavePath;
    static inline std::unique_ptr<NginxServer> sServer;
    static inline std::string sRoot;
    static inline std::string sError;
};
