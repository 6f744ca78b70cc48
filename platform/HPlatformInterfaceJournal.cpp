// The facade's forwarders to the download journal.
#include "platform/HPlatformInterface.h"

#include "foundation/Log.h"
#include "server/inf/INFFileData.h"
#include "server/inf/PackageSnapshot.h"

namespace {

// The description whose journal the forwarders work on: the first one of
// the package of the download's running or last run (also once that run
// has stopped, whatever parse came since), else the first one of the last
// parse (both the download service's); null without either.
PackageSnapshot::Description journalDescription(HPlatformInterface& facade)
{
    const PackageSnapshotPtr package = facade.getRunPackage();
    if (package && !package->empty())
        return package->description(0);
    auto parsed = std::make_shared<INFFileData>();
    if (facade.getINFFileDataList(0, *parsed))
        return parsed;
    LOG_PRINT(LOG_ERROR, "no description of an update: no journal");
    return nullptr;
}

} // namespace

// --- download journal ------------------------------------------------------------------

void HPlatformInterface::addVerFileDblDecomVector(
    const std::string& dir, const std::vector<INFFileData::DblDecomJournalFile>& files)
{
    LOG_PRINT(LOG_INFO, "the inner files of an archive are added to the journal");
    if (const PackageSnapshot::Description inf = journalDescription(*this))
        inf->addVerFileDblDecomVector(dir, files);
}

int HPlatformInterface::checkVerFileVectorFlagStatus(const std::string& path)
{
    LOG_PRINT(LOG_INFO, "the journal entries are checked for their flags");
    const PackageSnapshot::Description inf = journalDescription(*this);
    return inf ? inf->checkVerFileVectorFlagStatus(path) : -1;
}

char HPlatformInterface::getVerFileHeaderFlag(const std::string& dir)
{
    LOG_PRINT(LOG_INFO, "the header flag of the journal is read");
    const PackageSnapshot::Description inf = journalDescription(*this);
    return inf ? inf->getVerFileHeaderFlag(dir) : '\0';
}

void HPlatformInterface::setVerFileHeaderFlag(const std::string& dir, char flag)
{
    LOG_PRINT(LOG_INFO, "the header flag of the journal is written");
    if (const PackageSnapshot::Description inf = journalDescription(*this))
        inf->setVerFileHeaderFlag(dir, flag);
}

void HPlatformInterface::setVerFileVectorFlag(
    const std::string& dir, const std::string& destination, const std::string& file, char flag)
{
    LOG_PRINT(LOG_INFO, "the flag of a journal entry is written");
    if (const PackageSnapshot::Description inf = journalDescription(*this))
        inf->setVerFileVectorFlag(dir, destination, file, flag);
}
