#pragma once
// Helpers of the self-updater tests: zip archives, folder snapshots.
#include <map>
#include <string>
#include <vector>

namespace vantreltest {

struct ZipItem {
    std::string kind;  // "file", "text", "moded" (value: octal mode, blank, bytes), "link" or "dir"
    std::string name;  // the entry name, as stored
    std::string value; // a path, the bytes, the link target
};

// Writes `items` into a new archive at `path` (stored, not compressed).
bool makeZip(const std::string& path, const std::vector<ZipItem>& items);

// Every entry below `folder` (relative path -> "f <mode> <sha1>", "l
// <target>" or "d <mode>"), leaving out the first-level names in `skip`.
using Snapshot = std::map<std::string, std::string>;
Snapshot snapshot(const std::string& folder, const std::vector<std::string>& skip = {});

std::string sha1Hex(const std::string& path);
// Flips one byte of the file at `offset`.
void flipByte(const std::string& path, long offset);

} // namespace vantreltest
