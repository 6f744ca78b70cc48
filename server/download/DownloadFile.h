#pragma once
// One download job: a plain file or one volume of a split package, copied
// by value into every task that runs or requeues it.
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

    // True when the CRC-32 of the file equals the low 32 bits of agFileCrc.
    bool checkCRC() const;
};
