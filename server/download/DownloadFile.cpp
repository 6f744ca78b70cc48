/*
 * Decides whether a job's file can be accepted or continued: by its CRC-32, by its length, or by
 * the server's validators. Only the CRC check opens the file, and a failed open or read counts as
 * a mismatch; the other two work on their arguments and the job's fields alone.
 */
#include "server/download/DownloadFile.h"

#include <libdeflate.h>

#include <vector>

#include "os/io/ReadOnlyFile.h"

bool DownloadFile::checkCRC() const
{
    // The file is read in large pieces, its CRC-32 taken with the
    // processor's carry-less multiply where it has one.
    os::ReadOnlyFile file;
    if (file.open(fileName) != 0)
        return false;
    std::vector<char> piece(1u << 20);
    std::uint32_t crc = 0;
    for (std::int64_t at = 0; at < file.size();) {
        const std::int64_t n = file.readAt(at, piece.data(), piece.size());
        if (n <= 0)
            return false;
        crc = libdeflate_crc32(crc, piece.data(), static_cast<std::size_t>(n));
        at += n;
    }
    return crc == crc32OfInfValue(entry.agFileCrc);
}

bool DownloadFile::lengthIsDescribed(std::int64_t length) const
{
    if (length < 0)
        return false;
    if (partNumber <= 0)
        return entry.agNumSpan <= 0 ? length == entry.agFileSize : false;
    const std::int64_t total = entry.agZipSize;
    const std::int64_t count = entry.agNumSpan;
    if (partNumber > count)
        return false;
    if (total <= 0)
        return true;
    if (count == 1)
        return length == total;
    if (partNumber == count)
        return length >= 1 && length <= total / count;
    // From total = S * (count - 1) + last with 1 <= last <= S, S has these bounds. For 10 bytes in
    // 3 volumes both are 4, so volumes 1 and 2 have 4 bytes.
    return length >= (total + count - 1) / count && length <= (total - 1) / (count - 1);
}

bool DownloadFile::bytesOnDiskContinue(const std::string& kept, const std::string& current) const
{
    if (!kept.empty() && !current.empty())
        return kept == current;
    return partNumber <= 0;
}
