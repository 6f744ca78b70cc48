#pragma once
// The central directory of an archive (a split set included), read once
// and shared, unchanged, by every reader of the archive: the entries'
// names, sizes, CRC-32s and where their data lie. Nothing in it is
// converted per entry (no time stamps, no name encodings beyond UTF-8).
// The names lie end to end in one block: an entry's record is small and
// of fixed size, so the directory of many small files stays small.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/archive/ZipVolumeSet.h"

struct ZipEntry {
    std::uint64_t compressedSize = 0;
    std::uint64_t uncompressedSize = 0;
    std::uint64_t headerOffset = 0;  // the local header, in the set's single address space
    std::uint64_t nameOffset = 0;    // the name's place in the directory's block of names
    std::uint32_t nameLength = 0;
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
    // The entry's name as stored, in UTF-8 (a local code page name
    // converted); valid as long as the directory is.
    std::string_view name(const ZipEntry& entry) const
    {
        return std::string_view(mNames).substr(static_cast<std::size_t>(entry.nameOffset), entry.nameLength);
    }

private:
    std::vector<ZipEntry> mEntries;
    std::string mNames;
};
