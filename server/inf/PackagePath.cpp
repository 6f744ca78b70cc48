#include "server/inf/PackagePath.h"

#include <vector>

#include "foundation/fileutils/PathSegments.h"

namespace packagepath {

namespace {

// A drive prefix ("C:x", "C:\\x") names another root.
bool hasDrivePrefix(const std::string& path)
{
    return path.size() >= 2 && path[1] == ':'
        && ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'));
}

} // namespace

std::optional<std::string> checkedRelativePath(const std::string& path)
{
    // A ':' elsewhere cannot leave the folder: whether a drive can hold such
    // a name is its file system's rule, told by the copy with that rule's
    // reason. The prefix is refused also where "./" hid it.
    if (path.find('\0') != std::string::npos || hasDrivePrefix(path))
        return std::nullopt;
    std::vector<std::string> segments;
    if (pathsegments::split(path, segments) != pathsegments::Walk::Inside)
        return std::nullopt;
    std::string result;
    for (const std::string& segment : segments) {
        if (!result.empty())
            result += '/';
        result += segment;
    }
    if (hasDrivePrefix(result))
        return std::nullopt;
    return result;
}

std::optional<std::string> joinInside(const std::string& base, const std::string& relative)
{
    std::optional<std::string> checked = checkedRelativePath(relative);
    if (!checked)
        return std::nullopt;
    if (checked->empty())
        return base;
    if (!base.empty() && base.back() == '/')
        return base + *checked;
    return base + "/" + *checked;
}

bool isPlainName(const std::string& name)
{
    if (name.empty() || name == "." || name == "..")
        return false;
    return name.find_first_of(std::string("/\\:\0", 4)) == std::string::npos;
}

std::string belowBase(std::string path)
{
    const std::size_t first = path.find_first_not_of('/');
    return first == std::string::npos ? std::string() : path.substr(first);
}

std::string validatorPath(const std::string& file)
{
    return file + ".validator";
}

} // namespace packagepath
