#pragma once
// What the download service needs from the layers above it (the scene
// controller, the settings store, the storage, archive and copy services),
// reached through callables the owner sets. Every callable left empty has
// a safe default: the package stays on the computer, nothing is copied.
#include <cstdint>
#include <functional>
#include <string>

class INFFileData;

// One finished file handed to the copy service.
struct CopyHandOverItem {
    std::string source;      // in the download folder
    std::string destination; // on the removable drive
    const INFFileData* inf = nullptr;
    int index = -1;          // INF entry, -1 for an unpacked file of a double-compressed package
    std::int64_t size = 0;
    std::int64_t crc = 0;
};

struct DownloadHost {
    // The selected target: 0 the package stays on the computer, above 0 a
    // removable drive (files are handed to the copy service as they finish).
    std::function<int()> selectedDiskIndex;
    // Path of the selected removable drive ("" when none).
    std::function<std::string()> selectedDrivePath;
    // True when the drive can be written to now.
    std::function<bool(const std::string& drive)> removableDriveValid;
    // Tells the user that the download folder's disk lacks space: the
    // free-size popup, with the space the download needs (GB).
    std::function<void(double neededGb)> showLackOfSpace;
    // The settings' storage folder; default: the download folder.
    std::function<std::string()> storageFolder;
    // Total and free size in GB of the disk holding `path`; default: the
    // file system's own figures.
    std::function<void(const std::string& path, double& totalGb, double& freeGb)> freeSpace;
    // Disk type of the download folder (0: one that prefers few threads).
    std::function<int()> selectedDiskType;
    // True when the file name is a double-compressed package.
    std::function<bool(const std::string& fileName)> isDblDecomFile;
    // Tells the archive service that the download restarts.
    std::function<void()> unzipFinished;
    // Hands one finished file to the copy service; false when it was not taken.
    std::function<bool(const CopyHandOverItem& item)> copyHandOver;
};

// Delays and limits; the defaults are those of the product, tests shorten them.
struct DownloadTimings {
    unsigned tickMs = 1000;          // state loop period
    unsigned unzipCheckMs = 1000;    // volume-set check period
    unsigned driveRetryMs = 500;     // removable drive check, 5 tries
    long headTimeoutMs = 10000;
    long connectTimeoutMs = 10000;
    long lowSpeedBytes = 100000;     // abort a transfer slower than this ...
    long lowSpeedSeconds = 5;        // ... for this long
    std::size_t writeBufferBytes = 4u << 20; // the two pieces of one transfer at most: one arrives while the other is written
    std::size_t writeBudgetBytes = 16u << 20; // the pieces and receive buffers of all transfers at once together
    // A plain file of at least rangeSplitBytes is fetched in ranges at once
    // when there are more workers than files, none of them smaller than
    // rangeMinBytes, at most rangeMaxCount of them.
    std::int64_t rangeSplitBytes = 64ll << 20;
    std::int64_t rangeMinBytes = 32ll << 20;
    int rangeMaxCount = 8;
    // The most transfers a run onto a fast disk keeps going at once, the
    // ranges included: it starts a worker for each, beyond one per core.
    int mostTransfers = 16;
    unsigned retryBaseMs = 500;      // first back-off of a requeued job, doubled per failure
    unsigned retryMaxMs = 30000;
    // Where set, asked at each requeue for the two above (given as they
    // are set here): a value that is read later than the service is made.
    std::function<void(unsigned& retryBaseMs, unsigned& retryMaxMs)> backOff;
    int maxFailedAttempts = 8;       // attempts in a row without progress before giving up
    // The longest the download goes on retrying without a byte arriving
    // before it gives up with the network error: long enough to ride out a
    // short drop (a Wi-Fi roam, a server failover), short enough that the
    // user is not left waiting; the error's Continue resumes where it stopped.
    long reconnectLimitMs = 30000;
    int maxRestarts = 3;             // rebuilds of the job list for missing bytes per start
    long estimateFirstMs = 5000;     // remaining-time estimate period: first ...
    long estimateStepMs = 1000;      // ... growth per estimate ...
    long estimateMaxMs = 30000;      // ... and limit
    long infTimeoutMs = 10000;
    long infConnectTimeoutMs = 5000;
    long urlTimeoutMs = 10000;
    unsigned idlePollMs = 5;         // waitUntilIdle's look at a run still active
    // The state loop's clock, in nanoseconds of a steady clock; empty: the
    // system's steady clock. Phase times, the speed and the time left are
    // read from it.
    std::function<std::int64_t()> clockNs;
};

// The product's timings, with the back-off of a requeued job as the
// deployment may set it ("DownloadRetryBaseMs" and "DownloadRetryMaxMs",
// whole milliseconds from 1 to 600000), read at each requeue (the
// deployment is read after the services are made): a test installation
// shortens the wait for a host that is gone. A value that is no such
// number is logged and the product's own is kept.
DownloadTimings deployedDownloadTimings();
