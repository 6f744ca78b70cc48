// Where the program's services are made, in the order the facade builds
// them, and what each asks of the services around it.
#include "platform/HPlatformInterface.h"
#include "platform/CopyHost.h"

#include "foundation/ConfigScript.h"
#include "foundation/Log.h"
#include "foundation/settings/SystemService.h"
#include "platform/archive/ArchiveService.h"
#include "platform/copy/CopyService.h"
#include "platform/storage/StorageService.h"
#include "server/api/AuthenticationService.h"
#include "server/download/DownloadService.h"
#include "server/errorlog/ErrorLogRepository.h"
#include "server/inf/INFFileData.h"
#include "server/inf/PackageSnapshot.h"
#include "server/selfupdate/LiveUpdateService.h"

#include <QFileInfo>
#include <cstdlib>
#include <sstream>
#include <string>

namespace {

// The descriptions of the download's package; those of the last parse
// before any download took one.
std::vector<PackageSnapshot::Description> runDescriptions(HPlatformInterface& facade)
{
    if (const PackageSnapshotPtr package = facade.getCurrentPackage())
        return package->descriptions();
    std::vector<PackageSnapshot::Description> parsed;
    for (INFFileData& inf : facade.getINFFileDataList())
        parsed.push_back(std::make_shared<const INFFileData>(std::move(inf)));
    return parsed;
}

} // namespace

CopyService::Host copyHostOf(HPlatformInterface* facade)
{
    using Verify = CopyService::Host::Verify;
    CopyService::Host host;
    host.verifyCopiedFiles = [facade](const std::string& source, const std::string& dest,
                                      journalchecks::CopyRequeue& requeue, bool oneBinary) {
        // Every description of the update went to the drive: each is checked
        // against its own journal, in its own folder beside the first one's.
        // The descriptions are those of the package the download works on.
        const std::vector<PackageSnapshot::Description> descriptions = runDescriptions(*facade);
        if (descriptions.empty() || descriptions.front()->getVehicleName().empty()) {
            LOG_PRINT(LOG_ERROR, "infFileDataList size is zero(%s -> %d)",
                     dest.c_str(), 3);
            return Verify::CheckFailed;
        }
        const std::string parent = QFileInfo(QString::fromStdString(source)).path().toStdString();
        journalchecks::CopyRequeue further = requeue;
        further.clear = nullptr; // one requeue list for all descriptions
        for (std::size_t i = 0; i < descriptions.size(); ++i) {
            const INFFileData& inf = *descriptions[i];
            const std::string folder = i == 0 ? source : parent + "/" + inf.getVehicleName();
            if (journalchecks::verifyCopiedFiles(inf, folder, dest, i == 0 ? requeue : further, oneBinary))
                return Verify::CheckFailed;
        }
        return Verify::Checked;
    };
    host.versionFilePath = [facade](const std::string& dir) { return facade->getVersionFilePath(dir); };
    host.addErrorLog = [facade](const ErrorLogRecord& record) { facade->addErrorLog(record); };
    host.isDblDecomFile = [facade](const std::string& name) { return facade->isDblDecomFile(name); };
    return host;
}

HPlatformInterface::Services HPlatformInterface::Services::real()
{
    Services services;
    services.configScript = [] { return std::make_unique<ConfigScript>(); };
    services.archive = [](HPlatformInterface* facade) {
        // The inner archives of a double-compressed package add to the unzip
        // total as the first pass finds them.
        return std::make_unique<ArchiveService>(facade, [facade](std::int64_t bytes) {
            facade->setArchiveTotalBytes(facade->getArchiveTotalBytes() + bytes);
        });
    };
    services.authentication = [](HPlatformInterface* facade) {
        return std::make_unique<AuthenticationService>(facade);
    };
    services.download = [](HPlatformInterface* facade) {
        return std::make_unique<DownloadService>(facade, HPlatformInterface::downloadHostOf(facade),
                                                 deployedDownloadTimings());
    };
    services.copy = [](HPlatformInterface* facade) {
        return std::make_unique<CopyService>(facade, copyHostOf(facade));
    };
    services.liveUpdate = [](HPlatformInterface* facade) {
        return std::make_unique<LiveUpdateService>(facade, facade->getConfigScript());
    };
    services.storage = [](HPlatformInterface* facade) {
        StorageOptions options;
        // A test installation lets image files on loop devices stand in for
        // sticks (the kernel never reports loop devices as removable): the
        // loop disks named, separated by blanks ("loop3 loop7").
        const char* loops = std::getenv("ORVANDO_REMOVABLE_LOOPS");
        std::istringstream names(loops ? loops : "");
        for (std::string name; names >> name;) {
            if (name.rfind("loop", 0) == 0) {
                options.scan.sysfs.removableLoops.push_back(name);
                LOG_PRINT(LOG_INFO, "%s counts as a removable drive",
                         name.c_str());
            }
        }
        return std::make_unique<StorageService>(facade, options);
    };
    services.system = [](HPlatformInterface* facade) { return std::make_unique<SystemService>(facade); };
    services.errorLog = [] { return std::make_unique<ErrorLogRepository>(); };
    return services;
}
