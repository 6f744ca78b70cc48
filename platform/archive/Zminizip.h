#pragma once
// Unpacks one update archive (a split set included) into a folder, reports
// progress once a second and checks the file the INF entry names against its
// size and CRC-32. Double-compressed packages take two runs: the first
// unpacks the outer archive, which holds an inner one; the second unpacks
// the inner archive into a folder of its own.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "foundation/Handler.h"
#include "os/drives/NameRule.h"
#include "os/io/ConfinedDir.h"
#include "platform/archive/ArchiveTimings.h"
#include "platform/archive/PartialOutput.h"
#include "platform/archive/ZipDirectory.h"
#include "platform/archive/ZipReader.h"
#include "platform/archive/ZipVolumeSet.h"
#include "platform/copy/CopyFileInfo.h"
#include "server/download/DownloadErrorInfo.h"
#include "server/inf/INFFileData.h"

class ZipEntryReader;

class Zminizip {
public:
    // (state, entry index, bytes, total): 23 started, 27 progress (bytes
    // since the previous report), 31 finished.
    using ProgressCallback = std::function<void(int, int, std::int64_t, std::int64_t)>;
    // Told the size of an inner archive's content after a first pass, by
    // which the overall unzip total grows.
    using TotalGrowth = std::function<void(std::int64_t)>;

    // Size of the read and write buffer of one extraction.
    static constexpr std::size_t kBufferSize = 2097152;

    explicit Zminizip(ArchiveTimings timings = ArchiveTimings());
    ~Zminizip();
    Zminizip(const Zminizip&) = delete;
    Zminizip& operator=(const Zminizip&) = delete;

    void setTotalGrowth(TotalGrowth growth) { mTotalGrowth = std::move(growth); }

    bool openUnzipFile(std::string archivePath);
    bool closeUnZipFile();
    // Sum of the uncompressed sizes of every entry; -1 when the archive
    // cannot be read.
    std::int64_t getUncompressedSize(const std::string& archivePath);
    // Extracts every entry of the open archive below `targetPath`.
    bool unzipFiles(std::string targetPath, bool overwrite);
    void loopForCheckingProgress(int index, ProgressCallback callback);
    // State 22 on success (and after a stop request), else 28, 29 or 30:
    // the archive is checked against the typed entry `entry` of the
    // description `inf` (read once; the description only serves to delete
    // the downloaded volumes of a bad archive).
    DownloadErrorInfo startUnZip(const std::string& archivePath, const std::string& destPath, ProgressCallback callback,
                                 const INFFileInfo& entry, const INFFileData& inf);
    // The same for entry `index` of `inf`.
    DownloadErrorInfo startUnZip(const std::string& archivePath, const std::string& destPath, ProgressCallback callback,
                                 int index, const INFFileData& inf);
    // The files of an inner archive as copy records (folders left out).
    bool makeDblDecomCopyFileInfo(std::string archivePath, std::string sourcePath, std::string destPath,
                                  std::vector<DblDecomCopyFileInfo>& list);

    // Ends a running extraction after its current read, without failure.
    void stopUnZip() { mStopUnZip = true; }
    bool isStopped() const { return mStopUnZip; }

private:
    static constexpr std::size_t kNoEntry = static_cast<std::size_t>(-1);
    // The files of the archive to write, in archive order, as the entry
    // that first names each; a name that repeats is written by each of its
    // entries in archive order (the last one's content stays).
    struct FileList {
        std::vector<std::size_t> first;
        // Per entry, the next entry of the same name or kNoEntry; empty
        // when no name repeats.
        std::vector<std::size_t> next;
    };
    bool listEntries(const std::string& targetPath, os::ConfinedDir& target, FileList& files,
                     std::set<std::string>& topKeys);
    bool extractInParallel(const std::string& targetPath, const FileList& files, std::vector<char>& written);
    bool extractEntry(ZipEntryReader& reader, PartialOutput::Writer& output, const std::vector<std::string>& components,
                      const ZipEntry& entry, bool expected, char& written);
    // The entry's name, for a log line.
    std::string nameOf(const ZipEntry& entry) const { return std::string(mDirectory.name(entry)); }
    void setLastError(int error);
    void stopProgress();
    unsigned tickMs() const;
    void progressTick(Handler* handler, int index, ProgressCallback callback);

    // The steps of startUnZip.
    // The counters of a new unpacking, and its first progress tick.
    void beginProgress(const INFFileInfo& entry, const ProgressCallback& callback);
    // Which pass of a double-compressed package this is: the first unpacks
    // the outer archive (mode 1); once its inner archive is whole beside
    // it, the second (mode 2) unpacks that into a folder of its own, which
    // `zipPath` and `targetPath` then name. Mode 0 for any other package.
    void choosePass(const INFFileInfo& entry, const std::string& archivePath, const std::string& destPath,
                    std::string& zipPath, std::string& targetPath);
    // Opens the archive, trying again after a pause up to the timings' count.
    bool openWithRetries(const std::string& zipPath);
    // The unpacking failed: damaged data deletes the downloaded parts and
    // the named file, to be fetched again.
    DownloadErrorInfo unpackFailed(const std::string& zipPath, const std::string& extracted, int index,
                                   const INFFileData& inf);
    // The refusal when the file the entry names is not of its size and
    // CRC-32 (or was not in the archive); none when it is.
    std::optional<DownloadErrorInfo> notTheNamedFile(const INFFileInfo& entry, const std::string& extracted,
                                                     const std::string& zipPath, const INFFileData& inf);
    // The closing progress and finish events.
    void reportEnd(const ProgressCallback& callback, int index, const std::string& extracted);

    ArchiveTimings mTimings;
    // The open archive and its directory, read once and shared by the
    // workers, which only read them.
    ZipVolumeSet mVolumes;
    ZipDirectory mDirectory;
    std::mutex mErrorMutex;
    int mLastError = 0;
    std::atomic<int> mUnZipMode {0};
    std::int64_t mDblDecomTotalSize = 0;
    std::atomic<bool> mStopUnZip {false};
    std::atomic<std::int64_t> mTotalUnCompressdSize {0};
    std::atomic<std::int64_t> mReadTotalSize {0};
    std::atomic<std::int64_t> mReportedSize {0};
    // CRC-32 of the bytes written to the file the INF entry names.
    std::uint32_t mCurrentFileCrc = 0;
    // Why the last open failed.
    std::string mOpenError;
    // Which names the target's file system takes for one, and can hold.
    os::drives::NameRule mNameRule;
    // Where the files are written until whole.
    PartialOutput mPartialOutput;
    std::unique_ptr<Handler> mProgressHandler;
    // Volumes of the archive to open; 0 takes those found beside it.
    int mVolumeCount = 0;

    // The entry the INF names, as components below the target folder; its
    // CRC is the one checked. Empty when nothing is checked.
    std::vector<std::string> mExpectedEntry;
    bool mExpectedEntryFound = false;
    // The file of the list that is the entry the INF names, or kNoEntry.
    std::size_t mExpectedFile = kNoEntry;
    TotalGrowth mTotalGrowth;
};
