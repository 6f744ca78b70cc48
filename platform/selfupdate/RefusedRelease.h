#pragma once
// A release that Vantrel refused (its new program did not run well, it held
// another version than it claims, or the installation cannot be replaced)
// is remembered, so that Orvando does not hand the same release over again
// at every start: it is offered again only once the server's release has
// changed. A release is known by its version, its date and its packages for
// this platform (source, size and hash).
#include <string>

class LiveUpdateScript;

namespace vantrel {

// The identity of the release a description names; empty when it names none.
std::string releaseIdentity(const LiveUpdateScript& script);
// The same, read from a description file; empty when it cannot be read.
std::string releaseIdentityOfFile(const std::string& descriptionPath);

// The file that remembers the last refused release (in the application
// data folder).
std::string refusedReleasePath();
// Remembers `identity` as refused; false (with a log line) when it cannot
// be written.
bool rememberRefusedRelease(const std::string& identity);
// Whether `identity` is the release that was refused last.
bool isRefusedRelease(const std::string& identity);

} // namespace vantrel
