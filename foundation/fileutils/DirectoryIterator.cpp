/*
 * Walks a folder through os::DirectoryReader, one entry held at a time. The constructor already
 * reads the first entry, so the first next() only reports that result; later calls read on and
 * overwrite the entry.
 */
#include "foundation/fileutils/DirectoryIterator.h"

#include "os/Files.h"

DirectoryIterator::DirectoryIterator(const char* folder) : mFolder(folder ? folder : "")
{
    mReader = std::make_unique<os::DirectoryReader>(mFolder);
    mHasFirst = read();
}

DirectoryIterator::~DirectoryIterator() = default;

bool DirectoryIterator::read()
{
    os::DirectoryReader::Entry e;
    if (!mReader->next(e)) {
        mName.clear();
        mIsDirectory = mIsSymlink = false;
        return false;
    }
    mName = e.name;
    mIsDirectory = e.isDirectory;
    mIsSymlink = e.isSymlink;
    return true;
}

bool DirectoryIterator::next()
{
    if (mFirst) {
        mFirst = false;
        return mHasFirst;
    }
    return read();
}
