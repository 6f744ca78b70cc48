/*
 * Runs HTTP transfers on a libcurl handle owned by Session. perform sets the handle up afresh from
 * the session's fields and points the callbacks at a TransferState on its stack; while libcurl
 * runs, onHeader and onWrite fill the Response and enforce the body cap, and onProgress lets the
 * caller abort. TLS connections get a shared trust store and a callback that notes the peer's
 * close. answerIsWhole uses that note afterwards to tell a complete HTTP/1 body without a length
 * from one cut off, and the outcome is mapped to an ErrorCode.
 */
#include "server/http/HttpClient.h"

#include "foundation/ApplicationContext.h"
#include "foundation/CodeTables.h"
#include "foundation/Deployment.h"
#include "server/http/TrustStore.h"

#include <curl/curl.h>
#include <openssl/ssl.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <mutex>

namespace http {

namespace {

void globalInit()
{
    // Sessions may be created on several threads; the flag lets the first one initialise libcurl
    // while the others wait for it.
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// What one perform call shares with its callbacks. The pointers refer to that call's locals and to
// the session's fields, so the state is of use only until perform returns.
struct TransferState {
    CURL* curl = nullptr;
    Response* response = nullptr;
    TlsCloseWatch* tlsClose = nullptr;
    const WriteCallback* write = nullptr;
    const ProgressCallback* progress = nullptr;
    std::int64_t maxBodyBytes = 0;  // 0: no cap
    // Tells a refusal by the cap from a refusal by the caller's write callback, since both end as
    // CURLE_WRITE_ERROR.
    bool tooLarge = false;
};

size_t onWrite(char* data, size_t size, size_t count, void* user)
{
    auto* state = static_cast<TransferState*>(user);
    const size_t bytes = size * count;
    // Only a close after the last byte tells the body's end.
    state->tlsClose->closeNotified = false;
    // The check comes before the bytes are counted or handed on: with a cap of 1000 and 900
    // received, a block of 200 is refused whole and downloadedBytes stays at 900.
    if (state->maxBodyBytes > 0
        && state->response->downloadedBytes + static_cast<int64_t>(bytes) > state->maxBodyBytes) {
        state->tooLarge = true;
        return 0;  // ends the transfer with CURLE_WRITE_ERROR
    }
    state->response->downloadedBytes += static_cast<int64_t>(bytes);
    if (*state->write) {
        if (!(*state->write)(data, bytes))
            return 0;  // ends the transfer with CURLE_WRITE_ERROR
        return bytes;
    }
    state->response->body.append(data, bytes);
    return bytes;
}

size_t onHeader(char* data, size_t size, size_t count, void* user)
{
    auto* state = static_cast<TransferState*>(user);
    const size_t bytes = size * count;
    const std::string line(data, bytes);
    // Dropping the earlier headers leaves those of the last answer: after a 302 and then a 200,
    // the Location of the 302 is gone. headComplete likewise speaks of the answer begun last.
    if (line.compare(0, 5, "HTTP/") == 0) {
        // A new answer begins (after a redirect or an interim answer).
        state->response->headers.clear();
        state->response->answerBegun = true;
        state->response->headComplete = false;
        state->tlsClose->closeNotified = false;
        return bytes;
    }
    if (line == "\r\n" || line == "\n") {
        state->response->headComplete = true;
        // The end of an answer's headers. One whose announced body passes
        // the cap is refused before its body. (libcurl's own size limit
        // would do it too, but with it a body without a length is never
        // seen to end.) Redirects and interim answers bring no body here.
        long status = 0;
        curl_easy_getinfo(state->curl, CURLINFO_RESPONSE_CODE, &status);
        // An unannounced length stays -1 and passes the check below; onWrite then stops the body
        // once its bytes exceed the cap.
        curl_off_t length = -1;
        curl_easy_getinfo(state->curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
        // With a cap of 4096, a 200 announcing 5000 bytes ends here, while a 302 announcing the
        // same goes on to its target.
        const bool bodyFollows = status >= 200 && !(status >= 300 && status < 400);
        if (bodyFollows && state->maxBodyBytes > 0 && length > state->maxBodyBytes) {
            state->tooLarge = true;
            return 0; // ends the transfer with CURLE_WRITE_ERROR
        }
        return bytes;
    }
    const size_t colon = line.find(':');
    if (colon != std::string::npos)
        state->response->headers.emplace_back(trimmed(line.substr(0, colon)), trimmed(line.substr(colon + 1)));
    return bytes;
}

int onProgress(void* user, curl_off_t dlTotal, curl_off_t dlNow, curl_off_t ulTotal, curl_off_t ulNow)
{
    auto* state = static_cast<TransferState*>(user);
    if (*state->progress && !(*state->progress)(dlTotal, dlNow, ulTotal, ulNow))
        return 1;  // ends the transfer with CURLE_ABORTED_BY_CALLBACK
    return 0;
}

// What every TLS connection of a transfer trusts, and where it reports
// its peer's close.
struct TrustSetting {
    SystemCertificates system;
    std::string caFile;
    TlsCloseWatch* tlsClose = nullptr;
};

// Notes the peer's close_notify alert as the connection reads it.
void onTlsMessage(int writing, int, int contentType, const void* data, size_t length, SSL*, void* user)
{
    const auto* bytes = static_cast<const unsigned char*>(data);
    // `writing` is 0 for messages received, so a close_notify sent from this side does not count.
    // An alert's first byte is its level, its second the description compared here.
    if (!writing && contentType == SSL3_RT_ALERT && length >= 2 && bytes[1] == SSL_AD_CLOSE_NOTIFY)
        static_cast<TlsCloseWatch*>(user)->closeNotified = true;
}

// Gives the connection the shared trust store in place of one of its own.
CURLcode useSharedTrust(CURL*, void* sslCtx, void* user)
{
    const auto* trust = static_cast<const TrustSetting*>(user);
    X509_STORE* store = sharedTrustStore(trust->system, trust->caFile);
    // Without a store the connection fails; the code has no case in toErrorCode, so the caller
    // sees INTERNAL_ERROR.
    if (!store)
        return CURLE_OUT_OF_MEMORY;
    // Takes the reference and lets go of the empty store it had.
    SSL_CTX_set_cert_store(static_cast<SSL_CTX*>(sslCtx), store);
    // The watch is the session's: it outlives every connection of the
    // session's handle.
    SSL_CTX_set_msg_callback(static_cast<SSL_CTX*>(sslCtx), onTlsMessage);
    SSL_CTX_set_msg_callback_arg(static_cast<SSL_CTX*>(sslCtx), trust->tlsClose);
    return CURLE_OK;
}

// Whether the body of the answer just received has a told end (see
// Session): the transfer itself worked.
bool answerIsWhole(CURL* curl, const Response& response, bool closeNotified)
{
    // These statuses carry no body, so the missing length and close are no sign of a cut.
    if (response.status < 200 || response.status == 204 || response.status == 304)
        return true; // no body
    long version = CURL_HTTP_VERSION_NONE;
    curl_easy_getinfo(curl, CURLINFO_HTTP_VERSION, &version);
    // HTTP/2 and later mark the end of each stream, so a dropped connection already shows as a
    // libcurl error.
    if (version != CURL_HTTP_VERSION_1_0 && version != CURL_HTTP_VERSION_1_1)
        return true; // framed by the protocol itself
    curl_off_t length = -1;
    // -1 means that no length was announced; 0 is a real length, of an empty body.
    if (curl_easy_getinfo(curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) == CURLE_OK && length >= 0)
        return true; // libcurl holds the body to its length
    const std::string coding = response.header("transfer-encoding");
    std::string lower(coding.size(), ' ');
    std::transform(coding.begin(), coding.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (lower.find("chunked") != std::string::npos)
        return true; // libcurl holds the body to its last chunk
    // What remains is an HTTP/1 body that ends with its connection. A close_notify after the last
    // byte vouches for it; over plain http the flag is not set, so such an answer counts as cut
    // off.
    return closeNotified;
}

bool isPlainHttp(const std::string& url)
{
    return url.size() >= 7 && std::equal(url.begin(), url.begin() + 7, "http://", [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) == b;
           });
}

} // namespace

bool sameHeaderName(const std::string& a, const std::string& b)
{
    // The sizes are compared first because std::equal would otherwise read past a shorter `b`. The
    // casts are needed since tolower is undefined for negative char values.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// Gives the first entry of that name. An empty result can mean a missing header or one without a
// value; hasHeader tells the two apart.
std::string Response::header(const std::string& name) const
{
    for (const auto& entry : headers)
        if (sameHeaderName(entry.first, name))
            return entry.second;
    return std::string();
}

bool Response::hasHeader(const std::string& name) const
{
    for (const auto& entry : headers)
        if (sameHeaderName(entry.first, name))
            return true;
    return false;
}

const char* localProxyAddress()
{
    return "http://127.0.0.1:8866";
}

// Folds libcurl's codes into the program's own, several to one where the caller need not tell them
// apart; a code not listed becomes INTERNAL_ERROR.
ErrorCode toErrorCode(int code)
{
    switch (static_cast<CURLcode>(code)) {
    case CURLE_OK: return ErrorCode::OK;
    case CURLE_UNSUPPORTED_PROTOCOL: return ErrorCode::UNSUPPORTED_PROTOCOL;
    case CURLE_URL_MALFORMAT: return ErrorCode::INVALID_URL_FORMAT;
    case CURLE_COULDNT_RESOLVE_PROXY: return ErrorCode::PROXY_RESOLUTION_FAILURE;
    case CURLE_COULDNT_RESOLVE_HOST: return ErrorCode::HOST_RESOLUTION_FAILURE;
    case CURLE_COULDNT_CONNECT: return ErrorCode::CONNECTION_FAILURE;
    case CURLE_OPERATION_TIMEDOUT: return ErrorCode::OPERATION_TIMEDOUT;
    case CURLE_SSL_CONNECT_ERROR: return ErrorCode::SSL_CONNECT_ERROR;
    case CURLE_PEER_FAILED_VERIFICATION: return ErrorCode::SSL_REMOTE_CERTIFICATE_ERROR;
    // These stand for a progress or write callback that said stop. The body cap also ends in
    // CURLE_WRITE_ERROR, but perform looks at `tooLarge` before it asks this function.
    case CURLE_ABORTED_BY_CALLBACK:
    case CURLE_WRITE_ERROR: return ErrorCode::REQUEST_CANCELLED;
    case CURLE_GOT_NOTHING: return ErrorCode::EMPTY_RESPONSE;
    case CURLE_SEND_ERROR: return ErrorCode::NETWORK_SEND_FAILURE;
    case CURLE_RECV_ERROR:
    // Also the code perform sets itself when answerIsWhole finds the end of the body untold.
    case CURLE_PARTIAL_FILE: return ErrorCode::NETWORK_RECEIVE_ERROR;
    case CURLE_SSL_CERTPROBLEM: return ErrorCode::SSL_LOCAL_CERTIFICATE_ERROR;
    case CURLE_SSL_CACERT_BADFILE: return ErrorCode::SSL_CACERT_ERROR;
    case CURLE_SSL_ENGINE_NOTFOUND:
    case CURLE_SSL_ENGINE_SETFAILED:
    case CURLE_SSL_CIPHER:
    case CURLE_USE_SSL_FAILED:
    case CURLE_SSL_ENGINE_INITFAILED:
    case CURLE_SSL_SHUTDOWN_FAILED: return ErrorCode::GENERIC_SSL_ERROR;
    case CURLE_TOO_MANY_REDIRECTS: return ErrorCode::TOO_MANY_REDIRECTS;
    case CURLE_FILESIZE_EXCEEDED: return ErrorCode::ANSWER_TOO_LARGE;
    default: return ErrorCode::INTERNAL_ERROR;
    }
}

Session::Session()
{
    globalInit();
    // A failed init leaves the handle null without an error here; perform and the answer methods
    // each check for it.
    mCurl = curl_easy_init();
}

Session::~Session()
{
    if (mCurl)
        curl_easy_cleanup(static_cast<CURL*>(mCurl));
}

// A name already present, in whatever case, gets the new value and keeps its place and first
// spelling: adding "accept" after "Accept" changes one entry instead of sending two.
void Session::addHeader(const std::string& name, const std::string& value)
{
    for (auto& entry : mHeaders) {
        if (sameHeaderName(entry.first, name)) {
            entry.second = value;
            return;
        }
    }
    mHeaders.emplace_back(name, value);
}

void Session::setLowSpeedLimit(long bytesPerSecond, long seconds)
{
    mLowSpeedBytes = bytesPerSecond;
    mLowSpeedSeconds = seconds;
}

// Asks the handle instead of a Response, so it can be used from a write callback, before perform
// has returned. Gives 0 while no status is known.
long Session::answerStatus() const
{
    long status = 0;
    if (mCurl)
        curl_easy_getinfo(static_cast<CURL*>(mCurl), CURLINFO_RESPONSE_CODE, &status);
    return status;
}

std::string Session::answerHeader(const std::string& name) const
{
    struct curl_header* header = nullptr;
    // Index 0 takes the first header of that name, and request -1 the last request of a redirect
    // chain. The text found belongs to the handle, so it is returned as a copy.
    if (!mCurl || curl_easy_header(static_cast<CURL*>(mCurl), name.c_str(), 0, CURLH_HEADER, -1, &header) != CURLHE_OK
        || !header || !header->value)
        return std::string();
    return header->value;
}

// The announced length of the body, not the bytes received; -1 when it is unknown or there is no
// handle.
std::int64_t Session::answerLength() const
{
    curl_off_t length = -1;
    if (!mCurl || curl_easy_getinfo(static_cast<CURL*>(mCurl), CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) != CURLE_OK)
        return -1;
    return length;
}

Response Session::get() { return perform(Method::Get); }
Response Session::head() { return perform(Method::Head); }
Response Session::post() { return perform(Method::Post); }

Response Session::perform(Method method)
{
    Response response;
    CURL* curl = static_cast<CURL*>(mCurl);
    if (!curl) {
        response.error = ErrorCode::INTERNAL_ERROR;
        response.errorMessage = "no transfer handle";
        return response;
    }
    // Clears the options of the previous transfer, including its method, body and callback
    // pointers, but keeps open connections and cookies for reuse. Options therefore have to be set
    // again below on every call.
    curl_easy_reset(curl);

    const bool plain = isPlainHttp(mUrl);
    const bool plainAllowed = deployment::value("AllowPlainHttp") == "true";
    if (plain && !plainAllowed) {
        response.error = ErrorCode::UNSUPPORTED_PROTOCOL;
        response.errorMessage = "plain http is not allowed by this deployment";
        return response;
    }
    // An https transfer stays on https through every redirect.
    const char* protocols = plain ? "http,https" : "https";

    TransferState state;
    state.curl = curl;
    state.response = &response;
    // A close noted during an earlier transfer must not vouch for this one's body.
    mTlsClose.closeNotified = false;
    state.tlsClose = &mTlsClose;
    state.write = &mWrite;
    state.progress = &mProgress;
    // A HEAD answer may announce a large length without sending a body, so it keeps cap 0;
    // otherwise onHeader would refuse it.
    if (method != Method::Head) {
        state.maxBodyBytes = mMaxBodyBytes;
        // Without a write callback the body collects in memory, so kMaxBodyInMemory is the
        // ceiling: a cap of 0 or a larger one becomes that, a smaller one stands. With a callback
        // the session's cap applies as set, and 0 means none.
        if (!mWrite && (state.maxBodyBytes <= 0 || state.maxBodyBytes > kMaxBodyInMemory))
            state.maxBodyBytes = kMaxBodyInMemory;
    }
    const TrustSetting trust{defaultSystemCertificates(), deployment::value("CaFile"), &mTlsClose};
    // The first byte stays 0 unless a message is written, which is how the code after the transfer
    // knows to fall back to curl_easy_strerror.
    char errorBuffer[CURL_ERROR_SIZE] = {0};

    curl_easy_setopt(curl, CURLOPT_URL, mUrl.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, protocols);
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, protocols);
    // Keeps libcurl from using signals for its time-outs, which would be unsound in a program with
    // several threads.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, mMaxRedirects);
    curl_easy_setopt(curl, CURLOPT_COOKIEFILE, "");
    curl_easy_setopt(curl, CURLOPT_TCP_KEEPALIVE, 1L);
    const std::string agent = std::string("curl/") + curl_version_info(CURLVERSION_NOW)->version;
    curl_easy_setopt(curl, CURLOPT_USERAGENT, agent.c_str());
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    // 2 requires the certificate to name the host, on top of the chain check above.
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    // The system's certificates and the extra CA file come from the shared
    // store; the connection reads none of its own.
    curl_easy_setopt(curl, CURLOPT_CAINFO, nullptr);
    curl_easy_setopt(curl, CURLOPT_CAPATH, nullptr);
    curl_easy_setopt(curl, CURLOPT_SSL_CTX_FUNCTION, useSharedTrust);
    curl_easy_setopt(curl, CURLOPT_SSL_CTX_DATA, &trust);
    if (ApplicationContext::getInstance().getUseProxy())
        curl_easy_setopt(curl, CURLOPT_PROXY, localProxyAddress());
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorBuffer);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, mTimeoutMs);
    // Left unset, libcurl's own default limit for connecting applies.
    if (mConnectTimeoutMs > 0)
        curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, mConnectTimeoutMs);
    // Works only as a pair: with 100 and 30, a transfer that stays below 100 bytes a second for 30
    // seconds ends as OPERATION_TIMEDOUT.
    if (mLowSpeedBytes > 0 && mLowSpeedSeconds > 0) {
        curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, mLowSpeedBytes);
        curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, mLowSpeedSeconds);
    }
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, onWrite);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &state);
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, onHeader);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &state);
    // Progress is off by default in libcurl, and onProgress would not be called without this.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, onProgress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &state);
    if (mReceiveBufferBytes > 0)
        curl_easy_setopt(curl, CURLOPT_BUFFERSIZE, mReceiveBufferBytes);

    curl_slist* headerList = nullptr;
    for (const auto& entry : mHeaders)
        headerList = curl_slist_append(headerList, (entry.first + ": " + entry.second).c_str());
    curl_mime* mime = nullptr;

    switch (method) {
    case Method::Get:
        curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
        break;
    case Method::Head:
        curl_easy_setopt(curl, CURLOPT_NOBODY, 1L);
        break;
    case Method::Post:
        // Form parts take precedence: when there are any, mBody is not sent.
        if (!mParts.empty()) {
            mime = curl_mime_init(curl);
            for (const auto& part : mParts) {
                curl_mimepart* item = curl_mime_addpart(mime);
                curl_mime_name(item, part.name.c_str());
                // The size is passed so that a value may contain zero bytes; libcurl copies the
                // data into the part.
                curl_mime_data(item, part.value.data(), part.value.size());
                if (!part.fileName.empty())
                    curl_mime_filename(item, part.fileName.c_str());
            }
            curl_easy_setopt(curl, CURLOPT_MIMEPOST, mime);
        } else {
            curl_easy_setopt(curl, CURLOPT_POST, 1L);
            // libcurl does not copy this buffer, so mBody must stay unchanged until the transfer
            // ends. The explicit size lets it hold zero bytes.
            curl_easy_setopt(curl, CURLOPT_POSTFIELDS, mBody.data());
            curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(mBody.size()));
        }
        break;
    }
    if (headerList)
        curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headerList);

    // Blocks until the transfer ends; the callbacks run inside this call, on this thread.
    CURLcode code = curl_easy_perform(curl);
    // Read before the check below, since answerIsWhole goes by response.status.
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &response.status);
    if (code == CURLE_OK && method != Method::Head && !answerIsWhole(curl, response, mTlsClose.closeNotified)) {
        // libcurl takes a body that ends where its connection dropped for
        // the whole body; without a length, a last chunk or a clean TLS
        // close nothing tells it was.
        code = CURLE_PARTIAL_FILE;
        // Put into libcurl's error buffer so that the common path below picks it up as the
        // message.
        std::snprintf(errorBuffer, sizeof errorBuffer,
                      "answer cut off: its connection closed without a length or a TLS close_notify after %lld bytes",
                      static_cast<long long>(response.downloadedBytes));
    }
    response.curlCode = code;
    // The cap is looked at first: its code is CURLE_WRITE_ERROR, which alone would read as
    // REQUEST_CANCELLED.
    response.error = state.tooLarge ? ErrorCode::ANSWER_TOO_LARGE : toErrorCode(code);
    if (response.error == ErrorCode::ANSWER_TOO_LARGE)
        response.errorMessage = "answer larger than " + std::to_string(state.maxBodyBytes) + " bytes";
    else if (code != CURLE_OK)
        response.errorMessage = errorBuffer[0] ? errorBuffer : curl_easy_strerror(code);
    curl_easy_getinfo(curl, CURLINFO_REDIRECT_COUNT, &response.redirectCount);
    curl_off_t uploaded = 0;
    curl_easy_getinfo(curl, CURLINFO_SIZE_UPLOAD_T, &uploaded);
    response.uploadedBytes = uploaded;
    char* effective = nullptr;
    // The URL last used, after redirects. Its text belongs to the handle, hence the copy into the
    // response.
    if (curl_easy_getinfo(curl, CURLINFO_EFFECTIVE_URL, &effective) == CURLE_OK && effective)
        response.effectiveUrl = effective;

    // The transfer uses the header list and the form without copying them, so they are freed only
    // once it is over.
    curl_slist_free_all(headerList);
    if (mime)
        curl_mime_free(mime);
    // The handle must not keep pointers into this frame.
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, nullptr);
    return response;
}

} // namespace http
