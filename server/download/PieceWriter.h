#pragma once
// The pieces of one transfer on their way to the disk (and into the CRC-32
// of what was written). While the disk keeps up, a piece is written by the
// transfer's own thread when it is handed on: a write into the page cache
// takes a fraction of the time the piece took to arrive, and handing every
// piece to another thread would cost two wake-ups a piece (on an otherwise
// idle machine, each one a processor brought out of its sleep). Once a
// write takes longer than its piece took to arrive and longer than the
// page cache would (the disk is what the transfer waits for), the later
// pieces are written on a thread of their own, so that receiving and
// writing overlap.
#include <chrono>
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

    // Pieces of `capacity` bytes: the one filled, and once the writes go to
    // their own thread the one written.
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

    // Writes the first `count` bytes of the filled piece, or hands them to
    // the writing thread (after the piece before it is written), and starts
    // an empty one. False, and nothing handed, once a piece failed (the
    // piece written here included).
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
    using Clock = std::chrono::steady_clock;
    void run();
    // Writes `count` bytes of `data` and adds them to the sums; the error.
    int writeAndCount(const char* data, std::size_t count);

    Sink mSink;
    std::size_t mCapacity;
    std::unique_ptr<Buffer> mFilling;
    std::unique_ptr<Buffer> mWriting; // made when the writes go to their thread
    // When the piece being filled began to fill, while the writes are the
    // caller's.
    Clock::time_point mFillStart;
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
