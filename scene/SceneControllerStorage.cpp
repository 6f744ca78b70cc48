// SceneController: the download folder, its checks, the drive lists and
// the deletion of downloaded map data.
#include "scene/SceneController.h"

#include "foundation/fileutils/ProcessUtils.h"

#include "foundation/Log.h"
#include "events/SceneIds.h"
#include "foundation/settings/IniKey.h"
#include "platform/HPlatformInterface.h"
#include "scene/DefLanguages.h"
#include "scene/FolderRules.h"
#include "scene/QmlSceneController.h"
#include "server/inf/VersionFileControl.h"
#include "scene/UpdateSceneController.h"

#include <QDir>
#include <QFileInfo>
#include <QMetaObject>
#include <QUrl>

#include <cmath>

namespace {

// 1024 * 1024 * 1024, so a GB here is the binary one. Only byte counts need it; the sizes from the
// platform are used as GB directly.
constexpr double kBytesPerGB = 1073741824.0;
// Space kept free beside a download, in GB.
constexpr double kDownloadReserveGB = 30.0;

// QString::number ignores the user's locale, so the decimal sign is a point in the stored sizes as
// well as in the shown ones.
QString twoDecimals(double value)
{
    return QString::number(value, 'f', 2);
}

} // namespace

// For display and for the settings. Code here that joins or cuts paths uses '/', so it works on
// nStorageFolder or on a converted path, not on this text.
QString SceneController::getStorageFolder() const
{
    return QDir::toNativeSeparators(nStorageFolder);
}

QString SceneController::getTempStorageFolder() const
{
    return QDir::toNativeSeparators(nTempStorageFolder);
}

void SceneController::setTempStorageFolder(const QString& folder)
{
    LOG_PRINT(LOG_INFO, "temporary storage folder: %s", qUtf8Printable(folder));
    store(nTempStorageFolder, folder, &SceneController::tempStorageFolderChanged);
}

// Changes the folder in use but does not store it; sendSaveFolderINI or sendSettingsSave does
// that. The platform gets the new folder first, before the property is updated.
void SceneController::setStorageFolder(const QString& folder)
{
    LOG_PRINT(LOG_INFO, "folder: %s", qUtf8Printable(folder));
    if (mPlatform)
        mPlatform->setDiskInfo(folder.toStdString());
    store(nStorageFolder, folder, &SceneController::storageFolderChanged);
}

void SceneController::setTempFileDeletingStatus(int status)
{
    // Each deletion's end is announced, also after one stopped early: the
    // deletion popup goes on to its result on each.
    store(nTempFileDeletingStatus, status, &SceneController::tempFileDeletingStatusChanged, EveryWrite);
}

// ---- drive lists ------------------------------------------------------------------------

StorageDeviceList SceneController::getDriveList() const
{
    // mDriveMutex guards both drive lists. The caller gets a copy made under the lock, so it can
    // walk the list while another thread replaces it.
    std::lock_guard<std::mutex> lock(mDriveMutex);
    return mDriveList;
}

void SceneController::setDriveList(const StorageDeviceList& drives)
{
    std::lock_guard<std::mutex> lock(mDriveMutex);
    mDriveList = drives;
}

StorageDeviceList SceneController::getSelectedDriveList() const
{
    std::lock_guard<std::mutex> lock(mDriveMutex);
    return mSelectedDriveList;
}

void SceneController::setSelectedDriveList(const StorageDeviceList& drives)
{
    std::lock_guard<std::mutex> lock(mDriveMutex);
    mSelectedDriveList = drives;
}

// Builds entries from bare paths: name and path are the same text, and the sizes and label stay as
// a new StorageDeviceInfo has them.
void SceneController::setSelectedDrivePaths(const QStringList& paths)
{
    StorageDeviceList drives;
    for (const QString& path : paths) {
        StorageDeviceInfo info;
        info.volumeName = info.volumePath = path.toStdString();
        drives.emplace_back(info.volumeName, info);
    }
    // The setter takes mDriveMutex itself. The mutex is not recursive, so this call must not be
    // made with the lock held.
    setSelectedDriveList(drives);
}

// Gives the first selected drive's path, or an empty text when none is selected; the clear at the
// start keeps a caller's old value from passing for an answer.
void SceneController::getSelectDrivePath(std::string& path) const
{
    path.clear();
    std::lock_guard<std::mutex> lock(mDriveMutex);
    if (mSelectedDriveList.empty())
        return;
    path = mSelectedDriveList.front().second.volumePath;
    if (path.rfind("file://", 0) == 0)
        path.erase(0, 7);
}

