// Resume from the download journal: the job list, totals and needed space of
// one INF description, whether an existing journal still matches it, and the
// removal of a vehicle folder that belongs to another version.
#include "server/download/DownloadService.h"
#include "server/download/NeededSpace.h"

#include <QFileInfo>

#include <fstream>
#include <sstream>

#include "foundation/Log.h"
#include "foundation/fileutils/FileUtils.h"
#include "server/api/InternetService.h"
#include "server/inf/INFFileData.h"
#include "server/inf/JournalChecks.h"
#include "server/inf/PackagePath.h"
#include "server/inf/VersionFileControl.h"

namespace {

// An empty path counts as absent. A folder counts as present just as a file does.
bool exists(const std::string& path) { return !path.empty() && QFileInfo::exists(QString::fromStdString(path)); }

// Adds a slash only where the base lacks one: "a/b" and "a/b/" both give "a/b/x" for the name "x".
// An empty base gives the name alone, with no slash before it.
std::string joinUrl(const std::string& base, const std::string& name)
{
    if (base.empty() || base.back() == '/')
        return base + name;
    return base + "/" + name;
}

} // namespace

// What the journal of one description says so far: the totals, and the
// jobs of what is still to fetch.
struct DownloadService::ResumePlan {
    std::string savePath;
    bool toDrive = false;
    std::string drive; // the drive's folder when the copy goes onto one
    std::int64_t downloadTotal = 0;
    std::int64_t archiveTotal = 0;
    std::int64_t copyTotal = 0;
    double neededBytes = 0;
    bool copyServiceInitialized = false;
    bool dblDecomFinished = false; // a double-compressed package found complete
    std::vector<DownloadFile> front; // double-compressed packages download first
    std::vector<DownloadFile> back;
};

bool DownloadService::checkDownloadArchiveStatus(INFFileData& inf, std::int64_t& downloadTotal,
                                                 std::int64_t& archiveTotal, std::int64_t& copyTotal,
                                                 double& neededSpace, bool& copyServiceInitialized)
{
    downloadTotal = archiveTotal = copyTotal = 0;
    neededSpace = 0;
    copyServiceInitialized = false;
    ResumePlan plan;
    plan.savePath = getDownloadSavePath();
    const std::string journalPath = inf.getVerFilePath(plan.savePath);
    LOG_PRINT(LOG_INFO, "verFilePath: %s", journalPath.c_str());
    if (!exists(journalPath)) {
        LOG_PRINT(LOG_ERROR, "%s not exist", journalPath.c_str());
        return false;
    }
    journalchecks::checkStorageMapData(journalPath, [this](const std::string& name) { return isDblDecomFile(name); });

    plan.toDrive = selectedDiskIndex() >= 1;
    plan.drive = plan.toDrive ? selectedDrivePath() : std::string();
    std::ifstream journal(journalPath, std::ios::binary);
    if (!journal) {
        LOG_PRINT(LOG_ERROR, "verFileStream not opened: %s", journalPath.c_str());
        return false;
    }
    std::string line;
    if (!std::getline(journal, line)) {
        LOG_PRINT(LOG_ERROR, "verFileStream.read fail: %d", 0);
        return false;
    }
    // Where the line read next begins: each entry's line ends with its flag.
    std::int64_t offset = static_cast<std::int64_t>(line.size()) + 1;
    inf.clearVerFileVectorFlagOffsets();
    const int entries = inf.getEntryCount();
    for (int i = 0; i < entries; ++i) {
        if (!std::getline(journal, line) || line.empty()) {
            LOG_PRINT(LOG_ERROR, "getline(%s) fail: %d", journalPath.c_str(), i);
            break;
        }
        const std::int64_t flagOffset = offset + static_cast<std::int64_t>(line.size()) - 1;
        offset += static_cast<std::int64_t>(line.size()) + 1;
        if (!planEntry(inf, i, line, plan))
            return false;
        inf.setVerFileVectorFlagOffset(inf.getVerFileDestination(i), inf.getAgFileName(i),
                                       static_cast<int>(flagOffset));
    }
    mDownloadFileList.insert(mDownloadFileList.begin(), plan.front.begin(), plan.front.end());
    mDownloadFileList.insert(mDownloadFileList.end(), plan.back.begin(), plan.back.end());

    if (plan.dblDecomFinished && plan.toDrive) {
        if (std::getline(journal, line))
            LOG_PRINT(LOG_INFO, "line to separate from double decompression vector: %d",
                      static_cast<int>(line.size()));
        readDblDecomSection(journal, plan.savePath + "/" + inf.getVehicleName(), plan.drive, plan.copyTotal);
    }

    downloadTotal = plan.downloadTotal;
    archiveTotal = plan.archiveTotal;
    copyTotal = plan.copyTotal;
    copyServiceInitialized = plan.copyServiceInitialized;
    neededSpace = neededspace::gigabytes(plan.neededBytes);
    LOG_PRINT(LOG_INFO, "downloadTotalBytes: %lld, archiveTotalBytes: %lld, copyTotalBytes: %lld, neededSpace: %f GBytes",
              static_cast<long long>(downloadTotal), static_cast<long long>(archiveTotal),
              static_cast<long long>(copyTotal), neededSpace);
    return true;
}

