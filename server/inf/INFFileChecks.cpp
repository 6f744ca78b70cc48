// Checks of the downloaded package against the removable drive, and the
// removal of zip volumes that are no longer needed.
#include "server/inf/INFFileData.h"

#include <algorithm>

#include <QFile>
#include <QFileInfo>

#include "foundation/CodeTables.h"
#include "foundation/Log.h"
#include "foundation/fileutils/FileUtils.h"
#include "os/Files.h"
#include "server/api/InternetService.h"
#include "server/inf/JournalChecks.h"
#include "server/inf/PackagePath.h"

void INFFileData::deleteZippedFiles(int index) const
{
    const std::string zipName = getAgZipName(index);
    if (zipName.empty()) {
        LOG_PRINT(LOG_ERROR, "strZipName not exist");
        return;
    }
    const std::string folder = getDownloadSavePath() + expandPathVariables(getDestPathRaw(index));
    // The count is bounded when the INF is read; only the volumes that are
    // there are removed (and logged).
    const int volumes = std::min(getAgNumSpan(index), kMaxZipVolumes);
    for (int v = 1; v <= volumes; ++v) {
        const std::string name = InternetService::makeZipVolumeName(zipName, v, volumes);
        if (!name.empty() && os::pathExists(folder + name))
            FileUtils::removeFile((folder + name).c_str());
        // The volume's validator goes with it.
        const std::string validator = packagepath::validatorPath(folder + name);
        if (!name.empty() && os::pathExists(validator))
            FileUtils::removeFile(validator.c_str());
    }
}

namespace journalchecks {

bool verifyCopiedFiles(const INFFileData& inf, const std::string& source, const std::string& destination,
                       CopyRequeue& block, bool oneBinary)
{
    const std::string vehicle = inf.getVehicleName();
    const std::string path = source + "/" + vehicle + ".ver";
    LOG_PRINT(LOG_INFO, "verify %s by %s", destination.c_str(), path.c_str());
    if (!QFileInfo::exists(QString::fromStdString(path)) || !QFileInfo::exists(QString::fromStdString(destination))) {
        LOG_PRINT(LOG_ERROR, "%s not exist", path.c_str());
        return false;
    }
    if (block.clear)
        block.clear();
    QFile file(QString::fromStdString(path));
    if (!packagepath::isPlainName(vehicle) || !file.open(QIODevice::ReadOnly)) {
        LOG_PRINT(LOG_ERROR, "verFileStream not opened: %s", path.c_str());
        return true;
    }
    file.readLine();
    bool failed = false;
    int lineNumber = 1;
    // The journal holds one line per entry of the description, then perhaps
    // an empty line and the unpacked files.
    int entryLines = 0;
    bool inEntries = true;
    while (!file.atEnd()) {
        ++lineNumber;
        QByteArray bytes = file.readLine();
        if (bytes.endsWith('\n'))
            bytes.chop(1);
        if (bytes.endsWith('\r'))
            bytes.chop(1);
        if (bytes.isEmpty()) {
            inEntries = false;
            continue;
        }
        if (inEntries)
            ++entryLines;
        JournalEntryLine entry;
        if (readJournalEntryLine(bytes.toStdString(), entry) != JournalLineRead::Entry) {
            LOG_PRINT(LOG_ERROR, "verFileStream.read fail: %d", lineNumber);
            failed = true;
            continue;
        }
        // The folder starts with the vehicle name; what follows it is the
        // same below the source and the destination.
        std::string folder = entry.folder;
        for (char& c : folder)
            if (c == '\\')
                c = '/';
        const bool inVehicle = folder.compare(0, vehicle.size(), vehicle) == 0 &&
                               (folder.size() == vehicle.size() || folder[vehicle.size()] == '/');
        std::string below = inVehicle ? folder.substr(vehicle.size()) : std::string();
        if (!below.empty())
            below.erase(0, 1);
        const std::optional<std::string> relative =
            inVehicle ? packagepath::checkedRelativePath(below.empty() ? entry.name : below + "/" + entry.name)
                      : std::nullopt;
        if (!relative || relative->empty()) {
            LOG_PRINT(LOG_ERROR, "%d: path leaves the folder: %s", lineNumber, bytes.constData());
            failed = true;
            continue;
        }
        const std::string sourceFile = source + "/" + *relative;
        const std::string destinationFile = destination + "/" + *relative;
        if (oneBinary && FileUtils::isNaviDataPath(destinationFile))
            continue;
        const QFileInfo copied(QString::fromStdString(destinationFile));
        if (copied.isFile() && copied.size() == entry.size)
            continue;
        if (block.isDblDecomFile && block.isDblDecomFile(entry.name))
            continue;
        LOG_PRINT(LOG_INFO, "%s to be copied again: exists %d, %lld of %lld bytes", destinationFile.c_str(),
                  copied.exists() ? 1 : 0, static_cast<long long>(copied.size()), static_cast<long long>(entry.size));
        if (!block.push || !block.push(sourceFile, destinationFile, entry.size, entry.crc)) {
            LOG_PRINT(LOG_ERROR, "pushCopyFileInfo(%s) fail", sourceFile.c_str());
            failed = true;
        }
    }
    // A journal cut short, or one whose lines do not end in "\n", names not
    // every file: what it leaves out cannot be known to be on the drive.
    if (entryLines < inf.getEntryCount()) {
        LOG_PRINT(LOG_ERROR, "%s holds %d of %d entry lines", path.c_str(), entryLines, inf.getEntryCount());
        failed = true;
    }
    return failed;
}

} // namespace journalchecks
