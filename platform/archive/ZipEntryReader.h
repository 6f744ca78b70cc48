#pragma once
// Reads the data of entries of a shared directory, one at a time: stored or
// deflated, never more than the size the entry declares, and checked
// against the CRC-32 the archive records for it. One reader per thread;
// the volume set and the directory are shared (read only).
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include <zlib.h>

#include "platform/archive/ZipDirectory.h"
#include "platform/archive/ZipVolumeSet.h"

class ZipEntryReader {
public:
    // Results, as the zip reader's: 0, or -1 a read error of the volumes,
    // -3 damaged entry data (the inflate stream, or a size it does not
    // match), -103 an entry that cannot be read (its local header, method
    // or encryption), -104 out of memory, -105 a CRC mismatch; or the
    // sink's own nonzero result.
    static constexpr int kReadError = -1;
    static constexpr int kDataError = -3;
    static constexpr int kBadEntry = -103;
    static constexpr int kNoMemory = -104;
    static constexpr int kCrcError = -105;

    // Takes the bytes in order; a nonzero result ends the read with it.
    using Sink = std::function<int(const char* data, std::size_t length)>;

    // Output pieces of up to `outputSize` bytes (never more than an entry
    // needs: the buffers grow with the entries read).
    ZipEntryReader(const ZipVolumeSet& set, std::size_t outputSize);
    ~ZipEntryReader();
    ZipEntryReader(const ZipEntryReader&) = delete;
    ZipEntryReader& operator=(const ZipEntryReader&) = delete;

    // Reads `entry` to `sink`; `stop` is asked between two pieces (a stop
    // ends the read with 0 and `stopped` set). `crc` is that of the bytes
    // handed to the sink.
    int read(const ZipEntry& entry, const Sink& sink, const std::function<bool()>& stop, bool& stopped,
             std::uint32_t& crc);

private:
    // Fills the input with the next compressed bytes of the entry.
    int fill(std::uint64_t& at, std::uint64_t& left);
    static void reserve(std::vector<char>& buffer, std::uint64_t want, std::size_t limit);

    const ZipVolumeSet& mSet;
    std::vector<char> mInput;
    std::vector<char> mOutput;
    std::size_t mOutputSize;
    std::size_t mInputSize = 0;
    z_stream mStream {};
    bool mStreamReady = false;
};
