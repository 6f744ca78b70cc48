#include "platform/archive/Zminizip.h"

#include <chrono>
#include <cstring>
#include <algorithm>
#include <filesystem>
#include <new>
#include <optional>
#include <system_error>
#include <deque>
#include <string_view>
#include <thread>

#include <zlib.h>

#include "events/ErrorDetail.h"
#include "foundation/Log.h"
#include "os/Files.h"
#include "events/HDownloadState.h"
#include "platform/archive/DblDecomTable.h"
#include "platform/archive/EntryName.h"
#include "platform/archive/ZipEntryReader.h"
#include "platform/copy/FoldedNames.h"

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

// The archive `path` opened with its directory read; false (logged under
// the caller's words) when it cannot be read.
bool openArchive(const std::string& path, ZipVolumeSet& volumes, ZipDirectory& directory, std::string& error,
                 int volumeCount = 0)
{
    if (!volumes.open(path, error, volumeCount))
        return false;
    if (directory.read(volumes, error))
        return true;
    error += ": " + path;
    volumes.close();
    return false;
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
    mOpenError.clear();
    // The reason is taken where the open failed: errno is long gone by the
    // time a caller logs.
    if (!openArchive(INFFileData::utf8ToAnsi(archivePath), mVolumes, mDirectory, mOpenError, mVolumeCount)) {
        LOG_PRINT(LOG_ERROR, "%s", mOpenError.c_str());
        return false;
    }
    return true;
}

bool Zminizip::closeUnZipFile()
{
    if (!mVolumes.isOpen())
        return false;
    mVolumes.close();
    mDirectory = ZipDirectory();
    return true;
}

std::int64_t Zminizip::getUncompressedSize(const std::string& archivePath)
{
    ZipVolumeSet volumes;
    ZipDirectory directory;
    std::string error;
    if (!openArchive(INFFileData::utf8ToAnsi(archivePath), volumes, directory, error)) {
        LOG_PRINT(LOG_ERROR, "%s cannot be read: %s", archivePath.c_str(), error.c_str());
        return -1;
    }
    std::int64_t total = 0;
    for (const ZipEntry& entry : directory.entries()) {
        // Sizes come from the archive: their sum is checked.
        if (entry.uncompressedSize > static_cast<std::uint64_t>(INT64_MAX)
            || __builtin_add_overflow(total, static_cast<std::int64_t>(entry.uncompressedSize), &total)) {
            LOG_PRINT(LOG_ERROR, "%s: the sizes of its entries do not fit a 64-bit size", archivePath.c_str());
            return -1;
        }
    }
    LOG_PRINT(LOG_INFO, "%s uncompressed size: %lld", archivePath.c_str(), static_cast<long long>(total));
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
    if (targetPath.empty() || !mVolumes.isOpen()) {
        LOG_PRINT(LOG_ERROR, "nothing to unpack: target folder of %d characters, archive %s",
                  static_cast<int>(targetPath.size()), mVolumes.isOpen() ? "open" : "not open");
        return false;
    }
    LOG_PRINT(LOG_DEBUG, "unpacking into %s, overwrite: %d", targetPath.c_str(), overwrite ? 1 : 0);

    os::ConfinedDir target;
    const int openRc = target.open(targetPath);
    if (openRc != 0) {
        LOG_PRINT(LOG_ERROR, "Unable to create directory %s: %s", targetPath.c_str(),
                  os::errorWithText(openRc).c_str());
        return false;
    }
    mNameRule = os::drives::NameRule::forFolder(targetPath);
    FileList files;
    std::set<std::string> topKeys;
    if (!listEntries(targetPath, target, files, topKeys))
        return false;
    const int outputRc = mPartialOutput.prepare(target, mNameRule, topKeys);
    if (outputRc != 0) {
        LOG_PRINT(LOG_ERROR, "no place for the partial files in %s: %s", targetPath.c_str(),
                  os::errorWithText(outputRc).c_str());
        return false;
    }
    // Which files of the list this extraction has written so far (each
    // worker marks only the files it takes).
    std::vector<char> written(files.first.size(), 0);
    const bool ok = extractInParallel(targetPath, files, written);
    mPartialOutput.finish(target);
    if (ok)
        return true;
    // An archive that fails part-way leaves nothing of it behind.
    std::vector<std::string> components;
    std::string reason;
    for (std::size_t i = 0; i < written.size(); ++i)
        if (written[i] && entryname::split(std::string(mDirectory.name(mDirectory[files.first[i]])), components, reason))
            target.removeFile(components);
    return false;
}

