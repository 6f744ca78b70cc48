#pragma once
// Runs the local update server as a child process on a free loopback port,
// for tests: certificates from a throwaway test CA, the generated sample
// data, a journal of the requests it received and a fault switch.
#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

class QProcess;

namespace updateserver {

struct TestCertificates {
    std::string caFile;      // the CA a client must trust
    std::string certFile;    // the server's certificate
    std::string keyFile;
};

// Makes a CA and a server certificate for 127.0.0.1 into `folder`.
bool makeTestCertificates(const std::string& folder, TestCertificates& out, std::string& error);

// The generated sample data folder (server.json, files/, package.json).
std::string sampleDataDir();

// Makes `folder`/data with the sample's server.json and an empty files/
// folder (plus `filesSubfolder` inside it, when given), for tests that
// serve files of their own. Returns the data folder.
std::string makeOwnDataDir(const std::string& folder, const std::string& filesSubfolder = "");

struct LocalServerSetup {
    std::string dataDir;  // empty: the sample data
    TestCertificates certificates;
    std::string requestKey, requestIv;  // encrypted request fields
    std::string uploadKey, uploadIv;    // vehicle-data upload headers
    bool plainHttp = false;             // no TLS: a host that offers only http
};

class LocalUpdateServer {
public:
    LocalUpdateServer();
    ~LocalUpdateServer();

    // `workDir` receives the journal and the control file.
    bool start(const LocalServerSetup& setup, const std::string& workDir, std::string& error);
    void stop();
    // Ends the server at once, its connections cut in the middle of their
    // answers, as a host that went down.
    void kill();
    // Waits (up to `timeoutMs`) until the server ended by itself, as a
    // fault that takes it down does; then it is stopped as after kill().
    bool waitForEnd(int timeoutMs);
    // Starts the stopped server again as it was (the same port, setup and
    // journal; no fault), as a host that went down and came back.
    bool restart(std::string& error);
    bool running() const;

    int port() const { return mPort; }
    std::string origin() const;  // "https://127.0.0.1:PORT" ("http://" without TLS)

    // The requests received so far, oldest first.
    std::vector<nlohmann::json> requests() const;
    // Those whose path is `path`.
    std::vector<nlohmann::json> requestsTo(const std::string& path) const;
    // Waits (up to `timeoutMs`) until `count` requests to `path` are in
    // the journal, which the server writes just after answering.
    std::vector<nlohmann::json> waitForRequests(const std::string& path, size_t count, int timeoutMs = 3000) const;
    void clearRequests();

    // Faults, in the form of the server's fault.json ({"status": 500, ...}).
    void setFault(const nlohmann::json& fault);
    void clearFault();

    // The answers a fault with "hold" keeps back: how many wait now, a
    // wait (up to `timeoutMs`) until `count` do, and their release. The
    // release lets every answer of the faults set so far go, those held and
    // those still to come, and waits (up to `timeoutMs`) until the held ones
    // are made and in the journal; false when some still wait then.
    size_t heldAnswers() const;
    bool waitForHeld(size_t count, int timeoutMs = 30000) const;
    bool releaseHeld(int timeoutMs = 30000);

private:
    bool launch(int port, std::string& error);

    std::unique_ptr<QProcess> mProcess;
    LocalServerSetup mSetup;
    std::string mJournal;
    std::string mControlDir;
    int mPort = 0;
    int mLastPort = 0;
    int mFaultSerial = 0;
    bool mPlainHttp = false;
};

// Starts a server whose files go below `folder`, with a fresh test CA
// (folder/ca) filled into `setup.certificates`. Null, with `error` set,
// when either fails.
std::unique_ptr<LocalUpdateServer> startWithTestCa(const std::string& folder, LocalServerSetup& setup,
                                                   std::string& error);

} // namespace updateserver
