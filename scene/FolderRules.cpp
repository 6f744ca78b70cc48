/*
 * Decides which folders may take downloads and deletes downloaded map data. localFolderOf turns a
 * dialog's address into a clean absolute path, the form the text comparisons in checkFolder and
 * isSystemFolder rely on. Both deletion functions demand a real folder that holds its own journal
 * before they remove anything. File system errors are taken through error codes and end up in the
 * results or the log.
 */
#include "scene/FolderRules.h"

#include "foundation/Log.h"
#include "os/Files.h"
#include "os/drives/MountTable.h"

#include <QDir>
#include <QUrl>


#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace folderrules {

bool localFolderOf(const QString& folder, QString& path)
{
    // Cleared first, so the caller finds an empty path whenever the result is false.
    path.clear();
    QString local;
    if (folder.startsWith(QLatin1String("file:"), Qt::CaseInsensitive)) {
        const QUrl url(folder);
        // A host names another machine's share, not a local folder.
        if (!url.isValid() || !url.isLocalFile()
            || !(url.host().isEmpty() || url.host() == QLatin1String("localhost")))
            return false;
        local = url.toLocalFile();
    } else {
        local = folder;
    }
    if (!local.startsWith(QLatin1Char('/')))
        return false;
    // Folds doubled slashes and dot components, so /data/../etc/ becomes /etc and is recognised as
    // a system folder.
    local = QDir::cleanPath(local);
    path = local;
    return true;
}

bool isSystemFolder(const std::string& path)
{
    if (path == "/")
        return true;
    static const char* const kTrees[] = {"/bin", "/boot", "/dev", "/etc", "/lib", "/lib32", "/lib64", "/libx32",
                                         "/proc", "/run", "/sbin", "/sys", "/usr", "/var", "/srv", "/opt",
                                         "/snap", "/lost+found"};
    for (const char* tree : kTrees) {
        if (os::drives::isPathUnder(path, tree))
            return true;
    }
    return false;
}

namespace {

// Counts the components of path below root; path must already be known to lie under root. For
// /media/usb/a/b and root /media/usb the rest is a/b, one slash plus one, so 2; the root itself
// gives 0. The root "/" is its own separator, hence the cut of a single character.
int depthBelow(const std::string& path, const std::string& root)
{
    if (path.size() <= root.size())
        return 0;
    const std::string rest = path.substr(root == "/" ? 1 : root.size() + 1);
    return static_cast<int>(std::count(rest.begin(), rest.end(), '/')) + 1;
}

bool onRemovableDrive(const std::string& path, const StorageDeviceList& removable)
{
    for (const auto& entry : removable) {
        const StorageDeviceInfo& drive = entry.second;
        const std::string root = QDir::cleanPath(QString::fromStdString(drive.volumePath)).toStdString();
        // Drives without a size or a mount path cannot match.
        if (drive.totalSize <= 0.0 || root.empty())
            continue;
        // The depth is computed only after the path is known to be under the root. A folder 8
        // levels down still counts, one 9 levels down goes on to the ordinary checks.
        if (os::drives::isPathUnder(path, root) && depthBelow(path, root) <= kRemovableDepth)
            return true;
    }
    return false;
}

} // namespace

// The order of the checks decides the result: a folder on a removable drive is answered before its
// existence, write access or length is looked at.
int checkFolder(const std::string& path, const StorageDeviceList& removable)
{
    if (onRemovableDrive(path, removable)) {
        LOG_PRINT(LOG_INFO, " Root Compare true ");
        return kRemovableFolder;
    }
    std::error_code error;
    if (!fs::is_directory(path, error)) {
        LOG_PRINT(LOG_INFO, " folder not exists => [ %s ]", path.c_str());
        return kFolderError;
    }
    if (isSystemFolder(path) || !os::canWriteInto(path)) {
        LOG_PRINT(LOG_INFO, "Security Folder");
        return kFolderError;
    }
    // Counts bytes, not characters: 149 pass, 150 do not, and a letter such as ä takes two in
    // UTF-8.
    if (static_cast<int>(path.size()) > kMaxPathBytes) {
        LOG_PRINT(LOG_INFO, "folderLength => [ %d ] Folder Path Max Length over", static_cast<int>(path.size()));
        return kPathTooLong;
    }
    return kFolderOk;
}

