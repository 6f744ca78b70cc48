#include "server/selfupdate/VersionCheck.h"

#include <vector>

namespace selfupdate {

namespace {

// The components with their leading zeros removed; false when the text is
// not a dotted list of digit runs.
bool splitVersion(const std::string& text, std::vector<std::string>& parts)
{
    parts.clear();
    if (text.empty())
        return false;
    std::string part;
    for (size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == '.') {
            if (part.empty())
                return false;
            const size_t first = part.find_first_not_of('0');
            parts.push_back(first == std::string::npos ? std::string() : part.substr(first));
            part.clear();
        } else if (text[i] >= '0' && text[i] <= '9') {
            part += text[i];
        } else {
            return false;
        }
    }
    return true;
}

// Compares two digit runs without leading zeros, of any length.
int compareNumbers(const std::string& a, const std::string& b)
{
    if (a.size() != b.size())
        return a.size() < b.size() ? -1 : 1;
    const int c = a.compare(b);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

} // namespace

bool compareVersions(const std::string& a, const std::string& b, int* result)
{
    std::vector<std::string> pa, pb;
    if (!splitVersion(a, pa) || !splitVersion(b, pb))
        return false;
    const size_t n = pa.size() > pb.size() ? pa.size() : pb.size();
    int c = 0;
    for (size_t i = 0; i < n && c == 0; ++i)
        c = compareNumbers(i < pa.size() ? pa[i] : std::string(), i < pb.size() ? pb[i] : std::string());
    if (result)
        *result = c;
    return true;
}

bool isNewerVersion(const std::string& current, const std::string& candidate)
{
    int c = 0;
    return compareVersions(current, candidate, &c) && c < 0;
}

std::string effectiveCurrentVersion(const std::string& configuredVersion, const std::string& builtinVersion)
{
    return configuredVersion.empty() ? builtinVersion : configuredVersion;
}

NewVersionAction decideNewVersion(int state, const std::string& currentVersion, const std::string& newVersion)
{
    switch (state) {
    case VERSION_INFO_OK:
        return isNewerVersion(currentVersion, newVersion) ? NEW_VERSION_UPDATE : NEW_VERSION_RUN;
    case VERSION_INFO_NETWORK_ERROR:
    case VERSION_INFO_CERTIFICATE_ERROR:
        // No check could be made: the window says why.
        return NEW_VERSION_NO_NETWORK;
    default:
        // Parse and file errors, or nothing reported: start normally.
        return NEW_VERSION_RUN;
    }
}

} // namespace selfupdate
