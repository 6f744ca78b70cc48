#include "UpdateServer.h"

#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <thread>

namespace updateserver {

namespace {

const char* const kText = "text/plain; charset=utf-8";
// A request header the fault switch adds to mark an answer it changes once
// the file is served.
const char* const kWrongRangeMark = "X-Fault-Wrong-Range";

// The slow or rate fault of the request this connection thread is answering: taken
// before routing, played once the answer is ready (both run on the thread
// that serves the request).
thread_local Fault tSlowAnswer;
// Whether the answer this connection thread is making was held back.
thread_local bool tHeldAnswer = false;

nlohmann::json parseBody(const std::string& body)
{
    nlohmann::json doc = nlohmann::json::parse(body, nullptr, false);
    return doc.is_object() ? doc : nlohmann::json::object();
}

std::string str(const nlohmann::json& doc, const char* key)
{
    auto it = doc.find(key);
    return it != doc.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// One path component of letters, digits, ".", "_" and "-", not "." or "..".
bool isSafeComponent(const std::string& name)
{
    if (name.empty() || name == "." || name == "..")
        return false;
    for (char c : name)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '_' || c == '-'))
            return false;
    return true;
}

// The file a request path names below the data folder's "files", or ""
// when the path leaves it or holds anything but safe components.
std::string filePathFor(const std::string& dataDir, const std::string& requestPath)
{
    std::string path = dataDir + "/files";
    std::stringstream parts(requestPath);
    std::string part;
    bool any = false;
    while (std::getline(parts, part, '/')) {
        if (part.empty())
            continue;  // repeated slashes
        if (!isSafeComponent(part))
            return std::string();
        path += "/" + part;
        any = true;
    }
    return any ? path : std::string();
}

bool readWhole(const std::string& path, std::string& bytes)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::stringstream buffer;
    buffer << in.rdbuf();
    bytes = buffer.str();
    return true;
}

bool endsWith(const std::string& text, const std::string& tail)
{
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

} // namespace

UpdateServer::UpdateServer() = default;
UpdateServer::~UpdateServer() = default;

bool UpdateServer::setUp(const ServerOptions& options, std::string& error)
{
    mOptions = options;
    if (!mData.load(options.dataDir, error))
        return false;
    if (!options.journalFile.empty() && !mJournal.open(options.journalFile)) {
        error = "cannot write " + options.journalFile;
        return false;
    }
    mFaults.setFixed(options.fault);
    if (!options.controlDir.empty()) {
        mFaults.setControlFile(options.controlDir + "/fault.json");
        mHeld.setControlDir(options.controlDir);
    }
    if (options.plainHttp)
        mServer = std::make_unique<httplib::Server>();
    else
        mServer = std::make_unique<httplib::SSLServer>(options.certFile.c_str(), options.keyFile.c_str());
    if (!mServer->is_valid()) {
        error = "cannot load certificate " + options.certFile + " or key " + options.keyFile;
        return false;
    }
    installRoutes();
    if (options.port == 0) {
        mPort = mServer->bind_to_any_port("127.0.0.1");
    } else {
        mPort = mServer->bind_to_port("127.0.0.1", options.port) ? options.port : -1;
    }
    if (mPort <= 0) {
        error = "cannot bind 127.0.0.1";
        return false;
    }
    return true;
}

void UpdateServer::run()
{
    mServer->listen_after_bind();
}

void UpdateServer::stop()
{
    mHeld.stop();
    if (mServer)
        mServer->stop();
}

std::string UpdateServer::origin(const httplib::Request& req) const
{
    const std::string host = req.get_header_value("Host");
    return scheme() + "://" + (host.empty() ? "127.0.0.1:" + std::to_string(mPort) : host);
}

std::string UpdateServer::decrypt(const std::string& value) const
{
    if (value.empty())
        return std::string();
    std::string plain;
    return decryptField(mOptions.requestKey, value, plain) ? plain : std::string("<not decryptable>");
}

