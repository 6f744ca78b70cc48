#pragma once
// A file kept open for appending (a log): every write lands at its end,
// also when another process appends to it too.
#include <cstddef>
#include <string>

namespace os {

class AppendFile {
public:
    AppendFile() = default;
    ~AppendFile();
    AppendFile(const AppendFile&) = delete;
    AppendFile& operator=(const AppendFile&) = delete;

    // Opens or creates the file (mode 0666 less the umask); 0 or the errno.
    int open(const std::string& path);
    void close();
    bool isOpen() const { return mFd >= 0; }
    // Whether the path still names the file held open: false once it was
    // removed or replaced.
    bool stillAt(const std::string& path) const;
    // Appends all of [data, data + size); 0 or the errno.
    int append(const void* data, std::size_t size);

private:
    int mFd = -1;
};

} // namespace os
