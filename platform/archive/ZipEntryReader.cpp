/*
 * Reads one entry of a volume set and hands its content to a sink block by block, stored data
 * straight from the input buffer and deflated data through zlib. The first fill brings the local
 * header with the data behind it; later ones go on from the position and remaining count that each
 * fill moves. Buffers and the zlib stream are kept for the next entry, so one reader serves one
 * entry at a time. The total size and CRC-32 are compared after the last block, when the sink
 * already has the content.
 */
#include "platform/archive/ZipEntryReader.h"

#include <algorithm>
#include <cstring>

#include "foundation/zip/ZipRecords.h"

namespace {

using ziprecords::get16;
using ziprecords::get32;
using ziprecords::kLocalSignature;
using ziprecords::kLocalSize;
constexpr std::size_t kInputSize = 1u << 20;
constexpr std::uint16_t kStored = 0;
constexpr std::uint16_t kDeflated = 8;

} // namespace

// An output size of 0 would leave inflate no room to write, so at least one byte is kept.
ZipEntryReader::ZipEntryReader(const ZipVolumeSet& set, std::size_t outputSize)
    : mSet(set), mOutputSize(std::max<std::size_t>(outputSize, 1))
{
}

void ZipEntryReader::reserve(std::vector<char>& buffer, std::uint64_t want, std::size_t limit)
{
    // Buffers grow to what the entries read so far needed, up to their
    // size: small entries take small buffers.
    const std::size_t size = static_cast<std::size_t>(std::min<std::uint64_t>(std::max<std::uint64_t>(want, 1), limit));
    // With a limit of 1,048,576, wants of 300 and then 5,000,000 give 300 and then 1,048,576
    // bytes; a later want of 10 changes nothing.
    if (buffer.size() < size)
        buffer.resize(size);
}

ZipEntryReader::~ZipEntryReader()
{
    if (mStreamReady)
        inflateEnd(&mStream);
}

// Loads the next chunk at the start of the input buffer, over the previous one, which must be used
// up by then. The position and remaining count move only once the whole chunk has arrived.
int ZipEntryReader::fill(std::uint64_t& at, std::uint64_t& left)
{
    reserve(mInput, left, kInputSize);
    const std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(left, mInput.size()));
    std::size_t done = 0;
    while (done < want) {
        const std::int64_t n =
            mSet.readAt(static_cast<std::int64_t>(at + done), mInput.data() + done, want - done);
        if (n < 0)
            return kReadError;
        if (n == 0)
            return kDataError; // the archive ends inside the entry
        done += static_cast<std::size_t>(n);
    }
    at += done;
    left -= done;
    mInputSize = done;
    return 0;
}

