#pragma once
// Access checks and mount operations on drives.
#include <string>
#include <vector>

namespace os::drives {

// True when this process, with its effective ids, may read and/or write
// (and, for folders, enter) the path. error is errno on false.
bool canAccess(const std::string& path, bool read, bool write, bool execute, int& error);

// The files this process holds open below `folder` (whole path components),
// from /proc/self/fd. False when that listing cannot be read.
bool openFilesUnder(const std::string& folder, std::vector<std::string>& files, int& error,
                    const std::string& fdFolder = "/proc/self/fd");

// Unmounts the file system at the mount point (no lazy detach): false with
// errno (EBUSY while files are open on it).
bool unmountAt(const std::string& mountPoint, int& error);

// True when the process runs with effective user id 0.
bool isEffectiveRoot();

// True when the path names an existing folder.
bool isDirectory(const std::string& path);

} // namespace os::drives