QString SceneController::getSelectDrivePathInfo()
{
    std::string path;
    getSelectDrivePath(path);
    // One closing separator is dropped, "/media/usb/" giving "/media/usb". The length test keeps a
    // lone "/" from becoming empty.
    if (path.size() > 1 && (path.back() == '/' || path.back() == '\\'))
        path.pop_back();
    return QString::fromStdString(path);
}

QString SceneController::getSelectedDriveCaption() const
{
    const StorageDeviceList selected = getSelectedDriveList();
    if (selected.empty())
        return QString();
    const StorageDeviceInfo& drive = selected.front().second;
    // A size that is negative, infinite or not a number is shown as 0.00 GB.
    const double size = std::isfinite(drive.totalSize) && drive.totalSize > 0.0 ? drive.totalSize : 0.0;
    return folderrules::driveDisplayName(drive) + QStringLiteral(" (") + QString::asprintf("%0.2f", size)
        + QStringLiteral(" GB)");
}

// Asks the file system on each call, so a drive pulled out after it was selected is reported as
// gone although the selection still names it.
bool SceneController::existSelectedDrive()
{
    std::string path;
    getSelectDrivePath(path);
    return !path.empty() && QFileInfo::exists(QString::fromStdString(path));
}

// This index is the row picked in the storage list, read by checkDownloadfileInVersion.
// setSelectDiskInfo and sendDebugLogD6 use nSelectedDiskIndex instead, so setting one does not
// move the other.
void SceneController::setDiskIndex(int diskIndex)
{
    nDiskIndex = diskIndex;
}

void SceneController::setSelectedDiskIndex(int selectDiskIndex)
{
    nSelectedDiskIndex.store(selectDiskIndex);
}

// Turns the selected index into the selected drive and stores that drive's details. It relies on
// the drive list being filled first, by getStorageFolderList or sendSaveFolderCheck.
void SceneController::setSelectDiskInfo()
{
    const int index = nSelectedDiskIndex.load();
    StorageDeviceList selected;
    {
        // One lock covers the lookup and the new selection, so the list cannot be replaced between
        // the bounds check and the copy. The settings are written after its release, from the
        // local copy.
        std::lock_guard<std::mutex> lock(mDriveMutex);
        if (index >= 0 && index < static_cast<int>(mDriveList.size()))
            selected.push_back(mDriveList[static_cast<size_t>(index)]);
        // An index outside the list clears the selection. The return below then leaves the volume
        // details of the last valid choice in the settings.
        mSelectedDriveList = selected;
    }
    if (selected.empty())
        return;
    const StorageDeviceInfo& info = selected.front().second;
    writeIni(toInt(eKeyOfINI::VolumeName), info.volumeName, IniSection::COMMON);
    writeIni(toInt(eKeyOfINI::VolumePath), info.volumePath, IniSection::COMMON);
    writeIni(toInt(eKeyOfINI::VolumeLabel), info.volumeLabel, IniSection::COMMON);
    writeIni(toInt(eKeyOfINI::TotalSize), twoDecimals(info.totalSize).toStdString(), IniSection::COMMON);
    writeIni(toInt(eKeyOfINI::FreeSize), twoDecimals(info.freeSize).toStdString(), IniSection::COMMON);
    writeIni(toInt(eKeyOfINI::ReadOnly), info.readOnly ? "1" : "0", IniSection::COMMON);
}

// Returns the texts to show and, as a side effect, replaces the drive list that later index
// lookups use.
QVariantList SceneController::getStorageFolderList()
{
    QVariantList texts;
    StorageDeviceList drives;

    // Zeros stand when there is no platform, and the folder is then listed with 0.00 GB.
    double total = 0.0;
    double free = 0.0;
    if (mPlatform)
        mPlatform->getFreeSpace(nStorageFolder.toStdString(), &total, &free);
    // The download folder's disk goes in first, at index 0. checkDownloadfileInVersion and
    // sendDebugLogD6 both treat index 0 as that folder and not as a removable drive.
    StorageDeviceInfo disk;
    disk.volumeName = disk.volumePath = nStorageFolder.toStdString();
    disk.totalSize = total;
    disk.freeSize = free;
    drives.emplace_back(disk.volumeName, disk);
    texts.append(DefLanguages::textOf("LID_PC_20200_05") + QStringLiteral(" [ ") + twoDecimals(total)
                 + QStringLiteral(" GB ] - ") + DefLanguages::textOf("LID_PC_20200_08") + QLatin1Char(' ')
                 + twoDecimals(free) + QStringLiteral(" GB"));

    StorageDeviceList removable;
    if (mPlatform)
        mPlatform->getRemovableDriveInfo(removable);
    // In the Arabic text the unit stands before the number: "( GB 29.80 )" in place of "( 29.80 GB
    // )".
    const bool arabic = nCurrentLanguage == QLatin1String("ar_ME");
    for (const auto& entry : removable) {
        drives.push_back(entry);
        const StorageDeviceInfo& info = entry.second;
        LOG_PRINT(LOG_INFO, "driveName : [%s], totalSize: [%0.2f]", info.volumeName.c_str(), info.totalSize);
        if (info.totalSize <= 0.0)
            continue;
        const QString name = folderrules::driveDisplayName(info);
        const QString label = DefLanguages::textOf("LID_PC_20200_04");
        if (arabic)
            texts.append(name + QLatin1Char(' ') + label + QStringLiteral(" ( GB ") + twoDecimals(info.totalSize)
                         + QStringLiteral(" )"));
        else
            texts.append(name + QLatin1Char(' ') + label + QStringLiteral(" ( ") + twoDecimals(info.totalSize)
                         + QStringLiteral(" GB )"));
    }
    setDriveList(drives);
    return texts;
}

