// The facade's forwarders to the download journal.
#include "platform/HPlatformInterface.h"

#include "foundation/Log.h"
#include "server/inf/INFFileData.h"

// --- download journal ------------------------------------------------------------------

void HPlatformInterface::addVerFileDblDecomVector(
    const std::string& dir, const std::vector<INFFileData::DblDecomJournalFile>& files)
{
    logPrint(LOG_INFO, "HPlatformInterface::addVerFileDblDecomVector", "...");
    INFFileData::getInstance().addVerFileDblDecomVector(dir, files);
}

int HPlatformInterface::checkVerFileVectorFlagStatus(const std::string& path)
{
    logPrint(LOG_INFO, "HPlatformInterface::checkVerFileVectorFlagStatus", "...");
    return INFFileData::getInstance().checkVerFileVectorFlagStatus(path);
}

char HPlatformInterface::getVerFileHeaderFlag(const std::string& dir)
{
    logPrint(LOG_INFO, "HPlatformInterface::getVerFileHeaderFlag", "...");
    return INFFileData::getInstance().getVerFileHeaderFlag(dir);
}

void HPlatformInterface::setVerFileHeaderFlag(const std::string& dir, char flag)
{
    logPrint(LOG_INFO, "HPlatformInterface::setVerFileHeaderFlag", "...");
    INFFileData::getInstance().setVerFileHeaderFlag(dir, flag);
}

void HPlatformInterface::setVerFileVectorFlag(
    const std::string& dir, const std::string& destination, const std::string& file, char flag)
{
    logPrint(LOG_INFO, "HPlatformInterface::setVerFileVectorFlag", "...");
    INFFileData::getInstance().setVerFileVectorFlag(dir, destination, file, flag);
}
