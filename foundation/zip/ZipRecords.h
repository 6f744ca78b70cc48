#pragma once
// The records of the zip format that say where an archive's parts lie: the
// end record at the end of the (last) volume, the zip64 locator right
// before it and the zip64 end record it points to, and the sizes, offset
// and volume of a central directory record with its zip64 values. The
// unzip's volume set and the download's check of fetched volumes read an
// archive through these, so both see the same archive.
#include <cstddef>
#include <cstdint>

namespace os {
class ReadOnlyFile;
}

namespace ziprecords {

constexpr std::uint32_t kLocalSignature = 0x04034b50;
constexpr std::uint32_t kCentralSignature = 0x02014b50;
constexpr std::uint32_t kEndSignature = 0x06054b50;
constexpr std::uint32_t kEnd64Signature = 0x06064b50;
constexpr std::uint32_t kLocator64Signature = 0x07064b50;
constexpr std::size_t kLocalSize = 30;
constexpr std::size_t kCentralSize = 46;
constexpr std::size_t kEndSize = 22;
constexpr std::size_t kLocator64Size = 20;
constexpr std::size_t kEnd64Size = 56;
constexpr std::size_t kMaxComment = 0xFFFF;
constexpr std::uint16_t kZip64ExtraId = 0x0001;
constexpr std::uint32_t kMax32 = 0xFFFFFFFFu;
constexpr std::uint16_t kMax16 = 0xFFFFu;

// Little-endian values at `p`.
inline std::uint16_t get16(const unsigned char* p)
{
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

inline std::uint32_t get32(const unsigned char* p)
{
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8)
        | (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

inline std::uint64_t get64(const unsigned char* p)
{
    return static_cast<std::uint64_t>(get32(p)) | (static_cast<std::uint64_t>(get32(p + 4)) << 32);
}

// What the end record says, and where its zip64 end record is when a
// locator stands before it.
struct EndRecord {
    std::uint64_t thisDisk = 0;
    std::uint64_t centralDisk = 0;
    std::uint64_t entries = 0;
    std::uint64_t centralSize = 0;
    std::uint64_t centralOffset = 0;
    std::int64_t at = 0; // where the end record begins, in its volume
    bool zip64 = false;
    std::uint64_t zip64Disk = 0;
    std::uint64_t zip64Offset = 0;
};

enum class EndRead {
    Found,
    TooShort,  // the volume cannot be read, or is shorter than an end record
    NotFound,  // no end record in its last bytes
};

// Where the archive's comment may end: at the volume's last byte (nothing
// after it), or anywhere before.
enum class Comment { EndsTheVolume, WithinTheVolume };

// Reads the end record of `volume`, searched for from its end through a
// comment of at most 64 KiB.
EndRead readEndRecord(const os::ReadOnlyFile& volume, Comment comment, EndRecord& end);

// Takes the values of the zip64 end record `record` (kEnd64Size bytes)
// over those of `end`; false when `record` is none.
bool readEnd64(const unsigned char* record, EndRecord& end);

// The sizes, local header offset and volume of a central directory record:
// those of its fixed part `header` (kCentralSize bytes), and for each one
// that is full the value its zip64 extra block gives, in the format's
// order. `extra` is the record's extra field of `extraLength` bytes; only
// its first zip64 block counts.
struct EntryValues {
    std::uint64_t uncompressed = 0;
    std::uint64_t compressed = 0;
    std::uint64_t offset = 0;
    std::uint64_t disk = 0;
};
EntryValues entryValues(const unsigned char* header, const unsigned char* extra, std::size_t extraLength);

} // namespace ziprecords
