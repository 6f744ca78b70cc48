#include "platform/archive/Zminizip.h"

#include <chrono>
#include <cstring>
#include <algorithm>
#include <filesystem>
#include <map>
#include <new>
#include <system_error>
#include <thread>

#include <zlib.h>

#include "events/ErrorDetail.h"
#include "foundation/Log.h"
#include "os/Files.h"
#include "events/HDownloadState.h"
#include "platform/archive/DblDecomTable.h"
#include "platform/archive/EntryName.h"

namespace {

std::int64_t fileSizeOf(const std::string& path)
{
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    return ec ? -1 : static_cast<std::int64_t>(size);
}

bool exists(const std::string& path)
{
    std::error_code ec;
    return std::filesystem::exists(path, ec);
}

void removeFile(const std::string& path)
{
    std::error_code ec;
    std::filesystem::remove(path, ec);
}

std::string lowerCase(std::string text)
{
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return text;
}

std::string joinComponents(const std::vector<std::string>& components)
{
    std::string out;
    for (const auto& c : components) {
        if (!out.empty())
            out += '/';
        out += c;
    }
    return out;
}

} // namespace

Zminizip::Zminizip(ArchiveTimings timings) : mTimings(std::move(timings)), mProgressHandler(new Handler) {}

Zminizip::~Zminizip()
{
    stopProgress();
    closeUnZipFile();
}

void Zminizip::stopProgress()
{
    if (mProgressHandler) {
        mProgressHandler->removeAll();
        mProgressHandler.reset();
    }
}

bool Zminizip::openUnzipFile(std::string archivePath)
{
    closeUnZipFile();
    std::string error;
    mArchivePath = INFFileData::utf8ToAnsi(archivePath);
    mOpenError.clear();
    if (!mUnzipFile.open(mArchivePath, error, mVolumeCount)) {
        // The reason is taken where the open failed: errno is long gone by
        // the time a caller logs.
        mOpenError = error;
        LOG_PRINT(LOG_ERROR, "%s", error.c_str());
        return false;
    }
    return true;
}

bool Zminizip::closeUnZipFile()
{
    if (!mUnzipFile.isOpen())
        return false;
    return mUnzipFile.close();
}

std::int64_t Zminizip::getUncompressedSize(const std::string& archivePath)
{
    const char* tag = "Zminizip::getUncompressedSize";
    ZipReader reader;
    std::string error;
    if (!reader.open(INFFileData::utf8ToAnsi(archivePath), error)) {
        logPrint(LOG_ERROR, tag, "openUnzipFile(%s) fail", archivePath.c_str());
        return -1;
    }
    int rc = reader.goToFirstEntry();
    if (rc != 0) {
        logPrint(LOG_ERROR, tag, "unzGoToFirstFile(%s, 0x%X) fail", archivePath.c_str(), static_cast<unsigned>(rc));
        return -1;
    }
    std::int64_t total = 0;
    for (; rc == 0; rc = reader.goToNextEntry()) {
        ZipEntryInfo info;
        const int infoRc = reader.entryInfo(info);
        if (infoRc != 0) {
            logPrint(LOG_ERROR, tag, "unzGetCurrentFileInfo(%s, 0x%X) fail", archivePath.c_str(),
                     static_cast<unsigned>(infoRc));
            return -1;
        }
        // Sizes come from the archive: their sum is checked.
        if (info.uncompressedSize > static_cast<std::uint64_t>(INT64_MAX)
            || __builtin_add_overflow(total, static_cast<std::int64_t>(info.uncompressedSize), &total)) {
            logPrint(LOG_ERROR, tag, "%s: the sizes of its entries do not fit a 64-bit size", archivePath.c_str());
            return -1;
        }
    }
    if (rc != ZipReader::kEndOfList) {
        logPrint(LOG_ERROR, tag, "unzGoToNextFile(%s, 0x%X) fail", archivePath.c_str(), static_cast<unsigned>(rc));
        return -1;
    }
    logPrint(LOG_INFO, tag, "%s uncompressed size: %lld", archivePath.c_str(), static_cast<long long>(total));
    return total;
}

void Zminizip::setLastError(int error)
{
    std::lock_guard<std::mutex> lock(mErrorMutex);
    if (mLastError == 0)
        mLastError = error;
}

