/*
 * Sorts a finished transfer by its error code first, then by its status or how far the answer's
 * head got, and gives each result a fixed name for the log.
 */
#include "server/http/TransferFault.h"

namespace http {

TransferFault classifyFailure(const Response& response)
{
    switch (response.error) {
    case ErrorCode::OK:
        // With OK the status alone decides: 204 gives None, 304 or 404 gives ServerFault.
        return response.status >= 200 && response.status < 300 ? TransferFault::None : TransferFault::ServerFault;
    case ErrorCode::REQUEST_CANCELLED:
        return TransferFault::Stopped;
    // Other TLS errors, such as SSL_CONNECT_ERROR, take the default branch.
    case ErrorCode::SSL_REMOTE_CERTIFICATE_ERROR:
    case ErrorCode::SSL_CACERT_ERROR:
        return TransferFault::Certificate;
    case ErrorCode::TOO_MANY_REDIRECTS:
    case ErrorCode::ANSWER_TOO_LARGE:
    case ErrorCode::UNSUPPORTED_PROTOCOL:
    case ErrorCode::INVALID_URL_FORMAT:
        return TransferFault::ServerFault;
    default:
        // The answer began and its head never ended: the server sent a head
        // the client cannot take (a line past libcurl's limit, say).
        if (response.answerBegun && !response.headComplete)
            return TransferFault::ServerFault;
        // A time-out in mid-body ends here too, since its head was complete.
        return TransferFault::NoNetwork;
    }
}

const char* transferFaultName(TransferFault fault)
{
    switch (fault) {
    case TransferFault::None: return "no fault";
    case TransferFault::Stopped: return "stopped";
    case TransferFault::NoNetwork: return "no network";
    case TransferFault::Certificate: return "certificate refused";
    case TransferFault::ServerFault: return "wrong answer from the server";
    }
    // Reached only by a value outside the enum; without a default label, compilers can warn about
    // an unnamed enumerator.
    return "unknown";
}

} // namespace http