// Checks every entry before anything is written (names, links, encryption,
// and the names against the rule of the target's file system: one it cannot
// hold, or two it takes for one without their being the same, refuse the
// archive), then creates the folders and lists the files to write, one per
// name. Nothing listed copies a name: names are those of the directory, and
// only a name that is not in its plain form ("a\\b", "a//b", "./a") is kept
// in that form until the list is made.
bool Zminizip::listEntries(const std::string& targetPath, os::ConfinedDir& target, FileList& files,
                           std::set<std::string>& topKeys)
{
    mExpectedFile = kNoEntry;
    if (mDirectory.size() == 0) {
        LOG_PRINT(LOG_ERROR, "the archive holds no entry");
        mLastError = ZipEntryReader::kBadEntry;
        return false;
    }
    // The plain form of every entry's name, in archive order.
    std::vector<std::string> plain(mDirectory.size());
    std::vector<char> folders(mDirectory.size(), 0);
    std::vector<std::string> components;
    std::string name;
    for (std::size_t i = 0; i < mDirectory.size() && !mStopUnZip; ++i) {
        const ZipEntry& entry = mDirectory[i];
        if (entry.nameLength > ZipDirectory::kMaxNameLength) {
            LOG_PRINT(LOG_ERROR, "entry refused (name longer than %zu bytes)", ZipDirectory::kMaxNameLength);
            mLastError = ZipReader::kNameTooLong;
            return false;
        }
        const std::string_view stored = mDirectory.name(entry);
        name.assign(stored.data(), stored.size());
        std::string reason;
        if (!entryname::split(name, components, reason)) {
            LOG_PRINT(LOG_ERROR, "entry refused (%s): %s", reason.c_str(), name.c_str());
            return false;
        }
        if (entry.symlink) {
            LOG_PRINT(LOG_ERROR, "entry refused (symbolic link): %s", name.c_str());
            return false;
        }
        if (entry.encrypted) {
            LOG_PRINT(LOG_ERROR, "entry refused (encrypted, no password): %s", name.c_str());
            return false;
        }
        plain[i] = joinComponents(components);
        folders[i] = entry.directory ? 1 : 0;
    }
    // The names as the target's file system sees them, all of them before
    // the first folder is made.
    const os::drives::NameRule& rule = mNameRule;
    copynames::FoldedNames names;
    names.setRule(rule, targetPath.size());
    copynames::Collision collision;
    if (!mStopUnZip && !names.claim(plain, collision, &folders)) {
        if (!collision.reason.empty())
            LOG_PRINT(LOG_ERROR, "entry refused (%s cannot hold it: %s): %s", rule.foldsCase() ? rule.fileSystem() : "the file system",
                      collision.reason.c_str(), collision.second.c_str());
        else
            LOG_PRINT(LOG_ERROR, "entries refused (one name on %s, which compares names by %s): %s and %s",
                      rule.foldsCase() ? rule.fileSystem() : "the file system",
                      rule.foldsCase() ? rule.source().c_str() : "their bytes", collision.first.c_str(),
                      collision.second.c_str());
        mLastError = ZipReader::kBadName;
        return false;
    }
    // (key of the file's name, entry) of every file entry; names that share
    // a key are the same name now (claimed above), written in archive order.
    std::vector<std::pair<std::string, std::size_t>> byName;
    std::vector<std::string> madeFolder;
    for (std::size_t i = 0; i < mDirectory.size() && !mStopUnZip; ++i) {
        components.clear();
        for (std::size_t start = 0; start <= plain[i].size();) {
            const std::size_t slash = std::min(plain[i].find('/', start), plain[i].size());
            components.push_back(plain[i].substr(start, slash - start));
            start = slash + 1;
        }
        // Folders are made here, once: the workers only write files.
        const std::size_t folderDepth = folders[i] ? components.size() : components.size() - 1;
        if (folderDepth > 0 && !(madeFolder.size() == folderDepth &&
                                 std::equal(madeFolder.begin(), madeFolder.end(), components.begin()))) {
            madeFolder.assign(components.begin(), components.begin() + static_cast<std::ptrdiff_t>(folderDepth));
            const int dirRc = target.makeDirs(madeFolder);
            if (dirRc != 0) {
                LOG_PRINT(LOG_ERROR, "Unable to create directory %s: %s", plain[i].c_str(),
                          os::errorWithText(dirRc).c_str());
                madeFolder.clear();
                return false;
            }
        }
        // The top names an entry uses, which the partial files' folder must not.
        topKeys.insert(rule.key(components.front()));
        if (!folders[i])
            byName.emplace_back(rule.pathKey(plain[i]), i);
    }
    plain = {};
    std::sort(byName.begin(), byName.end());
    std::vector<char> repeated(mDirectory.size(), 0);
    for (std::size_t k = 1; k < byName.size(); ++k) {
        if (byName[k].first != byName[k - 1].first)
            continue;
        if (files.next.empty())
            files.next.assign(mDirectory.size(), kNoEntry);
        files.next[byName[k - 1].second] = byName[k].second;
        repeated[byName[k].second] = 1;
    }
    std::size_t expectedEntry = kNoEntry;
    if (!mExpectedEntry.empty()) {
        // The entry the description names is the one the file system finds
        // under that name.
        const std::string expected = rule.pathKey(joinComponents(mExpectedEntry));
        const auto at = std::lower_bound(byName.begin(), byName.end(), std::make_pair(expected, std::size_t(0)));
        if (at != byName.end() && at->first == expected)
            expectedEntry = at->second;
    }
    byName = {};
    for (std::size_t i = 0; i < mDirectory.size() && !mStopUnZip; ++i) {
        if (mDirectory[i].directory || repeated[i])
            continue;
        if (i == expectedEntry)
            mExpectedFile = files.first.size();
        files.first.push_back(i);
    }
    return true;
}

