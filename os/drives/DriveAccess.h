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

// The FUSE driver's program and arguments that mount the device's file
// system of blkid type `type` ("exfat", "vfat") at the mount point, as a
// block-device mount, so that the mount table names the device by its
// number as a kernel mount does. False for a type without a FUSE driver.
bool fuseMountCommand(const std::string& type, const std::string& device, const std::string& mountPoint,
                      std::string& program, std::vector<std::string>& arguments);

// Mounts the device at the mount point: with the kernel's driver of `type`
// (empty: whatever the kernel recognises), else, for exFAT and FAT, with
// the FUSE driver, which works whether or not the kernel has the file
// system. `type` empty takes the FUSE driver of the type the device holds.
// False with the output of the last program tried.
bool mountVolume(const std::string& device, const std::string& mountPoint, const std::string& type, int timeoutMs,
                 std::string& output);

} // namespace os::drives
