// The pieces of a transfer: every byte handed on reaches the file once and
// in order, the CRC-32 is that of exactly what was written, a piece is on
// disk, written by the transfer's own thread, when it has been handed on,
// and a failed write stops the rest.
#include "server/download/PieceWriter.h"

#include "testsupport/TestFiles.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <thread>
#include <vector>

namespace {

// These tests drive a PieceWriter through append, submit and finish, with a callable that performs
// the writes and answers 0 or an errno value. bytesOf makes the input, FileSink puts it in a real
// file, and each test compares the file with what should have been handed on. The expected CRC
// comes from zlib in one pass over the whole text, so it also checks that the writer's CRC carries
// on correctly from one piece to the next.
std::uint32_t crcOf(const std::string& bytes)
{
    return static_cast<std::uint32_t>(
        crc32_z(crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(bytes.data()), bytes.size()));
}

// `size` bytes that differ from piece to piece (`seed`).
std::string bytesOf(std::size_t size, int seed)
{
    std::string bytes(size, '\0');
    // The pattern repeats every 251 bytes, a length that divides none of the full pieces used
    // here, and each seed shifts it: seed 1 starts at 138, seed 2 at 25. Swapped or repeated
    // pieces therefore show up in the comparison.
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<char>((i * 131 + static_cast<std::size_t>(seed) * 7919) % 251);
    return bytes;
}

// Appends to a real file, as the download does.
class FileSink {
public:
    explicit FileSink(const std::string& path) : mFd(::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644)) {}
    ~FileSink()
    {
        if (mFd >= 0)
            ::close(mFd);
    }
    int operator()(const char* data, std::size_t size) const
    {
        // write() may take fewer bytes than asked, so the loop goes on from where it stopped. Zero
        // bytes make no call and count as success.
        for (std::size_t at = 0; at < size;) {
            const ssize_t written = ::write(mFd, data + at, size - at);
            if (written < 0)
                return errno;
            at += static_cast<std::size_t>(written);
        }
        return 0;
    }
    bool ok() const { return mFd >= 0; }

private:
    int mFd;
};

struct Piece {
    std::vector<std::size_t> chunks; // appended one after the other
    // May be less than what the chunks filled; the remainder is dropped, not kept for the next
    // piece.
    std::size_t count;               // handed on of them
};