// Checks a folder without making it the download folder; sendSaveFolder does that. An address that
// is no local folder returns before the drive list is touched, but past that point the list is
// replaced even if the folder is refused.
int SceneController::sendSaveFolderCheck(const QString& saveFolder, bool bSttingView, bool bFromSetting)
{
    (void)bSttingView; // both forms arrive as folder-dialog addresses
    (void)bFromSetting;
    QString path;
    if (!folderrules::localFolderOf(saveFolder, path)) {
        LOG_PRINT(LOG_INFO, " folder not exists => [ %s ]", qUtf8Printable(saveFolder));
        return folderrules::kFolderError;
    }
    double total = 0.0;
    double free = 0.0;
    if (mPlatform)
        mPlatform->getFreeSpace(path.toStdString(), &total, &free);
    LOG_PRINT(LOG_INFO, " Total Size => [ %s ]", qUtf8Printable(twoDecimals(total)));
    LOG_PRINT(LOG_INFO, " Free Size => [ %s ]", qUtf8Printable(twoDecimals(free)));

    StorageDeviceList removable;
    if (mPlatform)
        mPlatform->getRemovableDriveInfo(removable);
    const int result = folderrules::checkFolder(path.toStdString(), removable);
    // The drive list of the selected-vehicle page: this folder's disk, then
    // the removable drives.
    StorageDeviceList drives;
    StorageDeviceInfo disk;
    disk.volumeName = disk.volumePath = path.toStdString();
    disk.totalSize = total;
    disk.freeSize = free;
    drives.emplace_back(disk.volumeName, disk);
    drives.insert(drives.end(), removable.begin(), removable.end());
    setDriveList(drives);
    LOG_PRINT(LOG_INFO, "result [ %d ] for [ %s ]", result, qUtf8Printable(path));
    return result;
}

// Takes the folder over without storing it. An address that is no local folder leaves the present
// one in use.
void SceneController::sendSaveFolder(const QString& saveFolder)
{
    QString path;
    if (!folderrules::localFolderOf(saveFolder, path)) {
        LOG_PRINT(LOG_WARN, "Fail: not a local folder [ %s ]",
                 qUtf8Printable(saveFolder));
        return;
    }
    setStorageFolder(path);
}

void SceneController::sendSaveFolderINI()
{
    writeIni(toInt(eKeyOfINI::StorageFolder), getStorageFolder().toStdString(), IniSection::COMMON);
}

// The stored folder, which differs from getStorageFolder while a new choice has not been saved.
QString SceneController::getSaveFolderINI()
{
    return QString::fromStdString(readIni(toInt(eKeyOfINI::StorageFolder), IniSection::COMMON));
}

// Moves the download folder to the parent of the given one and, unlike sendSaveFolder, stores it
// at once. If the parent is refused, both the held and the stored folder stay as they were.
void SceneController::sendSaveFolderModify(const QString& saveFolder)
{
    QString path;
    if (!folderrules::localFolderOf(saveFolder, path)) {
        LOG_PRINT(LOG_WARN, "Fail: not a local folder [ %s ]",
                 qUtf8Printable(saveFolder));
        return;
    }
    // "/home/u/Maps" is cut at 7 and gives "/home/u". "/Maps" is cut at 0, where left(0) would be
    // empty, so the root is named outright; a path without any '/' ends there too.
    const int cut = path.lastIndexOf(QLatin1Char('/'));
    const QString parent = cut <= 0 ? QStringLiteral("/") : path.left(cut);
    // The parent has not been chosen by the user: it becomes the download
    // folder only when it passes the folder check itself.
    StorageDeviceList removable;
    if (mPlatform)
        mPlatform->getRemovableDriveInfo(removable);
    const int result = folderrules::checkFolder(parent.toStdString(), removable);
    if (result != folderrules::kFolderOk) {
        LOG_PRINT(LOG_WARN, "parent refused [ %d ] [ %s ]", result,
                 qUtf8Printable(parent));
        return;
    }
    setStorageFolder(parent);
    sendSaveFolderINI();
}

