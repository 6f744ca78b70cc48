#pragma once
// The download service: fetches the package of the selected vehicle into the
// download folder with a pool of download threads, resumes from the
// download journal, checks every file's size and CRC, keeps the byte
// counters of the whole update (download, unzip, copy) and reports progress
// and errors to its listener. A run works on copies of the parsed
// descriptions taken at its start (its package), so a parse while it runs
// changes nothing it downloads, journals or hands on.
//
// Threads: a control queue (start, stop), an inner queue (enqueueing,
// requeues, volume-set checks, the state loop; recreated at every start), an
// event queue (every listener call, in order) and the pool workers. The
// service mutex (start, stop, destruction) is taken before the pool mutex.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "server/download/DownloadErrorInfo.h"
#include "server/download/DownloadFile.h"
#include "server/download/DownloadHost.h"
#include "server/download/DownloadRun.h"
#include "server/download/TransferBuffers.h"
#include "server/inf/PackageSnapshot.h"

class Handler;
class IHPlatformListener;
class QFile;
class RangedFile;
namespace http {
class Session;
struct Response;
}
class INFFileData;
struct VehicleInfo;

class DownloadService {
public:
    explicit DownloadService(IHPlatformListener* listener, DownloadHost host = {}, DownloadTimings timings = {});
    ~DownloadService();

    DownloadService(const DownloadService&) = delete;
    DownloadService& operator=(const DownloadService&) = delete;

    // --- frame ---------------------------------------------------------------
    void startDownloadThreadFunction(int& selectedDiskType);
    // Reports 63 (download stopped) at once; the stop itself runs queued.
    void stopDownloadThreadFunction();
    void restartDownload();
    void setDownloadSavePath(std::string path);
    std::string getDownloadSavePath() const;
    void setDownloadOneBinary(bool oneBinary) { mbOneBinary = oneBinary; }
    bool getDownloadOneBinary() const { return mbOneBinary; }
    void setExternalStorageState(std::uint8_t state) { mExternalStorageState = state; }
    bool isDownloadArchiveFinished() const { return mbDownloadFinished && mbArchiveFinished; }
    bool isRunning() const { return !mbStopped.load(); }
    // Waits until no start, stop or restart is pending, no run is active (a
    // run lasts until a stop, asked for or its own) and every report has
    // reached the listener, for up to `timeout`; false when the time ran
    // out first. For tests, which then check what was reported.
    bool waitUntilIdle(std::chrono::milliseconds timeout);

    // --- counters (also written by the facade's callers) -----------------------
    void setArchiveBytes(std::int64_t delta);
    void addReceivedBytes(std::int64_t delta) { mRun.receivedBytes += delta; }
    std::int64_t getArchiveTotalBytes() const { return mRun.ArchiveTotalBytes.load(); }
    void setArchiveTotalBytes(std::int64_t bytes) { mRun.ArchiveTotalBytes = bytes; }
    std::int64_t getArchiveBytes() const { return mRun.ArchiveBytes.load(); }
    void addCopyTotalBytes(std::int64_t bytes) { copyTotalBytes = copyTotalBytes.load() + bytes; }
    std::int64_t getCopyTotalBytes() const { return copyTotalBytes.load(); }
    void informCopyedBytes(std::int64_t bytes) { copiedBytes = bytes; }
    void setCopySpeed(std::int64_t bytes) { mRun.mCopyIntervalBytes += bytes; }
    void setCopyFileIndex(std::int64_t index) { mRun.mCopyFileIndex = index; }
    void setCopyRemainTime(std::int64_t seconds) { mRun.mCopyRemainTime = seconds; }
    std::int64_t getCopyRemainTime() const { return mRun.mCopyRemainTime.load(); }
    double getNeededSpace() const { return mRun.mNeededSpace.load(); }
    // Whether the download folder has the room the selected package still
    // needs (`neededGb`), by its journals as they stand, changing nothing:
    // the check before a drive is formatted. The start of the download
    // checks again with the journals it has set in order.
    bool hasRoomForPackage(double& neededGb);
    std::int64_t getExpectedBytes() const { return mRun.expectedBytes.load(); }
    std::int64_t getReceivedBytes() const { return mRun.receivedBytes.load(); }
    std::int64_t getRemainTime() const { return mRun.mRemainTime.load(); }
    // The figures of the last elapsed-time report (all 0 before the first).
    ElapsedTimes lastElapsedTimes() const;