void UpdateServer::installRoutes()
{
    httplib::Server& s = *mServer;
    // As a production server: a client keeps its connection for a whole
    // batch (the library's own default closes it after five requests), and
    // an answer's pieces are not held back waiting for acknowledgements.
    s.set_keep_alive_max_count(1000);
    s.set_tcp_nodelay(true);
    s.set_pre_routing_handler([this](const httplib::Request& req, httplib::Response& res) {
        return applyFault(req, res) ? httplib::Server::HandlerResponse::Handled
                                    : httplib::Server::HandlerResponse::Unhandled;
    });
    // Recorded before the answer leaves, so a client that has its answer
    // always finds its request in the journal.
    s.set_post_routing_handler([this](const httplib::Request& req, httplib::Response& res) {
        if (req.has_header(kWrongRangeMark) && res.status == 200) {
            // The whole file as a part that starts one byte late.
            const std::string size = std::to_string(res.body.size());
            res.status = 206;
            res.set_header("Content-Range", "bytes 1-" + size + "/" + size);
        }
        record(req, res);
        if (tHeldAnswer) {
            tHeldAnswer = false;
            mHeld.answered();
        }
        playSlowAnswer(req, res);
    });

    s.Post("/api/GetGUIDV2", [this](const httplib::Request& req, httplib::Response& res) { onGuid(req, res); });
    s.Post("/api/ChkRegistV2", [this](const httplib::Request& req, httplib::Response& res) { onRegister(req, res); });
    s.Post("/api/ChkDownV2", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(ServerData::resultAnswer(200, "OK"), kText);
    });
    s.Post("/api/GetLanguageV2", [this](const httplib::Request&, httplib::Response& res) {
        res.set_content(mData.languageAnswer(), kText);
    });
    s.Post("/api/chkRegionV2", [this](const httplib::Request&, httplib::Response& res) {
        res.set_content(mData.regionAnswer(), kText);
    });
    s.Post("/api/chkPrivateV2", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(ServerData::resultAnswer(200, "OK"), kText);
    });
    s.Post("/api/SetDownErrorLogV2", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(ServerData::resultAnswer(200, "OK"), kText);
    });
    s.Get(R"(/api/([^/]*)/([^/]*)/([^/]*)/GetNotice)",
          [this](const httplib::Request& req, httplib::Response& res) { onNotice(req, res); });
    s.Post("/offlinevcrm/data.do", [this](const httplib::Request& req, httplib::Response& res) { onUpload(req, res); });
    s.Get(R"(/(inf|img|pkg|UPDATE_PROGRAM_DOWNLOAD)/.*)", [this](const httplib::Request& req, httplib::Response& res) { onFile(req, res); });
    s.Get(R"(/([^/]+)/([^/]+)/systemGuide/v2/([^/]+))",
          [this](const httplib::Request& req, httplib::Response& res) { onSystemGuide(req, res); });
}

bool UpdateServer::applyFault(const httplib::Request& req, httplib::Response& res)
{
    const Fault fault = mFaults.take(req.path, req.method);
    if (!fault.any())
        return false;
    if (fault.hold)
        tHeldAnswer = mHeld.hold(fault.serial);
    if (fault.delayMs > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(fault.delayMs));
    if (fault.ignoreRange || fault.slow || (fault.wrongRange && !req.ranges.empty())) {
        // The request object belongs to the server's connection loop; it
        // is not const there.
        auto& request = const_cast<httplib::Request&>(req);
        request.ranges.clear();
        if (fault.wrongRange)
            request.set_header(kWrongRangeMark, "1");
    }
    if (!fault.location.empty()) {
        res.status = fault.status != 0 ? fault.status : 302;
        res.set_header("Location", fault.location);
        return true;
    }
    if (fault.status != 0) {
        res.status = fault.status;
        res.set_content("fault " + std::to_string(fault.status), kText);
        return true;
    }
    if (fault.result != 0) {
        res.status = 200;
        res.set_content(ServerData::resultAnswer(fault.result, fault.resultText), kText);
        return true;
    }
    if (fault.page) {
        res.status = 200;
        res.set_content("<html><head><title>Service unavailable</title></head><body><p>The service is not "
                        "available at the moment. Please try again later.</p></body></html>",
                        "text/html; charset=utf-8");
        return true;
    }
    if (fault.empty) {
        res.status = 200;
        res.set_content("", kText);
        return true;
    }
    if (fault.redirectLoop) {
        // Back to the same address, for ever.
        res.status = 302;
        res.set_header("Location", origin(req) + req.target);
        return true;
    }
    if (fault.longHeaderBytes > 0) {
        res.status = 200;
        res.set_header("X-Fault-Long", std::string(static_cast<size_t>(fault.longHeaderBytes), 'h'));
        res.set_content("long header", kText);
        return true;
    }
    if (fault.hang) {
        // The headers announce a body that never comes: the client decides
        // when to give up, and the connection's thread is free once it did.
        res.status = 200;
        res.set_content_provider(4096, "application/octet-stream", [](size_t, size_t, httplib::DataSink& sink) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            return sink.is_writable();
        });
        return true;
    }
    if (fault.hugeBytes > 0) {
        // Made as it goes: the server holds one piece, however large the answer.
        res.status = 200;
        const auto total = static_cast<size_t>(fault.hugeBytes);
        auto piece = std::make_shared<std::string>(64 * 1024, 'x');
        if (fault.hugeChunked) {
            auto sent = std::make_shared<size_t>(0);
            res.set_chunked_content_provider("application/octet-stream",
                                             [piece, sent, total](size_t, httplib::DataSink& sink) {
                                                 const size_t n = std::min(piece->size(), total - *sent);
                                                 if (n == 0) {
                                                     sink.done();
                                                     return true;
                                                 }
                                                 *sent += n;
                                                 return sink.write(piece->data(), n);
                                             });
        } else {
            res.set_content_provider(total, "application/octet-stream",
                                     [piece](size_t, size_t length, httplib::DataSink& sink) {
                                         return sink.write(piece->data(), std::min(piece->size(), length));
                                     });
        }
        return true;
    }
    if (fault.trickleMs > 0) {
        // A server that keeps the transfer alive without ever finishing it
        // in reasonable time: one byte of 4 KiB at a time.
        res.status = 200;
        const int pause = fault.trickleMs;
        res.set_content_provider(4096, "application/octet-stream",
                                 [pause](size_t, size_t, httplib::DataSink& sink) {
                                     std::this_thread::sleep_for(std::chrono::milliseconds(pause));
                                     return sink.write(" ", 1);
                                 });
        return true;
    }
    if (fault.drop) {
        // Announce a body, send part of it, then close the connection.
        res.status = 200;
        const size_t announced = 65536;
        res.set_content_provider(announced, "application/octet-stream",
                                 [](size_t offset, size_t, httplib::DataSink& sink) {
                                     if (offset > 0)
                                         return false;
                                     const std::string half(announced / 2, 'x');
                                     sink.write(half.data(), half.size());
                                     return true;
                                 });
        return true;
    }
    if (fault.slow || fault.bytesPerSecond() > 0 || fault.cutBytes > 0 || fault.noLength || fault.truncateBytes > 0)
        tSlowAnswer = fault;
    return false;  // only slowed down or Range dropped: serve normally
}

