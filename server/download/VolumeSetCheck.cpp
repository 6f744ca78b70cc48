#include "server/download/VolumeSetCheck.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "os/io/ReadOnlyFile.h"

namespace volumeset {

namespace {

constexpr std::uint32_t kLocalSignature = 0x04034b50;
constexpr std::uint32_t kCentralSignature = 0x02014b50;
constexpr std::uint32_t kEndSignature = 0x06054b50;
constexpr std::uint32_t kEnd64Signature = 0x06064b50;
constexpr std::uint32_t kLocator64Signature = 0x07064b50;
constexpr std::uint32_t kSpanSignature = 0x08074b50;     // a spanned set's first four bytes
constexpr std::uint32_t kSpanOneSignature = 0x30304b50;  // the same for a set that ended up in one volume
constexpr std::size_t kEndSize = 22;
constexpr std::size_t kLocator64Size = 20;
constexpr std::size_t kEnd64Size = 56;
constexpr std::size_t kCentralSize = 46;
constexpr std::size_t kLocalSize = 30;
constexpr std::size_t kMaxComment = 0xFFFF;
constexpr std::uint16_t kZip64ExtraId = 0x0001;
constexpr std::uint32_t kMax32 = 0xFFFFFFFFu;
constexpr std::uint16_t kMax16 = 0xFFFFu;

std::uint16_t get16(const unsigned char* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }

std::uint32_t get32(const unsigned char* p)
{
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8)
        | (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

std::uint64_t get64(const unsigned char* p)
{
    return static_cast<std::uint64_t>(get32(p)) | (static_cast<std::uint64_t>(get32(p + 4)) << 32);
}

bool beginsAsZip(const os::ReadOnlyFile& file)
{
    unsigned char head[4];
    if (!file.readFully(0, head, sizeof head))
        return false;
    const std::uint32_t signature = get32(head);
    return signature == kLocalSignature || signature == kSpanSignature || signature == kSpanOneSignature;
}

// The volumes back to back, read at positions of the whole set.
class Volumes {
public:
    // False with the failing volume's index when one cannot be opened.
    bool open(const std::vector<std::string>& paths, std::size_t& failed)
    {
        for (std::size_t i = 0; i < paths.size(); ++i) {
            os::ReadOnlyFile file;
            if (file.open(paths[i]) != 0) {
                failed = i;
                return false;
            }
            mStarts.push_back(mTotal);
            mTotal += file.size();
            mFiles.push_back(std::move(file));
        }
        return true;
    }

    int count() const { return static_cast<int>(mFiles.size()); }
    const os::ReadOnlyFile& file(int i) const { return mFiles[static_cast<std::size_t>(i)]; }
    std::int64_t start(int i) const { return mStarts[static_cast<std::size_t>(i)]; }
    std::int64_t total() const { return mTotal; }

    // The volume holding position `at` (the last one for the end).
    int volumeAt(std::int64_t at) const
    {
        const auto after = std::upper_bound(mStarts.begin(), mStarts.end(), at);
        return std::max(0, static_cast<int>(after - mStarts.begin()) - 1);
    }

    bool read(std::int64_t at, void* buffer, std::size_t length) const
    {
        auto* out = static_cast<unsigned char*>(buffer);
        if (at < 0 || at > mTotal || length > static_cast<std::uint64_t>(mTotal - at))
            return false;
        while (length > 0) {
            const int i = volumeAt(at);
            const std::int64_t inVolume = at - start(i);
            const std::size_t count = static_cast<std::size_t>(
                std::min<std::int64_t>(static_cast<std::int64_t>(length), file(i).size() - inVolume));
            if (count == 0 || !file(i).readFully(inVolume, out, count))
                return false;
            out += count;
            at += static_cast<std::int64_t>(count);
            length -= count;
        }
        return true;
    }

private:
    std::vector<os::ReadOnlyFile> mFiles;
    std::vector<std::int64_t> mStarts;
    std::int64_t mTotal = 0;
};

// The end record at the very end of a volume, and where its zip64 record
// is when it has one.
struct EndRecord {
    std::uint64_t thisDisk = 0;
    std::uint64_t centralDisk = 0;
    std::uint64_t entries = 0;
    std::uint64_t centralSize = 0;
    std::uint64_t centralOffset = 0;
    std::int64_t at = 0; // in its volume
    bool zip64 = false;
    std::uint64_t zip64Disk = 0;
    std::uint64_t zip64Offset = 0;
};

bool readEndRecord(const os::ReadOnlyFile& file, EndRecord& end)
{
    const std::int64_t size = file.size();
    const std::size_t window = static_cast<std::size_t>(std::min<std::int64_t>(size, kEndSize + kMaxComment));
    if (window < kEndSize)
        return false;
    std::vector<unsigned char> tail(window);
    if (!file.readFully(size - static_cast<std::int64_t>(window), tail.data(), window))
        return false;
    // The comment, if any, runs to the last byte.
    std::size_t found = window;
    for (std::size_t i = window - kEndSize + 1; i-- > 0;) {
        if (get32(&tail[i]) == kEndSignature && i + kEndSize + get16(&tail[i + 20]) == window) {
            found = i;
            break;
        }
    }
    if (found == window)
        return false;
    const unsigned char* e = &tail[found];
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
    return true;
}

// Takes the values of a zip64 end record over those of the end record.
bool readEnd64(const unsigned char* record, EndRecord& end)
{
    if (get32(record) != kEnd64Signature)
        return false;
    end.thisDisk = get32(record + 16);
    end.centralDisk = get32(record + 20);
    end.entries = get64(record + 32);
    end.centralSize = get64(record + 40);
    end.centralOffset = get64(record + 48);
    return true;
}

class SetCheck {
public:
    explicit SetCheck(Verdict& verdict) : mVerdict(verdict) {}

    void run(const std::vector<std::string>& paths)
    {
        std::size_t failed = 0;
        if (paths.empty()) {
            misfit(1, "no volume");
            return;
        }
        if (!mSet.open(paths, failed)) {
            misfit(static_cast<int>(failed), "cannot be read");
            return;
        }
        const int last = mSet.count() - 1;
        if (!beginsAsZip(mSet.file(0))) {
            misfit(0, "the first volume does not begin as a zip archive");
            return;
        }
        if (!readEndRecord(mSet.file(last), mEnd)) {
            misfit(last, "no end record at the end of the last volume");
            return;
        }
        std::int64_t recordAt = mSet.start(last) + mEnd.at;
        if (mEnd.zip64) {
            // The locator's offset is relative to its volume, or (a byte
            // split) to the first.
            mSpanned = true;
            const bool placed = place(mEnd.zip64Disk, mEnd.zip64Offset, recordAt)
                || (mEnd.zip64Disk == 0 && mEnd.zip64Offset <= static_cast<std::uint64_t>(mSet.total())
                    && (recordAt = static_cast<std::int64_t>(mEnd.zip64Offset), true));
            unsigned char record[kEnd64Size];
            if (!placed || !mSet.read(recordAt, record, sizeof record) || !readEnd64(record, mEnd)) {
                misfit(last, "the zip64 end record is not where its locator says");
                return;
            }
        }
        mSpanned = mEnd.thisDisk != 0 || mEnd.centralDisk != 0;
        if (mSpanned && mEnd.thisDisk != static_cast<std::uint64_t>(last)) {
            misfit(last, "the end record names " + std::to_string(mEnd.thisDisk + 1) + " volumes, the set has "
                             + std::to_string(last + 1));
            return;
        }
        std::int64_t centralAt = 0;
        if (!place(mEnd.centralDisk, mEnd.centralOffset, centralAt)) {
            misfit(last, "the central directory lies outside the volumes");
            return;
        }
        if (centralAt > recordAt || static_cast<std::uint64_t>(recordAt - centralAt) != mEnd.centralSize) {
            // The sizes of the volumes from the directory's start on put
            // its end elsewhere.
            for (int v = mSet.volumeAt(centralAt); v <= last; ++v)
                misfit(v, "the central directory does not end where the end record begins");
            return;
        }
        walkDirectory(centralAt, recordAt);
    }

private:
    // The position in the whole set of `offset` in volume `disk`.
    bool place(std::uint64_t disk, std::uint64_t offset, std::int64_t& at) const
    {
        if (!mSpanned) {
            if (disk != 0 || offset > static_cast<std::uint64_t>(mSet.total()))
                return false;
            at = static_cast<std::int64_t>(offset);
            return true;
        }
        if (disk >= static_cast<std::uint64_t>(mSet.count()))
            return false;
        const int volume = static_cast<int>(disk);
        if (offset > static_cast<std::uint64_t>(mSet.file(volume).size()))
            return false;
        at = mSet.start(volume) + static_cast<std::int64_t>(offset);
        return true;
    }

    void walkDirectory(std::int64_t centralAt, std::int64_t centralEnd)
    {
        const int last = mSet.count() - 1;
        std::int64_t at = centralAt;
        std::vector<unsigned char> variable;
        for (std::uint64_t k = 0; k < mEnd.entries; ++k) {
            unsigned char h[kCentralSize];
            if (centralEnd - at < static_cast<std::int64_t>(kCentralSize) || !mSet.read(at, h, sizeof h)
                || get32(h) != kCentralSignature) {
                misfit(mSet.volumeAt(at), "a central directory record is missing");
                return;
            }
            const std::size_t nameLength = get16(h + 28);
            const std::size_t extraLength = get16(h + 30);
            const std::size_t commentLength = get16(h + 32);
            const std::int64_t recordLength =
                static_cast<std::int64_t>(kCentralSize + nameLength + extraLength + commentLength);
            if (centralEnd - at < recordLength) {
                misfit(last, "a central directory record runs past its end");
                return;
            }
            variable.resize(nameLength + extraLength);
            if (!mSet.read(at + static_cast<std::int64_t>(kCentralSize), variable.data(), variable.size())) {
                misfit(mSet.volumeAt(at), "a central directory record cannot be read");
                return;
            }
            std::uint64_t compressed = get32(h + 20);
            std::uint64_t offset = get32(h + 42);
            std::uint64_t disk = get16(h + 34);
            zip64Values(h, variable.data() + nameLength, extraLength, compressed, offset, disk);
            checkLocalHeader(disk, offset, compressed, centralAt);
            at += recordLength;
        }
        if (at != centralEnd)
            misfit(last, "the central directory holds more than its entries");
    }

    // The values of the zip64 extra block, present for each 32-bit (or
    // 16-bit) field that is full, in this order.
    static void zip64Values(const unsigned char* h, const unsigned char* extra, std::size_t length,
                            std::uint64_t& compressed, std::uint64_t& offset, std::uint64_t& disk)
    {
        for (std::size_t pos = 0; pos + 4 <= length;) {
            const std::size_t size = get16(extra + pos + 2);
            if (pos + 4 + size > length)
                return;
            if (get16(extra + pos) == kZip64ExtraId) {
                std::size_t v = pos + 4;
                const std::size_t end = pos + 4 + size;
                if (get32(h + 24) == kMax32 && v + 8 <= end)
                    v += 8; // the uncompressed size
                if (get32(h + 20) == kMax32 && v + 8 <= end) {
                    compressed = get64(extra + v);
                    v += 8;
                }
                if (get32(h + 42) == kMax32 && v + 8 <= end) {
                    offset = get64(extra + v);
                    v += 8;
                }
                if (get16(h + 34) == kMax16 && v + 4 <= end)
                    disk = get32(extra + v);
                return;
            }
            pos += 4 + size;
        }
    }

    void checkLocalHeader(std::uint64_t disk, std::uint64_t offset, std::uint64_t compressed, std::int64_t centralAt)
    {
        const int last = mSet.count() - 1;
        std::int64_t localAt = 0;
        if (!place(disk, offset, localAt)) {
            const int volume = disk < static_cast<std::uint64_t>(last) ? static_cast<int>(disk) : last;
            misfit(volume, "an entry starts beyond the end of its volume");
            return;
        }
        unsigned char local[kLocalSize];
        if (!mSet.read(localAt, local, sizeof local) || get32(local) != kLocalSignature) {
            misfit(mSet.volumeAt(localAt), "an entry's local header is not where the directory says");
            return;
        }
        const std::uint64_t header = kLocalSize + get16(local + 26) + get16(local + 28);
        const std::uint64_t room = static_cast<std::uint64_t>(centralAt - localAt);
        if (header > room || compressed > room - header)
            misfit(mSet.volumeAt(localAt), "an entry's data runs into the central directory");
    }

    void misfit(int volume, const std::string& reason)
    {
        mVerdict.fits = false;
        const int number = volume + 1;
        if (std::find(mVerdict.misfits.begin(), mVerdict.misfits.end(), number) == mVerdict.misfits.end())
            mVerdict.misfits.push_back(number);
        if (mVerdict.reason.empty())
            mVerdict.reason = reason;
    }

    Verdict& mVerdict;
    Volumes mSet;
    EndRecord mEnd;
    bool mSpanned = true;
};

} // namespace

Verdict checkSet(const std::vector<std::string>& volumes)
{
    Verdict verdict;
    SetCheck(verdict).run(volumes);
    std::sort(verdict.misfits.begin(), verdict.misfits.end());
    return verdict;
}

bool lastVolumeFits(const std::string& path, int count, std::string& reason)
{
    os::ReadOnlyFile file;
    if (file.open(path) != 0) {
        reason = "cannot be read";
        return false;
    }
    EndRecord end;
    if (!readEndRecord(file, end)) {
        reason = "no end record at its end";
        return false;
    }
    const std::uint64_t thisVolume = static_cast<std::uint64_t>(count > 0 ? count - 1 : 0);
    std::int64_t recordAt = end.at;
    if (end.zip64) {
        // A zip64 record in another volume is checked with the whole set.
        if (end.zip64Disk != thisVolume)
            return true;
        unsigned char record[kEnd64Size];
        if (end.zip64Offset > static_cast<std::uint64_t>(file.size())
            || !file.readFully(static_cast<std::int64_t>(end.zip64Offset), record, sizeof record)
            || !readEnd64(record, end)) {
            reason = "its zip64 end record is not where its locator says";
            return false;
        }
        recordAt = static_cast<std::int64_t>(end.zip64Offset);
    }
    const bool byteSplit = end.thisDisk == 0 && end.centralDisk == 0;
    if (byteSplit && thisVolume != 0)
        return true; // its offsets count from the first volume
    if (end.thisDisk != thisVolume) {
        reason = "its end record names " + std::to_string(end.thisDisk + 1) + " volumes, the set has "
            + std::to_string(thisVolume + 1);
        return false;
    }
    if (end.centralDisk != thisVolume)
        return true; // the directory starts in an earlier volume
    if (end.centralOffset > static_cast<std::uint64_t>(recordAt)
        || static_cast<std::uint64_t>(recordAt) - end.centralOffset != end.centralSize) {
        reason = "its central directory does not end where its end record begins";
        return false;
    }
    unsigned char head[4];
    if (end.entries > 0
        && (!file.readFully(static_cast<std::int64_t>(end.centralOffset), head, sizeof head)
            || get32(head) != kCentralSignature)) {
        reason = "its central directory is not where its end record says";
        return false;
    }
    return true;
}

bool firstVolumeFits(const std::string& path)
{
    os::ReadOnlyFile file;
    return file.open(path) == 0 && beginsAsZip(file);
}

} // namespace volumeset