    // --- INF data ---------------------------------------------------------------
    // Parses the text into the process-wide INF description and makes it the
    // one description of the update.
    bool requestINFFileParser(const std::string& text, const VehicleInfo& vehicle);
    bool reqeustDealerINFFileParser(const std::string& path, const VehicleInfo* vehicle, std::int64_t& total);
    // The descriptions the last parse gave (the next start's package).
    std::vector<INFFileData*>& getINFFileDataList() { return mINFFileDataList; }
    // Copies description `index` of the current package (see
    // getCurrentPackage), else of the last parse; false when there is none.
    bool getINFFileDataList(int index, INFFileData& out);
    // The package a start took: while its run goes on, and afterwards until
    // a later parse gives the next one; null then, and before any start.
    // A run takes its package at its start and keeps it through its
    // restarts: parses during the run never change what it works on.
    PackageSnapshotPtr getCurrentPackage() const;
    // The package of the running or last run, whatever parse came since
    // (empty before any start): the one whose journal a run's unpacking
    // marks, also once the run has stopped.
    PackageSnapshotPtr runPackage() const;

    // --- INF download and network checks ------------------------------------------
    bool requestINFFileDownload(const VehicleInfo& vehicle);
    bool requestNetworkState();
    // True when the address answers a HEAD with a 2xx status.
    bool requestUrlResposeStatus(std::string url);

    // --- resume ---------------------------------------------------------------------
    bool checkDownloadArchiveStatus(INFFileData& inf, std::int64_t& downloadTotal, std::int64_t& archiveTotal,
                                    std::int64_t& copyTotal, double& neededSpace, bool& copyServiceInitialized);
    bool checkDownloadArchiveLast(INFFileData& inf, const std::string& verFilePath);
    void removeOldDownladedData(INFFileData& inf, const std::string& folder);

    // The folder the INF files are downloaded to (the private temporary
    // folder + "Orvando/").
    static std::string infDownloadFolder();

private:
    // Copies of the descriptions a run starts on: those of the last parse,
    // or (`keepPackage`, a restart) those of the run's own package.
    std::vector<std::shared_ptr<INFFileData>> descriptionsForRun(bool keepPackage);

    // Downloads and parses one INF file: into the process-wide description
    // (which becomes the first of the update) when `into` is null, else into
    // `into`.
    bool fetchINFFile(const VehicleInfo& vehicle, INFFileData* into);

    struct WorkerState {
        bool busy = false;
        bool stalled = false;
    };
    using Task = std::function<void()>;
    using SteadyNs = std::int64_t;

    // frame
    // `fromRestart`: a rebuild of the job list, dropped once a stop was asked for.
    // Runs a task of the control queue; one that throws (memory running out
    // while the job list is built, say) ends the run with a download error.
    void runControlTask(const std::function<void()>& task);
    void startDownloadThreadFunctionInternal(int selectedDiskType, bool fromRestart = false);
    void postStop();
    void stopDownloadThreadFunctionInternal();
    void downloadWorkThread();
    void joinWorkers();
    std::future<void> enqueueJob(bool toBack, Task task);
    void notifyDownloadState(int state, std::uint64_t received, std::uint64_t total, float speed, int progress,
                             int remain);
    void notifyDownloadError(const DownloadErrorInfo& error);
    void notifyCopyState(int state);
    // Posts to the inner queue when it exists; false when it does not.
    bool postInner(Task task, unsigned delayMs = 0);
    void clearInner();
    void setWorkerStalled(bool stalled);
    bool anyWorkerBusyLocked() const;
    bool jobsPendingLocked() const { return !DownloadJobs.empty() || mRun.mPendingRequeues.load() > 0; }
    SteadyNs nowNs() const;
    // The folder of INF entry `index` below `base` ("" when it would leave it).
    static std::string entryFolder(const INFFileData& inf, int index, const std::string& base);