bool Zminizip::unzipFiles(std::string targetPath, bool overwrite)
{
    const char* tag = "Zminizip::unzipFiles";
    if (targetPath.empty() || !mUnzipFile.isOpen()) {
        logPrint(LOG_ERROR, tag, "targetPath size: %d, mUnzipFile: 0x%X", static_cast<int>(targetPath.size()),
                 mUnzipFile.isOpen() ? 1u : 0u);
        return false;
    }
    logPrint(LOG_DEBUG, tag, "targetPath: %s, overwrite: %d", targetPath.c_str(), overwrite ? 1 : 0);

    os::ConfinedDir target;
    const int openRc = target.open(targetPath);
    if (openRc != 0) {
        logPrint(LOG_ERROR, tag, "Unable to create directory %s: %d", targetPath.c_str(), openRc);
        return false;
    }
    std::vector<FileWork> files;
    mTopNames.clear();
    if (!listEntries(target, files))
        return false;
    const int outputRc = mPartialOutput.prepare(target, {mTopNames.begin(), mTopNames.end()});
    if (outputRc != 0) {
        logPrint(LOG_ERROR, tag, "no place for the partial files in %s: %s", targetPath.c_str(),
                 os::errorWithText(outputRc).c_str());
        return false;
    }
    mWrittenFiles.clear();
    const bool ok = extractInParallel(targetPath, files);
    mPartialOutput.finish(target);
    if (ok)
        return true;
    // An archive that fails part-way leaves nothing of it behind.
    for (const auto& written : mWrittenFiles)
        target.removeFile(written);
    mWrittenFiles.clear();
    return false;
}

// Checks every entry before anything is written (names, links, encryption),
// creates the folders, and lists the files to write, one work item per name.
bool Zminizip::listEntries(os::ConfinedDir& target, std::vector<FileWork>& files)
{
    const char* tag = "Zminizip::unzipFiles";
    int rc = mUnzipFile.goToFirstEntry();
    if (rc != 0) {
        logPrint(LOG_ERROR, tag, "targetPath false");
        mLastError = rc;
        return false;
    }
    std::map<std::vector<std::string>, std::size_t> byName;
    std::vector<std::string> components;
    for (; rc == 0 && !mStopUnZip; rc = mUnzipFile.goToNextEntry()) {
        ZipEntryInfo info;
        const int infoRc = mUnzipFile.entryInfo(info);
        if (infoRc != 0) {
            if (infoRc == ZipReader::kNameTooLong)
                logPrint(LOG_ERROR, tag, "entry name longer than %zu bytes", ZipReader::kMaxNameLength);
            else if (infoRc == ZipReader::kZip64Unsupported)
                logPrint(LOG_ERROR, tag, "entry beyond 4 GiB (zip64) cannot be read by this zip library");
            logPrint(LOG_ERROR, tag, "unzGetCurrentFileInfo() fail");
            mLastError = infoRc;
            return false;
        }
        std::string reason;
        if (!entryname::split(info.name, components, reason)) {
            logPrint(LOG_ERROR, tag, "entry refused (%s): %s", reason.c_str(), info.name.c_str());
            return false;
        }
        if (info.symlink) {
            logPrint(LOG_ERROR, tag, "entry refused (symbolic link): %s", info.name.c_str());
            return false;
        }
        if (info.encrypted) {
            logPrint(LOG_ERROR, tag, "entry refused (encrypted, no password): %s", info.name.c_str());
            return false;
        }
        // Folders are made here, once: the workers only write files.
        std::vector<std::string> folder = components;
        if (!info.directory && !folder.empty())
            folder.pop_back();
        if (!folder.empty()) {
            const int dirRc = target.makeDirs(folder);
            if (dirRc != 0) {
                logPrint(LOG_ERROR, tag, "Unable to create directory %s: %d", info.name.c_str(), dirRc);
                return false;
            }
        }
        mTopNames.insert(lowerCase(components.front()));
        if (info.directory)
            continue;
        const auto found = byName.emplace(components, files.size());
        if (found.second)
            files.push_back(FileWork{components, {}});
        files[found.first->second].entries.push_back(mUnzipFile.entryIndex());
    }
    if (rc != 0 && rc != ZipReader::kEndOfList) {
        logPrint(LOG_ERROR, tag, "unzGoToNextFile() fail: %d", rc);
        mLastError = rc;
        return false;
    }
    return true;
}

