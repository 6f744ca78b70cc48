// The download journal: dir/Vehicle/Vehicle.ver, lines ended by "\n",
// fields separated by "|", flags rewritten in place at their byte offsets.
#include "server/inf/INFFileData.h"

#include <QFile>
#include <QFileInfo>

#include <exception>
#include <mutex>

#include "foundation/Log.h"
#include "server/inf/JournalChecks.h"
#include "server/inf/PackagePath.h"

namespace {

// A folder at `path` counts as existing too, so a true result does not promise that the open will
// succeed.
bool fileExists(const std::string& path)
{
    return QFileInfo::exists(QString::fromStdString(path));
}

// No caller here passes QIODevice::Text, so line ends go to and from the disk untranslated and a
// byte offset counted in a line is also a file position.
bool openFile(QFile& file, const std::string& path, QIODevice::OpenMode mode)
{
    file.setFileName(QString::fromStdString(path));
    return file.open(mode);
}

// Rewrites one byte of an existing file.
bool writeByteAt(const std::string& path, qint64 offset, char flag, const char* tag)
{
    // ReadWrite keeps the bytes already in the file, where WriteOnly alone would truncate it. It
    // would also create a missing file, so both callers test fileExists first.
    QFile file;
    if (!openFile(file, path, QIODevice::ReadWrite)) {
        logPrint(LOG_ERROR, tag, "verFileStream not opened: %s", path.c_str());
        return false;
    }
    // The offset must name a byte that is already there: one equal to the size would make the file
    // grow instead of changing a flag.
    if (offset < 0 || offset >= file.size() || !file.seek(offset) || file.write(&flag, 1) != 1) {
        logPrint(LOG_ERROR, tag, "verFileStream.write fail: %lld", static_cast<long long>(offset));
        return false;
    }
    return true;
}

// A journal field must not hold the separator or a line end.
bool isJournalField(const std::string& field)
{
    // A stray "|" would shift the fields after it, and a line break would shift the entries below,
    // which are matched to the description by line number. An empty field passes.
    return field.find_first_of("|\r\n") == std::string::npos;
}

// Where the header's flag is: the last byte of the first line (before a
// carriage return). -1 when the file has no such line. The header is read
// from the file itself, so a description that never read this journal
// (a copy made before the run, a new start) still marks the right byte.
qint64 headerFlagOffset(QFile& file)
{
    // The caller may have read from the file already, so the search starts at the top. The
    // position is left after the header line, and a caller that wants the flag has to seek to the
    // returned offset.
    if (!file.seek(0))
        return -1;
    QByteArray line = file.readLine();
    // Without a line end the header may have been cut short, and its last byte could then belong
    // to any field rather than be the flag.
    if (!line.endsWith('\n'))
        return -1;
    line.chop(1);
    if (line.endsWith('\r'))
        line.chop(1);
    // For "+|1.2|3.4|B|Car|M|0" and a line end the remaining line has 19 bytes, so the flag is at
    // offset 18. A blank first line has no byte to point at and gives -1.
    return line.isEmpty() ? -1 : line.size() - 1;
}

} // namespace

std::string INFFileData::verFilePathLocked(const std::string& dir) const
{
    // The vehicle name becomes both the folder and the file name, so only a plain name may enter
    // the path. Callers have to test for the empty string before they use the result.
    const std::string name = vehicleNameLocked();
    if (!packagepath::isPlainName(name))
        return std::string();
    return dir + "/" + name + "/" + name + ".ver";
}

// Takes the shared lock itself, so code that already holds mMutex must call verFilePathLocked
// instead: locking a shared_mutex twice in one thread is undefined.
std::string INFFileData::getVerFilePath(const std::string& dir) const
{
    std::shared_lock<std::shared_mutex> lock(mMutex);
    return verFilePathLocked(dir);
}