TEST(PieceWriterTest, WhatIsHandedOnReachesTheFileInOrderWithItsCrc)
{
    struct Case {
        const char* name;
        std::size_t capacity;
        std::vector<Piece> pieces;
    };
    const std::vector<Case> cases = {
        {"one piece", 4096, {{{4096}, 4096}}},
        {"full pieces of many chunks", 1000, {{{300, 300, 400}, 1000}, {{1000}, 1000}, {{1, 999}, 1000}}},
        {"the last piece cut to the expected length", 1000, {{{1000}, 1000}, {{800}, 123}}},
        {"an empty piece between two", 64, {{{64}, 64}, {{}, 0}, {{10}, 10}}},
        {"a chunk beyond the room is taken in part", 100, {{{60, 60}, 100}, {{30}, 30}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = testsupport::makeTempDir("pieces") + "/file.bin";
        FileSink sink(path);
        ASSERT_TRUE(sink.ok());
        std::string expected;
        PieceWriter writer(c.capacity, [&sink](const char* data, std::size_t size) { return sink(data, size); });
        int seed = 0;
        for (const Piece& piece : c.pieces) {
            std::string filled;
            for (std::size_t chunk : piece.chunks) {
                const std::string bytes = bytesOf(chunk, ++seed);
                // Read before append, which shrinks it; both expectations below need the earlier
                // value.
                const std::size_t room = writer.room();
                const std::size_t taken = writer.append(bytes.data(), bytes.size());
                EXPECT_EQ(taken, std::min(room, bytes.size()));
                EXPECT_EQ(writer.room(), room - taken);
                filled += bytes.substr(0, taken);
            }
            EXPECT_EQ(writer.size(), filled.size());
            ASSERT_TRUE(writer.submit(piece.count));
            EXPECT_TRUE(writer.empty());
            expected += filled.substr(0, piece.count);
        }
        ASSERT_TRUE(writer.finish());
        EXPECT_EQ(writer.error(), 0);
        EXPECT_EQ(writer.written(), static_cast<std::int64_t>(expected.size()));
        EXPECT_EQ(writer.crc(), crcOf(expected));
        EXPECT_EQ(testsupport::readFile(path), expected);
    }
}

TEST(PieceWriterTest, APieceIsOnDiskWrittenByTheTransfersThreadWhenHandedOn)
{
    const std::string path = testsupport::makeTempDir("pieces") + "/file.bin";
    FileSink sink(path);
    ASSERT_TRUE(sink.ok());
    std::vector<std::thread::id> writers;
    PieceWriter writer(1 << 12, [&](const char* data, std::size_t size) {
        writers.push_back(std::this_thread::get_id());
        return sink(data, size);
    });
    std::string expected;
    for (int k = 0; k < 4; ++k) {
        const std::string piece = bytesOf(1 << 12, k);
        writer.append(piece.data(), piece.size());
        ASSERT_TRUE(writer.submit(piece.size()));
        expected += piece;
        // Read back before finish, so the bytes must have been written by submit itself.
        EXPECT_EQ(testsupport::readFile(path), expected);
        EXPECT_EQ(writer.written(), static_cast<std::int64_t>(expected.size()));
    }
    ASSERT_TRUE(writer.finish());
    // Four equal ids also mean one sink call per full piece.
    EXPECT_EQ(std::vector<std::thread::id>(4, std::this_thread::get_id()), writers);
    EXPECT_EQ(writer.crc(), crcOf(expected));
}

TEST(PieceWriterTest, FailedWriteStopsThePiecesAfterItAndIsReported)
{
    const std::string path = testsupport::makeTempDir("pieces") + "/file.bin";
    FileSink sink(path);
    ASSERT_TRUE(sink.ok());
    int calls = 0;
    // The second piece meets a full disk.
    PieceWriter writer(100, [&](const char* data, std::size_t size) {
        // The failing call never reaches the sink, so the file keeps just the first 100 bytes.
        return ++calls == 2 ? ENOSPC : sink(data, size);
    });
    const std::string first = bytesOf(100, 1);
    writer.append(first.data(), first.size());
    ASSERT_TRUE(writer.submit(first.size()));
    const std::string second = bytesOf(100, 2);
    writer.append(second.data(), second.size());
    // Written at once: the failure is known at once.
    EXPECT_FALSE(writer.submit(second.size()));
    const std::string third = bytesOf(100, 3);
    writer.append(third.data(), third.size());
    EXPECT_FALSE(writer.submit(third.size()));
    EXPECT_FALSE(writer.finish());
    // The first failure's code is still reported after a later submit and finish.
    EXPECT_EQ(writer.error(), ENOSPC);
    EXPECT_EQ(calls, 2); // nothing after the failed piece is written
    EXPECT_EQ(writer.written(), 100);
    EXPECT_EQ(writer.crc(), crcOf(first));
    EXPECT_EQ(testsupport::readFile(path), first);
}

TEST(PieceWriterTest, DestroyedWriterHasWrittenThePieceHandedOn)
{
    const std::string path = testsupport::makeTempDir("pieces") + "/file.bin";
    const std::string bytes = bytesOf(5000, 1);
    {
        FileSink sink(path);
        ASSERT_TRUE(sink.ok());
        PieceWriter writer(5000, [&sink](const char* data, std::size_t size) { return sink(data, size); });
        writer.append(bytes.data(), bytes.size());
        // No finish follows: the writer goes out of scope first, then the sink closes the file,
        // and only then is it read.
        ASSERT_TRUE(writer.submit(bytes.size()));
    }
    EXPECT_EQ(testsupport::readFile(path), bytes);
}

} // namespace
