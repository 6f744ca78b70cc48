#pragma once
// A zip archive that may be split into volumes ("name.z01", "name.z02", ...,
// the last one "name.zip"), presented to the zip reader as one seekable
// archive.
//
// Two kinds of split set arrive:
// - a plain byte split, whose volumes put together are an ordinary archive;
// - a set written as a spanned archive (Info-ZIP's "zip -s"), whose central
//   directory names for each entry the volume it starts on and an offset
//   relative to that volume.
// The reader sees the volumes back to back; for a spanned set a rewritten
// central directory and end record are placed after them, with every offset
// mapped into that single address space and all volume numbers zero.
#include <cstdint>
#include <string>
#include <vector>

#include "os/io/ReadOnlyFile.h"

class ZipVolumeSet {
public:
    ZipVolumeSet() = default;
    ZipVolumeSet(const ZipVolumeSet&) = delete;
    ZipVolumeSet& operator=(const ZipVolumeSet&) = delete;

    // Opens the archive whose last volume is `path`, with the `volumeCount`
    // volumes the set is known to have (0: those found beside it; files
    // beyond the count are no part of the set). False with a reason in
    // `error` when a file cannot be read, a volume is missing, the end
    // records are damaged or entries overlap.
    bool open(const std::string& path, std::string& error, int volumeCount = 0);
    void close();

    bool isOpen() const { return !mVolumes.empty(); }
    int volumeCount() const { return static_cast<int>(mVolumes.size()); }
    bool isSpanned() const { return !mTail.empty(); }
    // Size of the single archive the reader sees.
    std::int64_t size() const { return mTailStart + static_cast<std::int64_t>(mTail.size()); }

    // Where the central directory lies in the single archive, and the
    // number of entries the end record gives.
    std::uint64_t centralStart() const { return mCentralStart; }
    std::uint64_t centralSize() const { return mCentralSize; }
    std::uint64_t entryCount() const { return mEntryCount; }

    // Reads up to `length` bytes at `offset` of the single archive: the count
    // (0 at the end) or a negative system error.
    std::int64_t readAt(std::int64_t offset, void* buffer, std::size_t length) const;

    // Name of volume `number` (1-based) of a set of `count` volumes whose
    // last volume is `path`: "name.z01" ... and `path` itself for the last.
    static std::string volumePath(const std::string& path, int number, int count);

private:
    struct Volume {
        os::ReadOnlyFile file;
        std::int64_t start = 0;
    };

    bool readRange(std::int64_t offset, std::size_t length, std::vector<unsigned char>& out) const;
    bool buildSpannedTail(std::string& error);
    static bool entriesApart(const std::vector<unsigned char>& central, std::uint64_t centralStart,
                             std::string& error);

    std::vector<Volume> mVolumes;
    std::int64_t mTailStart = 0;
    std::vector<unsigned char> mTail;
    std::uint64_t mCentralStart = 0;
    std::uint64_t mCentralSize = 0;
    std::uint64_t mEntryCount = 0;
};