// Composes the whole journal in memory under one shared lock, so that header and entries come from
// the same description even if another thread parses a new one meanwhile. The file work follows
// after the lock is released. Nothing is returned: a refused field or a failed write shows only in
// the log.
void INFFileData::createVerFile(const std::string& dir) const
{
    const char* tag = LOG_TAG_HERE();
    std::string header;
    std::string entries;
    std::string path;
    {
        std::shared_lock<std::shared_mutex> lock(mMutex);
        path = verFilePathLocked(dir);
        LOG_PRINT(LOG_INFO, "verFilePath: %s, mVectorDownloadInfo.size: %d", path.c_str(), mContent->entryCount());
        if (path.empty()) {
            LOG_PRINT(LOG_ERROR, "vehicle name \"%s\" is not a plain name", vehicleNameLocked().c_str());
            return;
        }
        const std::string& sw = mVehicleInfo.swVersion;
        // Only the part of swVersion before its first "|" is recorded, so "1.2|x" becomes "1.2"
        // and passes the field check below. Without a "|", find gives npos and substr keeps the
        // whole text.
        const std::string headerFields[] = {headerValueLocked("UPDATE_VERSION"), sw.substr(0, sw.find('|')),
                                            mVehicleInfo.brand, vehicleNameLocked(), mVehicleInfo.m_code};
        header = "+|";
        for (const std::string& field : headerFields) {
            // One bad field refuses the whole journal, and since no file has been opened yet,
            // nothing is left half written.
            if (!isJournalField(field)) {
                LOG_PRINT(LOG_ERROR, "journal field holds a separator: %s", field.c_str());
                return;
            }
            header += stringFormat("%s|", field.c_str());
        }
        // The flag has to stay the last byte before the line end, because headerFlagOffset finds
        // it there.
        header += stringFormat("%c\n", '0');
        // Lines are written in index order, so entry k is on the k-th line after the header,
        // counted from 0. checkVerFileVectorFlagStatus depends on that order. An entry line looks
        // like "Car\sub|a.bin|3|-1|2048|0".
        for (int k = 0; k < mContent->entryCount(); ++k) {
            const std::string destination = verFileDestinationLocked(k);
            const std::string name = entryValueLocked(k, "AG_FILENAME", tag);
            if (!isJournalField(destination) || !isJournalField(name)) {
                LOG_PRINT(LOG_ERROR, "journal field of entry %d holds a separator", k);
                return;
            }
            // Numbers go in canonical form, as every reader reads them.
            entries += stringFormat("%s|%s|%d|%lld|%lld|%c\n", destination.c_str(), name.c_str(),
                                    entryIntLocked(k, "AG_VER", tag),
                                    static_cast<long long>(entryCrcLocked(k, tag)),
                                    static_cast<long long>(entryInt64Locked(k, "AG_FILESIZE", tag)), '0');
        }
    }
    // An existing journal is kept as it is, since its flags record progress that the truncating
    // open below would wipe out.
    if (fileExists(path)) {
        LOG_PRINT(LOG_INFO, "%s is created already", path.c_str());
        return;
    }
    // QFile does not create folders, so dir/Vehicle must exist by now or the open fails.
    QFile file;
    if (!openFile(file, path, QIODevice::WriteOnly | QIODevice::Truncate)) {
        LOG_PRINT(LOG_ERROR, "verFileStream not opened: %s", path.c_str());
        return;
    }
    if (file.write(header.data(), static_cast<qint64>(header.size())) != static_cast<qint64>(header.size()) ||
        file.write(entries.data(), static_cast<qint64>(entries.size())) != static_cast<qint64>(entries.size()) ||
        !file.flush()) {
        LOG_PRINT(LOG_ERROR, "verFileStream.write fail: %d (%s): %s", static_cast<int>(file.error()),
                  qPrintable(file.errorString()), path.c_str());
    }
}

// Tells two failures apart: '\0' means that there is no journal or no usable vehicle name, while
// '0' also covers a journal that exists but cannot be opened or has no readable header flag.
char INFFileData::getVerFileHeaderFlag(const std::string& dir) const
{
    const std::string path = getVerFilePath(dir);
    if (path.empty() || !fileExists(path)) {
        LOG_PRINT(LOG_ERROR, "%s not exist", path.c_str());
        return '\0';
    }
    char flag = '0';
    QFile file;
    if (!openFile(file, path, QIODevice::ReadOnly)) {
        LOG_PRINT(LOG_ERROR, "verFileStream not opened: %s", path.c_str());
    } else {
        char byte = 0;
        const qint64 offset = headerFlagOffset(file);
        if (offset >= 0 && file.seek(offset) && file.read(&byte, 1) == 1)
            flag = byte;
        else
            LOG_PRINT(LOG_ERROR, "verFileStream.read fail: %lld", static_cast<long long>(offset));
    }
    LOG_PRINT(LOG_INFO, "verFileHeaderFlag: %c", flag);
    return flag;
}

