/*
 * Parses the central directory of an open volume set into small entry records and one block of
 * names. The place, size and count that the set reports are checked first; then the records are
 * walked in order through a window over the directory. Each record is asked for twice, its fixed
 * part for the lengths and then the whole. A failure can leave the entries parsed so far in place,
 * so the directory is usable only after a true result.
 */
#include "platform/archive/ZipDirectory.h"

#include <algorithm>

#include "foundation/TextConv.h"
#include "foundation/zip/ZipRecords.h"

namespace {

using ziprecords::get16;
using ziprecords::get32;
using ziprecords::kCentralSignature;
using ziprecords::kCentralSize;
constexpr std::size_t kWindowSize = 1u << 20;
constexpr std::uint16_t kAesExtraId = 0x9901;
constexpr std::uint16_t kFlagEncrypted = 0x0001;
constexpr std::uint16_t kFlagUtf8 = 0x0800;
constexpr std::uint16_t kMethodAes = 99;
constexpr unsigned kHostUnix = 3;
constexpr std::uint32_t kTypeMask = 0170000;
constexpr std::uint32_t kTypeLink = 0120000;

} // namespace

bool ZipDirectory::read(const ZipVolumeSet& set, std::string& error)
{
    mEntries.clear();
    mNames.clear();
    const std::uint64_t start = set.centralStart();
    const std::uint64_t length = set.centralSize();
    // Comparing against what is left after `start` avoids the sum of the two, which could wrap
    // round.
    if (start > static_cast<std::uint64_t>(set.size()) || length > static_cast<std::uint64_t>(set.size()) - start) {
        error = "central directory outside the archive";
        return false;
    }
    const std::uint64_t expected = set.entryCount();
    // Every record is at least 46 bytes: a count beyond that is damage,
    // and no memory is reserved for it.
    if (expected > length / kCentralSize) {
        error = "the archive records more entries than its directory holds";
        return false;
    }
    mEntries.reserve(static_cast<std::size_t>(expected));
    // The directory is read a window at a time (a record is at most 46 +
    // 3 * 65535 bytes): a directory of many entries is never held whole
    // beside what is made of it.
    std::vector<unsigned char> window;
    std::uint64_t windowStart = 0;
    bool readFailed = false;
    // Gives a pointer to `need` bytes at directory offset `pos`, or null when they run past the
    // directory or a read fails; `readFailed` tells the two apart. The pointer holds only until
    // the next call, which may refill the window.
    const auto bytesAt = [&](std::uint64_t pos, std::size_t need) -> const unsigned char* {
        if (pos > length || need > length - pos)
            return nullptr;
        if (pos < windowStart || pos + need > windowStart + window.size()) {
            // The new window begins at `pos`, so a record that straddled the old end is read again
            // whole. In a directory of 1,500,000 bytes, a 46-byte request at 1,048,560 passes the
            // first window's end at 1,048,576 and loads the remaining 451,440 bytes.
            const std::size_t size =
                static_cast<std::size_t>(std::min<std::uint64_t>(length - pos, std::max(need, kWindowSize)));
            window.resize(size);
            std::size_t done = 0;
            while (done < size) {
                const std::int64_t n =
                    set.readAt(static_cast<std::int64_t>(start + pos + done), window.data() + done, size - done);
                if (n <= 0) {
                    readFailed = true;
                    window.clear();
                    return nullptr;
                }
                done += static_cast<std::size_t>(n);
            }
            windowStart = pos;
        }
        return window.data() + (pos - windowStart);
    };
    std::uint64_t pos = 0;
    // The count ends the walk, so a directory that runs out sooner fails as truncated instead of
    // giving a short list.
    while (mEntries.size() < expected) {
        const unsigned char* h = bytesAt(pos, kCentralSize);
        if (!h || get32(h) != kCentralSignature) {
            error = readFailed ? "cannot read the central directory" : "truncated central directory";
            return false;
        }
        const std::size_t nameLen = get16(h + 28);
        const std::size_t extraLen = get16(h + 30);
        const std::size_t total = kCentralSize + nameLen + extraLen + get16(h + 32);
        // This call may move the window, so `h` is taken anew and `x` is derived from it only
        // afterwards.
        h = bytesAt(pos, total);
        if (!h) {
            error = readFailed ? "cannot read the central directory" : "truncated central directory";
            return false;
        }
        ZipEntry e;
        const std::uint16_t flags = get16(h + 8);
        e.method = get16(h + 10);
        e.crc = get32(h + 16);
        const ziprecords::EntryValues values = ziprecords::entryValues(h, h + kCentralSize + nameLen, extraLen);
        e.compressedSize = values.compressed;
        e.uncompressedSize = values.uncompressed;
        e.headerOffset = values.offset;
        const unsigned char* x = h + kCentralSize + nameLen;
        bool aesBlock = false;
        // Each block is a 2-byte id, a 2-byte size and its content: a size of 7 moves on by 11. A
        // block that runs past the field ends the search.
        for (std::size_t xpos = 0; xpos + 4 <= extraLen;) {
            const std::size_t size = get16(x + xpos + 2);
            if (xpos + 4 + size > extraLen)
                break;
            aesBlock = aesBlock || get16(x + xpos) == kAesExtraId;
            xpos += 4 + size;
        }
        // An AES entry names its real method in a block of its own.
        if (e.method == kMethodAes && !aesBlock) {
            error = "damaged archive: an AES entry without its AES block";
            return false;
        }
        const std::string stored(reinterpret_cast<const char*>(h + kCentralSize), nameLen);
        const bool utf8 = textconv::isValidUtf8(stored);
        if ((flags & kFlagUtf8) && !utf8) {
            error = "entry name marked UTF-8 that is not";
            return false;
        }
        // Names not marked UTF-8 are UTF-8 when they read as such, else in
        // the local code page.
        e.nameOffset = mNames.size();
        if (utf8)
            mNames.append(stored);
        else
            mNames.append(textconv::ansiToUtf8(stored));
        // Measured after the conversion, since a converted name can differ in length from the
        // stored one.
        e.nameLength = static_cast<std::uint32_t>(mNames.size() - e.nameOffset);
        e.encrypted = (flags & kFlagEncrypted) != 0 || e.method == kMethodAes;
        // The high byte names the host system. For Unix the upper half of the external attributes
        // is the file mode: 0120777 masked with 0170000 leaves 0120000, a link.
        const unsigned host = get16(h + 4) >> 8;
        e.symlink = host == kHostUnix && ((get32(h + 38) >> 16) & kTypeMask) == kTypeLink;
        // Without the length test an empty name would be judged by the last character of the name
        // before it.
        e.directory = e.nameLength > 0 && (mNames.back() == '/' || mNames.back() == '\\');
        mEntries.push_back(std::move(e));
        pos += total;
    }
    mNames.shrink_to_fit();
    return true;
}
