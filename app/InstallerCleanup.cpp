/*
 * Clears up after an installation and reads the developer switch. removeInstallerTempFiles takes
 * its paths from the settings; the temporary folder is deleted only if isInstallerTempFolder
 * accepts it, and the log file is then moved separately. The first-run marker is only read here,
 * so until it is written elsewhere each start goes through the same steps.
 */
#include "app/InstallerCleanup.h"

#include "foundation/ApplicationContext.h"
#include "foundation/Log.h"
#include "foundation/fileutils/FileUtils.h"
#include "foundation/settings/IniKey.h"
#include "platform/HPlatformInterface.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <algorithm>
#include <cctype>

// "My App" gives "MyAppInstaller".
std::string installerFolderName(const std::string& applicationName)
{
    std::string name = applicationName;
    // The parameter is unsigned char because isspace is undefined for negative values, which the
    // bytes of non-ASCII UTF-8 names can be as plain char.
    name.erase(std::remove_if(name.begin(), name.end(), [](unsigned char c) { return std::isspace(c) != 0; }),
               name.end());
    return name + "Installer";
}

bool isInstallerTempFolder(const std::string& path, const std::string& tempFolder, const std::string& applicationName)
{
    if (path.empty() || tempFolder.empty())
        return false;
    // cleanPath drops a trailing slash; with it, fileName() would be empty and the name check
    // below would refuse a valid folder.
    const QFileInfo folder(QDir::cleanPath(QString::fromStdString(path)));
    if (folder.isSymLink() || !folder.isDir())
        return false;
    // Only the start must match, so "MyAppInstaller42" passes as well.
    if (!folder.fileName().startsWith(QString::fromStdString(installerFolderName(applicationName))))
        return false;
    // Canonical paths have links and ".." resolved, so a path that merely begins with the
    // temporary folder's text but leads elsewhere is refused. They are empty for something that
    // does not exist.
    const QString resolved = folder.canonicalFilePath();
    const QString temp = QFileInfo(QString::fromStdString(tempFolder)).canonicalFilePath();
    if (resolved.isEmpty() || temp.isEmpty())
        return false;
    // The added slash keeps "/tmpfiles/x" from matching "/tmp", and the length check asks for at
    // least one character after it, so the temporary folder itself never qualifies.
    return resolved.startsWith(temp + '/') && resolved.size() > temp.size() + 1;
}

void removeInstallerTempFiles()
{
    HPlatformInterface* platform = HPlatformInterface::getInstance();

    std::string firstRunning;
    platform->getQebINI(toInt(eKeyOfINI::FirstRunning), firstRunning, IniSection::COMMON);
    LOG_PRINT(LOG_INFO, "first-run marker: [%s]", firstRunning.c_str());
    if (!firstRunning.empty())
        return;

    std::string installerTempPath;
    platform->getQebINI(toInt(eKeyOfINI::InstallerTempPath), installerTempPath, IniSection::COMMON);
    LOG_PRINT(LOG_INFO, "installerTempPath [%s]", installerTempPath.c_str());
    const std::string applicationName = QCoreApplication::applicationName().toStdString();
    if (!FileUtils::exists(installerTempPath.c_str())) {
        LOG_PRINT(LOG_INFO, "installerTempPath not exist [%s]", installerTempPath.c_str());
    } else if (!isInstallerTempFolder(installerTempPath, FileUtils::tempPath(), applicationName)) {
        LOG_PRINT(LOG_WARN, "installerTempPath kept: not the installer's folder in the temporary folder [%s]",
                 installerTempPath.c_str());
    } else {
        FileUtils::removeDirectory(installerTempPath);
        // Success is judged by whether the folder is still there.
        if (FileUtils::exists(installerTempPath.c_str()))
            LOG_PRINT(LOG_WARN, "installerTempPath could not be removed [%s]", installerTempPath.c_str());
    }

    std::string installPath;
    platform->getQebINI(toInt(eKeyOfINI::InstallPath), installPath, IniSection::COMMON);
    LOG_PRINT(LOG_INFO, "installPath [%s]", installPath.c_str());
    // An empty path would make the log file "/InstallationLog.txt", at the root of the file
    // system.
    if (installPath.empty())
        return;
    const std::string logFile = installPath + "/InstallationLog.txt";
    if (!FileUtils::exists(logFile.c_str())) {
        LOG_PRINT(LOG_INFO, "installerLogFilePath not exist [%s]", logFile.c_str());
        return;
    }
    const std::string target = installPath + "/log/InstallationLog.txt";
    FileUtils::moveFile(logFile.c_str(), target.c_str());
    if (FileUtils::exists(logFile.c_str()))
        LOG_PRINT(LOG_WARN, "installer log file not moved to [%s]", target.c_str());
}

void applyDeveloperSwitch()
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // A folder named "develop" does not count. The empty check keeps an unknown Documents location
    // from turning into "/develop".
    const bool on = !documents.isEmpty() && QFileInfo(documents + "/develop").isFile();
    LOG_PRINT(LOG_INFO, "develop mode: %d", on ? 1 : 0);
    ApplicationContext::getInstance().setDevelopMode(on);
}