void INFFileData::setVerFileHeaderFlag(const std::string& dir, char flag) const
{
    const char* tag = LOG_TAG_HERE();
    const std::string path = getVerFilePath(dir);
    LOG_PRINT(LOG_INFO, "verFilePath: %s, %c", path.c_str(), flag);
    if (path.empty() || !fileExists(path)) {
        LOG_PRINT(LOG_ERROR, "%s not exist", path.c_str());
        return;
    }
    // The offset is looked up through a read-only handle whose scope ends before writeByteAt opens
    // the same file for writing.
    qint64 offset = -1;
    {
        QFile file;
        if (openFile(file, path, QIODevice::ReadOnly))
            offset = headerFlagOffset(file);
    }
    if (offset < 0) {
        LOG_PRINT(LOG_ERROR, "%s has no header line", path.c_str());
        return;
    }
    writeByteAt(path, offset, flag, tag);
}

// Both keys must match exactly what was passed to setVerFileVectorFlagOffset, separators included.
// An unknown pair gives -1, which setVerFileVectorFlag takes as a reason not to write.
int INFFileData::getVerFileVectorFlagOffset(const std::string& destination, const std::string& file) const
{
    std::shared_lock<std::shared_mutex> lock(mMutex);
    const auto folder = mVerFileVectorFlagOffsets.find(destination);
    if (folder == mVerFileVectorFlagOffsets.end())
        return -1;
    const auto entry = folder->second.find(file);
    return entry == folder->second.end() ? -1 : entry->second;
}

void INFFileData::setVerFileVectorFlagOffset(const std::string& destination, const std::string& file, int offset)
{
    std::unique_lock<std::shared_mutex> lock(mMutex);
    // A second call with the same destination and file replaces the earlier offset, so two entries
    // that share both can have only one flag position on record.
    mVerFileVectorFlagOffsets[destination][file] = offset;
}

// The offsets are byte positions in one particular journal. Once they are cleared,
// setVerFileVectorFlag changes nothing until new ones are recorded.
void INFFileData::clearVerFileVectorFlagOffsets()
{
    std::unique_lock<std::shared_mutex> lock(mMutex);
    mVerFileVectorFlagOffsets.clear();
}

void INFFileData::setVerFileVectorFlag(const std::string& dir, const std::string& destination,
                                       const std::string& file, char flag) const
{
    const char* tag = LOG_TAG_HERE();
    LOG_PRINT(LOG_INFO, "%s\\%s: %c", destination.c_str(), file.c_str(), flag);
    const std::string path = getVerFilePath(dir);
    if (path.empty() || !fileExists(path)) {
        LOG_PRINT(LOG_ERROR, "%s not exist", path.c_str());
        return;
    }
    // The position comes from the recorded offsets, not from searching the file. They must
    // therefore belong to the journal under `dir`: writeByteAt checks only that the offset lies
    // inside the file.
    const int offset = getVerFileVectorFlagOffset(destination, file);
    if (offset < 0) {
        LOG_PRINT(LOG_ERROR, "no flag offset for %s\\%s", destination.c_str(), file.c_str());
        return;
    }
    writeByteAt(path, offset, flag, tag);
}

