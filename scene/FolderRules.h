#pragma once
// The rules behind the download-folder checks, kept apart from the
// controller so they can be read and tested on their own: which folder
// dialog addresses are local folders, which folders may hold downloads,
// how a drive is named to the user, and the deletion of downloaded map data.
#include "foundation/StorageDeviceInfo.h"

#include <QString>

#include <atomic>
#include <string>

namespace folderrules {

// Results of the folder check.
constexpr int kFolderOk = 0;
constexpr int kRemovableFolder = 1; // on (or up to 8 levels below) a removable drive's root
constexpr int kFolderError = 2;     // missing, not writable, a system folder, not a local folder
constexpr int kPathTooLong = 5;     // more than kMaxPathBytes bytes of UTF-8

constexpr int kMaxPathBytes = 149;
constexpr int kRemovableDepth = 8;

// The local path of a folder argument: a "file:" URL (as folder dialogs
// give it) or an absolute path; "/" stays the separator and one trailing
// separator goes. False for anything else (another scheme, a relative path).
bool localFolderOf(const QString& folder, QString& path);

// True for the system's own trees (/, /bin, /boot, /dev, /etc, /lib*, /proc,
// /run, /sbin, /sys, /usr, /var, ...), which never hold downloads.
bool isSystemFolder(const std::string& path);

// The check of a local absolute path against the removable drives: 1 on a
// removable drive of size > 0, else 2 when the folder is missing, not
// writable or a system folder, else 5 when the path is too long, else 0.
int checkFolder(const std::string& path, const StorageDeviceList& removable);

// What the user sees for a drive: its label, else the last component of
// its mount point.
QString driveDisplayName(const StorageDeviceInfo& drive);

// Deletes inside `root` every first-level folder that holds the journal of
// its own update (an entry whose name contains ".ver" and equals the folder's
// name when cut at its last "."), in name order (case-insensitive), skipping
// hidden entries and links; stops between folders once `enabled` is false.
// Returns the number of folders deleted; the first folder that could not be
// removed (wholly or in part) is named in `failedFolder` when one is given.
int deleteMapDataFolders(const std::string& root, const std::atomic<bool>& enabled,
                         std::string* failedFolder = nullptr);

// Deletes the update folder `root`/`name` when it is a real folder inside
// root holding its journal ("<name>.ver"-like entry, as above). False when
// nothing was deleted.
bool deleteUpdateFolder(const std::string& root, const std::string& name);

} // namespace folderrules
