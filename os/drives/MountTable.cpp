/*
 * Turns the kernel's mount table into entries and finds the mount that holds a path. The entries
 * keep the order of the table, which mountHoldingPath relies on when several mounts share one
 * place. This process's own table is kept between calls under a mutex and parsed again after the
 * kernel reports a change, while a table at another path is read on each call. Paths are compared
 * as text after normalising, without resolving symbolic links.
 */
#include "os/drives/MountTable.h"

#include "os/Files.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <memory>
#include <mutex>
#include <sstream>

namespace os::drives {

namespace {

// Splitting at blanks works because the kernel writes a blank inside a path as an escape; fields
// must therefore be unescaped after the split, not before.
std::vector<std::string> splitFields(const std::string& line)
{
    std::vector<std::string> fields;
    std::istringstream in(line);
    std::string field;
    while (in >> field)
        fields.push_back(field);
    return fields;
}

// Accepts digits alone, up to 4294967295. The limit is tested after each digit, so `value` cannot
// overflow however long the text is. On false `value` may hold a partial result.
bool parseInt(const std::string& text, long long& value)
{
    if (text.empty())
        return false;
    value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + (c - '0');
        if (value > 0xFFFFFFFFLL)
            return false;
    }
    return true;
}

// True when the absolute path has no empty, "." or ".." component and no
// trailing slash: lexically normal already (as every mount point the kernel
// lists is).
bool isNormal(const std::string& path)
{
    if (path.empty() || path[0] != '/')
        return false;
    if (path.size() == 1)
        return true;
    if (path.back() == '/')
        return false;
    // Each round looks at one component. In "/a/../b" the first runs from 0 to 2 and has length 1;
    // the second runs from 2 to 5, has length 2 and is "..", so the path is not normal.
    for (std::size_t at = 0; at < path.size();) {
        const std::size_t end = std::min(path.find('/', at + 1), path.size());
        const std::size_t length = end - at - 1; // of the component after the slash at `at`
        if (length == 0 || (length == 1 && path[at + 1] == '.')
            || (length == 2 && path[at + 1] == '.' && path[at + 2] == '.'))
            return false;
        at = end;
    }
    return true;
}

// Paths already normal skip the costlier filesystem::path work. lexically_normal turns
// "/media/a/." into "/media/a/", hence the loop that strips the slash; it stops at one character,
// so "/" survives.
std::string normalise(const std::string& path)
{
    if (isNormal(path))
        return path;
    std::string p = std::filesystem::path(path).lexically_normal().string();
    while (p.size() > 1 && p.back() == '/')
        p.pop_back();
    return p;
}

} // namespace

bool MountEntry::readOnly() const
{
    // A single mount can be read-only while its file system is writable, and the reverse, so
    // either list decides.
    return hasMountOption(mountOptions, "ro") || hasMountOption(superOptions, "ro");
}

bool MountEntry::isFuse() const
{
    // "fuse" and "fuseblk", or "fuse.<driver>" where the driver names itself.
    return fsType == "fuse" || fsType == "fuseblk" || fsType.rfind("fuse.", 0) == 0;
}

// Decodes three-digit octal escapes: "\040" is 0 * 64 + 4 * 8 + 0 = 32, a space. A first digit of
// at most 3 keeps the value within a byte; anything else after a backslash is copied as it stands.
// Decoded characters are not examined again, so "\134040" becomes the text "\040" and not a space.
std::string unescapeMountField(const std::string& field)
{
    std::string out;
    out.reserve(field.size());
    for (size_t i = 0; i < field.size(); ++i) {
        if (field[i] == '\\' && i + 3 < field.size()) {
            const char a = field[i + 1], b = field[i + 2], c = field[i + 3];
            if (a >= '0' && a <= '3' && b >= '0' && b <= '7' && c >= '0' && c <= '7') {
                out.push_back(static_cast<char>((a - '0') * 64 + (b - '0') * 8 + (c - '0')));
                i += 3;
                continue;
            }
        }
        out.push_back(field[i]);
    }
    return out;
}

// Compares whole options between commas: "ro" is found in "rw,ro" but not in "errors=remount-ro".
// An option with a value matches only when `name` includes that value.
bool hasMountOption(const std::string& options, const std::string& name)
{
    size_t start = 0;
    while (start <= options.size()) {
        size_t end = options.find(',', start);
        if (end == std::string::npos)
            end = options.size();
        if (options.compare(start, end - start, name) == 0 && end - start == name.size())
            return true;
        start = end + 1;
    }
    return false;
}

