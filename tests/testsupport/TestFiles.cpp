/*
 * Keeps a test run's files together and gives tests small helpers to write, read and search them.
 * One process-wide root, set by enterSandbox or setSandboxRoot, decides where makeTempDir puts its
 * folders, so it has to be set before the first of them is made. Folders handed to removeAtExit
 * wait in a mutex-guarded list that an exit handler empties. The log helpers work as a pair:
 * logText joins the files and hasLogLine searches the joined text.
 */
#include "TestFiles.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <stdexcept>
#include <vector>

#include <sys/mount.h>

namespace fs = std::filesystem;

namespace testsupport {

namespace {
std::string gRoot;
std::atomic<int> gCounter{0};
}

const std::string& sandboxRoot() { return gRoot; }
void setSandboxRoot(const std::string& root) { gRoot = root; }

void enterSandbox(const std::string& root)
{
    namespace fs = std::filesystem;
    for (const char* sub : {"home", "config", "cache", "state", "data", "runtime", "tmp"}) {
        std::error_code ec;
        fs::create_directories(fs::path(root) / sub, ec);
    }
    std::error_code ec;
    // XDG_RUNTIME_DIR is expected to be accessible to its owner alone; programs may refuse a more
    // open one.
    fs::permissions(fs::path(root) / "runtime", fs::perms::owner_all, ec);
    setenv("HOME", (root + "/home").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (root + "/config").c_str(), 1);
    setenv("XDG_CACHE_HOME", (root + "/cache").c_str(), 1);
    setenv("XDG_STATE_HOME", (root + "/state").c_str(), 1);
    setenv("XDG_DATA_HOME", (root + "/data").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", (root + "/runtime").c_str(), 1);
    setenv("TMPDIR", (root + "/tmp").c_str(), 1);
    setSandboxRoot(root);
}

namespace {

std::mutex gExitMutex;
std::vector<std::string>& foldersToRemove()
{
    // Allocated once and not deleted, so the list still exists when the exit handler runs among
    // the destructors of static objects.
    static auto* folders = new std::vector<std::string>;
    return *folders;
}

void removeFolders()
{
    std::lock_guard<std::mutex> lock(gExitMutex);
    for (const std::string& folder : foldersToRemove()) {
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
    foldersToRemove().clear();
}

}

void removeAtExit(const std::string& folder)
{
    // Handlers run in reverse order of registration, so the first call fixes when removal happens;
    // later calls only add to the list. Both registrations are needed because quick_exit does not
    // run atexit handlers.
    static const bool registered = [] {
        std::atexit(removeFolders);
        std::at_quick_exit(removeFolders);
        return true;
    }();
    (void)registered;
    std::lock_guard<std::mutex> lock(gExitMutex);
    foldersToRemove().push_back(folder);
}

std::string folderOfLength(const std::string& base, size_t bytes, const std::string& letter)
{
    // With base "/t", 8 bytes and a two-byte letter, the path grows from 3 to 5 to 7; another
    // letter would make 9, so one "x" fills it to 8. A base already too long is not shortened.
    std::string path = base + "/";
    while (path.size() + letter.size() <= bytes)
        path += letter;
    while (path.size() < bytes)
        path += "x";
    fs::create_directories(path);
    return path;
}

std::string makeTempDir(const std::string& hint)
{
    const fs::path dir = fs::path(gRoot.empty() ? fs::temp_directory_path().string() : gRoot) / "tmp"
        / (hint + "-" + std::to_string(gCounter.fetch_add(1)));
    // The counter starts at 0 in each process, so without a sandbox a folder such as "t-0" may be
    // left from an earlier run.
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir.string();
}

void writeFile(const std::string& path, const std::string& bytes)
{
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out)
        throw std::runtime_error("cannot write " + path);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + path);
    std::ostringstream ss;
    // An empty file sets the stream's failbit here, yet str() still returns the empty text.
    ss << in.rdbuf();
    return ss.str();
}

bool fileExists(const std::string& path) { return fs::exists(path); }

std::vector<std::string> filesNamed(const std::string& folder, const std::string& name)
{
    std::vector<std::string> found;
    std::error_code ec;
    // A missing folder gives an empty list, and a failed step ends the walk with what was found so
    // far.
    for (std::filesystem::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (it->is_regular_file(ec) && it->path().filename() == name)
            found.push_back(it->path().string());
    }
    std::sort(found.begin(), found.end());
    return found;
}

std::string mountPointOf(const std::string& device)
{
    std::ifstream mounts("/proc/self/mounts");
    std::string source, target, rest;
    // getline consumes the remaining fields, so the next pass starts on a new mount entry.
    while (mounts >> source >> target && std::getline(mounts, rest)) {
        if (source == device)
            return target;
    }
    return {};
}

std::string sourceDir()
{
    const char* dir = std::getenv("ORVANDO_SOURCE_DIR");
    return dir ? dir : ORVANDO_SOURCE_DIR_DEFAULT;
}

std::string logText(const std::string& folder)
{
    std::vector<fs::path> logs;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec))
        if (entry.is_regular_file() && entry.path().extension() == ".log")
            logs.push_back(entry.path());
    std::sort(logs.begin(), logs.end());
    std::string text;
    for (const auto& log : logs)
        text += readFile(log.string());
    return text;
}

bool hasLogLine(const std::string& log, const std::string& level, const std::vector<std::string>& texts)
{
    std::istringstream lines(log);
    for (std::string line; std::getline(lines, line);) {
        const size_t at = line.find(level);
        if (at == std::string::npos)
            continue;
        // Only text after the level counts, so a match in the line's prefix is ignored. With no
        // texts, a line at that level is enough.
        const std::string said = line.substr(at + level.size());
        if (std::all_of(texts.begin(), texts.end(),
                        [&](const std::string& text) { return said.find(text) != std::string::npos; }))
            return true;
    }
    return false;
}

SmallTmpfs::SmallTmpfs(const std::string& folder, const std::string& size) : mFolder(folder)
{
    const std::string options = "size=" + size;
    mMounted = ::mount("tmpfs", mFolder.c_str(), "tmpfs", 0, options.c_str()) == 0;
}

SmallTmpfs::~SmallTmpfs()
{
    // A lazy unmount succeeds even while files on it are open; the kernel frees it after the last
    // use.
    if (mMounted)
        ::umount2(mFolder.c_str(), MNT_DETACH);
}

} // namespace testsupport
