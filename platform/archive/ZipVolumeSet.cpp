/*
 * Joins the volume files of a zip archive into one address space, so that a split set reads like a
 * single file. Opening lays the volumes end to end, finds the end record in the last one and,
 * through disk numbers, tells a plain or byte-split archive from a spanned one. The first keeps
 * its own directory. For the second a new directory with matching end records is built in memory
 * and placed right after the last volume's bytes. Reads take bytes from the files below that
 * boundary, mTailStart, and from mTail above it.
 */
#include "platform/archive/ZipVolumeSet.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "foundation/zip/ZipRecords.h"
#include "os/Files.h"

namespace {

using ziprecords::EndRead;
using ziprecords::EndRecord;
using ziprecords::get16;
using ziprecords::get32;
using ziprecords::kCentralSignature;
using ziprecords::kCentralSize;
using ziprecords::kEnd64Signature;
using ziprecords::kEnd64Size;
using ziprecords::kEndSignature;
using ziprecords::kLocator64Signature;
using ziprecords::kMax16;
using ziprecords::kMax32;
using ziprecords::kZip64ExtraId;
// More volumes than this is not a package.
constexpr int kMaxVolumes = 100000;

// The put functions write the low byte first whatever the host's byte order, as zip records
// require: 0x1234 becomes 34 12. The caller provides the room.
void put16(unsigned char* p, std::uint16_t v)
{
    p[0] = static_cast<unsigned char>(v);
    p[1] = static_cast<unsigned char>(v >> 8);
}

void put32(unsigned char* p, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<unsigned char>(v >> (8 * i));
}

void put64(unsigned char* p, std::uint64_t v)
{
    for (int i = 0; i < 8; ++i)
        p[i] = static_cast<unsigned char>(v >> (8 * i));
}

void append16(std::vector<unsigned char>& out, std::uint16_t v)
{
    unsigned char b[2];
    put16(b, v);
    out.insert(out.end(), b, b + 2);
}

void append32(std::vector<unsigned char>& out, std::uint32_t v)
{
    unsigned char b[4];
    put32(b, v);
    out.insert(out.end(), b, b + 4);
}

void append64(std::vector<unsigned char>& out, std::uint64_t v)
{
    unsigned char b[8];
    put64(b, v);
    out.insert(out.end(), b, b + 8);
}

// The span of one entry in the archive: from its local header to the end
// of its data, at the least (the local extra field and a data descriptor
// may lengthen it).
struct EntrySpan {
    // Half open: `end` is the first byte after the entry, so one entry may end exactly where the
    // next starts.
    std::uint64_t start = 0;
    std::uint64_t end = 0;
};

// The spans the central directory `central` gives its entries; false when a
// record is cut short.
bool entrySpans(const std::vector<unsigned char>& central, std::vector<EntrySpan>& spans)
{
    std::size_t pos = 0;
    // Stops at the first bytes that are not a directory record. That lets the rewritten tail be
    // passed whole, with its end records behind the directory; an empty directory gives no spans
    // and succeeds.
    while (pos + 4 <= central.size() && get32(&central[pos]) == kCentralSignature) {
        // The fixed part must be present before the three lengths are read from it; the second
        // check then covers the name, extra field and comment.
        if (pos + kCentralSize > central.size())
            return false;
        const unsigned char* h = &central[pos];
        const std::size_t nameLen = get16(h + 28);
        const std::size_t extraLen = get16(h + 30);
        const std::size_t total = kCentralSize + nameLen + extraLen + get16(h + 32);
        if (pos + total > central.size())
            return false;
        const ziprecords::EntryValues values = ziprecords::entryValues(h, h + kCentralSize + nameLen, extraLen);
        const std::uint64_t compressed = values.compressed;
        const std::uint64_t offset = values.offset;
        EntrySpan span;
        span.start = offset;
        // 30 is the fixed length of a local header. An entry at 100 with a 5 byte name and 20
        // compressed bytes ends at 155.
        span.end = offset + 30 + nameLen + compressed;
        if (span.end < offset)
            span.end = UINT64_MAX;
        spans.push_back(span);
        pos += total;
    }
    return true;
}

} // namespace

