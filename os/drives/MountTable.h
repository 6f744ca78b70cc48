#pragma once
// The mount table of this process (/proc/self/mountinfo): parsing, reading
// and the question "which mount holds this path".
#include <cstdint>
#include <string>
#include <vector>

namespace os::drives {

struct MountEntry {
    int mountId = 0;
    int parentId = 0;
    std::uint32_t major = 0;  // device of the mounted file system
    std::uint32_t minor = 0;
    std::string root;          // folder of the file system seen at the mount point
    std::string mountPoint;    // unescaped
    std::string mountOptions;  // per-mount options ("rw,nosuid,...")
    std::string fsType;        // "ext4", "fuseblk", "vfat", ...
    std::string source;        // unescaped ("/dev/sdb1")
    std::string superOptions;  // per-superblock options

    // True when the mount or its superblock is mounted read-only.
    bool readOnly() const;
    // True when a file system in user space (FUSE) serves the mount: told
    // by the table alone, where a statfs would be a request to that file
    // system's process.
    bool isFuse() const;
};

// Parses the text of a mountinfo file; malformed lines are skipped.
std::vector<MountEntry> parseMountInfo(const std::string& text);

// Undoes the kernel's octal escapes ("\040" for a blank, "\134" for "\").
std::string unescapeMountField(const std::string& field);

// True when the comma-separated option list holds exactly `name`.
bool hasMountOption(const std::string& options, const std::string& name);

// Reads the whole mount table; false (and `error` set to errno) when the
// file cannot be read. This process's own table is kept between calls and
// read again only once the kernel tells it changed: asked for every file of
// a copy, it costs no read and parse while nothing is mounted or unmounted.
bool readMountTable(std::vector<MountEntry>& out, int& error,
                    const std::string& path = "/proc/self/mountinfo");

// The mount point that holds `path`: the longest of `mountPoints` that is a
// whole-component prefix of the path ("/media/a" holds "/media/a/x" but not
// "/media/ab"). The path must be absolute; it is normalised lexically first.
// Empty when none holds it.
std::string mountPointOfPath(const std::string& path, const std::vector<std::string>& mountPoints);

// The mount that holds `path` (see mountPointOfPath): the topmost of the
// entries at that mount point. False when none holds it.
bool mountHoldingPath(const std::vector<MountEntry>& mounts, const std::string& path, MountEntry& out);

// True when `prefix` (a normalised absolute folder) is `path` or one of its
// parent folders, by whole components.
bool isPathUnder(const std::string& path, const std::string& prefix);

} // namespace os::drives
