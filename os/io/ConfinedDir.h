#pragma once
// Writing files below one folder without ever leaving it: every folder on the
// way is opened relative to the previous one and no symbolic link is
// followed, so neither a crafted name nor a link planted in the folder can
// redirect a write elsewhere.
#include <cstddef>
#include <string>
#include <vector>

namespace os {

// A file being written; closed by close() or the destructor.
class OutputFile {
public:
    OutputFile() = default;
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    bool isOpen() const { return mFd >= 0; }
    // Writes all bytes: 0 or the system error number (ENOSPC when the disk
    // is full).
    int write(const void* data, std::size_t length);
    // 0 or the system error number of the close (a late write error).
    int close();

private:
    friend class ConfinedDir;
    int mFd = -1;
};

// A file held under an exclusive lock (flock) for as long as the object
// lives; the kernel frees the lock when its process dies, however it dies.
class LockedFile {
public:
    LockedFile() = default;
    ~LockedFile();
    LockedFile(const LockedFile&) = delete;
    LockedFile& operator=(const LockedFile&) = delete;

    bool isLocked() const { return mFd >= 0; }
    // The file's whole text (up to 4 KiB); 0 or errno.
    int read(std::string& text) const;
    // Replaces the file's text; 0 or errno.
    int write(const std::string& text);
    void release();

private:
    friend class ConfinedDir;
    int mFd = -1;
};

class ConfinedDir {
public:
    // A path relative to the folder: plain names, none empty, "." or "..",
    // none holding "/".
    using Components = std::vector<std::string>;

    ConfinedDir() = default;
    ~ConfinedDir();
    ConfinedDir(const ConfinedDir&) = delete;
    ConfinedDir& operator=(const ConfinedDir&) = delete;

    // Opens the folder, creating it and its parents when missing (this path
    // is ours, not outside input, so links in it are followed). 0 or errno.
    int open(const std::string& path);
    void close();
    bool isOpen() const { return mRootFd >= 0; }

    // Creates the folders of `components` one by one. 0 or errno (ELOOP or
    // ENOTDIR when a link or a file stands in the way, EINVAL for a bad
    // component).
    int makeDirs(const Components& components);
    // Creates the parent folders and opens the last component for writing,
    // truncating an existing regular file, which gets `mode` (only the
    // permission bits 0777, less write for others). 0 or errno.
    int createFile(const Components& components, OutputFile& out, unsigned mode = 0644);
    // Removes the file named by `components`; 0 or errno (ENOENT when absent).
    int removeFile(const Components& components);
    // Renames the file named by `components` to `newName` in the same
    // folder, replacing a file of that name (never following a link); 0 or
    // errno (EISDIR when a folder has the name).
    int renameFile(const Components& components, const std::string& newName);

    // Opens a file without a name in the folder `folder` (created when
    // missing), for writing: nothing in any folder can reach it until
    // linkFile names it, and a failure or a kill before that leaves nothing
    // behind. 0 or errno (EOPNOTSUPP where the file system has no unnamed
    // files).
    int createUnnamedFile(const Components& folder, OutputFile& out);
    // Names the unnamed file `out` `components`, replacing a file of that
    // name (never a folder; a link is replaced, not followed). 0 or errno.
    int linkFile(const OutputFile& out, const Components& components);
    // Moves the file `from` to `to`, both below this folder, replacing a
    // file of that name. 0 or errno.
    int moveFile(const Components& from, const Components& to);
    // Creates the folder `name` in this folder, EEXIST when anything has
    // that name already. 0 or errno.
    int makeNewDir(const std::string& name);
    // Removes the empty folder `components`; 0 or errno.
    int removeDir(const Components& components);

    struct Entry {
        std::string name;
        enum Kind { File, Folder, Other } kind = Other; // Other: a link, a FIFO, a device...
    };
    // The entries of the folder `components` ("." and ".." left out),
    // never through a link. 0 or errno.
    int listDir(const Components& components, std::vector<Entry>& entries);
    // Locks the regular file `components` (created when `create`), never
    // through a link: when `wait`, until no other holder is left, else
    // EWOULDBLOCK while another holds it. 0 or errno.
    int lockFile(const Components& components, bool create, bool wait, LockedFile& out);

private:
    // An fd of the folder holding `count` first components; -1 and errno set
    // on failure. The caller must not close it.
    int openParent(const Components& components, std::size_t count, bool create, int& error);
    static bool validComponent(const std::string& name);

    int mRootFd = -1;
    // The last parent folder opened, kept to spare the walk for the next
    // file of the same folder.
    Components mCachedPath;
    int mCachedFd = -1;
};

} // namespace os