bool DownloadService::hasRoomForPackage(double& neededGb)
{
    double bytes = 0;
    const std::string savePath = getDownloadSavePath();
    if (const PackageSnapshotPtr package = getCurrentPackage()) {
        for (const PackageSnapshot::Description& inf : package->descriptions()) {
            // Entries its journal marks complete need nothing more; without
            // a journal every entry is still to come.
            std::ifstream journal(inf->getVerFilePath(savePath), std::ios::binary);
            std::string line;
            const bool journaled = journal && std::getline(journal, line);
            for (int i = 0; i < inf->getEntryCount(); ++i) {
                journalchecks::JournalEntryLine entryLine;
                const bool complete = journaled && std::getline(journal, line)
                                      && journalchecks::readJournalEntryLine(line, entryLine)
                                             == journalchecks::JournalLineRead::Entry
                                      && entryLine.flag == '1';
                const INFFileInfo entry = inf->getINFFileInfo(i);
                if (!complete)
                    bytes += neededspace::entryBytes(entry, isDblDecomFile(entry.agFileName));
            }
        }
    }
    neededGb = neededspace::gigabytes(bytes);
    const double freeGb = freeSpaceOfDownloadFolder();
    LOG_PRINT(LOG_INFO, "the package needs %.2f GB, the download folder has %.2f GB", neededGb, freeGb);
    return neededspace::fits(neededGb, freeGb);
}

bool DownloadService::planEntry(INFFileData& inf, int i, const std::string& line, ResumePlan& plan)
{
    const INFFileInfo entry = inf.getINFFileInfo(i);
    const std::string folder = entryFolder(inf, i, plan.savePath);
    const auto localFile = folder.empty() ? std::nullopt : packagepath::joinInside(folder, entry.agFileName);
    if (!localFile) {
        LOG_PRINT(LOG_ERROR, "entry %d names a path outside %s", i, plan.savePath.c_str());
        return false;
    }
    // Only a line read whole counts as complete; any other is fetched again.
    journalchecks::JournalEntryLine journaled;
    const bool complete = journalchecks::readJournalEntryLine(line, journaled) == journalchecks::JournalLineRead::Entry
                          && journaled.flag == '1';
    bool countCopy = true;
    if (complete) {
        countCopy = countFinishedEntry(inf, i, entry, *localFile, plan);
    } else {
        const std::string baseUrl = inf.getRootUrl() + inf.expandPathVariables(inf.getFileInfoPath(i));
        if (!planFetch(entry, i, baseUrl, folder, *localFile, plan, countCopy))
            return false;
    }
    if (countCopy)
        plan.copyTotal += entry.agFileSize;
    return true;
}

bool DownloadService::countFinishedEntry(INFFileData& inf, int i, const INFFileInfo& entry,
                                         const std::string& localFile, ResumePlan& plan)
{
    if (entry.agNumSpan < 1) {
        plan.downloadTotal += entry.agFileSize;
        mRun.receivedBytes += entry.agFileSize;
    } else {
        plan.downloadTotal += entry.agZipSize;
        mRun.receivedBytes += entry.agZipSize;
        plan.archiveTotal += entry.agFileSize;
        setArchiveBytes(entry.agFileSize);
    }
    if (!plan.toDrive)
        return true;
    if (isDblDecomFile(entry.agFileName)) {
        // Its inner files are counted from the journal's own section.
        LOG_PRINT(LOG_INFO, "detect double decompressed file: %s", entry.agFileName.c_str());
        plan.dblDecomFinished = true;
        return false;
    }
    const auto destination =
        packagepath::joinInside(plan.drive, packagepath::belowBase(inf.getDestPath(i) + "/" + entry.agFileName));
    CopyHandOverItem item{localFile, destination ? *destination : std::string(), &inf, i, entry.agFileSize,
                          entry.agFileCrc};
    if (plan.drive.empty() || !destination || !mHost.copyHandOver || !mHost.copyHandOver(item))
        LOG_PRINT(LOG_ERROR, "pushCopyFileInfo(%s) fail: %d", localFile.c_str(), i);
    else
        plan.copyServiceInitialized = true;
    return true;
}

