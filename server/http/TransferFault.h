#pragma once
// Why a transfer brought nothing usable, as the user is told it: the one
// reading of a failed transfer that the API requests, the package download
// and the self-update check all take, from libcurl's result and what
// arrived before it ended.
#include "server/http/HttpClient.h"

namespace http {

enum class TransferFault {
    None,         // a whole 2xx answer arrived
    Stopped,      // ended here: cancelled, or its body could not be kept
    NoNetwork,    // no answer: no host, no connection, a time-out, the line
                  // broke, or the connection closed before any answer
    Certificate,  // the server's certificate (or its name) was refused
    ServerFault,  // the server answered, but wrongly: a status other than 2xx,
                  // a redirect loop or a refused redirect, an answer past its
                  // cap, a header the client cannot take
};

TransferFault classifyFailure(const Response& response);

// A short name for the log ("no network", "certificate refused", ...).
const char* transferFaultName(TransferFault fault);

} // namespace http