QString driveDisplayName(const StorageDeviceInfo& drive)
{
    if (!drive.volumeLabel.empty())
        return QString::fromStdString(drive.volumeLabel);
    const QString mount = QDir::cleanPath(QString::fromStdString(drive.volumePath));
    const QString last = mount.section(QLatin1Char('/'), -1);
    // A mount at /media/usb/ shows as usb; for "/" the last component is empty, so the whole mount
    // path is shown.
    return last.isEmpty() ? mount : last;
}

namespace {

// The folder holds the journal of its own update.
bool holdsOwnJournal(const fs::path& folder)
{
    const std::string name = folder.filename().string();
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const std::string entry = it->path().filename().string();
        if (entry.find(".ver") == std::string::npos)
            continue;
        // A dot surely exists, since the entry contains ".ver". In a folder named map1, map1.ver
        // is cut to map1 and matches, while map1.ver.tmp is cut to map1.ver and does not.
        const std::size_t dot = entry.rfind('.');
        if (entry.substr(0, dot) == name)
            return true;
    }
    return false;
}

// symlink_status looks at the link itself, so a link to a folder does not count as a folder.
bool isRealFolder(const fs::path& path)
{
    std::error_code error;
    const fs::file_status status = fs::symlink_status(path, error);
    return !error && fs::is_directory(status);
}

std::string lowered(std::string text)
{
    // The unsigned char parameter matters: tolower is undefined for negative values, which bytes
    // above 127 can be as plain char.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

} // namespace

int deleteMapDataFolders(const std::string& root, const std::atomic<bool>& enabled, std::string* failedFolder)
{
    if (root.empty() || !isRealFolder(root))
        return 0;
    // The folders are collected first and deleted afterwards, so the directory is not changed
    // while it is being iterated.
    std::vector<fs::path> folders;
    std::error_code error;
    for (fs::directory_iterator it(root, error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (name.empty() || name[0] == '.')
            continue;
        if (isRealFolder(it->path()))
            folders.push_back(it->path());
    }
    std::sort(folders.begin(), folders.end(), [](const fs::path& a, const fs::path& b) {
        return lowered(a.filename().string()) < lowered(b.filename().string());
    });
    int deleted = 0;
    for (const fs::path& folder : folders) {
        // Read only between folders; a removal already under way runs to its end.
        if (!enabled)
            break;
        if (!holdsOwnJournal(folder))
            continue;
        // remove_all deletes links themselves, never what they point to.
        const auto count = fs::remove_all(folder, error);
        // On an error remove_all returns the largest uintmax_t value, which is logged as 0
        // entries.
        LOG_PRINT(LOG_INFO, "deleted [ %s ] (%lld entries)%s", folder.c_str(),
                 static_cast<long long>(count == static_cast<std::uintmax_t>(-1) ? 0 : count),
                 error ? " with an error" : "");
        // A failure does not stop the loop. Only the first one is named, and only if the caller
        // passed in an empty string.
        if (!error)
            ++deleted;
        else if (failedFolder && failedFolder->empty())
            *failedFolder = folder.string();
    }
    LOG_PRINT(LOG_INFO, "deleted temp files: %d", deleted);
    return deleted;
}

bool deleteUpdateFolder(const std::string& root, const std::string& name)
{
    // The name must be a single component; a slash or ".." would lead to a folder that is not
    // directly inside root.
    if (root.empty() || name.empty() || name.find('/') != std::string::npos || name == "." || name == "..")
        return false;
    const fs::path folder = fs::path(root) / name;
    if (!isRealFolder(root) || !isRealFolder(folder) || !holdsOwnJournal(folder))
        return false;
    std::error_code error;
    fs::remove_all(folder, error);
    LOG_PRINT(LOG_INFO, "deleted [ %s ]%s", folder.c_str(),
             error ? " with an error" : "");
    return !error;
}

} // namespace folderrules
