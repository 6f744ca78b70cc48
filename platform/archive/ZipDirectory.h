#pragma once
// The central directory of an archive (a split set included), read once
// and shared, unchanged, by every reader of the archive: the entries'
// names, sizes, CRC-32s and where their data lie. Nothing in it is
// converted per entry (no time stamps, no name encodings beyond UTF-8).
#include <cstdint>
#include <string>
#include <vector>

#include "platform/archive/ZipVolumeSet.h"

struct ZipEntry {
    std::string name;                // as stored, in UTF-8 (a local code page name converted)
    std::uint64_t compressedSize = 0;
    std::uint64_t uncompressedSize = 0;
    std::uint64_t headerOffset = 0;  // the local header, in the set's single address space
    std::uint32_t crc = 0;           // as the archive records it
    std::uint16_t method = 0;        // 0 stored, 8 deflate, 99 AES, ...
    bool encrypted = false;          // any kind of encryption (no password is known)
    bool symlink = false;            // a symbolic link entry (Unix hosts)
    bool directory = false;          // the name ends with "/" (or "\")
};

class ZipDirectory {
public:
    // Longest entry name accepted; a longer one is an error, never cut.
    static constexpr std::size_t kMaxNameLength = 4096;

    // Reads the directory of the open set; false with a reason in `error`
    // when it is damaged (cut short, outside the archive, a count that
    // does not match, a name marked UTF-8 that is not, an AES entry
    // without its AES block).
    bool read(const ZipVolumeSet& set, std::string& error);

    const std::vector<ZipEntry>& entries() const { return mEntries; }
    std::size_t size() const { return mEntries.size(); }
    const ZipEntry& operator[](std::size_t i) const { return mEntries[i]; }

private:
    std::vector<ZipEntry> mEntries;
};