std::vector<MountEntry> parseMountInfo(const std::string& text)
{
    std::vector<MountEntry> entries;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        // id parent major:minor root mountpoint options [optional...] - fstype source superoptions
        const std::vector<std::string> f = splitFields(line);
        if (f.size() < 10)
            continue;
        // The number of optional fields varies, so the type is located from the "-". In "29 1 8:17
        // / /media/a rw shared:5 - vfat /dev/sdb1 rw" it is field 7, which puts the type at 8, the
        // source at 9 and the super options at 10.
        size_t sep = 6;
        while (sep < f.size() && f[sep] != "-")
            ++sep;
        if (sep + 2 >= f.size())
            continue;
        MountEntry e;
        long long id = 0, parent = 0, major = 0, minor = 0;
        const size_t colon = f[2].find(':');
        // The colon is tested before the text is cut at it; "8:17" gives major 8 and minor 17.
        if (!parseInt(f[0], id) || !parseInt(f[1], parent) || colon == std::string::npos
            || !parseInt(f[2].substr(0, colon), major) || !parseInt(f[2].substr(colon + 1), minor))
            continue;
        e.mountId = static_cast<int>(id);
        e.parentId = static_cast<int>(parent);
        e.major = static_cast<std::uint32_t>(major);
        e.minor = static_cast<std::uint32_t>(minor);
        e.root = unescapeMountField(f[3]);
        e.mountPoint = unescapeMountField(f[4]);
        e.mountOptions = f[5];
        e.fsType = f[sep + 1];
        e.source = unescapeMountField(f[sep + 2]);
        e.superOptions = sep + 3 < f.size() ? f[sep + 3] : std::string();
        if (e.mountPoint.empty() || e.mountPoint[0] != '/')
            continue;
        entries.push_back(std::move(e));
    }
    return entries;
}

namespace {

constexpr const char* kOwnMountTable = "/proc/self/mountinfo";

// The table of this process, kept between reads: the kernel marks the open
// table (poll: POLLPRI) whenever a mount or unmount changes it after the last
// look, so it is read and parsed again only then. A change after a look is
// seen by the next one, so no answer is older than the last change.
struct KeptTable {
    // Held over the look, the read and the copy, so that no thread takes the change mark while
    // another still gets the old entries.
    std::mutex mutex;
    int fd = -1; // the open table, watched for changes
    // Null before the first successful read and after a failed one, which forces the next call to
    // read.
    std::shared_ptr<const std::vector<MountEntry>> entries;
};

// A look uses up the kernel's mark, so a caller that gets true has to read the table again.
// Without a descriptor the answer is true and opening is tried again at the next look.
bool changedSinceLastLook(KeptTable& kept)
{
    if (kept.fd < 0)
        kept.fd = ::open(kOwnMountTable, O_RDONLY | O_CLOEXEC);
    if (kept.fd < 0)
        return true;
    pollfd watch{kept.fd, POLLPRI, 0};
    // A change, or a poll that failed: read again.
    return ::poll(&watch, 1, 0) < 0 || (watch.revents & (POLLPRI | POLLERR | POLLNVAL)) != 0;
}

} // namespace

bool readMountTable(std::vector<MountEntry>& out, int& error, const std::string& path)
{
    if (path == kOwnMountTable) {
        static KeptTable kept;
        std::lock_guard<std::mutex> lock(kept.mutex);
        // The look comes first so that the table is open before it is read: a change between the
        // two is then reported by the next look.
        if (changedSinceLastLook(kept) || !kept.entries) {
            std::string text;
            error = readWholeFile(path, text);
            if (error != 0) {
                // The mark is already used up; keeping the old entries would serve them as current
                // next time.
                kept.entries.reset();
                return false;
            }
            kept.entries = std::make_shared<const std::vector<MountEntry>>(parseMountInfo(text));
        }
        out = *kept.entries;
        error = 0;
        return true;
    }
    std::string text;
    error = readWholeFile(path, text);
    if (error != 0)
        return false;
    out = parseMountInfo(text);
    return true;
}

// A path counts as under itself. The character after the prefix must be a slash, so "/media/ab" is
// not under "/media/a". Both arguments should be normalised: a prefix with a trailing slash misses
// the paths below it.
bool isPathUnder(const std::string& path, const std::string& prefix)
{
    if (prefix.empty() || path.empty())
        return false;
    if (prefix == "/")
        return path[0] == '/';
    if (path.compare(0, prefix.size(), prefix) != 0)
        return false;
    return path.size() == prefix.size() || path[prefix.size()] == '/';
}

// The longest match wins: of "/", "/media" and "/media/a", the path "/media/a/x.txt" gets
// "/media/a". The result is the normalised form, and empty for a relative path.
std::string mountPointOfPath(const std::string& path, const std::vector<std::string>& mountPoints)
{
    if (path.empty() || path[0] != '/')
        return std::string();
    const std::string p = normalise(path);
    std::string best;
    for (const std::string& raw : mountPoints) {
        if (raw.empty() || raw[0] != '/')
            continue;
        const std::string mp = normalise(raw);
        if (isPathUnder(p, mp) && (best.empty() || mp.size() > best.size()))
            best = mp;
    }
    return best;
}

bool mountHoldingPath(const std::vector<MountEntry>& mounts, const std::string& path, MountEntry& out)
{
    std::vector<std::string> points;
    points.reserve(mounts.size());
    for (const auto& m : mounts)
        points.push_back(m.mountPoint);
    const std::string point = mountPointOfPath(path, points);
    if (point.empty())
        return false;
    // The last mount at a place is the one seen there.
    for (auto it = mounts.rbegin(); it != mounts.rend(); ++it) {
        // `point` is normalised, so the entry's mount point has to be as well before they can be
        // equal.
        if (normalise(it->mountPoint) == point) {
            out = *it;
            return true;
        }
    }
    return false;
}

} // namespace os::drives
