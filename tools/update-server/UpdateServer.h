#pragma once
// The local update server: the update server's API, the vehicle-data
// upload, the package, INF and image files of a data folder and its system
// guide pages, over HTTPS
// (or plain http, to play a host that offers no TLS) on 127.0.0.1 only.
#include "FaultSwitch.h"
#include "HeldAnswers.h"
#include "RequestJournal.h"
#include "ServerCipher.h"
#include "ServerData.h"

#include <atomic>
#include <memory>
#include <string>

namespace httplib {
class Server;
struct Request;
struct Response;
}

namespace updateserver {

struct ServerOptions {
    std::string dataDir;
    std::string certFile;
    std::string keyFile;
    bool plainHttp = false;  // no TLS: certFile and keyFile are not used
    int port = 0;  // 0: any free port
    std::string journalFile;
    std::string controlDir;  // holds fault.json; empty: no control file
    CipherKey requestKey;    // the encrypted request fields
    CipherKey uploadKey;     // the vehicle-data upload headers
    Fault fault;
};

class UpdateServer {
public:
    UpdateServer();
    ~UpdateServer();

    // Loads the data and binds; false with a message on failure.
    bool setUp(const ServerOptions& options, std::string& error);
    int port() const { return mPort; }
    std::string scheme() const { return mOptions.plainHttp ? "http" : "https"; }
    // Serves until stop() is called.
    void run();
    void stop();

private:
    void installRoutes();
    // Applies the fault switch; true when the fault answered the request.
    bool applyFault(const httplib::Request& req, httplib::Response& res);
    // Holds the answer's headers back and sends its body a byte at a time
    // when the request drew a slow fault.
    void playSlowAnswer(const httplib::Request& req, httplib::Response& res);
    // The body at `bytesPerSecond`; the process ends once the narrow lines
    // sent `downAfterBytes` together (0: never).
    void playNarrowLine(const httplib::Request& req, httplib::Response& res, int bytesPerSecond,
                        long long downAfterBytes);
    // The real answer (a Range kept), its connection closed after `cutBytes`
    // bytes of its body; with `noLength` the whole answer (no Range) without
    // a Content-Length, closed cleanly after its body unless `cutBytes` cuts it.
    static void playCutAnswer(const httplib::Request& req, httplib::Response& res, long long cutBytes,
                              bool noLength);
    void record(const httplib::Request& req, const httplib::Response& res);
    nlohmann::json readableBody(const httplib::Request& req) const;
    std::string origin(const httplib::Request& req) const;
    std::string decrypt(const std::string& value) const;

    void onGuid(const httplib::Request& req, httplib::Response& res);
    void onRegister(const httplib::Request& req, httplib::Response& res);
    void onNotice(const httplib::Request& req, httplib::Response& res);
    void onUpload(const httplib::Request& req, httplib::Response& res);
    void onFile(const httplib::Request& req, httplib::Response& res);
    // The system guide page of a region, site language and platform key.
    void onSystemGuide(const httplib::Request& req, httplib::Response& res);

    ServerOptions mOptions;
    ServerData mData;
    FaultSwitch mFaults;
    HeldAnswers mHeld;
    RequestJournal mJournal;
    std::unique_ptr<httplib::Server> mServer;
    std::atomic<int> mGuidCounter{0};
    std::atomic<long long> mNarrowBytesSent{0};
    int mPort = 0;
};

} // namespace updateserver
