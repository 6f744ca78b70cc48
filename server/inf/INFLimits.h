#pragma once
// What a description (INF) of a real package can hold, with a wide margin:
// the parser refuses anything beyond, and the download of a description
// stops at kMaxDescriptionBytes.
//
// A package lists each of its files (a plain file or a split zip package)
// as one entry of about ten keys, 200 to 350 bytes in all; a map package
// of tens of GB in files of one to a few MB is some ten thousand entries.
// Values are names, paths and URLs, which no file system or server takes
// past 4096 bytes.
#include <cstdint>

namespace inflimits {

// The largest description read: 100,000 entries of 330 bytes.
constexpr std::int64_t kMaxDescriptionBytes = 32 * 1024 * 1024;
// The most entries (file sections) one description may list.
constexpr int kMaxEntries = 100000;
// The longest key or value of a line.
constexpr int kMaxValueBytes = 4096;

} // namespace inflimits
