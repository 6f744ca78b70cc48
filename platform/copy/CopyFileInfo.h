#pragma once
// One file to copy onto the drive. The same record lists the files of an
// inner archive of a double-compressed package (DblDecomCopyFileInfo).
#include <cstdint>
#include <string>

struct CopyFileInfo {
    std::int64_t fileTotalBytes = 0; // size in bytes, never negative in a stored record
    std::string sourcePath;          // full path in the unpack folder (UTF-8)
    std::string destPath;            // full path of the copy on the drive
    std::int64_t fileCrc = 0;        // expected CRC-32, 0 when none
    int fileIndex = -1;              // INF entry of the file, -1 when none
    bool copyAgain = false;          // read back wrong: copied over whatever the drive holds

    // Stores all five; a negative total is refused (logged) and leaves the
    // record in its new state. False when refused.
    bool setCopyFileInfo(const std::string& source, const std::string& dest, std::int64_t total, std::int64_t crc,
                         int index);
};

using DblDecomCopyFileInfo = CopyFileInfo;