std::string ZipVolumeSet::volumePath(const std::string& path, int number, int count)
{
    // Numbers outside 1 to count - 1 mean the last volume, which keeps the archive's own name.
    if (number <= 0 || number >= count)
        return path;
    const std::size_t slash = path.find_last_of('/');
    const std::size_t dot = path.find_last_of('.');
    // Only a dot after the last slash starts an extension. For number 2, "a.b/set.zip" gives
    // "a.b/set.z02", and "a.b/set" gives the same rather than cutting the directory name.
    const std::string base = (dot != std::string::npos && (slash == std::string::npos || dot > slash))
                                 ? path.substr(0, dot)
                                 : path;
    char ext[16];
    std::snprintf(ext, sizeof ext, ".z%02d", number);
    return base + ext;
}

bool ZipVolumeSet::open(const std::string& path, std::string& error, int volumeCount)
{
    close();
    // The volumes before the last: name.z01, name.z02, ... up to the count
    // the set is known to have, or else as long as they exist; the
    // archive's own path is the last.
    std::vector<std::string> paths;
    if (volumeCount > kMaxVolumes) {
        error = "split archive " + path + " cannot have " + std::to_string(volumeCount) + " volumes";
        return false;
    }
    // A count of 3 lists .z01 and .z02 here, and `path` makes the third. With a known count
    // existence is not tested, so a missing volume fails below with its name in the error.
    for (int number = 1; number < (volumeCount > 0 ? volumeCount : kMaxVolumes); ++number) {
        const std::string candidate = volumePath(path, number, kMaxVolumes);
        // When `path` itself carries a volume extension, the candidate can equal it; stopping
        // there keeps that file from being listed twice.
        if (candidate == path || (volumeCount <= 0 && !os::pathExists(candidate)))
            break;
        paths.push_back(candidate);
    }
    paths.push_back(path);

    std::int64_t start = 0;
    for (const std::string& volumeFile : paths) {
        Volume volume;
        const int rc = volume.file.open(volumeFile);
        if (rc != 0) {
            error = "cannot open " + volumeFile + ": " + std::strerror(rc);
            close();
            return false;
        }
        // Each volume starts where the sizes before it add up to: files of 100 and 50 bytes start
        // at 0 and 100, and the tail at 150.
        volume.start = start;
        start += volume.file.size();
        mVolumes.push_back(std::move(volume));
    }
    // Needed before the first readRange below, because readAt looks for every offset from
    // mTailStart on in mTail. That is still empty here, so reads end with the last file.
    mTailStart = start;

    // The end record lies at the end of the last volume, before a comment of
    // at most 64 KiB.
    const Volume& last = mVolumes.back();
    EndRecord end;
    const EndRead read = ziprecords::readEndRecord(last.file, ziprecords::Comment::WithinTheVolume, end);
    if (read != EndRead::Found) {
        error = read == EndRead::TooShort ? "not a zip archive (too short): " + path
                                          : "not a zip archive (no end record): " + path;
        close();
        return false;
    }

    // The central directory ends where the (zip64) end record starts; in
    // the last volume's own terms that is here.
    std::int64_t recordInLast = end.at;
    // A zip64 end record, found through its locator right before the end record.
    if (end.zip64) {
        const std::uint64_t disk = end.zip64Disk;
        const std::uint64_t offset = end.zip64Offset;
        std::vector<unsigned char> rec;
        // The order matters: `disk` is checked before it indexes mVolumes, and `offset` is held to
        // that volume's size before it is turned into a signed position.
        if (disk >= mVolumes.size() || offset > static_cast<std::uint64_t>(mVolumes[disk].file.size()) ||
            !readRange(mVolumes[disk].start + static_cast<std::int64_t>(offset), kEnd64Size, rec) ||
            !ziprecords::readEnd64(rec.data(), end)) {
            error = "damaged zip64 end record: " + path;
            close();
            return false;
        }
        // -1 says the record lies in an earlier volume and so has no position in the last one; the
        // test for an archive whole by itself is then skipped.
        recordInLast = disk + 1 == mVolumes.size() ? static_cast<std::int64_t>(offset) : -1;
    }

    // The pieces of a byte split still carry the disk numbers of one archive, both 0, and their
    // offsets already fit the joined address space. Nothing has to be rewritten.
    if (end.thisDisk == 0 && end.centralDisk == 0) {
        // An ordinary archive, or a byte split of one. Volume files left
        // beside an archive that is whole by itself are not part of it.
        const std::uint64_t centralEnd = end.centralOffset + end.centralSize;
        // Say 1000 bytes of other volumes precede the last one, whose record is at 500. A
        // directory ending at 500 fits the last file alone, and the others are dropped; one ending
        // at 1500 fits the joined set, and they stay.
        if (mVolumes.size() > 1 && recordInLast >= 0 && centralEnd == static_cast<std::uint64_t>(recordInLast) &&
            centralEnd != static_cast<std::uint64_t>(last.start + recordInLast)) {
            // Moved out before the clear, which destroys the element. `last` refers to that
            // element too and must not be used from here on.
            Volume whole = std::move(mVolumes.back());
            whole.start = 0;
            mVolumes.clear();
            mTailStart = whole.file.size();
            mVolumes.push_back(std::move(whole));
        }
        std::vector<unsigned char> central;
        // Compared without a sum: zip64 values can make one wrap around.
        const std::uint64_t archiveSize = static_cast<std::uint64_t>(mTailStart);
        if (end.centralSize <= archiveSize && end.centralOffset <= archiveSize - end.centralSize &&
            readRange(static_cast<std::int64_t>(end.centralOffset), static_cast<std::size_t>(end.centralSize),
                      central) &&
            !entriesApart(central, end.centralOffset, error)) {
            error += ": " + path;
            close();
            return false;
        }
        // The directory is used where it lies in the files; mTail stays empty for this kind of
        // archive.
        mCentralStart = end.centralOffset;
        mCentralSize = end.centralSize;
        mEntryCount = end.entries;
        return true;
    }

    // Disk numbers count from 0, so a last disk of 2 means three volumes. The checks here also
    // make centralDisk a valid index for the start computed below.
    const std::uint64_t expected = end.thisDisk + 1;
    if (expected != mVolumes.size() || end.centralDisk > end.thisDisk) {
        error = "split archive " + path + " has " + std::to_string(expected) + " volumes, found " +
                std::to_string(mVolumes.size());
        close();
        return false;
    }
    // The directory starts inside the volumes and ends before their end.
    const std::int64_t centralStart =
        end.centralOffset > static_cast<std::uint64_t>(mTailStart)
            ? mTailStart + 1
            : mVolumes[end.centralDisk].start + static_cast<std::int64_t>(end.centralOffset);
    // mTailStart + 1 stands for an offset too large to add and fails the first test. That test
    // must come first: a negative difference would turn into a huge unsigned limit for the size.
    if (centralStart > mTailStart || end.centralSize > static_cast<std::uint64_t>(mTailStart - centralStart)) {
        error = "central directory outside the archive: " + path;
        close();
        return false;
    }
    std::vector<unsigned char> central;
    if (!readRange(centralStart, static_cast<std::size_t>(end.centralSize), central)) {
        error = "cannot read the central directory: " + path;
        close();
        return false;
    }
    // Hands the original directory to buildSpannedTail, which takes its input from mTail and
    // leaves its output there. Until it returns, mTail is no valid continuation of the volumes.
    mTail.swap(central);
    if (!buildSpannedTail(error)) {
        error += ": " + path;
        close();
        return false;
    }
    // The rewritten directory gives every entry in the single address space.
    if (!entriesApart(mTail, static_cast<std::uint64_t>(mTailStart), error)) {
        error += ": " + path;
        close();
        return false;
    }
    // The size and the entry count were already set by buildSpannedTail, to those of the rewritten
    // directory.
    mCentralStart = static_cast<std::uint64_t>(mTailStart);
    return true;
}

