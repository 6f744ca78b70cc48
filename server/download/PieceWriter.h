#pragma once
// The pieces of one transfer on their way to the disk (and into the CRC-32
// of what was written): what arrives is gathered into a piece, and a piece
// handed on is written at once by the transfer's own thread, in one write.
//
// No thread of its own: while a piece is written, the connection goes on
// arriving into the system's receive buffer, which is what lets receiving
// and writing overlap; handing every piece to another thread cost two
// wake-ups a piece (on an otherwise idle machine, each one a processor
// brought out of its sleep) and, when the disk held the writes back, no
// time, since the writer waited for the same disk.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

class PieceWriter {
public:
    // Writes all `size` bytes; 0 when it did, else an error code of its own
    // (never 0).
    using Sink = std::function<int(const char* data, std::size_t size)>;

    // A piece of `capacity` bytes.
    PieceWriter(std::size_t capacity, Sink sink);
    ~PieceWriter();
    PieceWriter(const PieceWriter&) = delete;
    PieceWriter& operator=(const PieceWriter&) = delete;

    // The piece being filled: what still fits, and what was put in.
    std::size_t room() const;
    // Takes what fits of `data` and returns how much that was.
    std::size_t append(const char* data, std::size_t size);
    std::size_t size() const;
    bool empty() const { return size() == 0; }
    // Drops what was filled: none of it is written.
    void clear();

    // Writes the first `count` bytes of the filled piece and starts an
    // empty one. False, and nothing written, once a piece failed (this one
    // included).
    bool submit(std::size_t count);
    // Whether every piece handed on is written; false when one failed.
    bool finish();
    // The code of the failed write, 0 while none failed.
    int error() const;
    // The CRC-32 and the count of the bytes written so far.
    std::uint32_t crc() const;
    std::int64_t written() const;

private:
    class Buffer;

    Sink mSink;
    std::unique_ptr<Buffer> mFilling;
    int mError = 0;
    std::uint32_t mCrc = 0;
    std::int64_t mWritten = 0;
};