    // host defaults
    int selectedDiskIndex() const;
    std::string selectedDrivePath() const;
    bool isDblDecomFile(const std::string& name) const;

    // jobs
    // `keepPackage`: a restart of the run, which keeps the package it has.
    bool requestDownloadDataInitial(bool keepPackage = false);
    // One attempt of one job: probe, open the partial file, transfer the
    // rest, accept. Each step that returns false has requeued the job or
    // ended the run.
    bool requestDownloadAndSaveMapDatas(DownloadFile job);
    // Ends an attempt that got nowhere on this worker: marks the worker
    // stalled and requeues the job, `unanswered` when the host gave no
    // answer at all (refused, cut off, timed out), else with what was
    // wrong with its answer; false.
    bool retryJob(const DownloadFile& job, bool madeProgress, bool unanswered = false,
                  ErrorDetail failure = ErrorDetail::Retry);
    // Ends the run at once with a download error when the failure of a
    // transfer is one no retry can mend (a refused certificate, protocol or
    // address); false when it is not.
    bool failedForGood(const DownloadFile& job, const http::Response& answer);
    // The length the server announces for the job's file; `rangesRefused`
    // when it says it answers no Range.
    // `validator` is the server's ETag or Last-Modified of the file ("" when
    // it gives neither).
    bool probeJob(const DownloadFile& job, http::Session& session, std::int64_t& expected, bool& rangesRefused,
                  std::string& validator);
    // Opens the file where an earlier attempt left it and asks for the rest,
    // If-Range the validator its bytes came with; `have` is what it keeps:
    // nothing when those bytes are of another version than `validator` names.
    bool openPartial(const DownloadFile& job, http::Session& session, QFile& file, std::int64_t expected,
                     const std::string& validator, std::int64_t& have);
    // Writes the missing rest; `streamedCrc` is the CRC of the whole file
    // when this attempt wrote all of it.
    bool transferRest(const DownloadFile& job, http::Session& session, QFile& file, std::int64_t expected,
                      std::int64_t have, std::optional<std::uint32_t>& streamedCrc);
    // The steps of transferRest. One GET of the rest into the partial file.
    struct Attempt;
    // Asks for the rest and takes what arrives into the attempt's pieces.
    http::Response fetchRest(const DownloadFile& job, http::Session& session, Attempt& attempt);
    // Whether the answer is the part asked for: a 206 of the missing rest,
    // or a 200 of the whole file when none was kept or it replaces what
    // was. What is left of such an answer is written; of any other answer
    // nothing stays, and the file is cut back to what it held before.
    static bool keepOnlyThePartAskedFor(const http::Response& answer, Attempt& attempt);
    // A write of the file failed: a full disk ends the run (deleting and
    // retrying makes no room), any other failure deletes the file and
    // tries again. False.
    bool failedWrite(const DownloadFile& job, QFile& file, int error);
    // The server answered with status `status`, not with the part of the
    // file from byte `from` asked for: a missing file ends the run, a
    // success is the server answering wrongly, any other status is tried
    // again. False.
    bool answeredOtherwise(const DownloadFile& job, long status, std::int64_t from);
    // The one answer to "the server answered wrongly": a success that is
    // not the part from byte `from` asked for (another range, another
    // length). Once may be a slip of a cache or a connection, and the job
    // is tried again on a new connection; a second time for the same part
    // ends the run as the server's fault. What is on disk stays. False.
    bool serverAnsweredWrongly(const DownloadFile& job, std::int64_t from);
    // The transfer of a part that was the one asked for broke off: a stop
    // ends the attempt, a failure no retry mends ends the run, anything
    // else is tried again, what arrived kept (`gained`: new bytes are on
    // disk). False.
    bool transferBroke(const DownloadFile& job, const http::Response& answer, bool gained);
    // Checks the finished file's length (and a plain file's CRC), and hands
    // it on by its kind: a last volume to the unzip check, a plain file to
    // the journal and the copy.
    bool acceptJob(const DownloadFile& job, QFile& file, std::int64_t expected, std::int64_t have,
                   const std::optional<std::uint32_t>& streamedCrc);
    // A plain file accepted by its length: its CRC decides whether it goes
    // to the journal and the copy, or is deleted and ends the run.
    bool acceptPlainFile(const DownloadFile& job, bool crcOk, std::int64_t size);