// No entry may share bytes with another or with the central directory at
// `centralStart`: overlapping entries make a small archive unpack into far
// more than it holds.
bool ZipVolumeSet::entriesApart(const std::vector<unsigned char>& central, std::uint64_t centralStart,
                                std::string& error)
{
    std::vector<EntrySpan> spans;
    if (!entrySpans(central, spans)) {
        error = "truncated central directory";
        return false;
    }
    std::sort(spans.begin(), spans.end(), [](const EntrySpan& a, const EntrySpan& b) { return a.start < b.start; });
    for (std::size_t i = 0; i < spans.size(); ++i) {
        // Once sorted, comparing neighbours is enough: if each span ends by the start of the next,
        // no two can meet. The last is held against the directory. Two records naming the same
        // local header fail, since a span covers at least its header.
        const std::uint64_t next = i + 1 < spans.size() ? spans[i + 1].start : centralStart;
        if (spans[i].end > next) {
            error = "entries overlap in the archive";
            return false;
        }
    }
    return true;
}

// On entry mTail holds the original central directory; on success it holds
// the rewritten one followed by the zip64 end record, its locator and the end
// record, all pointing into the single address space.
bool ZipVolumeSet::buildSpannedTail(std::string& error)
{
    // The original is moved to a local because mTail becomes the output; `h` below points into
    // this copy and stays valid while `out` grows.
    const std::vector<unsigned char> central = std::move(mTail);
    mTail.clear();
    std::vector<unsigned char>& out = mTail;
    out.reserve(central.size() + central.size() / 8 + 256);

    std::uint64_t entries = 0;
    std::size_t pos = 0;
    while (pos + 4 <= central.size() && get32(&central[pos]) == kCentralSignature) {
        if (pos + kCentralSize > central.size()) {
            error = "truncated central directory";
            return false;
        }
        const unsigned char* h = &central[pos];
        // The fixed part holds the lengths of name, extra field and comment at 28, 30 and 32, and
        // the three follow it in that order.
        const std::size_t nameLen = get16(h + 28);
        const std::size_t extraLen = get16(h + 30);
        const std::size_t commentLen = get16(h + 32);
        const std::size_t total = kCentralSize + nameLen + extraLen + commentLen;
        if (pos + total > central.size()) {
            error = "truncated central directory";
            return false;
        }
        const ziprecords::EntryValues values = ziprecords::entryValues(h, h + kCentralSize + nameLen, extraLen);
        const std::uint64_t uncompressed = values.uncompressed;
        const std::uint64_t compressed = values.compressed;
        const std::uint64_t offset = values.offset;
        const std::uint64_t disk = values.disk;

        // Other extra blocks are kept as they are; the zip64 block is rebuilt.
        std::vector<unsigned char> extra;
        const unsigned char* x = h + kCentralSize + nameLen;
        std::size_t xpos = 0;
        while (xpos + 4 <= extraLen) {
            const std::uint16_t id = get16(x + xpos);
            const std::size_t size = get16(x + xpos + 2);
            // A block that claims more than the extra field holds ends the walk, and what remains
            // of the field is left out of the new record.
            if (xpos + 4 + size > extraLen)
                break;
            if (id != kZip64ExtraId)
                extra.insert(extra.end(), x + xpos, x + xpos + 4 + size);
            xpos += 4 + size;
        }
        if (disk >= mVolumes.size()) {
            error = "entry on a volume that does not exist";
            return false;
        }
        // Turns a volume number and an offset within it into one position: offset 50 on a volume
        // starting at 1000 becomes 1050. It must lie before mTailStart, where the new directory
        // begins.
        const std::uint64_t absolute = static_cast<std::uint64_t>(mVolumes[disk].start) + offset;
        if (absolute >= static_cast<std::uint64_t>(mTailStart)) {
            error = "entry outside the archive";
            return false;
        }

        std::vector<unsigned char> zip64;
        // Zip64 values have a fixed order, uncompressed size, compressed size, offset, and each is
        // present only if its 32-bit field holds the marker kMax32. The size fields are copied
        // unchanged, so they decide here, not the values.
        if (get32(h + 24) == kMax32)
            append64(zip64, uncompressed);
        if (get32(h + 20) == kMax32)
            append64(zip64, compressed);
        // The offset field is written anew, so its new value decides. An offset small within its
        // volume can need zip64 once the earlier volumes are added. A value equal to kMax32 must
        // go there too, or it would read as the marker.
        const bool bigOffset = absolute >= kMax32;
        if (bigOffset)
            append64(zip64, absolute);
        if (!zip64.empty()) {
            std::vector<unsigned char> block;
            append16(block, kZip64ExtraId);
            append16(block, static_cast<std::uint16_t>(zip64.size()));
            block.insert(block.end(), zip64.begin(), zip64.end());
            extra.insert(extra.begin(), block.begin(), block.end());
        }
        // The length field has 16 bits. An extra field that fitted before can outgrow it when the
        // offset is added: a block with only that value takes 12 bytes.
        if (extra.size() > kMax16) {
            error = "extra field too long";
            return false;
        }

        // Kept as an index, not a pointer, because the inserts can move the buffer.
        const std::size_t at = out.size();
        out.insert(out.end(), h, h + kCentralSize + nameLen);
        // Patches the copied header: the new extra length at 30, the disk number at 34, now 0 as
        // there is one address space, and the local header offset at 42.
        put16(&out[at + 30], static_cast<std::uint16_t>(extra.size()));
        put16(&out[at + 34], 0);
        put32(&out[at + 42], bigOffset ? kMax32 : static_cast<std::uint32_t>(absolute));
        out.insert(out.end(), extra.begin(), extra.end());
        out.insert(out.end(), h + kCentralSize + nameLen + extraLen, h + total);
        ++entries;
        pos += total;
    }

    // Taken before the end records are appended, since they are not part of the directory. The
    // entry count is that of the records copied, not the one the original end record gave.
    const std::uint64_t centralSize = out.size();
    mCentralSize = centralSize;
    mEntryCount = entries;
    const std::uint64_t centralOffset = static_cast<std::uint64_t>(mTailStart);
    const std::uint64_t end64Offset = centralOffset + centralSize;

    append32(out, kEnd64Signature);
    // The size field leaves out the signature and itself, 4 + 8 bytes; of the 56 bytes written for
    // this record, 44 are counted.
    append64(out, kEnd64Size - 12);
    append16(out, 45); // made by
    append16(out, 45); // needed
    append32(out, 0);  // this disk
    append32(out, 0);  // disk of the central directory
    append64(out, entries);
    append64(out, entries);
    append64(out, centralSize);
    append64(out, centralOffset);

    // The locator has to sit directly before the end record, where readers look for it. It names
    // disk 0 of 1, in keeping with the single address space.
    append32(out, kLocator64Signature);
    append32(out, 0);
    append64(out, end64Offset);
    append32(out, 1);

    append32(out, kEndSignature);
    append16(out, 0);
    append16(out, 0);
    // Values too large for the old record are held at the field's maximum, which sends the reader
    // to the zip64 record: 70000 entries are written here as 65535.
    append16(out, static_cast<std::uint16_t>(std::min<std::uint64_t>(entries, kMax16)));
    append16(out, static_cast<std::uint16_t>(std::min<std::uint64_t>(entries, kMax16)));
    append32(out, static_cast<std::uint32_t>(std::min<std::uint64_t>(centralSize, kMax32)));
    append32(out, static_cast<std::uint32_t>(std::min<std::uint64_t>(centralOffset, kMax32)));
    // No archive comment, so the end record closes the address space.
    append16(out, 0);
    return true;
}

