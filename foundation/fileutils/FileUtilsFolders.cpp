// Folder-tree deletion and the scans for map data, configuration files and
// the BT identifier.
#include "foundation/fileutils/FileUtils.h"

#include "foundation/Log.h"
#include "foundation/fileutils/DirectoryIterator.h"
#include "os/Files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cctype>

namespace {

// The walks below depend on this skip: without it removeDirectory would recurse into ".." and
// delete outside its tree.
bool isDotEntry(const std::string& name) { return name == "." || name == ".."; }

// The last segment of folder, or all of it when it holds no "/". A trailing "/" gives an empty
// name, so callers pass the folder without one.
std::string ownName(const std::string& folder)
{
    const size_t slash = folder.rfind('/');
    return slash == std::string::npos ? folder : folder.substr(slash + 1);
}

// The mark may stand anywhere in the name, so "x.AAA.bak" passes too, but a mixed case such as
// ".Aaa" does not.
bool isAAAName(const std::string& name)
{
    return name.find(".AAA") != std::string::npos || name.find(".aaa") != std::string::npos;
}

// "XX_aa?bb?cc?dd?ee?ff.AAA" -> "AA-BB-CC-DD-EE-FF"; false when the name
// does not hold the six groups.
bool btIdFromName(const std::string& name, std::string& btId)
{
    // With "12_0a-1b-2c-3d-4e-5f.AAA" the base loses ".AAA", the underscore is at 2 and the tail
    // is the 17 characters after it, which become "0A-1B-2C-3D-4E-5F". At least two characters
    // must stand before the underscore.
    const size_t dot = name.rfind('.');
    const std::string base = dot == std::string::npos ? name : name.substr(0, dot);
    const size_t underscore = base.find('_');
    if (underscore == std::string::npos || underscore <= 1)
        return false;
    const std::string tail = base.substr(underscore + 1);
    if (tail.size() < 17) // the last group starts at 15
        return false;
    std::string id;
    // Groups start at 0, 3, 6, 9, 12 and 15; the character between two groups is skipped whatever
    // it is, and text after the sixth group is ignored.
    for (size_t at = 0; at <= 15; at += 3) {
        if (!id.empty())
            id += '-';
        id += tail.substr(at, 2);
    }
    for (char& c : id)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // Written only on success, so a name that does not fit leaves the caller's value as it was.
    btId = id;
    return true;
}

} // namespace

void FileUtils::removeDirectory(std::string folder)
{
    // A link is removed itself; what it points to is not ours to delete.
    if (os::isSymlink(folder)) {
        removeFile(folder.c_str());
        return;
    }
    DirectoryIterator it(folder.c_str());
    // A walk without even a first entry is taken to mean that folder is no directory, and the path
    // is deleted as a file.
    if (!it.next()) {
        LOG_PRINT(LOG_ERROR, "%s is not directory but will remove", folder.c_str());
        removeFile(folder.c_str());
        return;
    }
    // The test above has already moved to the first entry, so the body must run before the next
    // step or that entry would be left behind.
    do {
        if (isDotEntry(it.name()))
            continue;
        if (it.isDirectory())
            removeDirectory(it.fullPath());
        else
            removeFile(it.fullPath().c_str());
    } while (it.next());
    // Comes last because only an empty folder can be removed; an entry that could not be deleted
    // makes this fail as well.
    rmdir(folder.c_str());
}

bool FileUtils::removeDirRecursive(const QString& folder)
{
    const QFileInfo top(folder);
    // Tested before exists(), which follows links: a link with a missing target would otherwise
    // count as already gone and stay.
    if (top.isSymLink())
        return QFile::remove(folder);
    QDir dir(folder);
    if (!dir.exists())
        return true;
    // Hidden and System entries are listed too, since one overlooked entry would make the final
    // rmdir fail.
    const QFileInfoList entries = dir.entryInfoList(
        QDir::Files | QDir::AllDirs | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::DirsFirst);
    for (const QFileInfo& info : entries) {
        // isDir() follows links: a link is only ever removed as a file.
        const bool ok = info.isDir() && !info.isSymLink() ? removeDirRecursive(info.absoluteFilePath())
                                                          : QFile::remove(info.absoluteFilePath());
        // The first failure ends the whole deletion; what was removed before it stays removed.
        if (!ok)
            return false;
    }
    return dir.rmdir(dir.absolutePath());
}

// A folder counts as map data when it holds an entry named after itself: "/maps/EU" needs one like
// "EU.ver".
bool FileUtils::requestFindMapDataDir(std::string folder)
{
    const std::string own = ownName(folder);
    LOG_PRINT(LOG_INFO, "last_str : [%s]", own.c_str());
    bool found = false;
    const QDir dir(QString::fromStdString(folder));
    const QStringList names = dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System, QDir::Name | QDir::IgnoreCase);
    for (const QString& entry : names) {
        const std::string name = entry.toStdString();
        if (isDotEntry(name) || name.find(".ver") == std::string::npos)
            continue;
        // Cut at the last dot and compared with case: in a folder "EU", "EU.ver" matches, while
        // "EU.1.ver" gives "EU.1" and does not.
        if (name.substr(0, name.rfind('.')) == own) {
            found = true;
            break;
        }
    }
    LOG_PRINT(LOG_INFO, "bRet : [%d]", found ? 1 : 0);
    return found;
}

// Looks one level down and appends to list without clearing it, so results of several calls can be
// gathered.
void FileUtils::requestFindMapDataDirList(const char* folder, std::vector<std::string>& list)
{
    DirectoryIterator it(folder);
    while (it.next()) {
        if (isDotEntry(it.name()))
            continue;
        if (requestFindMapDataDir(it.fullPath()))
            list.push_back(it.fullPath());
    }
}

// Unlike requestFindMapDataDirList it replaces what names held, and it stores bare file names, not
// paths.
void FileUtils::requestGetAAAVersionFileList(std::string folder, std::vector<std::string>& names)
{
    names.clear();
    const std::string path = normalizePath(folder);
    LOG_PRINT(LOG_INFO, "strPath [%s],strFolder [%s], last_str : [%s]",
             folder.c_str(), path.c_str(), ownName(path).c_str());
    DirectoryIterator it(folder.c_str());
    while (it.next()) {
        const std::string name = it.name();
        if (isDotEntry(name) || !isAAAName(name))
            continue;
        LOG_PRINT(LOG_INFO, "strFileName : [%s]", name.c_str());
        names.push_back(name);
    }
}

bool FileUtils::requestBTDataDir(std::string folder, std::string& btId)
{
    const std::string path = normalizePath(folder);
    LOG_PRINT(LOG_INFO, "strPath [%s],strFolder [%s], last_str : [%s]", folder.c_str(),
             path.c_str(), ownName(path).c_str());
    bool found = false;
    DirectoryIterator it(folder.c_str());
    while (it.next()) {
        const std::string name = it.name();
        if (isDotEntry(name) || !isAAAName(name))
            continue;
        LOG_PRINT(LOG_INFO, "strFileName : [%s]", name.c_str());
        found = btIdFromName(name, btId); // only the first such file counts
        break;
    }
    LOG_PRINT(LOG_INFO, "bRet : [%d]", found ? 1 : 0);
    return found;
}
