#pragma once
// The cluster sizes a format may use, and the default for a file system of
// a given size.
#include <map>
#include <string>

namespace storage {

// Cluster size in bytes -> the size text of the format command ("16K").
// 0 is not a key: a cluster size of 0 means "none fits".
const std::map<int, std::string>& clusterSizeTable();

// The default cluster size in bytes for the file system name (exact,
// case-sensitive: "FAT32", "exFAT", "NTFS", "FAT16") and the volume size in
// GB (bytes * 2^-30); 0 when the name is unknown or the size out of range.
int defaultClusterSize(const std::string& fileSystemName, double totalGB);

} // namespace storage