void ZipVolumeSet::close()
{
    // With no volumes and a tail start of 0, a read from the closed set gives 0 bytes rather than
    // an error.
    mVolumes.clear();
    mTail.clear();
    mTailStart = 0;
    mCentralStart = 0;
    mCentralSize = 0;
    mEntryCount = 0;
}

bool ZipVolumeSet::readRange(std::int64_t offset, std::size_t length, std::vector<unsigned char>& out) const
{
    // The whole length is allocated before anything is read, so callers must bound a length taken
    // from the archive first, as open does for the directory. On failure `out` may be partly
    // filled.
    out.resize(length);
    std::size_t done = 0;
    while (done < length) {
        const std::int64_t n = readAt(offset + static_cast<std::int64_t>(done), out.data() + done, length - done);
        // readAt may return less than asked, hence the loop. The end of the data counts as failure
        // here, because the range must be complete.
        if (n <= 0)
            return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

std::int64_t ZipVolumeSet::readAt(std::int64_t offset, void* buffer, std::size_t length) const
{
    if (offset < 0)
        return -22; // EINVAL
    auto* out = static_cast<unsigned char*>(buffer);
    std::size_t done = 0;
    // The volume holding `offset`: the last whose start is not beyond it.
    auto it = std::upper_bound(mVolumes.begin(), mVolumes.end(), offset,
                               [](std::int64_t value, const Volume& v) { return value < v.start; });
    // With starts 0, 100, 100 and 150, offset 100 gives index 2, past the empty volume at index 1.
    // Index 0 for no volumes is never used to read, as every offset then falls in the tail branch.
    std::size_t index = it == mVolumes.begin() ? 0 : static_cast<std::size_t>(it - mVolumes.begin()) - 1;
    while (done < length) {
        const std::int64_t at = offset + static_cast<std::int64_t>(done);
        // One read can run from the last file into the tail, so the boundary is tested on each
        // round.
        if (at >= mTailStart) {
            const std::int64_t inTail = at - mTailStart;
            if (inTail >= static_cast<std::int64_t>(mTail.size()))
                break;
            const std::size_t n = std::min(length - done, mTail.size() - static_cast<std::size_t>(inTail));
            std::memcpy(out + done, mTail.data() + inTail, n);
            done += n;
            continue;
        }
        while (index + 1 < mVolumes.size() && at >= mVolumes[index + 1].start)
            ++index;
        const Volume& v = mVolumes[index];
        const std::int64_t inVolume = at - v.start;
        // Limits a piece to its volume; the next round goes on in the following one. With volumes
        // of 100 and 50 bytes, 30 bytes at 90 come as 10 and then 20.
        const std::size_t want =
            static_cast<std::size_t>(std::min<std::int64_t>(static_cast<std::int64_t>(length - done),
                                                            v.file.size() - inVolume));
        if (want == 0) {
            ++index; // an empty volume
            if (index >= mVolumes.size())
                break;
            continue;
        }
        const std::int64_t n = v.file.readAt(inVolume, out + done, want);
        // Bytes already read are returned first. A caller that goes on from there starts at the
        // failing position, and gets the error if it persists.
        if (n < 0)
            return done > 0 ? static_cast<std::int64_t>(done) : n;
        if (n == 0)
            break; // the file shrank since it was opened
        done += static_cast<std::size_t>(n);
    }
    return static_cast<std::int64_t>(done);
}