    // ranges (a large plain file fetched by several transfers at once)
    // How many ranges a file of `size` bytes is fetched in (1: whole).
    int rangesFor(std::int64_t size) const;
    // Hands a plain job of `expected` bytes on to the jobs of its ranges:
    // those an earlier attempt left, or new ones when the file is worth
    // splitting and none of it is on disk yet. False when the job goes on
    // as one transfer.
    bool splitJob(const DownloadFile& job, std::int64_t expected, bool rangesRefused);
    // Marks whole-only every job whose part or range journal would bear the
    // name of another file of the run (names compared case-folded, as a
    // FAT or exFAT folder compares them).
    static void keepWholeWhereNamesMeet(std::vector<DownloadFile>& jobs);
    void enqueueRanges(const DownloadFile& job, const std::shared_ptr<RangedFile>& ranged);
    // One attempt of one range: the rest of it, written at its offsets.
    bool requestRange(const DownloadFile& job);
    // The server answered a range with the whole file: the file is fetched
    // in one transfer instead.
    void fetchWholeInstead(const DownloadFile& job);
    // The last range arrived: the file's length and CRC, then the journal.
    bool acceptRanged(const DownloadFile& job);
    void requestDownloadUnzipCheck(std::string fileName, bool retry);
    // Deletes the volumes (1-based numbers of `volumes`) that do not fit
    // their set and queues their jobs again; true when the last one is
    // among them.
    bool discardVolumes(const std::vector<std::string>& volumes, const std::vector<int>& misfits);
    bool requestCopyFile(std::string downloadedFile);
    void enqueueDownloadJob(bool toBack, const DownloadFile& job);
    // Puts a failed job back: at once after progress, else after a growing
    // delay; gives up with error 8 after too many failures in a row.
    void requeueJob(DownloadFile job, bool madeProgress);
    void failOnce(const DownloadErrorInfo& error);

    // state loop; `tick` false: only the phases step on (no progress, no next tick)
    void loopForCheckingState(bool tick = true);
    // Posted when the last busy worker becomes idle with no job left: the
    // end of the download is reported without waiting for the next tick.
    void noticeDownloadEnd();
    bool checkDownloadPhase(SteadyNs now);
    bool checkArchivePhase(SteadyNs now);
    // Whether the download is reconnecting this tick: work is left, no byte
    // came and no transfer runs but those whose last attempt failed. After
    // the reconnect limit without a byte it ends the run with the network
    // error; false then.
    bool checkReconnecting(SteadyNs now);
    void reportProgress(SteadyNs now);
    void updateRemainTime(SteadyNs now, double weight);
    // The figures of the report at the end of the run's last phase (the
    // unpack, or the copy after it).
    ElapsedTimes elapsedTimes(bool afterCopy) const;
    void writeElapsedTimeReport(bool afterCopy);
    void scheduleNextTick();

