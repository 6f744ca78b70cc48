#include "foundation/fileutils/ProcessUtils.h"

#include "foundation/Log.h"
#include "foundation/fileutils/FileUtils.h"
#include "os/Files.h"
#include "os/Process.h"

#include <QUrl>

#include <cctype>

#include <vector>

namespace {

bool startsWithNoCase(const std::string& s, const char* prefix)
{
    for (size_t i = 0; prefix[i]; ++i) {
        if (i >= s.size() || std::tolower(static_cast<unsigned char>(s[i])) != prefix[i])
            return false;
    }
    return true;
}

} // namespace

bool ProcessUtils::isOpenableUrl(const std::string& url)
{
    if (!startsWithNoCase(url, "http://") && !startsWithNoCase(url, "https://"))
        return false;
    for (unsigned char c : url) {
        if (c < 0x20 || c == 0x7f)
            return false;
    }
    const QUrl parsed(QString::fromStdString(url), QUrl::TolerantMode);
    const QString scheme = parsed.scheme().toLower();
    return parsed.isValid() && (scheme == "http" || scheme == "https") && !parsed.host().isEmpty();
}

bool ProcessUtils::openURL(const std::string& url)
{
    if (url.empty()) {
        LOG_PRINT(LOG_INFO, "no address: nothing opened");
        return true;
    }
    if (!isOpenableUrl(url)) {
        LOG_PRINT(LOG_ERROR, "refused to open a non-web address: %s", url.c_str());
        return true;
    }
    os::SpawnOptions options;
    options.searchPath = true;
    options.detached = true;
    pid_t pid = 0;
    if (os::spawnProcess("xdg-open", {"xdg-open", url}, options, pid) != 0) {
        LOG_PRINT(LOG_ERROR, "the desktop's opener cannot be started for %s", url.c_str());
        return false;
    }
    LOG_PRINT(LOG_INFO, "address handed to the desktop's opener");
    return true;
}

bool ProcessUtils::openFolder(const std::string& folder)
{
    // An absolute path cannot be read as an option of the opener.
    if (folder.empty() || folder.front() != '/' || !os::isDirectory(folder, true)) {
        logPrint(LOG_INFO, "ProcessUtils::openFolder", "not a folder: %s", folder.c_str());
        return false;
    }
    os::SpawnOptions options;
    options.searchPath = true;
    options.detached = true;
    pid_t pid = 0;
    if (os::spawnProcess("xdg-open", {"xdg-open", folder}, options, pid) != 0) {
        logPrint(LOG_ERROR, "ProcessUtils::openFolder", "open folder failed");
        return false;
    }
    logPrint(LOG_INFO, "ProcessUtils::openFolder", "open folder %s", folder.c_str());
    return true;
}

std::string ProcessUtils::buildCommandLine(const std::list<std::string>& parts)
{
    std::string line;
    for (const std::string& part : parts) {
        const bool quoted = part.size() >= 2 && part.front() == '"' && part.back() == '"';
        if (!quoted && part.find(' ') != std::string::npos)
            line += "\"" + part + "\"";
        else
            line += part;
        line += ' ';
    }
    return line;
}

int ProcessUtils::runWindows(const std::string& program, const std::list<std::string>& arguments, bool detached)
{
    const std::string path = FileUtils::normalizePath(program);
    std::vector<std::string> argv;
    argv.reserve(arguments.size() + 1);
    argv.push_back(path);
    argv.insert(argv.end(), arguments.begin(), arguments.end());

    os::SpawnOptions options;
    options.detached = detached;
    pid_t pid = 0;
    if (const int err = os::spawnProcess(path, argv, options, pid)) {
        logPrint(LOG_ERROR, "ProcessUtils::runWindows", "Failed to start child process. %s, Last error: %s",
                 path.c_str(), os::errorWithText(err).c_str());
        return -8;
    }
    if (detached)
        return 0;

    int status = 0;
    bool signalled = false;
    if (os::waitProcess(pid, status, signalled) != 0) {
        logPrint(LOG_ERROR, "ProcessUtils::runWindows", "Failed to wait for process to finish");
        return -1;
    }
    if (signalled)
        logPrint(LOG_ERROR, "ProcessUtils::runWindows", "%s ended by signal %d", path.c_str(), status - 128);
    return status;
}

int ProcessUtils::startDetached(const std::string& program, const std::list<std::string>& arguments)
{
    return runWindows(program, arguments, true);
}