// Writes the listed files with a few workers, each with a reader of its own
// over the same volumes; the first failure stops the others.
bool Zminizip::extractInParallel(const std::string& targetPath, const std::vector<FileWork>& files)
{
    const char* tag = "Zminizip::unzipFiles";
    const unsigned workers = static_cast<unsigned>(
        std::min<std::size_t>(files.size(), std::clamp(std::thread::hardware_concurrency(), 1u, 8u)));
    std::atomic<std::size_t> next {0};
    std::atomic<bool> failed {false};
    std::atomic<bool> expectedWritten {false};
    std::atomic<unsigned> workerNumber {0};
    auto work = [&] {
        ZipReader reader;
        os::ConfinedDir target;
        std::string error;
        std::unique_ptr<char[]> buffer(new (std::nothrow) char[kBufferSize]);
        if (!buffer) {
            logPrint(LOG_ERROR, tag, "Error allocating memory\n");
            failed = true;
            return;
        }
        if (!reader.open(mArchivePath, error, mVolumeCount)) {
            logPrint(LOG_ERROR, tag, "%s", error.c_str());
            setLastError(-1);
            failed = true;
            return;
        }
        if (const int rc = target.open(targetPath)) {
            logPrint(LOG_ERROR, tag, "Unable to create directory %s: %d", targetPath.c_str(), rc);
            failed = true;
            return;
        }
        PartialOutput::Writer output(mPartialOutput, target, workerNumber++);
        for (std::size_t i = next++; i < files.size() && !failed && !mStopUnZip; i = next++) {
            for (const std::uint64_t entry : files[i].entries) {
                ZipEntryInfo info;
                int rc = reader.goToEntry(entry);
                if (rc == 0)
                    rc = reader.entryInfo(info);
                if (rc != 0) {
                    logPrint(LOG_ERROR, tag, "unzGetCurrentFileInfo() fail");
                    setLastError(rc);
                    failed = true;
                    return;
                }
                if (!extractEntry(reader, output, files[i].components, info, buffer.get())) {
                    failed = true;
                    return;
                }
            }
            if (!mExpectedEntry.empty() && files[i].components == mExpectedEntry)
                expectedWritten = true;
        }
    };
    std::vector<std::thread> threads;
    for (unsigned i = 1; i < workers; ++i)
        threads.emplace_back(work);
    if (workers > 0)
        work();
    for (auto& thread : threads)
        thread.join();
    if (failed)
        return false;
    mExpectedEntryFound = expectedWritten && !mStopUnZip;
    return true;
}

