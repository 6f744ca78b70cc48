/*
 * Stores copy records and queues them in blocks whose byte total grows with each push. Handing
 * files out leaves that total alone, so a block drained by pop still tells how many bytes it was
 * filled with, until clearing sets it to 0.
 */
#include "platform/copy/CopyBlockInfo.h"

#include "foundation/Log.h"

bool CopyFileInfo::setCopyFileInfo(const std::string& source, const std::string& dest, std::int64_t total,
                                   std::int64_t crc, int index)
{
    if (total < 0) {
        LOG_PRINT(LOG_ERROR, "invalid, fileTotalBytes: %lld",
                 static_cast<long long>(total));
        *this = CopyFileInfo();
        return false;
    }
    fileTotalBytes = total;
    sourcePath = source;
    destPath = dest;
    fileCrc = crc;
    fileIndex = index;
    return true;
}

void CopyBlockInfo::push(std::unique_ptr<CopyFileInfo> file)
{
    if (!file)
        return;
    // Read before the move below, which leaves `file` empty.
    blockTotalBytes += file->fileTotalBytes;
    mCopyFileInfoQueue.push_back(std::move(file));
}

std::unique_ptr<CopyFileInfo> CopyBlockInfo::pop()
{
    while (!mCopyFileInfoQueue.empty()) {
        std::unique_ptr<CopyFileInfo> file = std::move(mCopyFileInfoQueue.front());
        mCopyFileInfoQueue.pop_front();
        // A null entry is logged and skipped, so a null result means that the queue is empty.
        if (file)
            return file;
        LOG_PRINT(LOG_ERROR, "poped CopyFileInfo is nullptr");
    }
    return nullptr;
}

void CopyBlockInfo::clearCopyBlockInfo()
{
    blockTotalBytes = 0;
    while (!mCopyFileInfoQueue.empty()) {
        if (!mCopyFileInfoQueue.front())
            LOG_PRINT(LOG_ERROR, "poped CopyFileInfo is nullptr");
        mCopyFileInfoQueue.pop_front();
    }
}
