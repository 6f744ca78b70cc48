#pragma once
// Reading zip archives, split sets included (ZipVolumeSet), entry by entry,
// entries and archives beyond 4 GiB (zip64) included.
// The only place that speaks to the zip library.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/archive/ZipVolumeSet.h"

struct zip;
struct zip_file;

struct ZipEntryInfo {
    std::string name;            // as stored, converted to UTF-8
    std::uint64_t compressedSize = 0;
    std::uint64_t uncompressedSize = 0;
    std::uint32_t crc = 0;       // CRC-32 the archive records for the entry
    int method = 0;              // 0 stored, 8 deflate, 99 AES, ...
    bool encrypted = false;      // any kind of encryption (no password is known)
    bool symlink = false;        // a symbolic link entry
    bool executable = false;     // made on a Unix host with an execute bit
    bool directory = false;      // the name ends with "/"
};

class ZipReader {
public:
    // Results: 0 ok, or a negative error: -1 a read error of the volumes,
    // -3 damaged entry data (the inflate stream, or a size it does not
    // match), -102 nothing open, -103 a damaged archive or an entry that
    // cannot be read (method, encryption), -104 out of memory, -105 a CRC
    // mismatch, and the ones below.
    static constexpr int kEndOfList = -100;
    static constexpr int kCrcError = -105;
    static constexpr int kNameTooLong = -1001;
    static constexpr int kBadName = -1002;
    // Once given for entries needing zip64 values; these are read now and
    // the number stays reserved.
    static constexpr int kZip64Unsupported = -1003;
    // Longest entry name accepted; a longer one is an error, never cut.
    static constexpr std::size_t kMaxNameLength = 4096;

    ZipReader();
    ~ZipReader();
    ZipReader(const ZipReader&) = delete;
    ZipReader& operator=(const ZipReader&) = delete;

    // Opens the archive whose (last) volume is `path`, of `volumeCount`
    // volumes (0: those found beside it); a reason in `error` when it fails.
    bool open(const std::string& path, std::string& error, int volumeCount = 0);
    // False when nothing was open or the library reported an error.
    bool close();
    bool isOpen() const { return mArchive != nullptr; }
    int volumeCount() const { return mVolumes.volumeCount(); }

    int goToFirstEntry();
    // kEndOfList after the last entry.
    int goToNextEntry();
    // The current entry's position in the archive, and a jump to one
    // (kEndOfList when there is none at `index`).
    std::uint64_t entryIndex() const { return mIndex; }
    int goToEntry(std::uint64_t index);
    // Information of the current entry.
    int entryInfo(ZipEntryInfo& info);
    int openEntry();
    // Up to `length` bytes of the open entry: the count, 0 at its end, or a
    // negative error.
    int readEntry(void* buffer, unsigned int length);
    // Closes the open entry; -105 when the whole entry was read and its CRC
    // does not match.
    int closeEntry();

    // The position of the library's reads in the volume set, and the error
    // of the last one that failed.
    struct Cursor;

private:
    void closeOpenEntry();

    ZipVolumeSet mVolumes;
    std::unique_ptr<Cursor> mCursor;
    zip* mArchive = nullptr;
    std::uint64_t mEntryCount = 0;
    std::uint64_t mIndex = 0;
    zip_file* mEntry = nullptr;
    // The whole open entry was read and did not match its CRC.
    bool mEntryCrcFailed = false;
    // The open entry's size as the archive records it, and the bytes read.
    std::uint64_t mEntrySize = 0;
    std::uint64_t mEntryRead = 0;
};