bool DownloadService::planFetch(const INFFileInfo& entry, int i, const std::string& baseUrl,
                                const std::string& folder, const std::string& localFile, ResumePlan& plan,
                                bool& countCopy)
{
    if (entry.agNumSpan < 1) {
        plan.back.push_back(DownloadFile{joinUrl(baseUrl, entry.agFileName), localFile, entry, 0});
        plan.downloadTotal += entry.agFileSize;
        plan.neededBytes += neededspace::entryBytes(entry, false);
        return true;
    }
    std::vector<DownloadFile> volumes;
    for (int v = 1; v <= entry.agNumSpan; ++v) {
        const std::string remote = InternetService::makeSplitPartName(entry.agZipName, v);
        const std::string local = InternetService::makeZipVolumeName(entry.agZipName, v, entry.agNumSpan);
        const auto localVolume = packagepath::joinInside(folder, local);
        if (remote.empty() || local.empty() || !localVolume) {
            LOG_PRINT(LOG_ERROR, "entry %d: no name for volume %d of %s", i, v, entry.agZipName.c_str());
            return false;
        }
        volumes.push_back(DownloadFile{joinUrl(baseUrl, remote), *localVolume, entry, v});
    }
    const bool dblDecom = isDblDecomFile(entry.agFileName);
    auto& target = dblDecom ? plan.front : plan.back;
    target.insert(target.end(), volumes.begin(), volumes.end());
    plan.downloadTotal += entry.agZipSize;
    plan.archiveTotal += entry.agFileSize;
    plan.neededBytes += neededspace::entryBytes(entry, dblDecom);
    // Unpacked twice, the inner archive's files are copied from its own
    // section of the journal.
    if (dblDecom)
        countCopy = false;
    return true;
}

// Reads on from where the stream stands, up to an empty line or the end. A bad line or a refused
// copy makes the result false, but the lines after it are still handled.
bool DownloadService::readDblDecomSection(std::istream& journal, const std::string& vehicleFolder,
                                          const std::string& drive, std::int64_t& copyTotal)
{
    std::string line;
    bool result = true;
    while (std::getline(journal, line)) {
        if (line.empty()) {
            LOG_PRINT(LOG_INFO, "readString.length() is zero: %lld", 0LL);
            break;
        }
        journalchecks::JournalEntryLine entry;
        if (journalchecks::readJournalEntryLine(line, entry) != journalchecks::JournalLineRead::Entry) {
            LOG_PRINT(LOG_ERROR, "malformed line: %s", line.c_str());
            result = false;
            continue;
        }
        const std::int64_t size = entry.size;
        std::string folder = entry.folder;
        // Has to come before the search for the first slash, which would miss a folder written
        // with backslashes.
        for (char& c : folder)
            if (c == '\\')
                c = '/';
        // The journal's folder starts with the vehicle name: the drive gets the rest.
        const std::size_t slash = folder.find('/');
        // "Vehicle/sub/x" leaves "sub/x"; a folder without a slash leaves nothing. The same rest
        // is used for source and destination, so the drive mirrors the vehicle folder.
        const std::string below = slash == std::string::npos ? std::string() : folder.substr(slash + 1);
        const auto source = packagepath::joinInside(vehicleFolder, below + "/" + entry.name);
        const auto destination = packagepath::joinInside(drive, below + "/" + entry.name);
        CopyHandOverItem item;
        item.size = size;
        if (source && destination) {
            item.source = *source;
            item.destination = *destination;
        }
        if (!source || !destination || !mHost.copyHandOver || !mHost.copyHandOver(item)) {
            LOG_PRINT(LOG_ERROR, "pushCopyFileInfo(%s) fail", line.c_str());
            result = false;
            continue;
        }
        // Reached only when the host took the item, so a refused copy never enlarges the total.
        if (__builtin_add_overflow(copyTotal, size, &copyTotal)) {
            LOG_PRINT(LOG_ERROR, "sizes beyond 64 bits: %s", line.c_str());
            result = false;
        }
    }
    return result;
}