void SceneController::sendSelectSavePathInfo(const QString& folder)
{
    QString path;
    // The condition runs first and fills path, so path is ready when it is chosen. Text that is no
    // local folder is taken as it stands.
    setStorageFolder(folderrules::localFolderOf(folder, path) ? path : folder);
    // The download service takes its folder from the settings: the folder
    // confirmed for the download is stored before the download starts.
    sendSaveFolderINI();
}

// False means that no folder was found. A folder that exists but cannot be opened still returns
// true, and openFailed carries the news.
bool SceneController::sendDownloadFolderOpen(const QString& folderName, bool findExistingDirectory)
{
    QString path;
    if (!folderrules::localFolderOf(folderName, path))
        path = folderName;
    // The climb below looks for '/', so native separators have to be converted first.
    path = QDir::fromNativeSeparators(path);
    if (findExistingDirectory) {
        // Climbs to the nearest folder that exists: with only "/a" present, "/a/b/c" becomes
        // "/a/b", then "/a". Each pass shortens the path, so the loop ends; at the top it leaves
        // an empty path rather than opening the root.
        while (!path.isEmpty() && !QFileInfo(path).isDir()) {
            const int cut = path.lastIndexOf(QLatin1Char('/'));
            path = cut <= 0 ? QString() : path.left(cut);
        }
    }
    if (path.isEmpty() || !QFileInfo(path).isDir()) {
        LOG_PRINT(LOG_INFO, "no folder to open [ %s ]",
                 qUtf8Printable(folderName));
        return false;
    }
    // The folder is there: where the system cannot open it the user is
    // told so, with its path, rather than that it is missing.
    const QString folder = QFileInfo(path).absoluteFilePath();
    if (!ProcessUtils::openFolder(folder.toStdString()))
        emit openFailed(folder, true);
    return true;
}

void SceneController::showLackOfSpace(double neededGb)
{
    // Set before the view changes, so the page can already read the figure when it appears.
    setNeededDownloadSpace(neededGb);
    sendCurrentViewMode(sceneid::scene_HARDDISK_FREESIZE_ERROR);
}

// True means too little space, not enough of it. Without a platform free stays 0, so a download is
// then reported as not fitting.
bool SceneController::getHardDiskFreeSize(qlonglong selectedTotalSize)
{
    double total = 0.0;
    double free = 0.0;
    if (mPlatform)
        mPlatform->getFreeSpace(nStorageFolder.toStdString(), &total, &free);
    // A selection of 10737418240 bytes is 10 GB and needs 40 with the reserve. With 35.5 free the
    // result is true and "4.50" is handed on; exactly 40 free is enough.
    const double needed = static_cast<double>(selectedTotalSize) / kBytesPerGB + kDownloadReserveGB;
    LOG_PRINT(LOG_INFO, "free [ %0.2f ] needed [ %0.2f ]", free, needed);
    if (free >= needed)
        return false;
    // The page gets the shortfall, not the whole need. The result does not depend on the page
    // being there.
    if (mUpdateScene)
        mUpdateScene->setDealerFreeSize(twoDecimals(needed - free));
    return true;
}

