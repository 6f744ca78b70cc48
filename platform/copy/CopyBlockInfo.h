#pragma once
// One queued group of files for the copy service. A block is made by
// CopyService::newCopyBlockInfo, filled with pushCopyFileInfo and handed
// over with requestCopyFiles; from then on the service owns and frees it.
#include <cstdint>
#include <deque>
#include <memory>

#include "platform/copy/CopyFileInfo.h"

class CopyBlockInfo {
public:
    // Sum of fileTotalBytes of the files pushed into the block.
    std::int64_t blockTotalBytes = 0;
    // Files still to hand out, in the order they were pushed.
    std::deque<std::unique_ptr<CopyFileInfo>> mCopyFileInfoQueue;

    void push(std::unique_ptr<CopyFileInfo> file);
    // The front file, or null when the block is empty.
    std::unique_ptr<CopyFileInfo> pop();
    bool empty() const { return mCopyFileInfoQueue.empty(); }
    std::size_t size() const { return mCopyFileInfoQueue.size(); }
    // Drops every file; blockTotalBytes becomes 0.
    void clearCopyBlockInfo();
};
