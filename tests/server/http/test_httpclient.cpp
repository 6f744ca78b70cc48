// The HTTP client against the local update server over verified TLS.
#include "server/http/HttpClient.h"
#include "server/http/TransferFault.h"

#include "foundation/ApplicationContext.h"
#include "server/api/ServerRequests.h"
#include "server/api/ServerResponse.h"
#include "testsupport/LocalServer.h"

#include <QTcpServer>
#include <QTcpSocket>

#include <fstream>
#include <nlohmann/json.hpp>
#include <thread>

using testsupport::LocalServerTest;

namespace {

// Parses the file afresh on each call, so a test takes URLs and sizes from the sample data instead
// of holding copies of them. A missing or malformed package.json makes parse() throw, which fails
// the calling test before any transfer.
nlohmann::json package()
{
    std::ifstream in(updateserver::sampleDataDir() + "/package.json");
    return nlohmann::json::parse(in);
}

// The path is appended straight after "/files", so it must begin with a slash. The tests pass the
// same string to url() and to this function, which is how a downloaded body gets compared with the
// file on disk.
std::string sampleFile(const std::string& urlPath)
{
    return testsupport::readFile(updateserver::sampleDataDir() + "/files" + urlPath);
}

class HttpClientTest : public LocalServerTest {};

TEST_F(HttpClientTest, GetReturnsBodyStatusAndHeaders)
{
    const std::string path = package()["plain"]["url"];
    http::Session session;
    session.setUrl(url(path));
    const http::Response r = session.get();
    ASSERT_EQ(r.error, http::ErrorCode::OK) << r.errorMessage;
    EXPECT_EQ(r.status, 200);
    EXPECT_TRUE(r.isSuccess());
    EXPECT_EQ(r.body, sampleFile(path));
    // The header name is looked up in three spellings here and below, because HTTP header names do
    // not depend on case. The value is compared as text with the number of bytes that arrived.
    EXPECT_EQ(r.header("content-length"), std::to_string(r.body.size()));
    EXPECT_EQ(r.header("CONTENT-LENGTH"), r.header("Content-Length"));
}

TEST_F(HttpClientTest, HeadGivesLengthWithoutBody)
{
    const std::string path = package()["split"]["volumes"][0]["url"];
    http::Session session;
    session.setUrl(url(path));
    const http::Response r = session.head();
    ASSERT_EQ(r.error, http::ErrorCode::OK) << r.errorMessage;
    EXPECT_EQ(r.status, 200);
    EXPECT_TRUE(r.body.empty());
    // A HEAD answer has no body to measure, so the expected length comes from the volume's "size"
    // entry in package.json. That entry must stay equal to the size of the served file.
    EXPECT_EQ(r.header("Content-Length"), std::to_string(package()["split"]["volumes"][0]["size"].get<int>()));
}

TEST_F(HttpClientTest, RangedGetStreamsTheRestIntoTheWriteCallback)
{
    const std::string path = package()["split"]["volumes"][1]["url"];
    const std::string whole = sampleFile(path);
    // Makes sure there is at least one byte from offset 1000 on. Otherwise the range could not be
    // satisfied and substr(1000) would have nothing to compare.
    ASSERT_GT(whole.size(), 1000u);
    std::string received;
    http::Session session;
    session.setUrl(url(path));
    // Offsets count from zero and the open end means up to the last byte, so the first byte
    // received is whole[1000].
    session.addHeader("Range", "bytes=1000-");
    session.setWriteCallback([&](const char* data, size_t size) {
        received.append(data, size);
        return true;
    });
    const http::Response r = session.get();
    ASSERT_EQ(r.error, http::ErrorCode::OK) << r.errorMessage;
    EXPECT_EQ(r.status, 206);
    // With a write callback set, the bytes go to the callback alone and the response body stays
    // empty.
    EXPECT_TRUE(r.body.empty());
    EXPECT_EQ(received, whole.substr(1000));
    // The end position in Content-Range is inclusive, hence the minus one: a file of 5000 bytes
    // gives "bytes 1000-4999/5000".
    EXPECT_EQ(r.header("Content-Range"),
              "bytes 1000-" + std::to_string(whole.size() - 1) + "/" + std::to_string(whole.size()));
}

TEST_F(HttpClientTest, RangeIgnoredByTheServerGivesTheWholeFile)
{
    // A server may ignore Range and send everything. Status 200 instead of 206 then tells the
    // caller that the data starts at byte 0, so code that resumes a download must look at the
    // status before it appends.
    server().setFault({{"ignoreRange", true}});
    const std::string path = package()["plain"]["url"];
    http::Session session;
    session.setUrl(url(path));
    session.addHeader("Range", "bytes=10-");
    const http::Response r = session.get();
    ASSERT_EQ(r.error, http::ErrorCode::OK);
    EXPECT_EQ(r.status, 200);
    EXPECT_EQ(r.body, sampleFile(path));
}

TEST_F(HttpClientTest, ErrorStatusIsAnAnswerButNoSuccess)
{
    // One redirect, one client error and one server error: each must come through as its own
    // status while isSuccess() stays false. Callers therefore can't take the presence of a status
    // as success.
    for (int status : {301, 404, 500}) {
        server().setFault({{"status", status}, {"path", "/api/"}});
        http::Session session;
        session.setUrl(url("/api/GetGUIDV2"));
        session.setBody("{\"D1\":\"KR\"}");
        // With no redirects allowed, the 301 itself is what the caller sees, rather than the
        // answer of some further address.
        session.setMaxRedirects(0);
        const http::Response r = session.post();
        EXPECT_EQ(r.status, status);
        EXPECT_FALSE(r.isSuccess()) << status;
    }
}

TEST_F(HttpClientTest, PostSendsTheBodyExactly)
{
    const std::string body = "{\"D1\":\"KR\"}";
    http::Session session;
    session.setUrl(url("/api/GetGUIDV2"));
    session.setBody(body);
    const http::Response r = session.post();
    ASSERT_TRUE(r.isSuccess()) << r.errorMessage;
    // rfind with position 0 can match only at the very start, so this is a prefix test. What
    // follows the prefix is left open.
    EXPECT_EQ(r.body.rfind("#!#200|KR", 0), 0u) << r.body;
    const auto seen = server().waitForRequests("/api/GetGUIDV2", 1);
    ASSERT_EQ(seen.size(), 1u);
    // Compares the raw bytes the server recorded, so any re-encoding, added line end or lost
    // character on the way would show up here.
    EXPECT_EQ(seen[0]["rawBody"], body);
    // The test sets no user agent, so this pins the one the session sends by default. Only the
    // prefix is compared, which leaves the curl version free to change.
    EXPECT_EQ(seen[0]["headers"]["user-agent"].get<std::string>().rfind("curl/", 0), 0u);
}

TEST_F(HttpClientTest, MultipartFormArrivesWithItsParts)
{
    http::Session session;
    session.setUrl(url("/offlinevcrm/data.do"));
    // The explicit length 10 keeps the zero byte and the text after it; built from the literal
    // alone, the string would end after the 5 bytes of "bytes". The key part has an empty third
    // field and is checked as a plain value, while the part with a file name is checked as a file.
    session.setMultipart({{"key", "file", ""}, {"name", std::string("bytes\0here", 10), "config.zip"}});
    const http::Response r = session.post();
    ASSERT_TRUE(r.isSuccess()) << r.errorMessage;
    // The file content alone is 10 bytes, so the count must be higher once the other part, the
    // boundaries and the part headers are included.
    EXPECT_EQ(r.uploadedBytes > 10, true);
    const auto seen = server().waitForRequests("/offlinevcrm/data.do", 1);
    ASSERT_EQ(seen.size(), 1u);
    const auto& form = seen[0]["form"];
    ASSERT_EQ(form.size(), 2u);
    bool sawFile = false;
    // The parts are told apart by name, so their order does not matter. sawFile is needed because
    // two "key" parts would otherwise pass every check in the loop.
    for (const auto& part : form) {
        if (part["name"] == "name") {
            sawFile = true;
            EXPECT_EQ(part["fileName"], "config.zip");
            EXPECT_EQ(part["size"], 10);
        } else {
            EXPECT_EQ(part["name"], "key");
            EXPECT_EQ(part["value"], "file");
        }
    }
    EXPECT_TRUE(sawFile);
}

TEST_F(HttpClientTest, ProgressCallbackCancels)
{
    const std::string path = package()["split"]["volumes"][0]["url"];
    http::Session session;
    session.setUrl(url(path));
    // Returning true lets the transfer go on. The callback agrees while nothing has been received
    // and refuses at the first report with bytes, so the cancel happens in the middle of the body.
    session.setProgressCallback([](int64_t, int64_t now, int64_t, int64_t) { return now == 0; });
    const http::Response r = session.get();
    EXPECT_EQ(r.error, http::ErrorCode::REQUEST_CANCELLED);
}

TEST_F(HttpClientTest, WriteCallbackRefusalCancels)
{
    const std::string path = package()["split"]["volumes"][0]["url"];
    http::Session session;
    session.setUrl(url(path));
    // Refusing the first block must end the transfer with the same code as a cancel from the
    // progress callback, so callers handle both in one way.
    session.setWriteCallback([](const char*, size_t) { return false; });
    EXPECT_EQ(session.get().error, http::ErrorCode::REQUEST_CANCELLED);
}

TEST_F(HttpClientTest, SlowAnswerTimesOut)
{
    // The answer is held until the client gave up: it never comes in time.
    server().setFault({{"hold", true}, {"path", "/api/"}});
    http::Session session;
    session.setUrl(url("/api/GetGUIDV2"));
    session.setBody("{}");
    session.setTimeoutMs(300);
    const http::Response r = session.post();
    EXPECT_EQ(r.error, http::ErrorCode::OPERATION_TIMEDOUT);
    // No status line arrived before the timeout, so the status keeps its 0. That sets this apart
    // from an error the server answered with.
    EXPECT_EQ(r.status, 0);
    // The server still answers (and records) the request once let go: let
    // it, so no later test of this program finds it in the journal. (On a
    // loaded machine the request may not have reached the server in time
    // at all.)
    ASSERT_TRUE(server().releaseHeld());
    server().waitForRequests("/api/GetGUIDV2", 1, 3000);
}

TEST_F(HttpClientTest, AnAnswerPastItsCapIsRefusedOnceItSaysOrBringsMore)
{
    constexpr std::int64_t kMiB = 1024 * 1024;
    constexpr std::int64_t kCap = kMiB;
    struct Case {
        const char* name;
        std::int64_t cap;  // 0: none set
        long long served;
        bool chunked;          // no Content-Length: only the bytes tell
        bool toCallback;       // a write callback takes the body
        bool refused;
        std::int64_t mostReceived;  // bytes that may reach the body
    };
    // An announced length of 2 GiB against a cap of 1 MiB is refused before any byte is passed on.
    // A chunked answer announces nothing, so up to 1 MiB may arrive before the refusal. Exactly
    // the cap is still accepted. Without a cap, a body kept in memory is bounded by
    // kMaxBodyInMemory, while one going to a callback is not: 80 MiB passes in full.
    const Case cases[] = {
        {"announced past the cap", kCap, 2LL << 30, false, false, true, 0},
        {"announced past the cap, to a callback", kCap, 2LL << 30, false, true, true, 0},
        {"brings more than the cap", kCap, 256 * kMiB, true, false, true, kCap},
        {"brings more than the cap, to a callback", kCap, 256 * kMiB, true, true, true, kCap},
        {"announces exactly the cap", kCap, kCap, false, false, false, kCap},
        {"brings exactly the cap", kCap, kCap, true, false, false, kCap},
        {"no cap, kept in memory", 0, 256 * kMiB, true, false, true, http::Session::kMaxBodyInMemory},
        {"no cap, a package file to a callback", 0, 80 * kMiB, true, true, false, 80 * kMiB},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server().setFault({{"path", "/pkg/"}, {"hugeBytes", c.served}, {"hugeChunked", c.chunked}});
        http::Session session;
        session.setUrl(url("/pkg/huge.bin"));
        // For the cases with cap 0 the setter is not called at all, so they test the session's
        // default limits.
        if (c.cap > 0)
            session.setMaxBodyBytes(c.cap);
        std::int64_t received = 0;
        if (c.toCallback)
            session.setWriteCallback([&received](const char*, size_t size) {
                received += static_cast<std::int64_t>(size);
                return true;
            });
        const http::Response r = session.get();
        if (!c.toCallback)
            received = static_cast<std::int64_t>(r.body.size());
        // The status is 200 even for a refused answer, because the headers came in before the size
        // was judged. Callers have to check the error as well.
        EXPECT_EQ(r.status, 200);
        EXPECT_LE(received, c.mostReceived);
        // downloadedBytes must match what was really handed over, so bytes turned away at the cap
        // are not counted.
        EXPECT_EQ(r.downloadedBytes, received);
        if (c.refused) {
            EXPECT_EQ(r.error, http::ErrorCode::ANSWER_TOO_LARGE) << r.errorMessage;
            EXPECT_FALSE(r.isSuccess());
        } else {
            EXPECT_EQ(r.error, http::ErrorCode::OK) << r.errorMessage;
            EXPECT_EQ(received, c.served);
        }
    }
}

TEST_F(HttpClientTest, DroppedConnectionIsAReceiveError)
{
    server().setFault({{"drop", true}, {"path", "/pkg/"}});
    http::Session session;
    session.setUrl(url(package()["plain"]["url"]));
    const http::Response r = session.get();
    // The connection was made and then lost, so the code must differ from the CONNECTION_FAILURE
    // that a refused connection gives.
    EXPECT_EQ(r.error, http::ErrorCode::NETWORK_RECEIVE_ERROR) << r.curlCode;
    EXPECT_FALSE(r.isSuccess());
}

// An answer without a length ends with its connection: it is whole only
// when the server closed the TLS connection with close_notify after it.
// One whose connection merely drops is cut off, though libcurl reports the
// transfer as done.
TEST_F(HttpClientTest, AnAnswerWithoutALengthIsWholeOnlyAfterACleanTlsClose)
{
    const std::string path = package()["plain"]["url"];
    const std::string whole = sampleFile(path);
    struct Case {
        const char* name;
        long long cutBytes;
        bool ok;
    };
    for (const Case& c : {Case{"closed cleanly", 0, true}, Case{"cut at 300 bytes", 300, false},
                          Case{"cut at 12 bytes", 12, false}}) {
        SCOPED_TRACE(c.name);
        server().setFault({{"path", path}, {"noLength", true}, {"cutBytes", c.cutBytes}});
        // (The server closes cleanly only after its keep-alive wait.)
        for (const bool toCallback : {false, true}) {
            // The clean close runs only once, in memory, because of its wait. Both cut cases run
            // in memory and with a callback, which makes five transfers in all.
            if (c.ok && toCallback)
                continue;
            SCOPED_TRACE(toCallback ? "write callback" : "in memory");
            http::Session session;
            session.setUrl(url(path));
            std::string received;
            if (toCallback)
                session.setWriteCallback([&received](const char* data, size_t size) {
                    received.append(data, size);
                    return true;
                });
            const http::Response r = session.get();
            if (!toCallback)
                received = r.body;
            // Shows that the fault took effect. With a length present, a cut could be noticed by
            // counting bytes, and the test would no longer depend on how the connection closed.
            EXPECT_FALSE(r.hasHeader("content-length"));
            if (c.ok) {
                EXPECT_EQ(r.error, http::ErrorCode::OK) << r.errorMessage;
                EXPECT_EQ(received, whole);
            } else {
                EXPECT_EQ(r.error, http::ErrorCode::NETWORK_RECEIVE_ERROR) << r.curlCode << " " << r.errorMessage;
                EXPECT_FALSE(r.isSuccess());
                // The bytes before the cut are still delivered, in memory and to the callback
                // alike. Only the error says that they are incomplete, so a caller must not keep
                // them on the strength of having received data.
                EXPECT_EQ(received, whole.substr(0, static_cast<size_t>(c.cutBytes)));
            }
        }
    }
}

TEST_F(HttpClientTest, ACutGuidAnswerIsATransferErrorAndNoGuid)
{
    // The first twelve bytes of the GUID answer are a well-formed answer
    // of a shorter GUID.
    server().setFault({{"path", "/api/GetGUIDV2"}, {"noLength", true}, {"cutBytes", 12}, {"count", 1}});
    GuidRequest cut;
    cut.mRegionCode = "KR";
    const std::shared_ptr<RawResponse> first = cut.doPostRequest();
    // doPostRequest() reports the failed transfer as status 905 and drops the partial body, so the
    // twelve bytes can't be read as a GUID further on.
    EXPECT_EQ(first->status, 905);
    EXPECT_TRUE(first->body.empty()) << first->body;

    // The same answer without a length, but not cut: it must be accepted, which shows that the cut
    // caused the failure above and not the absent length. Its body is longer than 12 bytes, so the
    // cut did remove something.
    server().setFault({{"path", "/api/GetGUIDV2"}, {"noLength", true}, {"count", 1}});
    GuidRequest whole;
    whole.mRegionCode = "KR";
    const std::shared_ptr<RawResponse> second = whole.doPostRequest();
    EXPECT_EQ(second->status, 200);
    EXPECT_GT(second->body.size(), 12u) << second->body;
}

TEST_F(HttpClientTest, RefusedConnectionIsAConnectionFailure)
{
    http::Session session;
    // Relies on nothing listening on port 1 of this machine, so that the connection is refused at
    // once.
    session.setUrl("https://127.0.0.1:1/");
    EXPECT_EQ(session.get().error, http::ErrorCode::CONNECTION_FAILURE);
}

TEST_F(HttpClientTest, ServerOutsideTheTrustStoreIsRefused)
{
    // Without the test CA the server's certificate is not trusted.
    deployment::setValue("CaFile", "");
    http::Session session;
    session.setUrl(url("/api/GetGUIDV2"));
    session.setBody("{}");
    const http::Response r = session.post();
    EXPECT_NE(r.error, http::ErrorCode::OK);
    EXPECT_EQ(r.status, 0);
    // The TLS handshake fails before any HTTP is sent, so the server must not have recorded a
    // request.
    EXPECT_TRUE(server().requestsTo("/api/GetGUIDV2").empty());
}

TEST_F(HttpClientTest, CertificateOfAnotherCaIsRefused)
{
    // A second CA made by the same helper: its file is valid and loads like the right one, but it
    // did not sign the server's certificate.
    updateserver::TestCertificates other;
    std::string error;
    ASSERT_TRUE(updateserver::makeTestCertificates(testsupport::makeTempDir("other-ca"), other, error)) << error;
    deployment::setValue("CaFile", other.caFile);
    http::Session session;
    session.setUrl(url("/api/GetGUIDV2"));
    const http::Response r = session.get();
    // Either code is accepted, as both stand for a certificate that could not be verified.
    EXPECT_TRUE(r.error == http::ErrorCode::SSL_REMOTE_CERTIFICATE_ERROR
                || r.error == http::ErrorCode::SSL_CACERT_ERROR)
        << static_cast<int>(r.error) << " " << r.errorMessage;
}

TEST_F(HttpClientTest, HostNameMustMatchTheCertificate)
{
    // The certificate names 127.0.0.1 and localhost, not 127.0.0.2.
    http::Session session;
    session.setUrl("https://127.0.0.2:" + std::to_string(server().port()) + "/");
    const http::Response r = session.get();
    EXPECT_NE(r.error, http::ErrorCode::OK);
}

TEST_F(HttpClientTest, PlainHttpOnlyWhenTheDeploymentAllowsIt)
{
    http::Session session;
    session.setUrl("http://127.0.0.1:" + std::to_string(server().port()) + "/");
    EXPECT_EQ(session.get().error, http::ErrorCode::UNSUPPORTED_PROTOCOL);

    // The same session is used again without being set up anew, so the setting has to be honoured
    // at the time of the transfer and not only when the session is created.
    deployment::setValue("AllowPlainHttp", "true");
    const http::Response r = session.get();
    // The setting is shared by the whole program, so it is taken back right after the transfer,
    // before the result is checked.
    deployment::setValue("AllowPlainHttp", "");
    // The port speaks TLS, so a plain request can't be expected to succeed. What counts is that
    // the scheme is no longer the reason for the failure.
    EXPECT_NE(r.error, http::ErrorCode::UNSUPPORTED_PROTOCOL);
}

TEST_F(HttpClientTest, OtherSchemesAreRefused)
{
    http::Session session;
    // libcurl can read file URLs itself, so the refusal has to come from the client's own limits.
    // The empty body shows that no local file was read.
    session.setUrl("file:///etc/hostname");
    const http::Response r = session.get();
    EXPECT_EQ(r.error, http::ErrorCode::UNSUPPORTED_PROTOCOL);
    EXPECT_TRUE(r.body.empty());
}

TEST_F(HttpClientTest, ProxySwitchRoutesThroughTheLocalProxy)
{
    // A stand-in proxy on the local port: it reads the tunnel request and
    // refuses it, so the transfer must fail without reaching the server.
    QTcpServer proxy;
    if (!proxy.listen(QHostAddress::LocalHost, 8866))
        GTEST_SKIP() << "127.0.0.1:8866 is in use: " << proxy.errorString().toStdString();
    // This switch sits in a program-wide singleton. It is turned off again only after the join, so
    // it can't change under the running transfer or leak into later tests.
    ApplicationContext::getInstance().setUseProxy(true);
    http::Response r;
    // get() blocks until the transfer ends, while this thread has to play the proxy, so the client
    // needs a thread of its own. It writes r, which is read only after the join.
    std::thread client([&r] {
        http::Session session;
        session.setUrl(url("/api/GetGUIDV2"));
        session.setTimeoutMs(10000);
        r = session.get();
    });
    QByteArray request;
    if (proxy.waitForNewConnection(10000)) {
        QTcpSocket* socket = proxy.nextPendingConnection();
        // The request may come in several pieces, so reading goes on until the blank line that
        // ends its headers, or until nothing more arrives for 10 seconds.
        while (!request.contains("\r\n\r\n") && socket->waitForReadyRead(10000))
            request += socket->readAll();
        socket->close();
    }
    client.join();
    ApplicationContext::getInstance().setUseProxy(false);
    // An https address goes through a proxy as a CONNECT tunnel to host and port. The space at the
    // end closes the port number, so 5000 would not match a request for 50001.
    EXPECT_TRUE(request.startsWith("CONNECT 127.0.0.1:" + QByteArray::number(server().port()) + " "))
        << request.toStdString();
    EXPECT_NE(r.error, http::ErrorCode::OK);
    EXPECT_TRUE(server().requestsTo("/api/GetGUIDV2").empty());
}

TEST_F(HttpClientTest, AFailedTransferIsNamedForWhatHappened)
{
    struct Case {
        const char* name;
        nlohmann::json fault;  // null: none
        std::string address;   // empty: the plain package file
        bool otherCa;
        http::TransferFault expected;
    };
    const std::string file = package()["plain"]["url"];
    // The cases group many causes under few names: a refused connection and a broken body both
    // count as NoNetwork, while an error status, endless redirects, an oversized header and an
    // oversized body all count as ServerFault. A nullptr fault becomes a JSON null, which the loop
    // takes as no fault.
    const Case cases[] = {
        {"a whole answer", nullptr, "", false, http::TransferFault::None},
        {"nobody listens", nullptr, "https://127.0.0.1:1/", false, http::TransferFault::NoNetwork},
        {"the line breaks in the body", {{"path", "/pkg/"}, {"cutBytes", 100}}, "", false,
         http::TransferFault::NoNetwork},
        {"a certificate of another CA", nullptr, "", true, http::TransferFault::Certificate},
        {"status 500", {{"path", "/pkg/"}, {"status", 500}}, "", false, http::TransferFault::ServerFault},
        {"a redirect loop", {{"path", "/pkg/"}, {"redirectLoop", true}}, "", false, http::TransferFault::ServerFault},
        {"a header line of 1 MiB", {{"path", "/pkg/"}, {"longHeaderBytes", 1 << 20}}, "", false,
         http::TransferFault::ServerFault},
        {"an answer past its cap", {{"path", "/pkg/"}, {"hugeBytes", 2LL << 30}}, "", false,
         http::TransferFault::ServerFault},
    };
    updateserver::TestCertificates other;
    std::string error;
    ASSERT_TRUE(updateserver::makeTestCertificates(testsupport::makeTempDir("other-ca"), other, error)) << error;
    const std::string ownCa = deployment::value("CaFile");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.fault.is_null())
            server().clearFault();
        else
            server().setFault(c.fault);
        // CaFile is set for every case, not just the one with the other CA, so no case depends on
        // the one before it.
        deployment::setValue("CaFile", c.otherCa ? other.caFile : ownCa);
        http::Session session;
        session.setUrl(c.address.empty() ? url(file) : c.address);
        // 64 MiB for all cases. Only the 2 GiB answer goes past it.
        session.setMaxBodyBytes(64 << 20);
        const http::Response r = session.get();
        // Compares names instead of enum values so that a failure prints readable text. The
        // std::string makes it a comparison of the text and not of pointers.
        EXPECT_EQ(http::transferFaultName(http::classifyFailure(r)), std::string(http::transferFaultName(c.expected)))
            << static_cast<int>(r.error) << " " << r.status << " " << r.errorMessage;
    }
    // Both the CA and the fault must be back to normal here, or the transfer below could fail for
    // a reason other than its callback.
    deployment::setValue("CaFile", ownCa);
    server().clearFault();

    // Ended here, by the program's own choice.
    http::Session session;
    session.setUrl(url(file));
    session.setProgressCallback([](int64_t, int64_t, int64_t, int64_t) { return false; });
    EXPECT_EQ(http::classifyFailure(session.get()), http::TransferFault::Stopped);
}

