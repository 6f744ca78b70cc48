#pragma once
// Entry names of an archive are outside input: this turns one into the
// folder components it names below the target folder, or refuses it.
#include <string>
#include <vector>

namespace entryname {

// "\" counts as a separator; "." and empty segments are dropped. Refused:
// an empty name, an absolute name ("/x", "//host/x"), a drive prefix ("C:"),
// any ".." segment and control characters. `reason` says why.
bool split(const std::string& name, std::vector<std::string>& components, std::string& reason);

// The folder part and file name joined with "/" unless the folder already
// ends with one; the folder alone when the name is empty.
std::string join(const std::string& folder, const std::string& name);

} // namespace entryname
