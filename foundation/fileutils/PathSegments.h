#pragma once
// The one walk over a relative path that comes from outside the program (an
// INF value, a journal line, a zip entry name): "\" counts as "/", empty and
// "." segments are dropped, and a path that could leave the folder it is
// joined to is refused. Callers add the checks of their own input (a drive
// prefix, a stream name, control characters) before it.
#include <string>
#include <vector>

namespace pathsegments {

enum class Walk {
    Inside,   // every segment stays below the base
    Absolute, // begins with a separator ("/x", "\x", "//host/x")
    Parent,   // holds a ".." segment
};

// The segments of `path` in order; none when the walk refuses it. An empty
// path (the base itself) is Inside with no segment.
Walk split(const std::string& path, std::vector<std::string>& segments);

} // namespace pathsegments
