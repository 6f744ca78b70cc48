#pragma once
// A file opened for reading at explicit offsets, so that several readers can
// share it without a common file position.
#include <cstddef>
#include <cstdint>
#include <string>

namespace os {

class ReadOnlyFile {
public:
    ReadOnlyFile() = default;
    ~ReadOnlyFile();
    ReadOnlyFile(ReadOnlyFile&& other) noexcept;
    ReadOnlyFile& operator=(ReadOnlyFile&& other) noexcept;
    ReadOnlyFile(const ReadOnlyFile&) = delete;
    ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;

    // Opens a regular file; 0 or the system error number: ELOOP for a
    // symbolic link, EISDIR for a folder, EINVAL for any other kind of file
    // (a FIFO, a device), refused without waiting on it. The size is taken
    // at opening.
    int open(const std::string& path);
    void close();
    bool isOpen() const { return mFd >= 0; }
    std::int64_t size() const { return mSize; }

    // Reads up to `length` bytes at `offset`: the count (0 at the end of the
    // file) or minus the system error number.
    std::int64_t readAt(std::int64_t offset, void* buffer, std::size_t length) const;
    // Reads exactly `length` bytes; false on an error or a short file.
    bool readFully(std::int64_t offset, void* buffer, std::size_t length) const;

private:
    int mFd = -1;
    std::int64_t mSize = 0;
};

} // namespace os
