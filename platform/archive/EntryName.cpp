#include "platform/archive/EntryName.h"

namespace entryname {

bool split(const std::string& name, std::vector<std::string>& components, std::string& reason)
{
    components.clear();
    if (name.empty()) {
        reason = "empty name";
        return false;
    }
    std::string normal = name;
    for (char& c : normal) {
        if (c == '\\')
            c = '/';
        else if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) {
            reason = "control character in name";
            return false;
        }
    }
    if (normal.front() == '/') {
        reason = "absolute name";
        return false;
    }
    if (normal.size() >= 2 && normal[1] == ':' &&
        ((normal[0] >= 'A' && normal[0] <= 'Z') || (normal[0] >= 'a' && normal[0] <= 'z'))) {
        reason = "drive prefix";
        return false;
    }
    std::size_t start = 0;
    while (start <= normal.size()) {
        std::size_t end = normal.find('/', start);
        if (end == std::string::npos)
            end = normal.size();
        const std::string part = normal.substr(start, end - start);
        if (part == "..") {
            reason = "parent segment";
            components.clear();
            return false;
        }
        if (!part.empty() && part != ".")
            components.push_back(part);
        start = end + 1;
    }
    if (components.empty()) {
        reason = "name without a component";
        return false;
    }
    return true;
}

std::string join(const std::string& folder, const std::string& name)
{
    if (name.empty() || folder.empty())
        return folder + name;
    return folder.back() == '/' ? folder + name : folder + "/" + name;
}

} // namespace entryname
