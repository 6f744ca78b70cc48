#pragma once
// The state of one copy, from initCopyService to its reset. Every copy gets
// a fresh CopyRun with a new generation number; work that belongs to an
// older copy holds that copy's CopyRun and so can never touch the counters,
// the queue or the flags of a copy started after it.
#include <atomic>
#include <cstdint>
#include <string>

#include "platform/copy/CopyFileOps.h"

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
};
