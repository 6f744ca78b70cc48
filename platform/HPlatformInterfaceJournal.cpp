// The facade's forwarders to the download journal.
#include "platform/HPlatformInterface.h"

#include "foundation/Log.h"
#include "server/inf/INFFileData.h"
#include "server/inf/PackageSnapshot.h"

namespace {

// The journal is that of the update being worked on: the first description
// of the current package, else the one parsed last.
template <class Fn>
auto withJournal(HPlatformInterface& facade, Fn&& fn)
{
    const PackageSnapshotPtr package = facade.getCurrentPackage();
    if (package && !package->empty())
        return fn(*package->description(0));
    return fn(static_cast<const INFFileData&>(INFFileData::getInstance()));
}

} // namespace

// --- download journal ------------------------------------------------------------------

void HPlatformInterface::addVerFileDblDecomVector(
    const std::string& dir, const std::vector<INFFileData::DblDecomJournalFile>& files)
{
    LOG_PRINT(LOG_INFO, "the inner files of an archive are added to the journal");
    withJournal(*this, [&](const INFFileData& inf) { inf.addVerFileDblDecomVector(dir, files); });
}

int HPlatformInterface::checkVerFileVectorFlagStatus(const std::string& path)
{
    LOG_PRINT(LOG_INFO, "the journal entries are checked for their flags");
    return withJournal(*this, [&](const INFFileData& inf) { return inf.checkVerFileVectorFlagStatus(path); });
}

char HPlatformInterface::getVerFileHeaderFlag(const std::string& dir)
{
    LOG_PRINT(LOG_INFO, "the header flag of the journal is read");
    return withJournal(*this, [&](const INFFileData& inf) { return inf.getVerFileHeaderFlag(dir); });
}

void HPlatformInterface::setVerFileHeaderFlag(const std::string& dir, char flag)
{
    LOG_PRINT(LOG_INFO, "the header flag of the journal is written");
    withJournal(*this, [&](const INFFileData& inf) { inf.setVerFileHeaderFlag(dir, flag); });
}

void HPlatformInterface::setVerFileVectorFlag(
    const std::string& dir, const std::string& destination, const std::string& file, char flag)
{
    LOG_PRINT(LOG_INFO, "the flag of a journal entry is written");
    withJournal(*this, [&](const INFFileData& inf) { inf.setVerFileVectorFlag(dir, destination, file, flag); });
}
