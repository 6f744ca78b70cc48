#pragma once
// The raw outcome of one transfer of the server API, before parsing. Both
// records carry the same five fields; a status other than 200 marks an
// error (905 a failed API transfer, 900 failed vehicle images).
#include <memory>
#include <string>

class IHttpRequest;

struct RawResponse {
    int requestId = 0;
    std::shared_ptr<IHttpRequest> request;  // attached right after the transfer
    int requestType = 0;
    int status = 0;
    std::string body;

    virtual ~RawResponse() = default;
};

// A transfer that the server answered with 200.
struct ServerResponse : RawResponse {
    ServerResponse(int id, int type, std::string text)
    {
        requestId = id;
        requestType = type;
        status = 200;
        body = std::move(text);
    }
};

// A transfer that failed, or any answer other than 200; the body is empty
// except for the failed-image report, which lists the URLs.
struct ErrorResponse : RawResponse {
    ErrorResponse(int id, int type, int code, std::string text = std::string())
    {
        requestId = id;
        requestType = type;
        status = code;
        body = std::move(text);
    }
};

// The program's own result codes.
namespace apicodes {
constexpr int kImagesFailed = 900;    // vehicle images could not be fetched
constexpr int kTransferFailed = 905;  // a transfer of the server API failed
constexpr int kNoticeRefused = 906;   // the server refused the notice list
constexpr int kMalformedAnswer = 907; // the answer could not be read
constexpr int kCertificateRefused = 908; // the server's certificate was refused
constexpr int kWrongAnswer = 909;     // the server answered the transfer wrongly (a status
                                      // other than 200, a redirect loop, past its cap, ...)
} // namespace apicodes
