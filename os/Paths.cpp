/*
 * Works out the user's folders from the environment and finds or makes a temporary folder closed
 * to other users. The config and cache lookups take an absolute XDG value first and otherwise
 * build on the home folder, which falls back to the account database; the temporary folder in turn
 * builds on the cache folder. Failure shows as an empty string or an errno. Nothing is remembered
 * between calls, so a changed environment takes effect at the next one.
 */
#include "os/Paths.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace os {

namespace {

// A relative value counts as unset, since it would mean a different folder after each change of
// directory.
std::string absoluteOrEmpty(const char* name)
{
    const std::string v = environmentValue(name);
    return !v.empty() && v[0] == '/' ? v : std::string();
}

// mkdir -p with the given mode for the last component.
int makePath(const std::string& path, mode_t mode)
{
    std::string acc;
    size_t pos = 0;
    while (pos <= path.size()) {
        size_t next = path.find('/', pos);
        if (next == std::string::npos)
            next = path.size();
        // For "/a/b" the prefixes are "", "/a" and "/a/b": the empty one is skipped, "/a" gets
        // 0777 less the umask, and only "/a/b" gets the caller's mode.
        acc = path.substr(0, next);
        if (!acc.empty() && ::mkdir(acc.c_str(), next == path.size() ? mode : 0777) != 0 && errno != EEXIST)
            return errno;
        pos = next + 1;
    }
    return 0;
}

} // namespace

std::string environmentValue(const char* name)
{
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
}

std::string homeDirectory()
{
    std::string home = environmentValue("HOME");
    if (!home.empty())
        return home;
    std::vector<char> buf(16384);
    struct passwd pw;
    struct passwd* found = nullptr;
    // The entry's strings live in buf, so the path is copied into the returned string before buf
    // goes.
    if (::getpwuid_r(::geteuid(), &pw, buf.data(), buf.size(), &found) == 0 && found && found->pw_dir)
        return found->pw_dir;
    return std::string();
}

std::string configDirectory()
{
    const std::string v = absoluteOrEmpty("XDG_CONFIG_HOME");
    if (!v.empty())
        return v;
    const std::string home = homeDirectory();
    return home.empty() ? std::string() : home + "/.config";
}

std::string cacheDirectory()
{
    const std::string v = absoluteOrEmpty("XDG_CACHE_HOME");
    if (!v.empty())
        return v;
    const std::string home = homeDirectory();
    return home.empty() ? std::string() : home + "/.cache";
}

bool isPrivateDirectory(const std::string& path, int* error)
{
    struct stat st;
    // lstat judges a link itself instead of its target, so a link fails the directory test below.
    if (::lstat(path.c_str(), &st) != 0) {
        if (error)
            *error = errno;
        return false;
    }
    // 0755 & 077 leaves 055 and is refused; 0700 leaves 0 and passes.
    if (!S_ISDIR(st.st_mode) || st.st_uid != ::geteuid() || (st.st_mode & 077) != 0) {
        if (error)
            *error = S_ISDIR(st.st_mode) ? EPERM : ENOTDIR;
        return false;
    }
    return true;
}

std::string privateTempDirectory(int* error)
{
    int err = 0;
    const std::string runtime = absoluteOrEmpty("XDG_RUNTIME_DIR");
    if (!runtime.empty() && isPrivateDirectory(runtime, &err))
        return runtime;

    const std::string cache = cacheDirectory();
    if (cache.empty()) {
        if (error)
            *error = ENOENT;
        return std::string();
    }
    const std::string dir = cache + "/orvando-tmp";
    err = makePath(dir, 0700);
    if (err == 0) {
        // Ours but too open (made by an older run or another umask): close it.
        const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        struct stat st;
        // Owner and mode are read from the open descriptor, so the chmod hits the very directory
        // that was checked, even if the name is changed meanwhile.
        if (fd >= 0 && ::fstat(fd, &st) == 0 && st.st_uid == ::geteuid() && (st.st_mode & 077))
            ::fchmod(fd, 0700);
        if (fd >= 0)
            ::close(fd);
        if (isPrivateDirectory(dir, &err))
            return dir;
    }
    if (error)
        *error = err;
    return std::string();
}

int currentDirectory(std::string& out)
{
    std::vector<char> buf(PATH_MAX);
    for (;;) {
        if (::getcwd(buf.data(), buf.size())) {
            out = buf.data();
            return 0;
        }
        if (errno != ERANGE)
            return errno;
        // ERANGE means only that the path did not fit, so the buffer doubles and the call is
        // repeated.
        buf.resize(buf.size() * 2);
    }
}

} // namespace os
