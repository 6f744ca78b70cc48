#pragma once
class RangedFile;

// One download job: a plain file, one volume of a split package, or one
// range of a large plain file fetched in ranges, copied by value into every
// task that runs or requeues it.
#include <memory>
#include <string>

#include "events/ErrorDetail.h"
#include "server/inf/INFFileInfo.h"

struct DownloadFile {
    std::string strRemoteUrl; // URL of the file or volume
    std::string fileName;     // local path (UTF-8), inside the download folder
    INFFileInfo entry;        // the INF entry it belongs to
    int partNumber = 0;       // 0 for a plain file; 1 .. agNumSpan for a volume
    int failedAttempts = 0;   // attempts in a row that kept no new byte
    bool unanswered = false;  // the last attempt got no answer: refused, cut off, timed out
    // What went wrong with an answer of the last attempt, reported when the
    // attempts run out.
    ErrorDetail failure = ErrorDetail::Retry;
    // The file fetched in ranges and the range this job fetches (null, -1
    // for a job of a whole file).
    std::shared_ptr<RangedFile> ranged;
    int range = -1;
    // The server ignored a Range: the file is fetched in one transfer.
    bool wholeOnly = false;
    // Where the part begins that the server last answered wrongly (with a
    // success that was another part); -1 when it never did.
    std::int64_t wrongAnswerFrom = -1;

    // True when the CRC-32 of the file equals the low 32 bits of agFileCrc.
    bool checkCRC() const;
    // Whether `length` bytes are the length the description names for this
    // job's file: AG_FILESIZE for a plain file; for volume `partNumber` of
    // a split set, a length that fits the set's AG_ZIPSIZE (every volume
    // but the last has one size S, the last 1 to S bytes, all add up to
    // AG_ZIPSIZE; a set of unknown size, 0, is not checked). The one
    // answer to that question for the server's length, the file on disk
    // and a resumed part.
    bool lengthIsDescribed(std::int64_t length) const;
    // Whether the bytes of this job's file on disk, fetched when the server
    // gave the validator `kept` ("" when it gave none), may be continued now
    // that it gives `current`: only bytes of the same version of the file.
    // Two known validators decide by being equal. Without both, a plain
    // file goes on, for its CRC tells the whole file from any splice; a
    // volume, which no CRC of its own covers, starts again.
    bool bytesOnDiskContinue(const std::string& kept, const std::string& current) const;
};