void UpdateServer::playSlowAnswer(const httplib::Request& req, httplib::Response& res)
{
    const Fault fault = tSlowAnswer;
    tSlowAnswer = Fault();
    if (fault.truncateBytes > 0 && res.body.size() > static_cast<size_t>(fault.truncateBytes)) {
        res.body.resize(static_cast<size_t>(fault.truncateBytes));
        res.headers.erase("Content-Length");
        res.set_header("Content-Length", std::to_string(res.body.size()));
    }
    if ((fault.cutBytes > 0 || fault.noLength) && !fault.slow) {
        playCutAnswer(req, res, fault.cutBytes, fault.noLength);
        return;
    }
    if (fault.bytesPerSecond() > 0 && !fault.slow) {
        playNarrowLine(req, res, fault.bytesPerSecond(), fault.downAfterBytes);
        return;
    }
    if (!fault.slow)
        return;
    // Headers held back; nothing has been sent yet.
    std::this_thread::sleep_for(std::chrono::milliseconds(fault.holdMs));
    if (res.body.empty())
        return;
    const std::string type = res.get_header_value("Content-Type");
    res.headers.erase("Content-Type");  // set again below, once
    auto body = std::make_shared<std::string>(std::move(res.body));
    res.body.clear();
    const int byteMs = fault.byteMs;
    res.set_content_provider(body->size(), type, [body, byteMs](size_t offset, size_t, httplib::DataSink& sink) {
        std::this_thread::sleep_for(std::chrono::milliseconds(byteMs));
        return sink.write(body->data() + offset, 1);
    });
}

namespace {

// Sends the body of an answer made already through the provider `play`
// makes of it. The body is the answer's bytes (a Range cut out, its headers
// set): the server must not cut it again. The request belongs to the
// connection loop, where it is not const.
void replayBody(const httplib::Request& req, httplib::Response& res,
                const std::function<httplib::ContentProvider(std::shared_ptr<std::string>)>& play)
{
    if (res.body.empty())
        return;
    const_cast<httplib::Request&>(req).ranges.clear();
    const std::string type = res.get_header_value("Content-Type");
    res.headers.erase("Content-Type");
    auto body = std::make_shared<std::string>(std::move(res.body));
    res.body.clear();
    const size_t size = body->size();
    res.set_content_provider(size, type, play(std::move(body)));
}

} // namespace

