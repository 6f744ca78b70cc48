#pragma once
// The update pipeline: starts, pauses, resumes and aborts the download
// service's work (download, unpack, copy), prepares the removable drive
// (write protection, capacity, format), and turns the services' events into
// the update status, the progress values and the scene the pages show.
// Runs on the GUI thread; the drive preparation runs on a worker of its own,
// and the journal's reads and writes after an unpacking on another; each
// hands its outcome back to the GUI thread.
#include "events/IHPlatformListener.h"
#include "events/IHSceneListener.h"
#include "platform/copy/CopyFileInfo.h"
#include "server/api/VehicleInfo.h"
#include "server/inf/INFFileData.h"

#include <QObject>

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <map>
#include <string>
#include <thread>
#include <utility>
#include <vector>

class GuiEventDoor;
class Handler;
class HPlatformInterface;
class SceneController;
class UpdateSceneController;

class UpdateManager : public IHPlatformListener, public IHSceneListener {
public:
    // What keeps a further error popup from being shown.
    enum class Mark { None, Paused, Aborted };

    // The program's instance, wired to the program's peers.
    static UpdateManager* getInstance();

    UpdateManager(HPlatformInterface* platform, SceneController* scene, UpdateSceneController* updateScene);
    // Writes the journal marks still queued, ends a running drive
    // preparation and waits for it.
    ~UpdateManager();

    // What the facade delivers to: the manager's events, on the GUI thread
    // (the services' counters are fed on their own threads).
    IHPlatformListener* eventDoor() const;

    void onDownloadState(int& state, std::uint64_t bytesReceived, std::uint64_t bytesTotal, float speed, int progress,
                         int remainTime) override;
    void onDownloadError(DownloadErrorInfo& error) override;
    void onFileCopyState(int& state, int& index, std::uint64_t& copiedBytes, std::uint64_t& totalBytes,
                         std::uint64_t& speed, int& progress, int& remainTime, std::string& fileName) override;
    void onFileArchiveState(int& state, int& index, std::uint64_t& unzippedBytes, std::uint64_t& totalBytes) override;
    void onFileArchiveError(DownloadErrorInfo& error) override;
    void onFormatState(int& state) override;
    void onDetectDriverInfo(StorageDeviceList& drives, int& eventType) override;

    void onSceneState(int nState, int nType) override;
    void onUpdateSceneState(int nState, int nType) override;
    void onUpdatePageSceneState(int page, int action) override;

    // The format itself, on the preparation worker: the file system chosen by
    // the vehicle's platform, then the facade's format of the first selected
    // drive. An unreadable drive reports a failed format (FormatStateError).
    void requestDoFormat();

    Mark mark() const { return mMark; }
    int formatAttempts() const { return mFormatAttempts; }
    // How long the write-protection re-test waits between tries (1000 ms).
    void setWriteProtectRetryDelay(int ms) { mRetryDelayMs = ms; }

    UpdateManager(const UpdateManager&) = delete;
    UpdateManager& operator=(const UpdateManager&) = delete;

private:
    // A step of the pipeline, for the progress values.
    enum class Step { None, Download, Unpack, Copy };

    void vehicleSelected();
    void listRemovableDrives(bool announce, int noneScene);
    // `dealer`: a dealer's run, which starts on the descriptions its page
    // fetched.
    void startDownload(bool dealer);
    void stopDownloadThreads();
    void abortUpdate();
    bool dealerRun() const;
    // The copy check has ended: the update is complete.
    void copyFinished(bool dealer);
    void downloadFinished();
    void showOnce(int scene);
    // The bytes of all files of every description of the update.
    std::int64_t packageBytes() const;
    // The copy service's total at the start: what the download counts for
    // the copy from the journals, and for each double-compressed package
    // not yet unpacked the size of its inner archive, held until its files
    // are known (the copy cannot end without them).
    std::int64_t copyStartBytes();
    // Unpacking of one downloaded entry, and what follows it.
    std::optional<std::string> entryFolder(const INFFileData& inf, int index) const;
    static std::optional<std::string> entryFolder(const std::string& savePath, const INFFileData& inf, int index);
    void requestUnpack(int index, int description, int pass = 1);
    void requestUnpack(std::shared_ptr<const INFFileData> inf, int index, int description, int pass);
    // An unpacking's end: what the GUI thread knew when it came, and what
    // the journal worker found on the disk. The description is the one the
    // unpacking was asked with, shared: a copy would cost every end the
    // whole description (its journal offsets grow with the entries), a cost
    // that grows with entries times entries over a package.
    struct UnpackEnd {
        enum Kind { Plain, InnerArchiveMade, InnerArchiveUnpacked };
        Kind kind = Plain;
        std::shared_ptr<const INFFileData> inf; // never null once made
        int description = 0;
        int index = 0;
        std::string savePath;
        std::string drive;
        bool toDrive = false;
        // A double-compressed package: its inner files, as copy records
        // from the unpacked folder to the drive, when they could be listed.
        bool listed = false;
        std::vector<DblDecomCopyFileInfo> innerFiles;
    };
    void unpackFinished(int index, std::uint64_t unzippedBytes, std::uint64_t totalBytes);
    // On the journal worker: lists the inner archive when asked, and marks
    // the entry unpacked in its journal (with the inner files after it).
    void recordUnpacked(UnpackEnd& end, bool listInner) const;
    // Then on the GUI thread: the copy totals, the popups and the copy.
    void afterUnpack(const UnpackEnd& end);
    // An unpacking asked for and not yet reported, or one whose end is
    // still on the journal worker.
    bool unpackingEndsToCome() const;
    // The copy check ended before the last unpacking's end was handled:
    // the update is complete once none is to come.
    void finishAfterUnpacking();
    bool innerFiles(const UnpackEnd& end, std::vector<DblDecomCopyFileInfo>& files) const;
    void innerArchiveFound(const UnpackEnd& end);
    void copyInnerFiles(const UnpackEnd& end);
    // Marks the entry unpacked in its description's journal, and the
    // journal complete once every entry is.
    static void markUnpacked(const INFFileData& inf, int index, const std::string& savePath);
    void copyToDrive(const INFFileData& inf, int index, const std::string& source, const std::string& relative);
    void copyErrorPopup(int scene, const std::string& fileName);
    bool driveTooSmall();
    // The first selected drive is no longer attached.
    bool selectedDriveGone();
    // The drive was pulled during the update: copy paused, the removal popup shown.
    void driveRemoved();