bool Zminizip::extractEntry(ZipReader& reader, PartialOutput::Writer& output,
                            const std::vector<std::string>& components, const ZipEntryInfo& info, char* buffer)
{
    const char* tag = "Zminizip::unzipFiles";
    if (reader.openEntry() != 0) {
        logPrint(LOG_ERROR, tag, "unzOpenCurrentFile() fail");
        return false;
    }
    // Written where no entry can name it and given its name only once it
    // is whole: a kill or a failure leaves no file that looks complete (an
    // inner archive above all, whose presence starts its pass).
    os::OutputFile out;
    const int createRc = output.create(components, out);
    if (createRc != 0) {
        logPrint(LOG_ERROR, tag, "error %s in opening file: %s", os::errorWithText(createRc).c_str(), info.name.c_str());
        reader.closeEntry();
        return false;
    }
    int n = 0;
    int writeRc = 0;
    std::uint64_t written = 0;
    uLong crc = crc32(0L, Z_NULL, 0);
    bool stopped = false;
    bool tooLong = false;
    for (;;) {
        if (mStopUnZip) {
            stopped = true;
            break;
        }
        n = reader.readEntry(buffer, static_cast<unsigned>(kBufferSize));
        if (n <= 0)
            break;
        // Never more than the size the archive declares: data beyond it is
        // damage (or a bomb), and none of it reaches the disk.
        if (static_cast<std::uint64_t>(n) > info.uncompressedSize - written) {
            tooLong = true;
            break;
        }
        writeRc = out.write(buffer, static_cast<std::size_t>(n));
        if (writeRc != 0)
            break;
        // The CRC of the bytes on their way to the disk, not the one the
        // archive records, is what the entry is checked against.
        crc = crc32(crc, reinterpret_cast<const Bytef*>(buffer), static_cast<uInt>(n));
        mReadTotalSize += n;
        written += static_cast<std::uint64_t>(n);
    }
    bool ok = true;
    if (writeRc != 0) {
        logPrint(LOG_ERROR, tag, "error %s in writing extracted file: %s", os::errorWithText(writeRc).c_str(),
                 info.name.c_str());
        ok = false;
    } else if (n < 0) {
        logPrint(LOG_ERROR, tag, "unzReadCurrentFile() < 0, %d", n);
        setLastError(n);
        ok = false;
    } else if (tooLong || (!stopped && written != info.uncompressedSize)) {
        // The stream ended before the size the archive records, or goes on
        // beyond it: damaged data the library lets pass without a CRC check.
        logPrint(LOG_ERROR, tag, "unzReadCurrentFile() < 0, %d (%s: %s %llu bytes declared)", Z_DATA_ERROR,
                 info.name.c_str(), tooLong ? "more data than the" : "less data than the",
                 static_cast<unsigned long long>(info.uncompressedSize));
        setLastError(Z_DATA_ERROR);
        ok = false;
    }
    // A stop before the entry's end leaves it incomplete, but is no error.
    const bool stoppedInside = stopped && ok;
    const int entryRc = reader.closeEntry();
    if (ok && !stoppedInside && entryRc != 0) {
        logPrint(LOG_ERROR, tag, "unzCloseCurrentFile() fail");
        setLastError(entryRc);
        ok = false;
    }
    if (ok && !stoppedInside && static_cast<std::uint32_t>(crc) != info.crc) {
        logPrint(LOG_ERROR, tag, "%s: the bytes written have the CRC %u, the archive records %u", info.name.c_str(),
                 static_cast<unsigned>(crc), info.crc);
        setLastError(ZipReader::kCrcError);
        ok = false;
    }
    if (ok && !stoppedInside) {
        const int commitRc = output.commit(out, components);
        if (commitRc == 0) {
            std::lock_guard<std::mutex> lock(mErrorMutex);
            mWrittenFiles.push_back(components);
            // A repeated name is written in archive order: the last entry's
            // bytes are the file's.
            if (!mExpectedEntry.empty() && components == mExpectedEntry)
                mCurrentFileCrc = static_cast<std::uint32_t>(crc);
            return true;
        }
        logPrint(LOG_ERROR, tag, "error %s in naming extracted file: %s", os::errorWithText(commitRc).c_str(),
                 info.name.c_str());
        return false;
    }
    // A file cut short by an error or a stop is no file of the package.
    output.discard(out);
    return ok && stoppedInside;
}

unsigned Zminizip::tickMs() const
{
    return static_cast<unsigned>(std::max<std::chrono::milliseconds::rep>(1, mTimings.progressTick.count()));
}

void Zminizip::loopForCheckingProgress(int index, ProgressCallback callback)
{
    progressTick(mProgressHandler.get(), index, std::move(callback));
}

// Runs on the progress handler, which it is handed so that it never reads
// mProgressHandler while the unzip thread takes it down.
void Zminizip::progressTick(Handler* handler, int index, ProgressCallback callback)
{
    if (mReadTotalSize >= mTotalUnCompressdSize)
        return;
    const std::int64_t delta = mReadTotalSize - mReportedSize;
    callback(ArchiveStateProgress, index, delta, mTotalUnCompressdSize);
    mReportedSize += delta;
    if (handler)
        handler->postDelayed([this, handler, index, callback] { progressTick(handler, index, callback); },
                             tickMs());
}

DownloadErrorInfo Zminizip::startUnZip(const std::string& archivePath, const std::string& destPath,
                                       ProgressCallback callback, int index, const INFFileData& inf)
{
    return startUnZip(archivePath, destPath, std::move(callback), inf.getINFFileInfo(index), inf);
}

