// The zip reader and its split-set layer, on archives of one to four
// volumes. The first byte gives the volume count (bit 7: let the reader
// find the volumes beside the last one), then two bytes per volume but the
// last give its length; the rest is the archive's bytes, cut into the
// volumes "a.z01", "a.z02", ... and "a.zip". Every entry is listed and
// read: reads stay within what was asked, a whole entry that reads without
// error has the size its record gives, and a failure is reported, never a
// crash or a read outside the volumes.
#include "fuzz/FuzzTarget.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/archive/ZipReader.h"
#include "platform/archive/ZipVolumeSet.h"

namespace {

// Enough to read the entries of any input in full but an inflate bomb's.
constexpr std::uint64_t kReadLimit = 8u << 20;
constexpr int kEntryLimit = 512;

} // namespace

ORVANDO_FUZZ_TARGET(zip_reader)
{
    const unsigned first = fuzz::takeNumber(data, size, 1);
    const int count = static_cast<int>(first % 4) + 1;
    const bool findVolumes = (first & 0x80) != 0;
    std::vector<std::size_t> lengths;
    for (int k = 1; k < count; ++k)
        lengths.push_back(fuzz::takeNumber(data, size, 2));

    const std::string dir = fuzz::freshDir("zip");
    const std::string last = dir + "/a.zip";
    for (int k = 1; k <= count; ++k) {
        std::size_t length = k < count ? std::min(lengths[static_cast<size_t>(k - 1)], size) : size;
        fuzz::writeFile(ZipVolumeSet::volumePath(last, k, count), data, length);
        data += length;
        size -= length;
    }

    ZipReader zip;
    std::string error;
    if (!zip.open(last, error, findVolumes ? 0 : count)) {
        fuzz::require(!zip.isOpen(), "a refused archive is not open");
        fuzz::require(!error.empty(), "a refused archive says why");
        return 0;
    }
    // Volumes beside an archive that is whole by itself are no part of it.
    fuzz::require(zip.volumeCount() >= 1 && zip.volumeCount() <= count, "the archive has at most the volumes written");

    std::vector<char> buffer(64 * 1024 + 16);
    std::uint64_t total = 0;
    int entries = 0;
    for (int rc = zip.goToFirstEntry(); rc == 0 && entries < kEntryLimit && total < kReadLimit;
         rc = zip.goToNextEntry(), ++entries) {
        ZipEntryInfo info;
        if (zip.entryInfo(info) != 0)
            continue;
        fuzz::require(info.name.size() <= ZipReader::kMaxNameLength, "an entry name is never longer than allowed");
        if (info.directory || info.symlink || zip.openEntry() != 0)
            continue;
        std::uint64_t read = 0;
        int n = 0;
        // An odd length, so a read never lines up with a buffer by chance.
        const unsigned int ask = 64 * 1024 - 3;
        std::memset(buffer.data() + ask, 0x5A, buffer.size() - ask);
        while (total < kReadLimit && (n = zip.readEntry(buffer.data(), ask)) > 0) {
            fuzz::require(static_cast<unsigned int>(n) <= ask, "a read gives no more than asked");
            read += static_cast<std::uint64_t>(n);
            total += static_cast<std::uint64_t>(n);
        }
        for (std::size_t i = ask; i < buffer.size(); ++i)
            fuzz::require(buffer[i] == 0x5A, "a read writes nothing past what was asked");
        const int closed = zip.closeEntry();
        if (n == 0 && closed == 0)
            fuzz::require(read == info.uncompressedSize, "an entry read whole has the size its record gives");
    }
    // Jumping back works on what was listed.
    if (entries > 0)
        zip.goToEntry(0);
    zip.close();
    return 0;
}