void UpdateServer::playNarrowLine(const httplib::Request& req, httplib::Response& res, int bytesPerSecond,
                                  long long downAfterBytes)
{
    // A tenth of the rate every 100 ms.
    const size_t piece = std::max<size_t>(1, static_cast<size_t>(bytesPerSecond) / 10);
    replayBody(req, res, [this, piece, downAfterBytes](std::shared_ptr<std::string> body) -> httplib::ContentProvider {
        return [this, body, piece, downAfterBytes](size_t offset, size_t length, httplib::DataSink& sink) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            const size_t n = std::min(piece, length);
            if (!sink.write(body->data() + offset, n))
                return false;
            if (downAfterBytes > 0 && (mNarrowBytesSent += static_cast<long long>(n)) >= downAfterBytes) {
                // Gone, its connections cut in the middle of their answers.
                std::fprintf(stderr, "down after %lld bytes\n", mNarrowBytesSent.load());
                std::_Exit(0);
            }
            return true;
        };
    });
}

void UpdateServer::playCutAnswer(const httplib::Request& req, httplib::Response& res, long long cutBytes,
                                 bool noLength)
{
    if (noLength) {
        // No length: the body ends where the connection does. A provider
        // that is done lets the server close the connection cleanly (once
        // its keep-alive wait for a next request is over); one that fails
        // has it closed at once.
        if (res.body.empty())
            return;
        const_cast<httplib::Request&>(req).ranges.clear();
        const std::string type = res.get_header_value("Content-Type");
        res.headers.erase("Content-Type");
        res.headers.erase("Content-Length");
        auto body = std::make_shared<std::string>(std::move(res.body));
        res.body.clear();
        const size_t keep = cutBytes > 0 ? std::min(body->size(), static_cast<size_t>(cutBytes)) : body->size();
        const bool cut = keep < body->size() || cutBytes > 0;
        res.set_content_provider(type, [body, keep, cut](size_t offset, httplib::DataSink& sink) {
            if (offset < keep)
                return sink.write(body->data() + offset, keep - offset);
            if (cut)
                return false;
            sink.done();
            return true;
        });
        return;
    }
    replayBody(req, res, [cutBytes](std::shared_ptr<std::string> body) -> httplib::ContentProvider {
        const size_t keep = std::min(body->size(), static_cast<size_t>(cutBytes));
        // Past the cut the provider fails, and the server closes the connection.
        return [body, keep](size_t offset, size_t length, httplib::DataSink& sink) {
            return offset < keep && sink.write(body->data() + offset, std::min(length, keep - offset));
        };
    });
}

nlohmann::json UpdateServer::readableBody(const httplib::Request& req) const
{
    nlohmann::json body = parseBody(req.body);
    if (req.path == "/api/ChkRegistV2") {
        if (body.contains("D1"))
            body["D1"] = decrypt(str(body, "D1"));
        if (body.contains("D3"))
            body["D3"] = str(body, "D3").empty() ? "" : "<password>";
    } else if (req.path == "/api/ChkDownV2" || req.path == "/api/chkPrivateV2") {
        if (body.contains("D1"))
            body["D1"] = decrypt(str(body, "D1"));
    } else if (req.path == "/api/SetDownErrorLogV2") {
        if (body.contains("UserID"))
            body["UserID"] = decrypt(str(body, "UserID"));
    }
    return body;
}

void UpdateServer::record(const httplib::Request& req, const httplib::Response& res)
{
    nlohmann::json entry;
    entry["method"] = req.method;
    entry["path"] = req.path;
    entry["status"] = res.status;
    entry["remotePort"] = req.remote_port; // one per client connection
    nlohmann::json headers = nlohmann::json::object();
    for (const auto& h : req.headers) {
        std::string name = h.first;
        for (auto& c : name)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        headers[name] = h.second;
    }
    entry["headers"] = headers;
    if (req.method == "POST" && !req.is_multipart_form_data()) {
        entry["bodySize"] = req.body.size();
        entry["body"] = readableBody(req);
        // The exact bytes, for the bodies that carry no secret.
        if (req.path != "/api/ChkRegistV2")
            entry["rawBody"] = req.body;
    }
    if (req.is_multipart_form_data()) {
        nlohmann::json parts = nlohmann::json::array();
        for (const auto& f : req.files)
            parts.push_back({{"name", f.second.name}, {"fileName", f.second.filename},
                             {"size", f.second.content.size()}, {"contentType", f.second.content_type},
                             {"value", f.second.filename.empty() ? f.second.content : std::string()}});
        entry["form"] = parts;
    }
    if (req.path == "/offlinevcrm/data.do") {
        nlohmann::json decrypted = nlohmann::json::object();
        for (const char* name : {"msgCode", "apiVersion", "termCode"}) {
            std::string plain;
            const std::string value = req.get_header_value(name);
            decrypted[name] = decryptField(mOptions.uploadKey, value, plain) ? plain : "<not decryptable>";
        }
        entry["uploadHeaders"] = decrypted;
    }
    if (req.has_header("Range"))
        entry["range"] = req.get_header_value("Range");
    mJournal.write(entry);
}

