#include "server/download/DownloadFile.h"

#include "foundation/fileutils/FileUtils.h"

bool DownloadFile::checkCRC() const
{
    const unsigned long expected = crc32OfInfValue(entry.agFileCrc);
    return FileUtils::CheckCRC(fileName, expected) == 1;
}
