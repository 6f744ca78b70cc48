#pragma once
// The program's HTTP client: one libcurl easy handle per transfer, with the
// rules every transfer of the program shares. Certificate and host
// verification are always on; the system trust store is used together with
// the deployment's extra CA file ("CaFile"). Only https is spoken, plus
// plain http when the deployment allows it ("AllowPlainHttp" = "true") and
// the address itself is plain; redirects never change to another protocol
// family (an https transfer is redirected only to https). Redirects are
// followed, the cookie engine is on, TCP keep-alive is on and no signals are
// used. When the application context's proxy switch is on, every transfer
// goes through the proxy on 127.0.0.1:8866, still verified.
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace http {

// Transfer results, numbered as the rest of the program knows them.
enum class ErrorCode {
    OK = 0,
    CONNECTION_FAILURE = 1,
    EMPTY_RESPONSE = 2,
    HOST_RESOLUTION_FAILURE = 3,
    INTERNAL_ERROR = 4,
    INVALID_URL_FORMAT = 5,
    NETWORK_RECEIVE_ERROR = 6,
    NETWORK_SEND_FAILURE = 7,
    OPERATION_TIMEDOUT = 8,
    PROXY_RESOLUTION_FAILURE = 9,
    SSL_CONNECT_ERROR = 10,
    SSL_LOCAL_CERTIFICATE_ERROR = 11,
    SSL_REMOTE_CERTIFICATE_ERROR = 12,
    SSL_CACERT_ERROR = 13,
    GENERIC_SSL_ERROR = 14,
    UNSUPPORTED_PROTOCOL = 15,
    REQUEST_CANCELLED = 16,
    TOO_MANY_REDIRECTS = 17,
    ANSWER_TOO_LARGE = 18,  // the body passed the transfer's size cap
    UNKNOWN_ERROR = 1000,
};

// An ordered list of header lines; lookups ignore the case of the name.
using Headers = std::vector<std::pair<std::string, std::string>>;

// One part of a multipart form. A part with a file name is sent as a file.
struct FormPart {
    std::string name;
    std::string value;     // the text, or the file's bytes
    std::string fileName;  // empty for a text part
};

struct Response {
    long status = 0;  // 0 when no answer arrived
    std::string body;  // empty when a write callback took the data
    Headers headers;  // of the last answer (after redirects)
    ErrorCode error = ErrorCode::OK;
    std::string errorMessage;
    int curlCode = 0;
    long redirectCount = 0;
    int64_t uploadedBytes = 0;
    int64_t downloadedBytes = 0;
    std::string effectiveUrl;
    bool answerBegun = false;   // a status line arrived
    bool headComplete = false;  // the head of the last answer ended (its blank line)

    // The value of the first header with that name (any case), or "".
    std::string header(const std::string& name) const;
    bool hasHeader(const std::string& name) const;
    // The transfer worked and the server answered 2xx.
    bool isSuccess() const { return error == ErrorCode::OK && status >= 200 && status < 300; }
};

// Called with the totals and counts so far; return false to cancel the
// transfer (it then ends with REQUEST_CANCELLED).
using ProgressCallback = std::function<bool(int64_t downloadTotal, int64_t downloadNow,
                                            int64_t uploadTotal, int64_t uploadNow)>;
// Receives the body in pieces; return false to cancel (REQUEST_CANCELLED).
using WriteCallback = std::function<bool(const char* data, size_t size)>;

// Whether the TLS connection that carried an answer was closed by its peer
// with close_notify after the answer's last byte. Lives with the session,
// whose connections (kept for the next transfer) report to it.
struct TlsCloseWatch {
    bool closeNotified = false;
};

// The settings of one transfer. A session may be used for several
// transfers one after the other (a HEAD, then a ranged GET).
class Session {
public:
    Session();
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    void setUrl(const std::string& url) { mUrl = url; }
    const std::string& url() const { return mUrl; }
    void setHeaders(const Headers& headers) { mHeaders = headers; }
    void addHeader(const std::string& name, const std::string& value);
    // Total time limit; 0 means none.
    void setTimeoutMs(long ms) { mTimeoutMs = ms; }
    // Connection set-up limit; 0 means libcurl's default.
    void setConnectTimeoutMs(long ms) { mConnectTimeoutMs = ms; }
    // Abort when slower than `bytesPerSecond` for `seconds` (time-out).
    void setLowSpeedLimit(long bytesPerSecond, long seconds);
    void setMaxRedirects(long count) { mMaxRedirects = count; }
    // The most bytes the body of the answer may hold; 0 for no cap. An
    // answer whose Content-Length passes it is refused before its body, one
    // that brings more than it is cut off as soon as it does; either ends
    // with ANSWER_TOO_LARGE. A body kept in memory (no write callback) is
    // never let past kMaxBodyInMemory, cap or not; a body handed to a write
    // callback (a package file) has only the cap set here.
    void setMaxBodyBytes(std::int64_t bytes) { mMaxBodyBytes = bytes; }
    static constexpr std::int64_t kMaxBodyInMemory = 64 * 1024 * 1024;
    // The most the write callback gets at once (libcurl's receive buffer);
    // 0 means libcurl's default. A large transfer takes fewer, larger reads.
    void setReceiveBufferBytes(long bytes) { mReceiveBufferBytes = bytes; }
    void setBody(const std::string& body) { mBody = body; }
    void setMultipart(const std::vector<FormPart>& parts) { mParts = parts; }
    void setProgressCallback(ProgressCallback callback) { mProgress = std::move(callback); }
    void setWriteCallback(WriteCallback callback) { mWrite = std::move(callback); }

    // The status of the answer now arriving, for the callbacks of a
    // transfer (0 before its status line).
    long answerStatus() const;
    // The body length the answer now arriving announces, -1 while unknown.
    std::int64_t answerLength() const;
    // A header of the answer now arriving (any case of its name), "" while
    // it has none.
    std::string answerHeader(const std::string& name) const;

    Response get();
    Response head();
    // Sends the multipart form when one is set, else the body.
    Response post();

    // An answer is whole only when its end is told: by its Content-Length
    // (libcurl refuses one that falls short), by its last chunk (likewise),
    // by the framing of HTTP/2, or, for a body that ends with its
    // connection, by the peer's TLS close_notify. A body whose connection
    // merely dropped (no length, no clean TLS close) is cut off, whatever
    // libcurl says: the transfer ends with NETWORK_RECEIVE_ERROR.

private:
    enum class Method { Get, Head, Post };
    Response perform(Method method);

    std::string mUrl;
    Headers mHeaders;
    long mTimeoutMs = 0;
    long mConnectTimeoutMs = 0;
    long mLowSpeedBytes = 0;
    long mLowSpeedSeconds = 0;
    long mMaxRedirects = 50;
    std::int64_t mMaxBodyBytes = 0;
    long mReceiveBufferBytes = 0;
    std::string mBody;
    std::vector<FormPart> mParts;
    ProgressCallback mProgress;
    WriteCallback mWrite;
    TlsCloseWatch mTlsClose;
    void* mCurl = nullptr;
};

// Case-insensitive header-name comparison.
bool sameHeaderName(const std::string& a, const std::string& b);

// libcurl's code mapped to the program's result number.
ErrorCode toErrorCode(int curlCode);

// The local proxy every transfer uses when the proxy switch is on.
const char* localProxyAddress();

} // namespace http
