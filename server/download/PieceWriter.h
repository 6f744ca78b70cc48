#pragma once
// The pieces of one transfer, written on a thread of their own: while one
// piece goes to the disk (and into the CRC-32 of what was written), the next
// one is filled with what arrives. Receiving, writing and checking a file
// overlap instead of taking turns on one thread.
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

class PieceWriter {
public:
    // Writes all `size` bytes; 0 when it did, else an error code of its own
    // (never 0).
    using Sink = std::function<int(const char* data, std::size_t size)>;

    // Two pieces of `capacity` bytes each: one filled, one written.
    PieceWriter(std::size_t capacity, Sink sink);
    // Waits for the piece being written.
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

    // Hands the first `count` bytes of the filled piece to the writing
    // thread (after the piece before it is written) and starts an empty
    // one. False, and nothing handed, once a piece failed.
    bool submit(std::size_t count);
    // Waits until every piece handed is written; false when one failed.
    bool finish();
    // The code of the failed write, 0 while none failed.
    int error() const;
    // The CRC-32 and the count of the bytes written so far (after finish).
    std::uint32_t crc() const;
    std::int64_t written() const;

private:
    class Buffer;
    void run();

    Sink mSink;
    std::unique_ptr<Buffer> mFilling;
    std::unique_ptr<Buffer> mWriting;
    mutable std::mutex mMutex;
    std::condition_variable mChanged;
    std::size_t mPendingCount = 0;
    bool mPending = false; // mWriting holds a piece not yet written
    bool mStop = false;
    int mError = 0;
    std::uint32_t mCrc = 0;
    std::int64_t mWritten = 0;
    std::thread mThread; // started with the first piece
};