    // resume
    // The steps of checkDownloadArchiveStatus, which reads one
    // description's journal line by line into a plan.
    struct ResumePlan;
    // Entry `i` by its journal line: complete, or still to fetch. False
    // when it names a path outside the download folder or a volume without
    // a name.
    bool planEntry(INFFileData& inf, int i, const std::string& line, ResumePlan& plan);
    // An entry the journal marks complete: its bytes count as received (and
    // unpacked), and onto a drive it goes to the copy. False when the copy
    // total does not take its size: a double-compressed package, whose
    // inner files the journal's own section lists.
    bool countFinishedEntry(INFFileData& inf, int i, const INFFileInfo& entry, const std::string& localFile,
                            ResumePlan& plan);
    // An entry still to fetch: its file, or every volume of its set, gets a
    // job, and the space it needs is counted. `countCopy` false for a
    // double-compressed package. False when a volume has no name.
    bool planFetch(const INFFileInfo& entry, int i, const std::string& baseUrl, const std::string& folder,
                   const std::string& localFile, ResumePlan& plan, bool& countCopy);
    // GB free in the download folder (its nearest existing parent's disk).
    double freeSpaceOfDownloadFolder();
    bool readDblDecomSection(std::istream& journal, const std::string& vehicleFolder, const std::string& drive,
                             std::int64_t& copyTotal);

    // --- the package: the parsed descriptions and the run's own copy ------------
    // Guards the parsed list and the package; parses and starts come from
    // different threads.
    mutable std::mutex mPackageMutex;
    std::vector<INFFileData*> mINFFileDataList;
    // The second description of a vehicle with two INF files.
    std::unique_ptr<INFFileData> mSecondINFFileData;
    std::uint64_t mParseCount = 0;   // parses so far
    PackageSnapshotPtr mPackage;
    std::uint64_t mPackageParse = 0; // the parse the package was taken from

    // --- the pool: the jobs of a run and the threads that take them ------------
    // mPoolMutex guards the job queue and the worker states only.
    int mThreadCount = 3;
    std::vector<std::future<void>> mDownloadThreads;
    std::map<std::thread::id, WorkerState> mWorkerStates;
    std::deque<std::shared_ptr<std::packaged_task<void()>>> DownloadJobs;
    std::condition_variable mPoolCondition;
    mutable std::mutex mPoolMutex;
    std::vector<DownloadFile> mDownloadFileList; // built at a start, queued once the run begins
    // Volumes deleted for not fitting their set, by path: on the inner
    // queue only.
    std::map<std::string, int> mVolumeDiscards;
    // The split sets (description, entry) found whole in this run: on the
    // inner queue only.
    std::set<std::pair<std::uint64_t, int>> mSetsChecked;
    // The buffers of each transfer of the run, set at its start before the
    // workers begin.
    TransferBuffers mTransferBuffers;
    // Ranges a large file may be split in: the workers each file of the run has.
    std::atomic<int> mRangesPerFile{1};

    // --- the run: its phase, counters and clock -----------------------------------
    std::mutex mServiceMutex; // start, stop and destruction
    std::atomic<bool> mbStopped{true};
    std::atomic<bool> mbCalculating{true};
    std::atomic<bool> mbDownloadFinished{false};
    std::atomic<bool> mbArchiveFinished{false};
    std::atomic<bool> mFatalReported{false};
    std::atomic<bool> mStopRequested{false}; // a stop was asked for since the last start request
    std::atomic<int> mRestarts{0};
    RunCounters mRun;
    RunClock mClock;
    mutable std::mutex mElapsedMutex; // the last report, read by any thread
    ElapsedTimes mLastElapsed;
    // The copy's totals outlive a restart of the download: set at a start
    // only when a drive is the target.
    std::atomic<std::int64_t> copyTotalBytes{0};
    std::atomic<std::int64_t> copiedBytes{0};

    // --- settings from the owner ------------------------------------------------------
    mutable std::mutex mPathMutex;
    std::string mDownloadSavePath;
    std::uint8_t mExternalStorageState = 0;
    std::atomic<bool> mbOneBinary{false};
    IHPlatformListener* mListener;
    DownloadHost mHost;
    const DownloadTimings mTimings;

    // --- queues ---------------------------------------------------------------------------
    std::unique_ptr<Handler> mControlHandler;
    std::mutex mInnerMutex; // guards the pointer, never held across a task
    std::unique_ptr<Handler> InnerHandler;
    std::mutex mEventMutex;
    std::unique_ptr<Handler> mEventHandler;
};
