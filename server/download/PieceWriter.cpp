#include "server/download/PieceWriter.h"

#include <libdeflate.h>

#include "os/Memory.h"

#include <algorithm>
#include <cstring>

// A piece in pages of its own that go back to the system when the transfer
// ends: the memory of a download is that of the transfers running now, not
// of every thread that ever ran one.
class PieceWriter::Buffer {
public:
    explicit Buffer(std::size_t capacity) : mCapacity(capacity)
    {
        if (void* pages = os::mapPrivatePages(capacity)) {
            mData = static_cast<char*>(pages);
        } else {
            mHeap.reset(new char[capacity]);
            mData = mHeap.get();
        }
    }
    ~Buffer()
    {
        if (!mHeap)
            os::unmapPages(mData, mCapacity);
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
    : mSink(std::move(sink)), mFilling(std::make_unique<Buffer>(capacity))
{
}

PieceWriter::~PieceWriter() = default;

std::size_t PieceWriter::room() const { return mFilling->room(); }

std::size_t PieceWriter::append(const char* data, std::size_t size) { return mFilling->append(data, size); }

std::size_t PieceWriter::size() const { return mFilling->size(); }

void PieceWriter::clear() { mFilling->clear(); }

bool PieceWriter::submit(std::size_t count)
{
    if (mError != 0)
        return false;
    count = std::min(count, mFilling->size());
    const int error = mSink(mFilling->data(), count);
    if (error == 0) {
        // A CRC-32 that uses the processor's carry-less multiply where it has one.
        mCrc = libdeflate_crc32(mCrc, mFilling->data(), count);
        mWritten += static_cast<std::int64_t>(count);
    } else {
        mError = error;
    }
    mFilling->clear();
    return error == 0;
}

bool PieceWriter::finish() { return mError == 0; }

int PieceWriter::error() const { return mError; }

std::uint32_t PieceWriter::crc() const { return mCrc; }

std::int64_t PieceWriter::written() const { return mWritten; }
