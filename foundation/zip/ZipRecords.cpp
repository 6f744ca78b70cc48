/*
 * Finds an archive's end record by scanning back from the end of a volume, then widens its values
 * when zip64 records exist. readEndRecord only notes where the zip64 end record lies; the caller
 * fetches those bytes and hands them to readEnd64 with the same EndRecord. entryValues does the
 * like for one central directory record, taking its wide values from the extra field.
 */
#include "foundation/zip/ZipRecords.h"

#include <algorithm>
#include <vector>

#include "os/io/ReadOnlyFile.h"

namespace ziprecords {

EndRead readEndRecord(const os::ReadOnlyFile& volume, Comment comment, EndRecord& end)
{
    const std::int64_t size = volume.size();
    const std::size_t window = static_cast<std::size_t>(std::min<std::int64_t>(size, kEndSize + kMaxComment));
    if (window < kEndSize)
        return EndRead::TooShort;
    std::vector<unsigned char> tail(window);
    if (!volume.readFully(size - static_cast<std::int64_t>(window), tail.data(), window))
        return EndRead::TooShort;
    std::size_t found = window;
    // The decrement sits in the condition so that the unsigned index stops after 0: a 22-byte
    // window starts at i = 1 and tests position 0 alone.
    for (std::size_t i = window - kEndSize + 1; i-- > 0;) {
        if (get32(&tail[i]) != kEndSignature)
            continue;
        // Signature bytes can also occur inside a comment, so the stated comment length must fit
        // too. In a 30-byte window, a record at 5 with a 3-byte comment ends at 5 + 22 + 3 = 30
        // and passes either mode.
        const std::size_t recordEnd = i + kEndSize + get16(&tail[i + 20]);
        if (comment == Comment::EndsTheVolume ? recordEnd == window : recordEnd <= window) {
            found = i;
            break;
        }
    }
    if (found == window)
        return EndRead::NotFound;
    const unsigned char* e = &tail[found];
    end = EndRecord();
    end.thisDisk = get16(e + 4);
    end.centralDisk = get16(e + 6);
    end.entries = get16(e + 10);
    end.centralSize = get32(e + 12);
    end.centralOffset = get32(e + 16);
    end.at = size - static_cast<std::int64_t>(window) + static_cast<std::int64_t>(found);
    if (found >= kLocator64Size && get32(&tail[found - kLocator64Size]) == kLocator64Signature) {
        const unsigned char* l = &tail[found - kLocator64Size];
        end.zip64 = true;
        end.zip64Disk = get32(l + 4);
        end.zip64Offset = get64(l + 8);
    }
    return EndRead::Found;
}

bool readEnd64(const unsigned char* record, EndRecord& end)
{
    // A wrong signature returns before any assignment, leaving the 16 and 32-bit values in place.
    if (get32(record) != kEnd64Signature)
        return false;
    end.thisDisk = get32(record + 16);
    end.centralDisk = get32(record + 20);
    end.entries = get64(record + 32);
    end.centralSize = get64(record + 40);
    end.centralOffset = get64(record + 48);
    return true;
}

EntryValues entryValues(const unsigned char* header, const unsigned char* extra, std::size_t extraLength)
{
    EntryValues values;
    values.compressed = get32(header + 20);
    values.uncompressed = get32(header + 24);
    values.disk = get16(header + 34);
    values.offset = get32(header + 42);
    for (std::size_t pos = 0; pos + 4 <= extraLength;) {
        const std::size_t size = get16(extra + pos + 2);
        // A block that claims more bytes than remain ends the walk, and the fixed values stand.
        if (pos + 4 + size > extraLength)
            break;
        if (get16(extra + pos) == kZip64ExtraId) {
            const unsigned char* v = extra + pos + 4;
            std::size_t at = 0;
            const auto take = [&](std::uint64_t& value) {
                // Only full fields have a value in the block, so `at` moves only when one is
                // taken. With uncompressed and offset full but compressed 100, uncompressed takes
                // bytes 0 to 7 and offset bytes 8 to 15.
                if (value == kMax32 && at + 8 <= size) {
                    value = get64(v + at);
                    at += 8;
                }
            };
            take(values.uncompressed);
            take(values.compressed);
            take(values.offset);
            if (values.disk == kMax16 && at + 4 <= size)
                values.disk = get32(v + at);
            break;
        }
        pos += 4 + size;
    }
    return values;
}

} // namespace ziprecords
