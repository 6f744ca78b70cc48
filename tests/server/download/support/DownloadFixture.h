#pragma once
// Runs the local update server for a suite and builds download services
// with short timings against its sample package (a plain file and a split
// zip of four volumes).
#include "server/download/support/RecordingListener.h"
#include "server/api/VehicleInfo.h"
#include "server/download/DownloadService.h"
#include "testsupport/LocalServer.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <string>

class DownloadServerTest : public testsupport::LocalServerTest {
protected:
    void SetUp() override;
    void TearDown() override;

    static DownloadTimings shortTimings();
    // The sample vehicle whose INF the server holds.
    static VehicleInfo vehicle();
    // The sample INF as the server sends it.
    static std::string infText();
    // What the sample package holds (package.json of the sample data).
    static const nlohmann::json& package();
    static std::string servedFile(const std::string& urlPath);

    // A service on the sample INF (or `inf`), saving below mSavePath.
    std::unique_ptr<DownloadService> makeService(const std::string& inf = std::string(), DownloadHost host = {},
                                                 DownloadTimings timings = shortTimings());
    void start(DownloadService& service, int diskType = 0);

    std::string plainPath() const;               // local path of the plain file
    std::string volumePath(int volume) const;    // 1 .. 4, local names
    std::string journalPath() const;
    // GET requests to `path` and their Range headers ("" when none).
    std::vector<std::string> rangesOf(const std::string& path) const;
    size_t countOf(const std::string& method, const std::string& path) const;
    // Waits until `fact` holds, looking again every few milliseconds, for
    // up to `timeoutMs`; false when it never did.
    static bool waitFor(const std::function<bool()>& fact, int timeoutMs = 30000);

    RecordingListener mListener;
    std::string mSavePath;
};
