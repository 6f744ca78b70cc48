#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <thread>

#include <malloc.h>

#include "os/Memory.h"

namespace {

// As the unpacking's output buffer: larger than any threshold the
// allocator starts with.
constexpr std::size_t kBuffer = 2u << 20;

// What a worker does file after file: a buffer of the same size taken,
// filled and freed. Each one must be a mapping of its own while it is held
// and gone once it is freed.
void bufferAfterBuffer()
{
    for (int file = 0; file < 4; ++file) {
        SCOPED_TRACE("file " + std::to_string(file));
        auto* buffer = static_cast<char*>(std::malloc(kBuffer));
        ASSERT_NE(buffer, nullptr);
        std::memset(buffer, 1, kBuffer);
        EXPECT_GE(mallinfo2().hblkhd, kBuffer) << "the buffer lies in a heap, which keeps it";
        std::free(buffer);
        EXPECT_LT(mallinfo2().hblkhd, kBuffer) << "the freed buffer is still mapped";
    }
}

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kOwnAllocator = true; // the sanitizer's allocator replaces the system's
#else
constexpr bool kOwnAllocator = false;
#endif

TEST(LargeBlocks, EveryBufferGoesBackToTheSystemWhenFreed)
{
    if (kOwnAllocator)
        GTEST_SKIP() << "the sanitizer's allocator is not the system's";
    os::keepLargeBlocksOutOfTheHeaps();
    bufferAfterBuffer();
    // A worker thread's buffers, from a heap of its own.
    std::thread worker(bufferAfterBuffer);
    worker.join();
}

} // namespace
