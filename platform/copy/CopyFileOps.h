#pragma once
// The file and drive operations of the copy service, and its timings. The
// service only calls these, so tests can put faults and short delays in.
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <thread>

#include "os/drives/NameRule.h"

// Who the drive of a copy is: the mount that held its folder when the
// copy began.
struct CopyDriveId {
    std::string mountPoint;
    std::uint64_t deviceNumber = 0; // (major << 32) | minor of the mounted file system
    bool known() const { return !mountPoint.empty(); }
};

// The largest file the file system of a drive can hold.
struct FileSizeLimit {
    std::int64_t maxBytes = 0; // 0: none known
    std::string fileSystem;    // its name, for the messages ("FAT32")
    bool known() const { return maxBytes > 0; }
};

struct CopyFileOps {
    // Answers false to cancel a copy; gets the bytes written so far.
    using Progress = std::function<bool(std::int64_t copied)>;

    std::function<bool(const std::string& path)> exists;
    // Whether the copy may read the package file `path` below the package
    // folder `root`: 0 for a regular file reached without a link, else the
    // errno (ENOENT missing; ELOOP a link; EISDIR a folder; EINVAL a FIFO, a
    // device or a socket). Left empty, `exists` alone is asked.
    std::function<int(const std::string& root, const std::string& path)> sourceFile;
    // -1 when the file cannot be measured.
    std::function<std::int64_t(const std::string& path)> fileSize;
    // Makes the folder and its parents; true when it exists afterwards,
    // else `error` is the errno of the failure.
    std::function<bool(const std::string& folder, int& error)> makeFolder;
    // How a copy reaches the device: flushed before it counts as done, or
    // left to the one flush of the whole drive that comes before the drive
    // is read back in one pass (see readBackInOnePass).
    enum class Flush { BeforeDone, WithTheDrive };
    // Copies src onto dst (replacing it), flushed to the device as `flush`
    // says; calls progress after each piece when it is given. True on
    // success; else `error` is the errno of the failure.
    std::function<bool(const std::string& src, const std::string& dst, const Progress& progress, Flush flush,
                       int& error)>
        copy;
    std::function<void(const std::string& path)> remove;
    // Removes a folder only when it is empty.
    std::function<void(const std::string& folder)> removeEmptyFolder;
    // CRC-32 of a file as the device holds it; calls progress with the
    // bytes read so far after each piece (false from it cancels the read).
    // False when the file cannot be read or the read was cancelled.
    using ReadBack = std::function<bool(const std::string& path, std::uint32_t& crc, const Progress& progress)>;
    // The copy as the device holds it: cached pages dropped first.
    ReadBack deviceCrc;
    // The same for a copy flushed to the device since it was written (by a
    // copy with Flush::BeforeDone): not flushed again. Where it is left
    // empty, deviceCrc serves.
    ReadBack deviceCrcFlushed;
    // True when a read-back below the folder comes from the device itself;
    // false where only a cache can answer it (a FUSE drive whose device
    // cannot be opened or flushed by this program).
    std::function<bool(const std::string& folder)> readsReachDevice;
    // True when the copy can read its files back from the device in one
    // pass once all are written: the drive is flushed once and each file's
    // pages dropped (on a FUSE drive the device's cache below them too, once
    // for the pass), where a flush for each file costs a commit on the
    // device and a drop of the device's cache for each file throws away
    // what the device read ahead for the others.
    std::function<bool(const std::string& folder)> readBackInOnePass;
    // Drops the cached pages of the device below the folder's file system,
    // so that the reads after it come from the device; true on success.
    std::function<bool(const std::string& folder)> dropDeviceCache;
    // The same, read after dropDeviceCache with nothing written since: only
    // the file's own pages are dropped.
    ReadBack deviceCrcAfterDrop;
    // CRC-32 of a file as it is read normally (the source).
    std::function<bool(const std::string& path, std::uint32_t& crc)> fileCrc;
    // Flushes the whole file system holding the path; true on success.
    std::function<bool(const std::string& path)> syncDrive;
    // Makes what the device below the folder's file system holds durable
    // (its own write cache flushed too) without asking the file system;
    // true on success. The read-back pass runs it beside its reads, after
    // syncDrive and dropDeviceCache have put every copy on the device, so
    // that the flush of the version file after the pass finds little left
    // to make durable. Left empty, nothing runs beside the reads.
    std::function<bool(const std::string& folder)> flushDevice;
    // The bytes the drive's device has written since it appeared, -1 when
    // unknown: a flush that lasts is still progressing while they grow.
    std::function<std::int64_t(const CopyDriveId& id)> deviceWritten;
    // The mount that holds the folder now.
    std::function<bool(const std::string& folder, CopyDriveId& id)> identifyDrive;
    // True while the drive is still mounted where it was, with the same
    // device behind it.
    std::function<bool(const CopyDriveId& id)> driveMounted;
    // The file-size limit of the file system that holds the folder (none
    // known when left empty).
    std::function<FileSizeLimit(const std::string& folder)> fileSizeLimit;
    // Which names the file system holding the folder takes for one, and
    // which it can hold (FAT and exFAT: "a.bin" and "A.BIN" are one file).
    // Left empty, names are compared byte for byte and any name is taken.
    std::function<os::drives::NameRule(const std::string& folder)> nameRule;

    // The operations on the real file systems.
    static CopyFileOps real();
};

struct CopyTimings {
    using ms = std::chrono::milliseconds;
    ms poll{10};          // polls of the dispatcher, the pauses and the waits
    ms sourcePoll{1};     // re-check of a missing source file
    ms sourceWait{60000}; // one attempt's wait for a missing source file
    ms retryDelay{10};    // before the next attempt of a file
    ms afterCopy{0};      // after each copy (none unless a test asks: the next file starts at once)
    ms progressTick{200}; // progress events
    ms logTick{3000};     // progress log lines
    ms speedSample{30000};
    ms speedAfterPause{1000};
    ms stopPeriod{60000}; // a stop re-signals the workers after each period
    int stopPeriods = 5;
    ms stallLimit{60000}; // no progress on the drive this long: a drive error
    ms heldLimit{2000};   // a stop or end waits no longer for a worker held in a drive call
    int maxAttempts = 5;          // of one file before the service pauses
    int verifyAttempts = 5;       // of the journal check before the copy fails
    int silentRequeueRounds = 5;  // quiet re-copies before the user is told
    int workers = 5;
    std::int64_t largeFileBytes = 104857600; // larger files report progress while copied

    // The clock every deadline and measure of the copy reads, and the pause
    // every wait of it sleeps in: tests may move time on themselves.
    using Clock = std::chrono::steady_clock;
    std::function<Clock::time_point()> now = [] { return Clock::now(); };
    std::function<void(ms)> pause = [](ms delay) { std::this_thread::sleep_for(delay); };
    // `now` in nanoseconds since its epoch, for the marks kept in atomics.
    std::int64_t nowNs() const
    {
        return std::chrono::duration_cast<std::chrono::nanoseconds>(now().time_since_epoch()).count();
    }
};
