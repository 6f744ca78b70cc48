#pragma once
// The state of one copy, from initCopyService to its reset. Every copy gets
// a fresh CopyRun with a new generation number; work that belongs to an
// older copy holds that copy's CopyRun and so can never touch the counters,
// the queue or the flags of a copy started after it.
#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_set>
#include <vector>

#include "platform/copy/CopyFileInfo.h"
#include "platform/copy/CopyFileOps.h"
#include "platform/copy/FoldedNames.h"

struct CopyRun {
    std::uint64_t generation = 0; // 0: no copy under way
    std::string mSourceDirPath;
    std::string mDestDirPath;
    bool mOneBinary = false;
    CopyDriveId drive; // the mount that held mDestDirPath at the start
    // The read-backs reach the device (else the copy is checked against
    // cached data only, and its result says so).
    bool deviceReads = true;
    FileSizeLimit sizeLimit; // of the file system there
    // The names of the copy as the drive sees them, claimed before their
    // files are queued (the drive's rule of which names are one, and which
    // it can hold). Every set of files below is keyed by names.key, so a
    // file is the same file here exactly when it is on the drive.
    copynames::FoldedNames names;

    // Refuses the copy: none of its files is written from now on, and it
    // stays paused with the copy error until it is stopped. The file named
    // is the one the error names. False when it was refused already.
    bool refuse(const std::string& fileName, int fileIndex)
    {
        std::lock_guard<std::mutex> lock(mReadBackMutex);
        if (mRefused.load())
            return false;
        mRefusedName = fileName;
        mRefusedIndex = fileIndex;
        mRefused.store(true);
        return true;
    }
    bool refused() const { return mRefused.load(); }
    void refusal(std::string& fileName, int& fileIndex)
    {
        std::lock_guard<std::mutex> lock(mReadBackMutex);
        fileName = mRefusedName;
        fileIndex = mRefusedIndex;
    }

    // On a drive read back in one pass (CopyFileOps::readBackInOnePass) the
    // workers check each copy's size and leave its content to the pass,
    // which reads the files kept here once all are written. A pass that
    // finds files to copy again awaits another pass, which reads the
    // re-copies once they are written (and `carried`, when given). The
    // version file, copied after the last pass, is read back on its own.
    void awaitReadBackPass(std::vector<CopyFileInfo> carried = {})
    {
        std::lock_guard<std::mutex> lock(mReadBackMutex);
        mReadBackPending = true;
        mReadBackLater = std::move(carried);
        mReadBackNames.clear();
        for (const auto& file : mReadBackLater)
            mReadBackNames.insert(names.key(file.destPath));
    }
    // Leaves the file to the pass (once, however often it is copied);
    // false once the pass has begun (the caller reads the file back itself).
    bool readBackLater(const CopyFileInfo& file)
    {
        std::lock_guard<std::mutex> lock(mReadBackMutex);
        if (mReadBackPending && mReadBackNames.insert(names.key(file.destPath)).second)
            mReadBackLater.push_back(file);
        return mReadBackPending;
    }
    // True while the pass is still to come.
    bool readBackPending()
    {
        std::lock_guard<std::mutex> lock(mReadBackMutex);
        return mReadBackPending;
    }
    // Begins the pass: the files it must read.
    std::vector<CopyFileInfo> takeReadBacks()
    {
        std::lock_guard<std::mutex> lock(mReadBackMutex);
        mReadBackPending = false;
        mReadBackNames.clear();
        return std::move(mReadBackLater);
    }

    int readBackRounds = 0; // passes in a row that found files to copy again (check thread only)

    std::atomic<std::int64_t> mCopyTotalBytes{0};
    std::atomic<std::int64_t> mCopyedBytes{-10};
    std::atomic<std::int64_t> mSizeRequestCopy{0};
    std::atomic<std::int64_t> numRequestCopy{0};
    std::atomic<std::int64_t> numCopiedFiles{0};
    // Stopped or completed: the copy is over and waits for its reset.
    std::atomic<bool> mStopCopyService{false};
    // A failure event (47 to 50, or 52 for the check) went out since the
    // start or the last resume.
    std::atomic<bool> mCopyErrorReported{false};

    bool underWay() const { return generation != 0 && mCopyTotalBytes.load() > 0 && !mStopCopyService.load(); }

    // The places on the drive of the files the program queued for this
    // copy (under the service's queue mutex). A copy begun again while it
    // is under way goes on instead (see CopyService::goOn); the files the
    // program queued before are then not queued a second time: `queuedBefore`
    // holds those not yet queued again (both by names.key of the place).
    std::unordered_set<std::string> queuedNames;
    std::unordered_set<std::string> queuedBefore;

private:
    std::mutex mReadBackMutex;
    bool mReadBackPending = false;
    std::vector<CopyFileInfo> mReadBackLater;
    std::unordered_set<std::string> mReadBackNames; // names.key(destPath) of each in mReadBackLater
    std::atomic<bool> mRefused{false};
    std::string mRefusedName;
    int mRefusedIndex = -1;
};