void UpdateServer::onGuid(const httplib::Request& req, httplib::Response& res)
{
    const std::string region = str(parseBody(req.body), "D1");
    char digits[32];
    std::snprintf(digits, sizeof digits, "%08d%08x", ++mGuidCounter, 0x5eedu);
    res.set_content(ServerData::resultAnswer(200, region + digits), kText);
}

void UpdateServer::onRegister(const httplib::Request& req, httplib::Response& res)
{
    const nlohmann::json body = parseBody(req.body);
    const std::string brand = str(body, "D2");
    const std::string id = decrypt(str(body, "D1"));
    std::string password;
    const std::string encryptedPassword = str(body, "D3");
    if (!encryptedPassword.empty() && !decryptField(mOptions.requestKey, encryptedPassword, password))
        password = std::string();
    if (!mData.knowsBrand(brand)) {
        res.set_content(ServerData::resultAnswer(900, "unknown brand"), kText);
        return;
    }
    if (str(body, "D1").empty() && encryptedPassword.empty()) {
        const std::vector<std::string> vehicles = mData.guestVehicles(brand, str(body, "D4"));
        res.set_content(mData.vehicleListAnswer("guest", vehicles, origin(req)), kText);
        return;
    }
    // The answers a refused login tells apart: the id or the password
    // wrong (400); the account's own refusal, whose text is the guide page
    // the user is sent to.
    const Account* account = mData.findAccount(brand, id);
    if (!account || account->userType != str(body, "D6")
        || (account->password != password && account->refusal != 402)) {
        res.set_content(ServerData::resultAnswer(400, "invalid id or password"), kText);
        return;
    }
    if (account->refusal != 0) {
        res.set_content(ServerData::resultAnswer(account->refusal, origin(req) + "/guide/account/" + account->id),
                        kText);
        return;
    }
    res.set_content(mData.vehicleListAnswer(account->id, account->vehicles, origin(req)), kText);
}

void UpdateServer::onNotice(const httplib::Request& req, httplib::Response& res)
{
    res.set_content(mData.noticeXml(req.matches[1]), "application/xml; charset=utf-8");
}

void UpdateServer::onUpload(const httplib::Request& req, httplib::Response& res)
{
    if (!req.is_multipart_form_data() || !req.has_file("name")) {
        res.status = 400;
        res.set_content("<html>no file</html>", "text/html");
        return;
    }
    res.set_content("{\"result\":\"OK\"}", "application/json");
}

void UpdateServer::onFile(const httplib::Request& req, httplib::Response& res)
{
    const std::string path = filePathFor(mData.dataDir(), req.path);
    std::string bytes;
    if (path.empty() || !readWhole(path, bytes)) {
        res.status = 404;
        res.set_content("not found", kText);
        return;
    }
    if (endsWith(path, ".inf")) {
        // INF files name their package host through this placeholder.
        const std::string marker = "@ORIGIN@";
        for (size_t at = bytes.find(marker); at != std::string::npos; at = bytes.find(marker, at))
            bytes.replace(at, marker.size(), origin(req));
    }
    // The version of the file, as a web server names it: a strong ETag of
    // its bytes. A Range under an If-Range of another version is answered
    // with the whole file.
    char tag[40];
    std::snprintf(tag, sizeof tag, "\"%zx-%zx\"", std::hash<std::string>()(bytes), bytes.size());
    res.set_header("ETag", tag);
    if (req.has_header("If-Range") && req.get_header_value("If-Range") != tag)
        const_cast<httplib::Request&>(req).ranges.clear();
    const char* type = endsWith(path, ".png")   ? "image/png"
                     : endsWith(path, ".svg") ? "image/svg+xml"
                                              : "application/octet-stream";
    res.set_content(bytes, type);
}

void UpdateServer::onSystemGuide(const httplib::Request& req, httplib::Response& res)
{
    // files/guide/<region>/<language>/<platform>.html; the components are
    // checked as any file path's.
    const std::string path = filePathFor(mData.dataDir(), "/guide/" + std::string(req.matches[1]) + "/"
                                                              + std::string(req.matches[2]) + "/"
                                                              + std::string(req.matches[3]));
    std::string bytes;
    if (path.empty() || !readWhole(path + ".html", bytes)) {
        res.status = 404;
        res.set_content("not found", kText);
        return;
    }
    res.set_content(bytes, "text/html; charset=utf-8");
}

} // namespace updateserver
