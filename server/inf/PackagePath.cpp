#include "server/inf/PackagePath.h"

namespace packagepath {

std::optional<std::string> checkedRelativePath(const std::string& path)
{
    if (path.find('\0') != std::string::npos || path.find(':') != std::string::npos)
        return std::nullopt;
    std::string normal = path;
    for (char& c : normal)
        if (c == '\\')
            c = '/';
    if (!normal.empty() && normal.front() == '/')
        return std::nullopt;

    std::string result;
    std::size_t start = 0;
    while (start <= normal.size()) {
        std::size_t end = normal.find('/', start);
        if (end == std::string::npos)
            end = normal.size();
        const std::string segment = normal.substr(start, end - start);
        if (segment == "..")
            return std::nullopt;
        if (!segment.empty() && segment != ".") {
            if (!result.empty())
                result += '/';
            result += segment;
        }
        start = end + 1;
    }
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

} // namespace packagepath