// True only when the journal at the chosen location belongs to the selected vehicle and its
// software version. A missing or unreadable journal gives false, the same as a different one.
bool SceneController::checkDownloadfileInVersion()
{
    // The location chosen in the storage list, before Next makes it the
    // update's location.
    const int index = nDiskIndex;
    const StorageDeviceList drives = getDriveList();
    // Index 0 is let through even with an empty drive list, because its folder comes from
    // nStorageFolder; higher indexes need an entry in the list.
    if (index < 0 || (index > 0 && index >= static_cast<int>(drives.size())))
        return false;
    std::string folder;
    if (index == 0) {
        const QString english = QString::fromStdString(mSelectedVehicle.commonInfoName);
        // Only the last extension is cut: "A.B.inf" gives the folder "A.B" under the download
        // folder. sendTempFolderDelete forms the name the same way.
        const int dot = english.lastIndexOf(QLatin1Char('.'));
        folder = (nStorageFolder + QLatin1Char('/') + (dot < 0 ? english : english.left(dot))).toStdString();
    } else {
        folder = drives[static_cast<size_t>(index)].second.volumePath;
    }
    if (!mPlatform)
        return false;
    const std::string journal = mPlatform->getVersionFilePath(folder);
    if (journal.empty())
        return false;
    VersionFileControl reader;
    if (reader.readVersionFile(VersionFileControl::KindJournal, journal) == VersionFileControl::KindNone)
        return false;
    // The journal names the vehicle by its INF name and model code, and
    // its software version (the first of the record's versions).
    const std::string& infName = mSelectedVehicle.commonInfoName;
    const std::string& versions = mSelectedVehicle.swVersion;
    // Where '.' or '|' is not found, substr gets npos and takes the whole text. Versions "100|200"
    // compare as "100", and a single "100" compares unchanged.
    const bool same = reader.getModelName() == infName.substr(0, infName.rfind('.'))
        && reader.getModelCode() == mSelectedVehicle.m_code
        && reader.getSoftwareVersion() == versions.substr(0, versions.find('|'));
    LOG_PRINT(LOG_INFO, "journal [ %s ] %s", journal.c_str(),
             same ? "matches" : "differs");
    return same;
}

// ---- deletion of downloaded map data ------------------------------------------------------

void SceneController::stopTempFileDeletion()
{
    // A thread that has run to its end stays joinable until joined, so this branch also collects a
    // finished deletion.
    if (mTempFileDeleteThread.joinable()) {
        // Cleared before the join, which would otherwise wait for the whole deletion. The join
        // blocks the caller until the worker returns and must not be reached from the worker
        // itself.
        mTempFileDeleteEnabled = false;
        mTempFileDeleteThread.join();
        LOG_PRINT(LOG_INFO, "mTempFileDeleteThreadId stopped now: %d -> %d", mTempFileDeleteThreadId, 0);
    } else {
        LOG_PRINT(LOG_INFO, "mTempFileDeleteThreadId stopped already: %d", mTempFileDeleteThreadId);
    }
}

// Runs one deletion at a time. The old thread must be joined first: assigning to a std::thread
// that is still joinable ends the program. The flag is raised only after that, or the old worker
// could carry on.
void SceneController::sendTempFileDelete()
{
    stopTempFileDeletion();
    mTempFileDeleteEnabled = true;
    ++mTempFileDeleteThreadId;
    LOG_PRINT(LOG_INFO, "new mTempFileDeleteThreadId: %d",
             mTempFileDeleteThreadId);
    // Copied for the worker, which then does not read nStorageFolder from its own thread and keeps
    // to this folder if the user picks another meanwhile.
    const std::string root = nStorageFolder.toStdString();
    mTempFileDeleteThread = std::thread([this, root] {
        std::string failed;
        const int deleted = folderrules::deleteMapDataFolders(root, mTempFileDeleteEnabled, &failed);
        // A failure outranks the count: three folders deleted and one failed is TFD_Failed. No
        // failure and a count of 0 is TFD_NothingToDelete.
        const int result = !failed.empty() ? QmlSceneController::TFD_Failed
                           : deleted > 0   ? QmlSceneController::TFD_Deleted
                                           : QmlSceneController::TFD_NothingToDelete;
        const QString failedFolder = QString::fromStdString(failed);
        // Queued to this object's thread, so the properties are not written from the worker. The
        // worker does not wait for the call to run, so stopTempFileDeletion can join it from that
        // thread without a deadlock.
        QMetaObject::invokeMethod(
            this,
            [this, result, failedFolder] {
                // Both properties share the one notify signal.
                if (nTempFileDeleteResult != result || nTempFileDeleteFailedFolder != failedFolder) {
                    // Result and folder are set before the status below, because the popup moves
                    // on at the status and then shows them.
                    nTempFileDeleteResult = result;
                    nTempFileDeleteFailedFolder = failedFolder;
                    emit tempFileDeleteResultChanged();
                }
                setTempFileDeletingStatus(QmlSceneController::TFD_Done);
            },
            Qt::QueuedConnection);
    });
}

// Deletes the selected vehicle's folder on the calling thread, without the worker or the status
// used by sendTempFileDelete.
void SceneController::sendTempFolderDelete()
{
    const QString english = QString::fromStdString(mSelectedVehicle.commonInfoName);
    const int dot = english.lastIndexOf(QLatin1Char('.'));
    const QString name = dot < 0 ? english : english.left(dot);
    // Without a vehicle name, or with one such as ".inf" that is only an extension, there is no
    // subfolder to name, and nothing is deleted.
    if (name.isEmpty())
        return;
    folderrules::deleteUpdateFolder(nStorageFolder.toStdString(), name.toStdString());
}
