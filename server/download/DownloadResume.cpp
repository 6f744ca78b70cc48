// Resume from the download journal: the job list, totals and needed space of
// one INF description, whether an existing journal still matches it, and the
// removal of a vehicle folder that belongs to another version.
#include "server/download/DownloadService.h"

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

// Walks the journal and the description in step: entry i is judged by the i-th line after the
// header. Complete entries go into the totals and, for a drive, to the copy; the others become
// download jobs. The jobs join mDownloadFileList only after the walk, so a return of false from
// inside it leaves the list as it was, though mRun may already have grown.
bool DownloadService::checkDownloadArchiveStatus(INFFileData& inf, std::int64_t& downloadTotal,
                                                 std::int64_t& archiveTotal, std::int64_t& copyTotal,
                                                 double& neededSpace, bool& copyServiceInitialized)
{
    // Every output is reset first, so an early return hands back zeros and not the caller's old
    // values.
    downloadTotal = archiveTotal = copyTotal = 0;
    neededSpace = 0;
    copyServiceInitialized = false;
    const std::string savePath = getDownloadSavePath();
    const std::string vehicle = inf.getVehicleName();
    const std::string journalPath = inf.getVerFilePath(savePath);
    LOG_PRINT(LOG_INFO, "verFilePath: %s", journalPath.c_str());
    if (!exists(journalPath)) {
        LOG_PRINT(LOG_ERROR, "%s not exist", journalPath.c_str());
        return false;
    }
    journalchecks::checkStorageMapData(journalPath, [this](const std::string& name) { return isDblDecomFile(name); });

    // Index 0 means there is no drive to copy to, which is also the answer when the host gives no
    // callback. From 1 on, finished files are handed to the copy.
    const bool toDrive = selectedDiskIndex() >= 1;
    const std::string drive = toDrive ? selectedDrivePath() : std::string();
    // Binary mode keeps the line lengths equal to the bytes on disk; the flag offsets below are
    // computed from them.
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
    // The file position of the next line. The 1 is the newline that getline takes off: a header of
    // 20 characters puts the first entry at 21.
    std::int64_t offset = 0;
    offset += static_cast<std::int64_t>(line.size()) + 1;
    inf.clearVerFileVectorFlagOffsets();

    const std::string rootUrl = inf.getRootUrl();
    bool dblDecomFinished = false;
    double neededBytes = 0;
    std::vector<DownloadFile> front;
    std::vector<DownloadFile> back;
    const int entries = inf.getEntryCount();
    for (int i = 0; i < entries; ++i) {
        if (!std::getline(journal, line) || line.empty()) {
            LOG_PRINT(LOG_ERROR, "getline(%s) fail: %d", journalPath.c_str(), i);
            break;
        }
        // The flag is the last character of its line. A line of 30 characters that starts at 21
        // has its flag at 21 + 30 - 1 = 50, and the next line starts at 52.
        const std::int64_t flagOffset = offset + static_cast<std::int64_t>(line.size()) - 1;
        offset += static_cast<std::int64_t>(line.size()) + 1;
        const INFFileInfo entry = inf.getINFFileInfo(i);
        const std::string folderPath = entryFolder(inf, i, savePath);
        // entryFolder reports a bad folder as an empty string. Turning that into nullopt lets one
        // test below catch a bad folder and a bad file name alike.
        const std::optional<std::string> folder =
            folderPath.empty() ? std::nullopt : std::optional<std::string>(folderPath);
        const auto localFile = folder ? packagepath::joinInside(*folder, entry.agFileName) : std::nullopt;
        if (!folder || !localFile) {
            LOG_PRINT(LOG_ERROR, "entry %d names a path outside %s", i, savePath.c_str());
            return false;
        }
        const std::string baseUrl = rootUrl + inf.expandPathVariables(inf.getFileInfoPath(i));
        const bool dblDecom = isDblDecomFile(entry.agFileName);
        bool countCopy = true;

        // Only a line read whole counts as complete; any other is fetched again.
        journalchecks::JournalEntryLine journaled;
        const bool complete = journalchecks::readJournalEntryLine(line, journaled)
                                  == journalchecks::JournalLineRead::Entry
                              && journaled.flag == '1';
        // A complete entry counts as expected and as received, so progress starts from what is
        // already there.
        if (complete) {
            if (entry.agNumSpan < 1) {
                downloadTotal += entry.agFileSize;
                mRun.receivedBytes += entry.agFileSize;
            } else {
                // A package counts twice: its packed size for the transfer, its unpacked size for
                // the unpacking. With 300 MB packed and 1000 MB unpacked, 300 goes to the download
                // and 1000 to the archive total.
                downloadTotal += entry.agZipSize;
                mRun.receivedBytes += entry.agZipSize;
                archiveTotal += entry.agFileSize;
                // Adds to the running counter and does not replace it, so the unpacked sizes of
                // several entries sum up.
                setArchiveBytes(entry.agFileSize);
            }
            if (toDrive) {
                // The files to copy for such an entry stand in a section of their own behind the
                // entries. It is read after the loop and adds to copyTotal itself, so the entry is
                // not counted here.
                if (dblDecom) {
                    LOG_PRINT(LOG_INFO, "detect double decompressed file: %s", entry.agFileName.c_str());
                    dblDecomFinished = true;
                    countCopy = false;
                } else {
                    const auto destination =
                        packagepath::joinInside(drive,
                                                packagepath::belowBase(inf.getDestPath(i) + "/" + entry.agFileName));
                    // The item carries a plain pointer to inf, so inf has to live for as long as
                    // the item is used.
                    CopyHandOverItem item{*localFile, destination ? *destination : std::string(), &inf, i,
                                          entry.agFileSize, entry.agFileCrc};
                    // The tests run from left to right: the host sees the item only when there are
                    // a drive and a destination. A copy that is not taken is logged and the walk
                    // goes on.
                    if (drive.empty() || !destination || !mHost.copyHandOver || !mHost.copyHandOver(item))
                        LOG_PRINT(LOG_ERROR, "pushCopyFileInfo(%s) fail: %d", localFile->c_str(), i);
                    else
                        copyServiceInitialized = true;
                }
            }
        } else if (entry.agNumSpan < 1) {
            // Part number 0 marks a plain file, which may later be split into ranges. Nothing is
            // unpacked, so its size is needed on disk just once.
            back.push_back(DownloadFile{joinUrl(baseUrl, entry.agFileName), *localFile, entry, 0});
            downloadTotal += entry.agFileSize;
            neededBytes += static_cast<double>(entry.agFileSize);
        } else {
            // Volumes are numbered from 1 and share one entry. The name on the server and the
            // local name come from different builders, so both are checked before a job is made.
            std::vector<DownloadFile> volumes;
            for (int v = 1; v <= entry.agNumSpan; ++v) {
                const std::string remote = InternetService::makeSplitPartName(entry.agZipName, v);
                const std::string local = InternetService::makeZipVolumeName(entry.agZipName, v, entry.agNumSpan);
                const auto localVolume = packagepath::joinInside(*folder, local);
                if (remote.empty() || local.empty() || !localVolume) {
                    LOG_PRINT(LOG_ERROR, "entry %d: no name for volume %d of %s", i, v, entry.agZipName.c_str());
                    return false;
                }
                volumes.push_back(DownloadFile{joinUrl(baseUrl, remote), *localVolume, entry, v});
            }
            // The volumes are gathered first and inserted as a block, so they keep their order
            // within the list.
            auto& target = dblDecom ? front : back;
            target.insert(target.end(), volumes.begin(), volumes.end());
            downloadTotal += entry.agZipSize;
            archiveTotal += entry.agFileSize;
            // The packed and the unpacked bytes are both counted. For a double-compressed package
            // the unpacked size counts twice more: 1 GB packed and 4 GB unpacked need 1 + 4 + 8 =
            // 13 GB.
            neededBytes += static_cast<double>(entry.agZipSize + entry.agFileSize);
            if (dblDecom) {
                neededBytes += 2.0 * static_cast<double>(entry.agFileSize);
                countCopy = false;
            }
        }
        // Recorded for complete and pending entries alike, under the entry's folder and name.
        inf.setVerFileVectorFlagOffset(inf.getVerFileDestination(i), entry.agFileName, static_cast<int>(flagOffset));
        // Left out are pending double-compressed packages, and finished ones when a drive is
        // selected.
        if (countCopy)
            copyTotal += entry.agFileSize;
    }
    // Double-compressed packages download first.
    mDownloadFileList.insert(mDownloadFileList.begin(), front.begin(), front.end());
    // The list may already hold the jobs of another description. With A added before B the order
    // becomes B's front, A's front, A's back, B's back.
    mDownloadFileList.insert(mDownloadFileList.end(), back.begin(), back.end());

    // The stream now stands behind the entries. One separating line has to be consumed before the
    // section starts.
    if (dblDecomFinished && toDrive) {
        if (std::getline(journal, line))
            LOG_PRINT(LOG_INFO, "line to separate from double decompression vector: %d",
                      static_cast<int>(line.size()));
        readDblDecomSection(journal, savePath + "/" + vehicle, drive, copyTotal);
    }

    // Two GiB are added to the bytes, the sum is turned into GiB, and half a GiB goes on top: 8
    // GiB of files give 8 + 2 + 0.5 = 10.5. With nothing left to fetch the result is still 2.5.
    neededSpace = (neededBytes + 2147483648.0) / 1073741824.0 + 0.5;
    LOG_PRINT(LOG_INFO, "downloadTotalBytes: %lld, archiveTotalBytes: %lld, copyTotalBytes: %lld, neededSpace: %f GBytes",
              static_cast<long long>(downloadTotal), static_cast<long long>(archiveTotal),
              static_cast<long long>(copyTotal), neededSpace);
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