    // Progress of one step: values never go back within a step.
    void reportProgress(Step step, std::uint64_t doneBytes, std::uint64_t totalBytes, float speedMiB, int progress,
                        int remain);

    // Drive preparation (UpdateManagerDrive.cpp).
    void prepareDrive();
    // The user said Yes to the format question: the drive it named (the
    // first selected) may be formatted, once.
    void consentToFormat();
    bool formatConsented() const;
    void startFormat();
    void runPreparation(bool checkDrive);
    void onFormatResult(bool finished);
    void postToGui(std::function<void()> work);
    // Runs `work` on the journal worker, then `then` on the GUI thread. The
    // journal worker runs its work in the order it was given, so the GUI
    // thread sees the results in the order of the events that asked for them.
    void offGuiThread(std::function<void()> work, std::function<void()> then);
    void joinWorker();

    HPlatformInterface* mPlatform;
    SceneController* mScene;
    UpdateSceneController* mUpdateScene;

    VehicleInfo mVehicle;
    bool mAborted = false;
    Mark mMark = Mark::None;
    Step mStep = Step::None;
    std::uint64_t mDownloadTotalBytes = 0;
    std::uint64_t mCopyTotalBytes = 0;
    int mLastProgress = 0;
    std::uint64_t mLastDone = 0;
    // The bytes the copy page shows as copied. Continue after a pause
    // restarts the download threads, whose count of copied bytes starts
    // from nothing until the copy service, which goes on, next reports its
    // own: the page keeps what it showed through that.
    std::uint64_t mCopyShownBytes = 0;
    bool mCopyGoesOn = false;
    int mFormatAttempts = 0;
    // The drive the user agreed to have formatted, until its format starts.
    std::optional<StorageDeviceInfo> mFormatConsent;
    bool mFormatting = false;
    int mRetryDelayMs = 1000;
    // Each unpacking asked for and not yet reported, in the order of the
    // requests: its description (as the run had it when the unpacking was
    // asked for: the run may have ended, and another description been
    // fetched, before its end comes) and which pass of the archive it is.
    struct Unpacking {
        int description = 0;
        int pass = 1;
        std::shared_ptr<const INFFileData> inf;
    };
    std::deque<Unpacking> mUnpackings;
    // The copy ended while an unpacking's end was still to come.
    bool mFinishAfterUnpacking = false;
    // Unpackings' ends on the journal worker, not yet back on the GUI thread.
    int mUnpackEndsInWork = 0;
    // Onto a drive: the double-compressed packages (description, entry)
    // not yet unpacked, and the size the copy service holds for each until
    // its inner files are known.
    std::map<std::pair<int, int>, std::int64_t> mPendingInner;

    // The receiver of the work handed back to the GUI thread; work still
    // queued when the manager goes is dropped with it.
    std::unique_ptr<QObject> mGuiContext;
    std::unique_ptr<GuiEventDoor> mDoor;
    std::mutex mWorkerMutex;
    std::thread mWorker;
    std::atomic<bool> mWorkerStop{false};
    // The journal's reads and writes after an unpacking; last, so it ends
    // first and its work never outlives the members above.
    std::unique_ptr<Handler> mJournal;
};