TEST(HttpErrorCodes, CurlResultsMapToTheProgramsNumbers)
{
    // The arguments are libcurl's own result numbers, written as plain integers.
    EXPECT_EQ(http::toErrorCode(0), http::ErrorCode::OK);
    EXPECT_EQ(http::toErrorCode(7), http::ErrorCode::CONNECTION_FAILURE);         // couldn't connect
    EXPECT_EQ(http::toErrorCode(6), http::ErrorCode::HOST_RESOLUTION_FAILURE);    // couldn't resolve host
    EXPECT_EQ(http::toErrorCode(28), http::ErrorCode::OPERATION_TIMEDOUT);
    EXPECT_EQ(http::toErrorCode(42), http::ErrorCode::REQUEST_CANCELLED);         // aborted by callback
    EXPECT_EQ(http::toErrorCode(52), http::ErrorCode::EMPTY_RESPONSE);            // got nothing
    // The numeric values are pinned as well as the names, so reordering the enum fails here. A
    // libcurl timeout, for example, goes in as 28 and comes out as 8.
    EXPECT_EQ(static_cast<int>(http::ErrorCode::OPERATION_TIMEDOUT), 8);
    EXPECT_EQ(static_cast<int>(http::ErrorCode::HOST_RESOLUTION_FAILURE), 3);
    EXPECT_EQ(static_cast<int>(http::ErrorCode::REQUEST_CANCELLED), 16);
}

} // namespace
