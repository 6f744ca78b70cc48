#pragma once
// The entries of one folder, "." and ".." included, in the file system's
// order. Call next() once before reading the first entry.
#include <memory>
#include <string>

namespace os {
class DirectoryReader;
}

class DirectoryIterator {
public:
    // A folder that cannot be listed gives an iterator without entries.
    explicit DirectoryIterator(const char* folder);
    ~DirectoryIterator();
    DirectoryIterator(const DirectoryIterator&) = delete;
    DirectoryIterator& operator=(const DirectoryIterator&) = delete;

    // First call: whether the listing has an entry; later calls move on.
    bool next();

    std::string name() const { return mName; }
    std::string fullPath() const { return mFolder + "/" + mName; }
    // A real folder; a link to a folder is not one.
    bool isDirectory() const { return mIsDirectory; }
    bool isSymlink() const { return mIsSymlink; }

private:
    bool read();

    std::string mFolder;
    std::unique_ptr<os::DirectoryReader> mReader;
    std::string mName;
    bool mIsDirectory = false;
    bool mIsSymlink = false;
    bool mFirst = true;
    bool mHasFirst = false;
};
