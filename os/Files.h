#pragma once
// Single-file and folder operations on the local file systems. Each returns
// 0 or the errno of the failure; nothing here logs.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace os {

// The path has an entry (a link counts as itself, also when it dangles).
bool pathExists(const std::string& path);
// A directory; a link to one only when followLinks.
bool isDirectory(const std::string& path, bool followLinks);
bool isSymlink(const std::string& path);

// Opens for reading the regular file `path`, never following a link: not
// its last name, nor any folder of it below the folder `below` (a folder of
// `path` whose own path is the program's: links up to it are followed; ""
// checks the last name only). Refused without waiting on the file: ELOOP
// for a link, EISDIR for a folder, EINVAL for any other kind of file (a
// FIFO, a device, a socket). The descriptor (blocking, close-on-exec), or
// minus the errno. Every read of a package file the copy makes opens it so.
int openRegularFile(const std::string& path, const std::string& below = std::string());

// The size of the file the path names (links followed).
int fileSize(const std::string& path, uint64_t& size);

int makeDirectory(const std::string& path); // one folder, mode 0777 less the umask
int makePrivateDirectory(const std::string& path); // one folder for this user alone (0700)
// Whether this process may make and remove entries in the folder.
bool canWriteInto(const std::string& folder);
int removeFile(const std::string& path);    // a file or a link itself, never a folder
int removeEmptyDirectory(const std::string& path);

// Renames src to dst, failing with EEXIST when dst exists: never replaces.
// Across file systems a regular file is copied (flushed) and the source
// removed; a folder fails with EXDEV.
int moveNoReplace(const std::string& src, const std::string& dst);

// What a copy's progress callback answers after each piece.
enum class CopyStep {
    Continue,
    Cancel, // stop; the partial destination is removed
    Stop,   // stop; the partial destination stays
};
// copied: bytes written so far; total: the source's size when the copy began
// (may be 0, and a growing source may pass it).
using CopyProgress = std::function<CopyStep(uint64_t copied, uint64_t total)>;

// Copies the contents of src onto dst in pieces of 512 KiB (src opened by
// openRegularFile: a link, a FIFO or a device is refused, not read), replacing dst
// unless failIfExists (EEXIST then), calling progress after every piece,
// the last included. A read error fails the copy (it is not taken as the
// end); a write that cannot be completed fails it; the data is flushed to
// the device before success (unless FlushLater). A cancelled or failed copy
// removes what it wrote to dst (not so after Stop); ECANCELED for Cancel and
// Stop. Copying a file onto itself fails with EINVAL and touches nothing.
enum class CopyFlush {
    BeforeSuccess,
    // The caller flushes the whole file system before it relies on the data.
    FlushLater,
};
int copyFile(const std::string& src, const std::string& dst, bool failIfExists, const CopyProgress& progress = {},
             CopyFlush flush = CopyFlush::BeforeSuccess);

// The whole file.
int readWholeFile(const std::string& path, std::string& out);

// Sequential reading of one file.
class FileReader {
public:
    FileReader() = default;
    ~FileReader();
    FileReader(const FileReader&) = delete;
    FileReader& operator=(const FileReader&) = delete;

    int open(const std::string& path);
    // Bytes read (0 at the end) or -errno.
    long read(void* buffer, size_t size);
    void close();

private:
    int mFd = -1;
};

// The entries of one folder, "." and ".." included, in the file system's order.
class DirectoryReader {
public:
    struct Entry {
        std::string name;
        bool isDirectory = false; // a real folder, not a link to one
        bool isSymlink = false;
    };

    explicit DirectoryReader(const std::string& path);
    ~DirectoryReader();
    DirectoryReader(const DirectoryReader&) = delete;
    DirectoryReader& operator=(const DirectoryReader&) = delete;

    bool isOpen() const { return mDir != nullptr; }
    int error() const { return mError; }
    // The next entry; false at the end or on a read error (error() then set).
    bool next(Entry& entry);

private:
    void* mDir = nullptr;
    int mError = 0;
};

// Opens a file for writing at explicit offsets: made (0666 less the umask)
// and emptied when `fresh`, else it must exist; `alsoRead` opens it for
// reading too. The descriptor, or minus the errno.
int openForWriting(const std::string& path, bool fresh, bool alsoRead = false);
// Closes a descriptor (nothing for a negative one).
void closeFile(int fd);
// Sets the file's length (zeros where it grows): 0 or the errno.
int setFileLength(int fd, std::int64_t length);
// The length of the file behind the descriptor, -1 when it cannot be read.
std::int64_t fileLength(int fd);
// The size of a regular file (links followed): 0, EINVAL for anything
// else, or the errno.
int regularFileSize(const std::string& path, std::uint64_t& size);

// Whether another process holds a lock (flock) on the file, with the
// file's size and last change; the file is opened without following a
// link. 0 or the errno (ENOENT: there is no such file).
struct FileLockState {
    bool locked = true;
    std::uint64_t size = 0;
    std::int64_t modifiedSeconds = 0; // since the epoch
};
int probeFileLock(const std::string& path, FileLockState& state);

// Writes every byte to the descriptor, again after an interruption: 0 or the
// errno (ENOSPC when the file system takes nothing).
int writeAll(int fd, const void* data, std::size_t size);
// The same at `offset` of the file, the descriptor's own position left as it is.
int writeAllAt(int fd, const void* data, std::size_t size, std::int64_t offset);

// 0 when the path exists (links followed), else the errno.
int checkExists(const std::string& path);
// 0 when this process may make and remove entries in the folder, else the errno.
int checkWritableFolder(const std::string& path);

// Makes the file (mode less the umask) or empties it, never through a link
// as its last name, writes `data` and, when `durable`, flushes it to the
// device: 0 or the errno of the step that failed.
int writeNewFile(const std::string& path, const std::string& data, unsigned mode, bool durable);

// Exchanges two entries of the file systems at once (both must exist): 0 or
// the errno (EINVAL, ENOSYS or ENOTSUP where the file system cannot).
int exchangePaths(const std::string& a, const std::string& b);

// Opens the regular file, never through a link as its last name, and when
// it is not empty sets its permission bits: 0 or the errno of the open;
// `regularNonEmpty` and `modeSet` say what was found and done.
int setRegularFileMode(const std::string& path, unsigned mode, bool& regularNonEmpty, bool& modeSet);

// A folder opened to be locked (flock), never through a link: the
// descriptor, or minus the errno. Closed with closeFile, which lets the
// lock go.
int openFolderForLock(const std::string& path);
// Takes the exclusive lock of the descriptor, waiting for it when `wait`
// (again after an interruption): 0 or the errno (EWOULDBLOCK: another holds it).
int lockExclusive(int fd, bool wait);

// The bytes this process may still write on the file system holding `path`:
// 0 or the errno.
int availableBytes(const std::string& path, std::uint64_t& bytes);

// Text of an errno value.
std::string errorText(int error);
// The number with its text, for log lines: "27 (File too large)".
std::string errorWithText(int error);

} // namespace os