DownloadErrorInfo Zminizip::startUnZip(const std::string& archivePath, const std::string& destPath,
                                       ProgressCallback callback, const INFFileInfo& entry, const INFFileData& inf)
{
    const char* tag = "Zminizip::startUnZip";
    const int index = entry.index;
    const std::string& name = entry.agFileName;
    mTotalUnCompressdSize = entry.agFileSize;
    mReadTotalSize = 0;
    mReportedSize = 0;
    mExpectedEntry.clear();
    mExpectedEntryFound = false;
    mCurrentFileCrc = 0;
    if (!mProgressHandler)
        mProgressHandler.reset(new Handler);
    Handler* progress = mProgressHandler.get();
    progress->postDelayed([this, progress, index, callback] { progressTick(progress, index, callback); }, tickMs());

    std::string zipPath = archivePath;
    std::string targetPath = destPath;
    if (dbldecom::isDblDecomFile(name)) {
        const std::string dir = std::filesystem::path(archivePath).parent_path().string();
        const std::string inner = entryname::join(dir, name);
        // The inner archive is named only once it is whole; one of another
        // size is no result of a first pass and is made again.
        if (exists(inner) && fileSizeOf(inner) != entry.agFileSize) {
            logPrint(LOG_ERROR, tag, "%s is not the inner archive of the package: made again", inner.c_str());
            removeFile(inner);
        }
        if (!exists(inner)) {
            logPrint(LOG_INFO, tag, "1st unzip double compressed file(%s)", name.c_str());
            mUnZipMode = 1;
        } else {
            logPrint(LOG_INFO, tag, "2nd unzip double compressed file(%s)", name.c_str());
            mUnZipMode = 2;
            zipPath = inner;
            targetPath = entryname::join(destPath, dbldecom::getDblDecomFolderName(name));
            // The inner archive's content is what this pass writes.
            mDblDecomTotalSize = getUncompressedSize(inner);
            mTotalUnCompressdSize = mDblDecomTotalSize > 0 ? mDblDecomTotalSize : 0;
            mDblDecomTotalSize = 0;
        }
    } else {
        mUnZipMode = 0;
    }
    const bool secondPass = mUnZipMode == 2;
    if (!secondPass) {
        std::string reason;
        if (!entryname::split(name, mExpectedEntry, reason))
            mExpectedEntry.clear();
    }

    logPrint(LOG_INFO, tag, "zipFilePath: %s, %lld, %d", zipPath.c_str(),
             static_cast<long long>(mTotalUnCompressdSize.load()), index);
    callback(ArchiveStateStarted, index, 0, 0);

    // The package is the set of volumes its entry names; an inner archive
    // is one file. Other files beside them are no part of it.
    mVolumeCount = secondPass ? 1 : std::max(1, entry.agNumSpan);
    bool opened = false;
    for (int attempt = 1; !opened; ++attempt) {
        opened = openUnzipFile(zipPath);
        if (opened || attempt >= mTimings.openAttempts)
            break;
        logPrint(LOG_ERROR, tag, "openUnzipFile(%s) fail: %s", zipPath.c_str(), mOpenError.c_str());
        mTimings.pause(mTimings.openRetryPause);
    }
    if (!opened) {
        logPrint(LOG_ERROR, tag, "openUnzipFile(%s) fail: %s", zipPath.c_str(), mOpenError.c_str());
        stopProgress();
        inf.deleteZippedFiles(index);
        mUnZipMode = 0;
        return DownloadErrorInfo(ArchiveStateOpenError);
    }

    const std::string extracted = entryname::join(destPath, name);
    if (!unzipFiles(targetPath, false)) {
        logPrint(LOG_ERROR, tag, "unzipFiles(%s) fail, last error: %d", zipPath.c_str(), mLastError);
        stopProgress();
        closeUnZipFile();
        // Damaged archive data (an inflate error, or a CRC the data does not
        // match) means the download is bad: its parts go, to be fetched again.
        if (mLastError == Z_DATA_ERROR || mLastError == ZipReader::kCrcError) {
            inf.deleteZippedFiles(index);
            removeFile(extracted);
            mLastError = 0;
        }
        mUnZipMode = 0;
        return DownloadErrorInfo(ArchiveStateOpenError).setDetail(ErrorDetail::ZipModule).setFileName(zipPath);
    }
    stopProgress();
    closeUnZipFile();
    if (mStopUnZip) {
        logPrint(LOG_INFO, tag, "minizip break");
        mUnZipMode = 0;
        return DownloadErrorInfo(ArchiveStateSuccess);
    }

    if (!secondPass) {
        const std::int64_t real = fileSizeOf(extracted);
        const std::int64_t expectedSize = entry.agFileSize;
        const std::uint32_t infCrc = crc32OfInfValue(entry.agFileCrc);
        // The named file is not what the INF says: the download is bad, its
        // parts and the file go, to be fetched again.
        const auto refuse = [&](int state, ErrorDetail detail, const std::string& fromInf, const std::string& local) {
            inf.deleteZippedFiles(index);
            removeFile(extracted);
            mUnZipMode = 0;
            return DownloadErrorInfo(state)
                .setDetail(detail)
                .setInfInformation(fromInf)
                .setLocalFileInformation(local)
                .setFileName(zipPath);
        };
        if (real != expectedSize) {
            logPrint(LOG_ERROR, tag, "sizeError real: %llu, fromINF: %llu",
                     static_cast<unsigned long long>(real < 0 ? 0 : real),
                     static_cast<unsigned long long>(expectedSize));
            return refuse(ArchiveStateSizeError, ErrorDetail::FileSize, std::to_string(expectedSize),
                          std::to_string(real));
        }
        if (!mExpectedEntryFound || mCurrentFileCrc != infCrc) {
            logPrint(LOG_ERROR, tag, "crcError fromMinizip: %u, fromINF: %u", mCurrentFileCrc, infCrc);
            return refuse(ArchiveStateCrcError, ErrorDetail::ZipCrc, std::to_string(infCrc),
                          std::to_string(mCurrentFileCrc));
        }
    }

    const std::int64_t rest = mReadTotalSize - mReportedSize;
    // The archive may hold more than the entry the total was taken from:
    // the closing events never report more bytes than their total.
    const std::int64_t total = std::max<std::int64_t>(mTotalUnCompressdSize, mReadTotalSize);
    if (mUnZipMode == 1) {
        mDblDecomTotalSize = getUncompressedSize(extracted);
        if (mDblDecomTotalSize > 0 && mTotalGrowth)
            mTotalGrowth(mDblDecomTotalSize);
        callback(ArchiveStateProgress, index, rest, total);
        callback(ArchiveStateFinish, index, 0, 0);
    } else {
        callback(ArchiveStateProgress, index, rest, total);
        callback(ArchiveStateFinish, index, mReadTotalSize, total);
    }
    mUnZipMode = 0;
    return DownloadErrorInfo(ArchiveStateSuccess);
}

