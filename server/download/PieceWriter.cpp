#include "server/download/PieceWriter.h"

#include <libdeflate.h>

#include <sys/mman.h>

#include <algorithm>
#include <cstring>

namespace {

// Longer than a piece takes to reach the page cache: a write this slow
// waited for the disk.
constexpr std::chrono::milliseconds kSlowWrite{5};

} // namespace

// A piece in pages of its own that go back to the system when the transfer
// ends: the memory of a download is that of the transfers running now, not
// of every thread that ever ran one.
class PieceWriter::Buffer {
public:
    explicit Buffer(std::size_t capacity) : mCapacity(capacity)
    {
        void* pages = ::mmap(nullptr, capacity, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (pages != MAP_FAILED) {
            mData = static_cast<char*>(pages);
        } else {
            mHeap.reset(new char[capacity]);
            mData = mHeap.get();
        }
    }
    ~Buffer()
    {
        if (!mHeap)
            ::munmap(mData, mCapacity);
    }
    Buffer(const Buffer&) = delete;
    Buffer& operator=(const Buffer&) = delete;

    std::size_t room() const { return mCapacity - mSize; }
    std::size_t append(const char* data, std::size_t size)
    {
        const std::size_t taken = std::min(size, room());
        std::memcpy(mData + mSize, data, taken);
        mSize += taken;
        return taken;
    }
    const char* data() const { return mData; }
    std::size_t size() const { return mSize; }
    void clear() { mSize = 0; }

private:
    std::size_t mCapacity;
    std::size_t mSize = 0;
    char* mData = nullptr;
    std::unique_ptr<char[]> mHeap;
};

PieceWriter::PieceWriter(std::size_t capacity, Sink sink)
    : mSink(std::move(sink)),
      mCapacity(capacity),
      mFilling(std::make_unique<Buffer>(capacity)),
      mFillStart(Clock::now()),
      mCrc(0)
{
}

PieceWriter::~PieceWriter()
{
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mStop = true;
    }
    mChanged.notify_all();
    if (mThread.joinable())
        mThread.join();
}

std::size_t PieceWriter::room() const { return mFilling->room(); }

std::size_t PieceWriter::append(const char* data, std::size_t size) { return mFilling->append(data, size); }

std::size_t PieceWriter::size() const { return mFilling->size(); }

void PieceWriter::clear() { mFilling->clear(); }

bool PieceWriter::submit(std::size_t count)
{
    std::unique_lock<std::mutex> lock(mMutex);
    if (!mThread.joinable()) {
        // The writes are still the caller's: the piece goes to the disk now.
        if (mError != 0)
            return false;
        lock.unlock();
        const Clock::time_point filled = Clock::now();
        const int error = writeAndCount(mFilling->data(), std::min(count, mFilling->size()));
        mFilling->clear();
        const Clock::time_point written = Clock::now();
        if (error != 0)
            return false;
        // Slower to write than to arrive, and slower than the page cache
        // takes a piece: from now on the pieces are written on a thread of
        // their own while the next ones arrive.
        const Clock::duration writing = written - filled;
        if (writing > kSlowWrite && writing > filled - mFillStart) {
            lock.lock();
            mWriting = std::make_unique<Buffer>(mCapacity);
            mThread = std::thread([this] { run(); });
        }
        mFillStart = written;
        return true;
    }
    mChanged.wait(lock, [this] { return !mPending; });
    if (mError != 0)
        return false;
    std::swap(mFilling, mWriting);
    mFilling->clear();
    mPendingCount = std::min(count, mWriting->size());
    mPending = true;
    lock.unlock();
    mChanged.notify_all();
    return true;
}

int PieceWriter::writeAndCount(const char* data, std::size_t count)
{
    const int error = mSink(data, count);
    // A CRC-32 that uses the processor's carry-less multiply where it has one.
    const std::uint32_t crc = error == 0 ? libdeflate_crc32(this->crc(), data, count) : 0;
    std::lock_guard<std::mutex> lock(mMutex);
    if (error != 0) {
        mError = error;
    } else {
        mCrc = crc;
        mWritten += static_cast<std::int64_t>(count);
    }
    return error;
}

bool PieceWriter::finish()
{
    std::unique_lock<std::mutex> lock(mMutex);
    mChanged.wait(lock, [this] { return !mPending; });
    return mError == 0;
}

int PieceWriter::error() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return mError;
}

std::uint32_t PieceWriter::crc() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return mCrc;
}

std::int64_t PieceWriter::written() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return mWritten;
}

void PieceWriter::run()
{
    std::unique_lock<std::mutex> lock(mMutex);
    for (;;) {
        mChanged.wait(lock, [this] { return mPending || mStop; });
        if (!mPending)
            return;
        // The caller touches neither the piece nor the sums while it is pending.
        const std::size_t count = mPendingCount;
        lock.unlock();
        writeAndCount(mWriting->data(), count);
        lock.lock();
        mPending = false;
        mChanged.notify_all();
    }
}