int ZipEntryReader::read(const ZipEntry& entry, const Sink& sink, const std::function<bool()>& stop, bool& stopped,
                         std::uint32_t& crcOut)
{
    stopped = false;
    uLong crc = crc32(0L, Z_NULL, 0);
    crcOut = static_cast<std::uint32_t>(crc);
    if (entry.encrypted || (entry.method != kStored && entry.method != kDeflated))
        return kBadEntry;

    // The local header, and as much of the data as one read brings: a small
    // entry takes a single read.
    const std::uint64_t end = static_cast<std::uint64_t>(mSet.size());
    if (entry.headerOffset > end || end - entry.headerOffset < kLocalSize)
        return kBadEntry;
    std::uint64_t at = entry.headerOffset;
    std::uint64_t left = std::min<std::uint64_t>(end - at, kLocalSize + 2 * 65535ull + entry.compressedSize);
    if (const int rc = fill(at, left))
        return rc == kDataError ? kBadEntry : rc;
    const auto* h = reinterpret_cast<const unsigned char*>(mInput.data());
    if (get32(h) != kLocalSignature)
        return kBadEntry;
    // The data's start comes from the lengths in the local header, which may differ from those in
    // the central directory. Lengths of 12 and 28 put it 30 + 12 + 28 = 70 bytes after the
    // header's offset.
    const std::uint64_t dataOffset = entry.headerOffset + kLocalSize + get16(h + 26) + get16(h + 28);
    if (dataOffset > end || entry.compressedSize > end - dataOffset)
        return kDataError;
    // What the first read brought beyond the header is the entry's start.
    std::size_t inputPos = static_cast<std::size_t>(std::min<std::uint64_t>(dataOffset - entry.headerOffset, mInputSize));
    if (dataOffset - entry.headerOffset > mInputSize) {
        at = dataOffset;
        mInputSize = 0;
        inputPos = 0;
    }
    std::uint64_t compressedLeft = entry.compressedSize;
    {
        // Bytes past the entry's data belong to whatever follows it and are cut off here. With
        // 1,048,576 bytes read, 40 of them header, and 3,000,000 compressed, 1,048,536 are at hand
        // and 1,951,464 are left to read.
        const std::uint64_t buffered = mInputSize - inputPos;
        if (buffered > compressedLeft)
            mInputSize = inputPos + static_cast<std::size_t>(compressedLeft);
        compressedLeft -= std::min<std::uint64_t>(buffered, compressedLeft);
        left = compressedLeft;
        at = dataOffset + (mInputSize - inputPos);
    }

    std::uint64_t written = 0;
    const auto deliver = [&](const char* data, std::size_t n) -> int {
        // Never more than the size the entry declares: data beyond it is
        // damage (or a bomb), and none of it reaches the sink.
        if (n > entry.uncompressedSize - written)
            return kDataError;
        crc = crc32(crc, reinterpret_cast<const Bytef*>(data), static_cast<uInt>(n));
        written += n;
        // A non-zero result from the sink ends the read and goes to the caller unchanged.
        return sink(data, n);
    };

    if (entry.method == kStored) {
        if (entry.compressedSize != entry.uncompressedSize)
            return kDataError;
        for (;;) {
            if (mInputSize > inputPos) {
                if (const int rc = deliver(mInput.data() + inputPos, mInputSize - inputPos))
                    return rc;
                inputPos = mInputSize;
            }
            if (left == 0)
                break;
            // Asked only while data is left to read, so an entry already delivered in full goes on
            // to the final checks.
            if (stop()) {
                stopped = true;
                return 0;
            }
            if (const int rc = fill(at, left))
                return rc;
            inputPos = 0;
        }
    } else {
        reserve(mOutput, entry.uncompressedSize, mOutputSize);
        // The stream is set up for the first deflated entry and merely reset for later ones; the
        // flag also tells the destructor whether there is a stream to free.
        if (!mStreamReady) {
            std::memset(&mStream, 0, sizeof mStream);
            // Negative window bits select raw deflate data, as ZIP holds it, without a zlib header
            // or trailer.
            if (inflateInit2(&mStream, -MAX_WBITS) != Z_OK)
                return kNoMemory;
            mStreamReady = true;
        } else if (inflateReset(&mStream) != Z_OK) {
            return kNoMemory;
        }
        mStream.next_in = reinterpret_cast<Bytef*>(mInput.data() + inputPos);
        mStream.avail_in = static_cast<uInt>(mInputSize - inputPos);
        bool ended = false;
        while (!ended) {
            if (mStream.avail_in == 0) {
                if (left == 0)
                    return kDataError; // the stream goes on beyond the entry's data
                if (const int rc = fill(at, left))
                    return rc;
                mStream.next_in = reinterpret_cast<Bytef*>(mInput.data());
                mStream.avail_in = static_cast<uInt>(mInputSize);
            }
            // Each round writes from the buffer's start again, so the sink must be done with a
            // block when it returns.
            mStream.next_out = reinterpret_cast<Bytef*>(mOutput.data());
            mStream.avail_out = static_cast<uInt>(mOutput.size());
            const int z = inflate(&mStream, Z_NO_FLUSH);
            if (z == Z_STREAM_END)
                ended = true;
            else if (z == Z_MEM_ERROR)
                return kNoMemory;
            else if (z != Z_OK && z != Z_BUF_ERROR)
                return kDataError;
            // Z_BUF_ERROR only means that inflate could not go on, as when its input ran out, and
            // the next round refills it. With input at hand and nothing produced, another round
            // would change nothing, so that is damage.
            const std::size_t produced = mOutput.size() - mStream.avail_out;
            if (produced > 0) {
                if (const int rc = deliver(mOutput.data(), produced))
                    return rc;
            } else if (z == Z_BUF_ERROR && mStream.avail_in > 0) {
                return kDataError;
            }
            if (!ended && stop()) {
                stopped = true;
                crcOut = static_cast<std::uint32_t>(crc);
                return 0;
            }
        }
    }
    // Set before the checks, so the caller gets the CRC of what was delivered even when the size
    // or the sum does not match.
    crcOut = static_cast<std::uint32_t>(crc);
    if (written != entry.uncompressedSize)
        return kDataError; // the stream ended before the size the entry declares
    if (crcOut != entry.crc)
        return kCrcError;
    return 0;
}