// Walks the journal in step with the loaded description, not by folder or name. With three
// entries, flags "1" and "0" and no third line, the result is 2. A description without entries
// gives 0.
int INFFileData::checkVerFileVectorFlagStatus(const std::string& path) const
{
    if (!fileExists(path)) {
        LOG_PRINT(LOG_ERROR, "%s not exist", path.c_str());
        return -1;
    }
    QFile file;
    if (!openFile(file, path, QIODevice::ReadOnly)) {
        LOG_PRINT(LOG_ERROR, "verFileStream not opened: %s", path.c_str());
        return -1;
    }
    file.readLine();
    // The loop is bounded by the entries of the description, so records that
    // addVerFileDblDecomVector appended below them are not counted.
    const int entries = getEntryCount();
    int count = 0;
    int unread = 0;
    for (int k = 0; k < entries; ++k) {
        QByteArray line = file.atEnd() ? QByteArray() : file.readLine();
        if (line.endsWith('\n'))
            line.chop(1);
        if (line.endsWith('\r'))
            line.chop(1);
        // Only a line read as the journal writes it can say "complete"; a
        // missing one (a journal cut short, or lines not ended by "\n")
        // leaves its entry open.
        journalchecks::JournalEntryLine entry;
        if (journalchecks::readJournalEntryLine(line.toStdString(), entry) != journalchecks::JournalLineRead::Entry) {
            // Only the first unreadable line is logged by itself; the rest appear in the total
            // after the loop.
            if (unread++ == 0)
                LOG_PRINT(LOG_ERROR, "getline(%s) fail: %d", path.c_str(), k);
            ++count;
        } else if (entry.flag != '1') {
            ++count;
        }
    }
    if (unread > 0)
        LOG_PRINT(LOG_ERROR, "%d of %d entry lines not readable: counted as not complete", unread, entries);
    LOG_PRINT(LOG_INFO, "countUncompletedVerFileVectorFlag: %d", count);
    return count;
}

void INFFileData::addVerFileDblDecomVector(const std::string& dir,
                                           const std::vector<DblDecomJournalFile>& files) const
{
    // Two appends must not interleave.
    static std::mutex appendMutex;
    // Being static, the mutex is shared by all INFFileData objects, so two copies that name the
    // same journal also take turns.
    std::lock_guard<std::mutex> appendLock(appendMutex);

    const std::string path = getVerFilePath(dir);
    LOG_PRINT(LOG_INFO, "verFilePath: %s, %d", path.c_str(), static_cast<int>(files.size()));
    if (path.empty() || !fileExists(path)) {
        LOG_PRINT(LOG_ERROR, "%s not exist", path.c_str());
        return;
    }
    std::string lines;
    for (const DblDecomJournalFile& record : files) {
        const QFileInfo source(QString::fromStdString(record.sourcePath));
        // With `dir` "/d" and the file "/d/Car/sub/a.bin", the folder is "/d/Car/sub" and the
        // journal gets "Car\sub". Testing for "/" right after `dir` keeps "/d2/Car" from passing
        // as inside "/d". It also means that `dir` must not end in "/", and a file directly in
        // `dir` is skipped.
        const std::string folder = source.path().toStdString();
        const std::string name = source.fileName().toStdString();
        // The folder relative to the download folder; a file outside it has
        // no place in this journal.
        if (folder.size() <= dir.size() + 1 || folder.compare(0, dir.size(), dir) != 0 || folder[dir.size()] != '/') {
            LOG_PRINT(LOG_ERROR, "%s is not inside %s", record.sourcePath.c_str(), dir.c_str());
            continue;
        }
        std::string relative = folder.substr(dir.size() + 1);
        for (char& c : relative)
            if (c == '/')
                c = '\\';
        if (!isJournalField(relative) || !isJournalField(name) || record.totalBytes < 0) {
            LOG_PRINT(LOG_ERROR, "%s cannot be journalled", record.sourcePath.c_str());
            continue;
        }
        // The record carries only a size, so version and CRC are written as 0, and the flag is "1"
        // from the start: "Car\sub|a.bin|0|0|2048|1".
        lines += stringFormat("%s|%s|%d|%d|%lld|%c\n", relative.c_str(), name.c_str(), 0, 0,
                              static_cast<long long>(record.totalBytes), '1');
    }
    QFile file;
    if (!openFile(file, path, QIODevice::ReadWrite)) {
        LOG_PRINT(LOG_ERROR, "verFileStream not opened: %s", path.c_str());
        return;
    }
    // After a journal that ends in a line end, the leading "\n" makes a blank line between the
    // entries and the appended records. verifyVerfile stops at that line, so the records are not
    // held against the description. It is written even when no record qualified.
    const std::string bytes = "\n" + lines;
    // A file opened with ReadWrite starts at position 0, so without this seek the records would
    // overwrite the header.
    if (!file.seek(file.size()) ||
        file.write(bytes.data(), static_cast<qint64>(bytes.size())) != static_cast<qint64>(bytes.size())) {
        LOG_PRINT(LOG_ERROR, "verFileStream.write fail: %d (%s): %s", static_cast<int>(file.error()),
                  qPrintable(file.errorString()), path.c_str());
    }
}