// Writes the listed files with a few workers, all reading the one open
// archive and its directory; the first failure stops the others.
bool Zminizip::extractInParallel(const std::string& targetPath, const FileList& files, std::vector<char>& written)
{
    const unsigned workers = static_cast<unsigned>(
        std::min<std::size_t>(files.first.size(), std::clamp(std::thread::hardware_concurrency(), 1u, 8u)));
    std::atomic<std::size_t> next {0};
    std::atomic<bool> failed {false};
    std::atomic<bool> expectedWritten {false};
    std::atomic<unsigned> workerNumber {0};
    auto work = [&] {
        std::unique_ptr<ZipEntryReader> reader(new (std::nothrow) ZipEntryReader(mVolumes, kBufferSize));
        if (!reader) {
            LOG_PRINT(LOG_ERROR, "no memory for the buffers of an unpacking worker");
            setLastError(ZipEntryReader::kNoMemory);
            failed = true;
            return;
        }
        os::ConfinedDir target;
        if (const int rc = target.open(targetPath)) {
            LOG_PRINT(LOG_ERROR, "Unable to create directory %s: %s", targetPath.c_str(),
                      os::errorWithText(rc).c_str());
            failed = true;
            return;
        }
        PartialOutput::Writer output(mPartialOutput, target, workerNumber++);
        std::vector<std::string> components;
        std::string reason;
        for (std::size_t i = next++; i < files.first.size() && !failed && !mStopUnZip; i = next++) {
            // The names were checked when the list was made.
            entryname::split(std::string(mDirectory.name(mDirectory[files.first[i]])), components, reason);
            const bool expected = i == mExpectedFile;
            for (std::size_t entry = files.first[i]; entry != kNoEntry;
                 entry = files.next.empty() ? kNoEntry : files.next[entry]) {
                if (!extractEntry(*reader, output, components, mDirectory[entry], expected, written[i])) {
                    failed = true;
                    return;
                }
            }
            if (expected)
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

bool Zminizip::extractEntry(ZipEntryReader& reader, PartialOutput::Writer& output,
                            const std::vector<std::string>& components, const ZipEntry& entry, bool expected,
                            char& written)
{
    // Written where no entry can name it and given its name only once it
    // is whole: a kill or a failure leaves no file that looks complete (an
    // inner archive above all, whose presence starts its pass).
    os::OutputFile out;
    const int createRc = output.create(components, out);
    if (createRc != 0) {
        LOG_PRINT(LOG_ERROR, "error %s in opening file: %s", os::errorWithText(createRc).c_str(), nameOf(entry).c_str());
        return false;
    }
    int writeRc = 0;
    bool stopped = false;
    std::uint32_t crc = 0;
    // The CRC of the bytes on their way to the disk, not the one the
    // archive records, is what the entry is checked against.
    const int rc = reader.read(
        entry,
        [&](const char* data, std::size_t length) {
            writeRc = out.write(data, length);
            if (writeRc != 0)
                return writeRc;
            mReadTotalSize += static_cast<std::int64_t>(length);
            return 0;
        },
        [this] { return mStopUnZip.load(); }, stopped, crc);
    if (rc == 0 && stopped) {
        // A stop before the entry's end leaves it incomplete, but is no error.
        output.discard(out);
        return true;
    }
    if (rc != 0) {
        if (writeRc != 0) {
            LOG_PRINT(LOG_ERROR, "error %s in writing extracted file: %s", os::errorWithText(writeRc).c_str(),
                      nameOf(entry).c_str());
        } else if (rc == ZipEntryReader::kCrcError) {
            LOG_PRINT(LOG_ERROR, "%s: the bytes written have the CRC %u, the archive records %u", nameOf(entry).c_str(),
                      crc, entry.crc);
            setLastError(rc);
        } else if (rc == ZipEntryReader::kDataError) {
            LOG_PRINT(LOG_ERROR, "%s: damaged data (inflate error, or not the %llu bytes the archive declares)",
                      nameOf(entry).c_str(), static_cast<unsigned long long>(entry.uncompressedSize));
            setLastError(Z_DATA_ERROR);
        } else if (rc == ZipEntryReader::kBadEntry) {
            LOG_PRINT(LOG_ERROR, "%s cannot be read: a damaged local header, or a method (%u) other than stored or deflate",
                      nameOf(entry).c_str(), static_cast<unsigned>(entry.method));
            setLastError(rc);
        } else {
            LOG_PRINT(LOG_ERROR, "%s cannot be read from the archive: error %d", nameOf(entry).c_str(), rc);
            setLastError(rc);
        }
        // A file cut short by an error is no file of the package.
        output.discard(out);
        return false;
    }
    const int commitRc = output.commit(out, components);
    if (commitRc != 0) {
        LOG_PRINT(LOG_ERROR, "error %s in naming extracted file: %s", os::errorWithText(commitRc).c_str(),
                  nameOf(entry).c_str());
        return false;
    }
    written = 1;
    // A repeated name is written in archive order: the last entry's bytes
    // are the file's (one worker writes all of a name's entries).
    if (expected)
        mCurrentFileCrc = crc;
    return true;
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
    const int index = entry.index;
    beginProgress(entry, callback);
    std::string zipPath = archivePath;
    std::string targetPath = destPath;
    choosePass(entry, archivePath, destPath, zipPath, targetPath);
    const bool secondPass = mUnZipMode == 2;
    if (!secondPass) {
        std::string reason;
        if (!entryname::split(entry.agFileName, mExpectedEntry, reason))
            mExpectedEntry.clear();
    }

    LOG_PRINT(LOG_INFO, "zipFilePath: %s, %lld, %d", zipPath.c_str(),
             static_cast<long long>(mTotalUnCompressdSize.load()), index);
    callback(ArchiveStateStarted, index, 0, 0);

    // The package is the set of volumes its entry names; an inner archive
    // is one file. Other files beside them are no part of it.
    mVolumeCount = secondPass ? 1 : std::max(1, entry.agNumSpan);
    if (!openWithRetries(zipPath)) {
        LOG_PRINT(LOG_ERROR, "openUnzipFile(%s) fail: %s", zipPath.c_str(), mOpenError.c_str());
        stopProgress();
        inf.deleteZippedFiles(index);
        mUnZipMode = 0;
        return DownloadErrorInfo(ArchiveStateOpenError);
    }

    const std::string extracted = entryname::join(destPath, entry.agFileName);
    if (!unzipFiles(targetPath, false))
        return unpackFailed(zipPath, extracted, index, inf);
    stopProgress();
    closeUnZipFile();
    if (mStopUnZip) {
        LOG_PRINT(LOG_INFO, "minizip break");
        mUnZipMode = 0;
        return DownloadErrorInfo(ArchiveStateSuccess);
    }
    if (!secondPass) {
        if (std::optional<DownloadErrorInfo> refusal = notTheNamedFile(entry, extracted, zipPath, inf))
            return *refusal;
    }
    reportEnd(callback, index, extracted);
    mUnZipMode = 0;
    return DownloadErrorInfo(ArchiveStateSuccess);
}

void Zminizip::beginProgress(const INFFileInfo& entry, const ProgressCallback& callback)
{
    const int index = entry.index;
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
}

void Zminizip::choosePass(const INFFileInfo& entry, const std::string& archivePath, const std::string& destPath,
                          std::string& zipPath, std::string& targetPath)
{
    const std::string& name = entry.agFileName;
    if (!dbldecom::isDblDecomFile(name)) {
        mUnZipMode = 0;
        return;
    }
    const std::string dir = std::filesystem::path(archivePath).parent_path().string();
    const std::string inner = entryname::join(dir, name);
    // The inner archive is named only once it is whole; one of another
    // size is no result of a first pass and is made again.
    if (exists(inner) && fileSizeOf(inner) != entry.agFileSize) {
        LOG_PRINT(LOG_ERROR, "%s is not the inner archive of the package: made again", inner.c_str());
        removeFile(inner);
    }
    if (!exists(inner)) {
        LOG_PRINT(LOG_INFO, "1st unzip double compressed file(%s)", name.c_str());
        mUnZipMode = 1;
        return;
    }
    LOG_PRINT(LOG_INFO, "2nd unzip double compressed file(%s)", name.c_str());
    mUnZipMode = 2;
    zipPath = inner;
    targetPath = entryname::join(destPath, dbldecom::getDblDecomFolderName(name));
    // The inner archive's content is what this pass writes.
    mDblDecomTotalSize = getUncompressedSize(inner);
    mTotalUnCompressdSize = mDblDecomTotalSize > 0 ? mDblDecomTotalSize : 0;
    mDblDecomTotalSize = 0;
}

bool Zminizip::openWithRetries(const std::string& zipPath)
{
    for (int attempt = 1;; ++attempt) {
        if (openUnzipFile(zipPath))
            return true;
        if (attempt >= mTimings.openAttempts)
            return false;
        LOG_PRINT(LOG_ERROR, "openUnzipFile(%s) fail: %s", zipPath.c_str(), mOpenError.c_str());
        mTimings.pause(mTimings.openRetryPause);
    }
}

DownloadErrorInfo Zminizip::unpackFailed(const std::string& zipPath, const std::string& extracted, int index,
                                         const INFFileData& inf)
{
    LOG_PRINT(LOG_ERROR, "unzipFiles(%s) fail, last error: %d", zipPath.c_str(), mLastError);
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

std::optional<DownloadErrorInfo> Zminizip::notTheNamedFile(const INFFileInfo& entry, const std::string& extracted,
                                                           const std::string& zipPath, const INFFileData& inf)
{
    const std::int64_t real = fileSizeOf(extracted);
    const std::int64_t expectedSize = entry.agFileSize;
    const std::uint32_t infCrc = crc32OfInfValue(entry.agFileCrc);
    // The named file is not what the INF says: the download is bad, its
    // parts and the file go, to be fetched again.
    const auto refuse = [&](int state, ErrorDetail detail, const std::string& fromInf, const std::string& local) {
        inf.deleteZippedFiles(entry.index);
        removeFile(extracted);
        mUnZipMode = 0;
        return DownloadErrorInfo(state)
            .setDetail(detail)
            .setInfInformation(fromInf)
            .setLocalFileInformation(local)
            .setFileName(zipPath);
    };
    if (real != expectedSize) {
        LOG_PRINT(LOG_ERROR, "sizeError real: %llu, fromINF: %llu",
                 static_cast<unsigned long long>(real < 0 ? 0 : real), static_cast<unsigned long long>(expectedSize));
        return refuse(ArchiveStateSizeError, ErrorDetail::FileSize, std::to_string(expectedSize),
                      std::to_string(real));
    }
    if (!mExpectedEntryFound || mCurrentFileCrc != infCrc) {
        LOG_PRINT(LOG_ERROR, "crcError fromMinizip: %u, fromINF: %u", mCurrentFileCrc, infCrc);
        return refuse(ArchiveStateCrcError, ErrorDetail::ZipCrc, std::to_string(infCrc),
                      std::to_string(mCurrentFileCrc));
    }
    return std::nullopt;
}

void Zminizip::reportEnd(const ProgressCallback& callback, int index, const std::string& extracted)
{
    const std::int64_t rest = mReadTotalSize - mReportedSize;
    // The archive may hold more than the entry the total was taken from:
    // the closing events never report more bytes than their total.
    const std::int64_t total = std::max<std::int64_t>(mTotalUnCompressdSize, mReadTotalSize);
    if (mUnZipMode == 1) {
        // A first pass: the unzip total grows by the inner archive's content.
        mDblDecomTotalSize = getUncompressedSize(extracted);
        if (mDblDecomTotalSize > 0 && mTotalGrowth)
            mTotalGrowth(mDblDecomTotalSize);
        callback(ArchiveStateProgress, index, rest, total);
        callback(ArchiveStateFinish, index, 0, 0);
    } else {
        callback(ArchiveStateProgress, index, rest, total);
        callback(ArchiveStateFinish, index, mReadTotalSize, total);
    }
}

bool Zminizip::makeDblDecomCopyFileInfo(std::string archivePath, std::string sourcePath, std::string destPath,
                                        std::vector<DblDecomCopyFileInfo>& list)
{
    list.clear();
    ZipVolumeSet volumes;
    ZipDirectory directory;
    std::string error;
    if (!openArchive(INFFileData::utf8ToAnsi(archivePath), volumes, directory, error)) {
        LOG_PRINT(LOG_ERROR, "%s cannot be read: %s", archivePath.c_str(), error.c_str());
        return false;
    }
    std::vector<std::string> components;
    for (const ZipEntry& entry : directory.entries()) {
        std::string reason;
        const std::string name(directory.name(entry));
        if (!entryname::split(name, components, reason)) {
            LOG_PRINT(LOG_ERROR, "entry of %s refused (%s): %s", archivePath.c_str(), reason.c_str(),
                      name.c_str());
            list.clear();
            return false;
        }
        if (entry.directory)
            continue;
        if (entry.uncompressedSize > static_cast<std::uint64_t>(INT64_MAX)) {
            LOG_PRINT(LOG_ERROR, "entry size beyond 64 bits: %s", name.c_str());
            list.clear();
            return false;
        }
        const std::string relative = joinComponents(components);
        DblDecomCopyFileInfo record;
        record.fileTotalBytes = static_cast<std::int64_t>(entry.uncompressedSize);
        record.sourcePath = sourcePath + "/" + relative;
        record.destPath = destPath + "/" + relative;
        record.fileCrc = 0;
        record.fileIndex = 0;
        list.push_back(std::move(record));
    }
    return true;
}