bool Zminizip::makeDblDecomCopyFileInfo(std::string archivePath, std::string sourcePath, std::string destPath,
                                        std::vector<DblDecomCopyFileInfo>& list)
{
    const char* tag = "Zminizip::makeDblDecomCopyFileInfo";
    ZipReader reader;
    std::string error;
    if (!reader.open(INFFileData::utf8ToAnsi(archivePath), error)) {
        logPrint(LOG_ERROR, tag, "openUnzipFile(%s) fail", archivePath.c_str());
        return false;
    }
    list.clear();
    int rc = reader.goToFirstEntry();
    if (rc != 0) {
        logPrint(LOG_ERROR, tag, "unzGoToFirstFile(0x%X) fail, %s", static_cast<unsigned>(rc), archivePath.c_str());
        return false;
    }
    std::vector<std::string> components;
    for (; rc == 0; rc = reader.goToNextEntry()) {
        ZipEntryInfo info;
        if (reader.entryInfo(info) != 0) {
            logPrint(LOG_ERROR, tag, "zipFilePath %s ", archivePath.c_str());
            list.clear();
            return false;
        }
        std::string reason;
        if (!entryname::split(info.name, components, reason)) {
            logPrint(LOG_ERROR, tag, "entry refused (%s): %s", reason.c_str(), info.name.c_str());
            list.clear();
            return false;
        }
        if (info.directory)
            continue;
        if (info.uncompressedSize > static_cast<std::uint64_t>(INT64_MAX)) {
            logPrint(LOG_ERROR, tag, "entry size beyond 64 bits: %s", info.name.c_str());
            list.clear();
            return false;
        }
        const std::string relative = joinComponents(components);
        DblDecomCopyFileInfo record;
        record.fileTotalBytes = static_cast<std::int64_t>(info.uncompressedSize);
        record.sourcePath = sourcePath + "/" + relative;
        record.destPath = destPath + "/" + relative;
        record.fileCrc = 0;
        record.fileIndex = 0;
        list.push_back(std::move(record));
    }
    if (rc != ZipReader::kEndOfList) {
        logPrint(LOG_ERROR, tag, "zipFilePath %s ", archivePath.c_str());
        list.clear();
        return false;
    }
    return true;
}
