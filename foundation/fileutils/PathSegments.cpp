/*
 * Cuts a path at each "/" or "\" and keeps the segments that name something; a refused path leaves
 * the list empty, so a caller that ignores the result still joins no part of it.
 */
#include "foundation/fileutils/PathSegments.h"

namespace pathsegments {

Walk split(const std::string& path, std::vector<std::string>& segments)
{
    segments.clear();
    const auto isSeparator = [](char c) { return c == '/' || c == '\\'; };
    if (!path.empty() && isSeparator(path.front()))
        return Walk::Absolute;
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t end = start;
        while (end < path.size() && !isSeparator(path[end]))
            ++end;
        const std::string segment = path.substr(start, end - start);
        if (segment == "..") {
            // Drops what was gathered before the "..", such as "a" in "a/../b".
            segments.clear();
            return Walk::Parent;
        }
        if (!segment.empty() && segment != ".")
            segments.push_back(segment);
        start = end + 1;
    }
    return Walk::Inside;
}

} // namespace pathsegments
