// The copy service's view of the program: the journal of the current
// download, and the facade's version file, error log and archive names.
#include "foundation/Log.h"
#include "platform/HPlatformInterface.h"
#include "platform/copy/CopyService.h"
#include "server/inf/INFFileData.h"

// Fills the service's callbacks. The three taken from the facade keep its raw pointer, so it must
// outlive every copy of the returned host.
CopyService::Host CopyService::Host::of(HPlatformInterface* facade)
{
    Host host;
    host.verifyCopiedFiles = [](const std::string& source, const std::string& dest,
                                journalchecks::CopyRequeue& requeue, bool oneBinary) {
        const INFFileData& inf = INFFileData::getInstance();
        // An empty vehicle name counts as no journal: the check fails here and leaves `requeue`
        // untouched.
        if (inf.getVehicleName().empty()) {
            logPrint(LOG_ERROR, "CopyService::checkCopyProcess", "infFileDataList size is zero(%s -> %d)",
                     dest.c_str(), 3);
            return Verify::CheckFailed;
        }
        // The journal check returns true on failure, hence the apparently reversed mapping.
        return journalchecks::verifyCopiedFiles(inf, source, dest, requeue, oneBinary) ? Verify::CheckFailed
                                                                                        : Verify::Checked;
    };
    // With a null facade only the journal check is set; the other three functions stay empty.
    if (!facade)
        return host;
    host.versionFilePath = [facade](const std::string& dir) { return facade->getVersionFilePath(dir); };
    host.addErrorLog = [facade](const ErrorLogRecord& record) { facade->addErrorLog(record); };
    host.isDblDecomFile = [facade](const std::string& name) { return facade->isDblDecomFile(name); };
    return host;
}
