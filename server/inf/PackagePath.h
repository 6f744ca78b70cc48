#pragma once
// The one check for paths that come from outside the program (INF values,
// journal lines, zip entry names): a path taken from such input must stay
// inside the folder it is joined to.
#include <optional>
#include <string>

namespace packagepath {

// Normalises a relative path ("\" becomes "/", empty and "." segments are
// dropped) and returns it, or nothing when it could leave its base folder:
// an absolute path ("/x", "//host/x"), a ".." segment, a drive prefix
// ("C:x"), or a NUL byte. Other names, ":" in them included, are left to the
// rule of the file system they are written on (os::drives::NameRule). An empty path (the base itself) passes
// as the empty text.
std::optional<std::string> checkedRelativePath(const std::string& path);

// base + "/" + the checked relative path (no trailing "/" added); nothing
// when the relative path is refused.
std::optional<std::string> joinInside(const std::string& base, const std::string& relative);

// A path meant below a base folder, written with or without leading "/":
// the path without them.
std::string belowBase(std::string path);

// True when `name` is one plain path segment: not empty, not "." or "..",
// and free of "/", "\", ":" and NUL.
bool isPlainName(const std::string& name);

// Where the server's validator (ETag or Last-Modified) of the version a
// downloaded file's bytes are of is kept while the file is downloaded and
// until it is used: beside the file, "<file>.validator".
std::string validatorPath(const std::string& file);

} // namespace packagepath
