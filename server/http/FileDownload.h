#pragma once
// A GET whose body goes into a file. The body is written beside the final
// name and renamed over it only when the whole answer arrived with a 2xx
// status, so a failed or refused transfer never leaves a partial file or an
// error page in the file's place (an earlier file stays as it was).
#include "server/http/HttpClient.h"

#include <cstddef>
#include <functional>
#include <string>

namespace http {

enum class FileResult {
    Saved,           // a complete 2xx answer is in the file
    CannotWrite,     // the file could not be written (`fileError` says why)
    TransferFailed,  // no complete answer (`response.error` says why)
    Refused,         // the server answered, but not with 2xx
};

// Runs `session` (its URL, time limits and progress callback as set; its
// write callback is replaced) and stores the body at `path`.
FileResult getToFile(Session& session, const std::string& path, Response& response, std::string& fileError);

// Each piece of the body as it is written, e.g. into a digest.
using BodyObserver = std::function<void(const char* data, std::size_t size)>;

// The same into `partPath` as it is, without waiting for the disk: for a
// batch that makes all its files durable at once and only then renames
// each over its final name, or for a file checked by what `observe` saw.
// A body that did not arrive whole with a 2xx status is removed.
FileResult getToPartFile(Session& session, const std::string& partPath, Response& response, std::string& fileError,
                         const BodyObserver& observe = BodyObserver());

} // namespace http