// True only when the header and every entry agree with the description. It does not stop at the
// first difference, so the log shows all that were found.
bool DownloadService::checkDownloadArchiveLast(INFFileData& inf, const std::string& verFilePath)
{
    LOG_PRINT(LOG_INFO, "verFilePath: %s", verFilePath.c_str());
    if (!exists(verFilePath)) {
        LOG_PRINT(LOG_ERROR, "%s not exist", verFilePath.c_str());
        return false;
    }
    std::ifstream journal(verFilePath, std::ios::binary);
    if (!journal) {
        LOG_PRINT(LOG_ERROR, "verFileStream not opened: %s", verFilePath.c_str());
        return false;
    }
    VersionFileControl header;
    bool result = header.fileVerRead(verFilePath) != VersionFileControl::KindNone;
    // Only the part before '|' is compared: "1.2|3" gives "1.2". Without a '|' find returns npos
    // and the whole text stays.
    const std::string sw = inf.getVehicleInfo().swVersion.substr(0, inf.getVehicleInfo().swVersion.find('|'));
    if (header.getUpdateVersion() != inf.getUpdateVersion()) {
        LOG_PRINT(LOG_INFO, "diff map version, verFile: %s, inf: %s", header.getUpdateVersion().c_str(),
                  inf.getUpdateVersion().c_str());
        result = false;
    }
    if (header.getSoftwareVersion() != sw) {
        LOG_PRINT(LOG_INFO, "diff sw version, verFile: %s, inf: %s", header.getSoftwareVersion().c_str(),
                  sw.c_str());
        result = false;
    }
    if (header.getModelCode() != inf.getVehicleInfo().m_code) {
        LOG_PRINT(LOG_INFO, "diff model code, verFile: %s, inf: %s", header.getModelCode().c_str(),
                  inf.getVehicleInfo().m_code.c_str());
        result = false;
    }
    std::string line;
    // Skips the header line, which fileVerRead has already dealt with through its own access to
    // the file.
    std::getline(journal, line);
    // A journal with too few lines does not match. Lines behind the last entry are not looked at.
    for (int k = 0; k < inf.getEntryCount(); ++k) {
        if (!std::getline(journal, line)) {
            LOG_PRINT(LOG_INFO, "getline(%d) format error: %d, %s", k, 0, "");
            result = false;
            break;
        }
        journalchecks::JournalEntryLine entry;
        const journalchecks::JournalLineRead read = journalchecks::readJournalEntryLine(line, entry);
        if (read != journalchecks::JournalLineRead::Entry) {
            LOG_PRINT(LOG_INFO, "getline(%d) format error: %d, %s", k, static_cast<int>(read), line.c_str());
            result = false;
            continue;
        }
        // Each row holds a label, the journal's value and the description's value; numbers become
        // text so that one loop compares them all. The completion flag is not among them: a
        // journal with unfinished entries still matches.
        const std::string checks[][3] = {
            {"path", entry.folder, inf.getVerFileDestination(k)},
            {"name", entry.name, inf.getAgFileName(k)},
            {"version", std::to_string(entry.version), std::to_string(inf.getAgVer(k))},
            {"crc", std::to_string(entry.crc), std::to_string(inf.getAgFileCrc(k))},
            {"size", std::to_string(entry.size), std::to_string(inf.getAgFileSize(k))},
        };
        for (const auto& check : checks) {
            if (check[1] != check[2]) {
                LOG_PRINT(LOG_INFO, "%d: diff %s, verFile: %s, inf: %s", k, check[0].c_str(), check[1].c_str(),
                          check[2].c_str());
                result = false;
            }
        }
    }
    LOG_PRINT(LOG_INFO, "result: %d", result ? 1 : 0);
    return result;
}

// Deletes the vehicle's folder when its journal does not match the description. A folder without a
// journal is left alone.
void DownloadService::removeOldDownladedData(INFFileData& inf, const std::string& folder)
{
    const std::string vehicle = inf.getVehicleName();
    // The vehicle name becomes part of a path that is deleted below, so a name that is not plain
    // ends the method before anything is removed.
    if (!packagepath::isPlainName(vehicle) || !exists(inf.getVerFilePath(folder)))
        return;
    // The header handed to the callback is ignored, because checkDownloadArchiveLast reads it
    // again from the path.
    const bool matches = journalchecks::doDownloadedMapVersionMatching(
        inf, folder, [this, &inf](const VersionFileControl&, const std::string& path) {
            return checkDownloadArchiveLast(inf, path);
        });
    if (matches)
        return;
    const std::string vehicleFolder = folder + "/" + vehicle;
    FileUtils::removeDirectory(vehicleFolder);
    LOG_PRINT(LOG_INFO, "%s is removed", vehicleFolder.c_str());
}
