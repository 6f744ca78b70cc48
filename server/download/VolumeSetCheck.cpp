/*
 * Decides whether the files of a split zip set belong together by following the archive's own
 * pointers across them. Volumes lays the files end to end as one run of bytes, and SetCheck goes
 * from the end record to the zip64 record if there is one, the central directory and the local
 * headers. Each step gives the next its position, so a failed one ends the check, while a bad
 * entry only adds its volume to the verdict. lastVolumeFits() and firstVolumeFits() need just
 * their one file.
 */
#include "server/download/VolumeSetCheck.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "foundation/zip/ZipRecords.h"
#include "os/io/ReadOnlyFile.h"

namespace volumeset {

namespace {

using namespace ziprecords;

constexpr std::uint32_t kSpanSignature = 0x08074b50;     // a spanned set's first four bytes
constexpr std::uint32_t kSpanOneSignature = 0x30304b50;  // the same for a set that ended up in one volume

// An archive without entries starts with its end record, so it is turned down here, as is a file
// too short to give four bytes.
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
        // Each volume starts where the ones before it end: sizes 100, 50 and 25 give starts 0, 100
        // and 150 and a total of 175. After a failure the set is incomplete and must not be read.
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
        // Takes the last start not above `at`: with starts 0 and 100, position 99 gives volume 0
        // and 100 gives volume 1. An empty volume shares the next one's start and is passed over.
        const auto after = std::upper_bound(mStarts.begin(), mStarts.end(), at);
        return std::max(0, static_cast<int>(after - mStarts.begin()) - 1);
    }

    bool read(std::int64_t at, void* buffer, std::size_t length) const
    {
        auto* out = static_cast<unsigned char*>(buffer);
        if (at < 0 || at > mTotal || length > static_cast<std::uint64_t>(mTotal - at))
            return false;
        // A record may lie across a volume border: with volumes of 100 and 50 bytes, 30 bytes at
        // 90 come as 10 from the first and 20 from the second.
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

// The end record at the very end of a volume: the comment, if any, runs to
// its last byte.
bool readEndRecord(const os::ReadOnlyFile& file, EndRecord& end)
{
    return ziprecords::readEndRecord(file, Comment::EndsTheVolume, end) == EndRead::Found;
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
        // The place where the central directory has to end. With zip64 that is the zip64 record,
        // which stands before the locator and the plain end record, so the position is replaced
        // below.
        std::int64_t recordAt = mSet.start(last) + mEnd.at;
        if (mEnd.zip64) {
            // The locator's offset is relative to its volume, or (a byte
            // split) to the first.
            mSpanned = true;
            // A failed place() leaves recordAt alone, and the offset is then tried from the start
            // of the set. With volumes of 100 and 50 bytes, disk 0 and offset 120 fail the first
            // way and give 120 the second.
            const bool placed = place(mEnd.zip64Disk, mEnd.zip64Offset, recordAt)
                || (mEnd.zip64Disk == 0 && mEnd.zip64Offset <= static_cast<std::uint64_t>(mSet.total())
                    && (recordAt = static_cast<std::int64_t>(mEnd.zip64Offset), true));
            unsigned char record[kEnd64Size];
            if (!placed || !mSet.read(recordAt, record, sizeof record) || !readEnd64(record, mEnd)) {
                misfit(last, "the zip64 end record is not where its locator says");
                return;
            }
        }
        // Set only after readEnd64() has had mEnd, as it decides how place() reads every offset
        // that follows. Two zeros mean offsets from the start of the set, which also suits a
        // single volume.
        mSpanned = mEnd.thisDisk != 0 || mEnd.centralDisk != 0;
        // Volume numbers in the records start at 0, so in a set of three the last must call itself
        // 2; a 3 there is reported as four volumes.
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
        // A directory of 40 bytes at 80 in a first volume of 100 ends at 120, 20 bytes into the
        // second. If the first has only 90 bytes, the end record sits at 110 and the difference is
        // 30. Testing the order first keeps the difference from being negative.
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
        // The entry count comes from the file, but each pass needs a full fixed header before
        // centralEnd, so a false count ends the walk instead of running on.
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
            // The extra field goes along because zip64 keeps there the sizes and offsets that do
            // not fit the header's 32 bits.
            const EntryValues values = entryValues(h, variable.data() + nameLength, extraLength);
            // A misfit in an entry does not stop the walk: the next record is found from this
            // one's length alone, so later entries are still checked.
            checkLocalHeader(values.disk, values.offset, values.compressed, centralAt);
            at += recordLength;
        }
        if (at != centralEnd)
            misfit(last, "the central directory holds more than its entries");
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
        // The local header has name and extra lengths of its own, which may differ from the
        // directory's, so they are read here.
        const std::uint64_t header = kLocalSize + get16(local + 26) + get16(local + 28);
        const std::uint64_t room = static_cast<std::uint64_t>(centralAt - localAt);
        // Subtracts from the room because `compressed` can be any 64-bit value and a sum could
        // wrap; the header is tested first so that the difference cannot.
        if (header > room || compressed > room - header)
            misfit(mSet.volumeAt(localAt), "an entry's data runs into the central directory");
    }

    // Takes a 0-based volume and stores it 1-based, once however often it fails. The first reason
    // stays, as later ones may just follow from it.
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
    // Both zero also holds for an archive in one volume; that goes on, since its offsets are
    // positions in this very file.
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
    // Without entries the directory is empty and its offset points at the end record, so there is
    // no signature to look for.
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
