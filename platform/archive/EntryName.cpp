/*
 * Turns an entry name into path components or a reason for refusing it: the raw text is checked
 * first, then the segment walk's result is mapped to a reason. Only a true result promises at
 * least one component.
 */
#include "platform/archive/EntryName.h"

#include "foundation/fileutils/PathSegments.h"

namespace entryname {

bool split(const std::string& name, std::vector<std::string>& components, std::string& reason)
{
    components.clear();
    if (name.empty()) {
        reason = "empty name";
        return false;
    }
    // The cast keeps the bytes of UTF-8 names from 0x80 up from reading as negative, and so as
    // control characters, where char is signed.
    for (char c : name) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) {
            reason = "control character in name";
            return false;
        }
    }
    if (name.size() >= 2 && name[1] == ':' &&
        ((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= 'a' && name[0] <= 'z'))) {
        reason = "drive prefix";
        return false;
    }
    switch (pathsegments::split(name, components)) {
    case pathsegments::Walk::Absolute:
        reason = "absolute name";
        return false;
    case pathsegments::Walk::Parent:
        reason = "parent segment";
        return false;
    case pathsegments::Walk::Inside:
        break;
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
