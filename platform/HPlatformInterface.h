#pragma once
// The one door between the feature managers and the services: it creates
// and owns the services, hands their events on to the subscribed managers,
// and forwards each of its operations to exactly one service.
//
// Events are handed on synchronously on the reporting service's thread, in
// ascending order of the subscribers' addresses. A subscriber that touches
// Qt objects queues that work to the GUI thread itself.
#include "events/IHPlatformListener.h"
#include "platform/ServiceSlot.h"
#include "platform/copy/CopyFileInfo.h"
#include "server/inf/INFFileData.h"
#include "server/inf/PackageSnapshot.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

class ArchiveService;
class AuthenticationService;
class ConfigScript;
class CopyBlockInfo;
class CopyService;
class DownloadService;
struct DownloadHost;
struct DownloadCheckInfo;
class ErrorLogRecord;
class ErrorLogRepository;
class IVersionFileReader;
class LiveUpdateService;
struct LoginContext;
class StorageService;
class SystemService;
struct VehicleInfo;

class HPlatformInterface : public IHPlatformListener {
public:
    // How the facade gets its services, one factory per service, called in
    // creation order with the facade as the service's listener. A factory
    // left empty means the facade runs without that service: its forwarders
    // answer their fallback. getInstance uses real(); tests build their own.
    struct Services {
        std::function<std::unique_ptr<ConfigScript>()> configScript;
        std::function<std::unique_ptr<ArchiveService>(HPlatformInterface*)> archive;
        std::function<std::unique_ptr<AuthenticationService>(HPlatformInterface*)> authentication;
        std::function<std::unique_ptr<DownloadService>(HPlatformInterface*)> download;
        std::function<std::unique_ptr<CopyService>(HPlatformInterface*)> copy;
        std::function<std::unique_ptr<LiveUpdateService>(HPlatformInterface*)> liveUpdate;
        std::function<std::unique_ptr<StorageService>(HPlatformInterface*)> storage;
        std::function<std::unique_ptr<SystemService>(HPlatformInterface*)> system;
        std::function<std::unique_ptr<ErrorLogRepository>()> errorLog;

        // Every service of the real program.
        static Services real();
    };

    using SubscriberTable = std::map<IHPlatformListener*, int>;

    // What the download service asks of the scene side, which this library
    // cannot see: the program hands these in once the scene controller
    // exists. They are called on the download service's threads. Until they
    // are set (or for one left empty) the package stays on the computer
    // (index 0, no drive) and a scene request is only logged.
    struct DownloadSceneHooks {
        std::function<int()> selectedDiskIndex;
        std::function<std::string()> selectedDrivePath;
        std::function<void(double neededGb)> showLackOfSpace;
    };

    // The process-wide facade with every real service, built on first use.
    static HPlatformInterface* getInstance();

    explicit HPlatformInterface(const Services& services);
    ~HPlatformInterface();

    HPlatformInterface(const HPlatformInterface&) = delete;
    HPlatformInterface& operator=(const HPlatformInterface&) = delete;

    // Shutdown: stops and destroys the authentication, archive and download
    // services, in this order, each after the calls already inside it have
    // returned. Their forwarders answer their fallback from the moment each
    // one is taken away, from any thread. Calling it again does nothing.
    // Called on the main thread after the event loop, never from a thread
    // of one of those services (it joins them).
    void release();

    // The whole shutdown, after the event loop and after sendErrorLog: first
    // release, then the copy service's threads are joined, the subscribers
    // are dropped (later events reach nobody) and the copy, self-update,
    // storage and system services are destroyed, in this order; last the
    // error-log repository finishes its queued lines and upload, for at most
    // `errorLogLimit` (false when that ran out: the upload is then left to
    // the end of the process). On the main thread, with no other thread
    // calling the facade but the services' own; calling it again does nothing.
    bool shutdown(std::chrono::milliseconds errorLogLimit);

    // --- subscribers -----------------------------------------------------------
    // Registers a listener with mask 0; a registered listener keeps its entry.
    void setEventListener(IHPlatformListener* listener);
    // Replaces the mask of a registered listener (ePlatformFilter bits); a
    // listener that never registered is ignored.
    void subscribeEvent(int mask, IHPlatformListener* listener);
    // A copy of the table (listener -> mask), in delivery order.
    SubscriberTable subscribers() const;

    // --- events from the services, handed on to the subscribers ---------------
    // A GUID answer (request type 0, result 200) is stored first.
    void onFinish(std::shared_ptr<IResponse> response) override;
    void onError(ErrorResponse& error) override;
    void onDownloadState(int& state, std::uint64_t bytesReceived, std::uint64_t bytesTotal, float speed, int progress,
                         int remainTime) override;
    void onDownloadError(DownloadErrorInfo& error) override;
    void onFileCopyState(int& state, int& index, std::uint64_t& copiedBytes, std::uint64_t& totalBytes,
                         std::uint64_t& speed, int& progress, int& remainTime, std::string& fileName) override;
    void onFileArchiveState(int& state, int& index, std::uint64_t& unzippedBytes, std::uint64_t& totalBytes) override;
    void onFileArchiveError(DownloadErrorInfo& error) override;
    void onFormatState(int& state) override;
    void onDetectDriverInfo(StorageDeviceList& drives, int& eventType) override;
    // Logged, never handed on.
    void onVehicleImageDownload(std::string& text) override;
    void onServerVersionCarInfo(std::string& first, std::string& second) override;
    // Logged, never handed on.
    void onUpdateLimited(std::string& text) override;

    // --- configuration file ------------------------------------------------------
    // Null when the facade runs without it.
    ConfigScript* getConfigScript();
    bool parseInfoXml(const std::string& path);

    // --- server requests (authentication service) -------------------------------
    // Each queues one request and returns its id; -1 without the service.
    int requestGuid();
    int requestLogin(const LoginContext& context);
    int requestVehicleList(int brand);
    int requestDownloadCheck(const DownloadCheckInfo& info);
    int requestLanguageList();
    int requestNotice(int brand, const std::string& language);
    int requestToSendConsentOfUser();
    // The vehicle-data upload; nothing happens without the service.
    void requestToSendVCRM(const std::string& path, const std::string& name);
    // Asks the server on the caller's thread; "" without the service.
    std::string getCurrentRegionSync();
    // The vehicles of the last login; the list is left as it was without
    // the service.
    void getLoginVehicleInfoList(std::vector<VehicleInfo>& list);
    // Whether the computer has a network connection.
    bool requestNetworkState();

    // --- unpacking (archive service) ---------------------------------------------
    // Queues the unpacking of one package; dropped without the service.
    void requestUnZipArChivedFile(const std::string& source, const std::string& dest, INFFileData inf, int index);
    void requestUnZipArChivedFile(const std::string& source, const std::string& dest,
                                  std::shared_ptr<const INFFileData> inf, int index);
    // Stops the running unpacking and drops the queued ones.
    void requestUnZipArchivedFinish();
    // The double-compressed package files; false and "" without the service.
    bool isDblDecomFile(const std::string& path);
    std::string getDblDecomFolderName(const std::string& path);
    // The files of an inner archive as copy records; false without the service.
    bool makeDblDecomCopyFileInfo(const std::string& archivePath, const std::string& sourcePath,
                                  const std::string& destPath, std::vector<DblDecomCopyFileInfo>& list);

    // --- downloads (download service; HPlatformInterfaceDownload.cpp) ----------------
    // What the download service asks of the facade and the services behind it.
    static DownloadHost downloadHostOf(HPlatformInterface* facade);
    // Any thread; replaces the hooks set before.
    void setDownloadSceneHooks(DownloadSceneHooks hooks);
    void startDownloadThreadFunction(int& selectedDiskType);
    void stopDownloadThreadFunction();
    void setDownloadSavePath(std::string path);
    std::string getDownloadSavePath();
    void setDownloadOneBinary(bool oneBinary);
    bool requestINFFileDownload(VehicleInfo vehicle);
    bool requestUrlResposeStatus(std::string url);
    bool reqeustDealerINFFileParser(std::string path, INFFileData* inf, std::int64_t& total);
    void removeOldDownladedData(INFFileData& inf, const std::string& folder);
    bool checkDownloadArchiveLast(INFFileData& inf, const std::string& verFilePath);
    bool isArchiveFinished();
    // Copies description `index` of the current update; false without one.
    bool getINFFileDataList(int index, INFFileData& out);
    // Copies of the descriptions of the current update, the caller's own: a
    // later parse or the end of the service leaves them as they are. Empty
    // without the service.
    std::vector<INFFileData> getINFFileDataList();
    // The package the download's run works on (see
    // DownloadService::getCurrentPackage); null without one.
    PackageSnapshotPtr getCurrentPackage();
    // The package of the running or last run (DownloadService::runPackage);
    // null without the service.
    PackageSnapshotPtr getRunPackage();
    std::int64_t getArchiveTotalBytes();
    void setArchiveTotalBytes(std::int64_t bytes);
    void setArchiveBytes(std::int64_t delta);
    void informCopyedBytes(std::int64_t bytes);
    void setCopySpeed(std::int64_t bytes);
    void setCopyFileIndex(std::int64_t index);
    void setCopyRemainTime(std::int64_t seconds);
    std::int64_t getCopyRemainTime();
    double getNeededSpace();
    // Whether the download folder has the room the selected package still
    // needs (`neededGb`); without a download service, no.
    bool hasRoomForPackage(double& neededGb);

    // --- copy to the removable drive (copy service) ----------------------------------
    void initCopyService(const std::string& sourceDir, const std::string& destDir, std::int64_t totalBytes,
                         bool oneBinary);
    // Null without the copy service.
    CopyBlockInfo* newCopyBlockInfo();
    bool pushCopyFileInfo(CopyBlockInfo* block, const std::string& source, const std::string& dest,
                          const INFFileData& inf, int index);
    bool pushCopyFileInfo(CopyBlockInfo* block, const std::string& source, const std::string& dest,
                          std::int64_t totalBytes, std::int64_t crc, int index);
    // The service takes the block over.
    bool requestFileCopy(CopyBlockInfo* block);
    void requestPauseFileCopy();
    void requestResumeFileCopy();
    void requestAbortFileCopy();
    // Stops the copy threads and joins them.
    void closeCopyService();
    bool statusCopyService();
    // Adds to the copy total of the download and of the copy service.
    void addCopyTotalBytes(std::int64_t bytes);
    // Adds to the copy service's total alone (a size it held for files not
    // yet known, given back once they are).
    void addCopyServiceTotalBytes(std::int64_t bytes);

    // --- removable drives ----------------------------------------------------------
    void getRemovableDriveInfo(StorageDeviceList& drives);
    bool getRemovableDriveInfo(std::string drive, StorageDeviceInfo* info);
    void getFreeSpace(const std::string& path, double* total, double* free);
    bool requestDoFormat(StorageDeviceList& drives, StorageDeviceInfo* info);
    int getFormatClusterSize();
    bool getSecurityStatus(const std::string& folder);
    bool checkReadOnly(const std::string& drive);
    bool getWriteAccessAndEnoughDriverSpace(const std::string& drive, double requiredGB);
    // Notes the disk type of the download folder.
    void setDiskInfo(const std::string& folder);
    int getSelectedDiskType();

    // --- settings files ----------------------------------------------------------------
    void getQebINI(int regionId, int keyId, std::string& value, int sectionId);
    void getQebINI(int keyId, std::string& value, int sectionId);
    void getQebINIRegion(int keyId, std::string& value, int sectionId);
    // Writes the region's file at once.
    void setQebINI(int regionId, int keyId, const std::string& value, int sectionId);
    void setQebINI(int keyId, const std::string& value, int sectionId);
    void setQebINIRegion(int keyId, const std::string& value, int sectionId);
    void initSystem();
    std::string getVersionFilePath(const std::string& folder);
    // The folder of the downloaded vehicle pictures; left alone without the
    // settings service.
    void getVehicleImagePath(std::string& path);
    bool getRemovableStorageNavigationVersionInfo(IVersionFileReader& info, const std::string& drivePath);
    bool getRemovableStorageNavigationVersionInfo(IVersionFileReader& info, const StorageDeviceList& drives);

    // --- download journal ----------------------------------------------------------
    // The journal of the update being worked on: that of the first
    // description of the download's package, else of its last parse. With
    // neither there is no journal: -1 and '\0' are the answers, and nothing
    // is written.
    void addVerFileDblDecomVector(const std::string& dir,
                                  const std::vector<INFFileData::DblDecomJournalFile>& files);
    int checkVerFileVectorFlagStatus(const std::string& path);
    char getVerFileHeaderFlag(const std::string& dir);
    void setVerFileHeaderFlag(const std::string& dir, char flag);
    void setVerFileVectorFlag(const std::string& dir, const std::string& destination, const std::string& file,
                              char flag);

    // --- self-update ---------------------------------------------------------------
    // Fetches the package description; state and version as
    // LiveUpdateService tells them (both left alone without the service).
    void requestNewQeBAppVersionInfo(int& state, std::string& info);
    // Starts Vantrel detached with the version and the mode flag.
    // False when Vantrel could not be started.
    bool executeVantrelApp(const std::string& version, int flag);

    // --- error log -------------------------------------------------------------------
    // Any thread; the record may be destroyed on return.
    void addErrorLog(const ErrorLogRecord& record);
    // Queues the upload of the error log (at shutdown, before release).
    void sendErrorLog();

    // Only logs.
    void requestUpdateLimited(const std::string& text);

private:
    // The forwarders' one form: `fn` (a member of the service, or a function
    // taking it) called with `args` on the service behind `owner`, holding a
    // lease for the call where the service can be taken away; `fallback`
    // when there is no service.
    template <class T>
    static typename ServiceSlot<T>::Lease reach(ServiceSlot<T>& slot)
    {
        return slot.lease();
    }
    template <class T>
    static T* reach(const std::unique_ptr<T>& owned)
    {
        return owned.get();
    }
    template <class Owner, class Fallback, class Fn, class... Args>
    static auto forward(Owner& owner, Fallback&& fallback, Fn&& fn, Args&&... args)
        -> std::enable_if_t<std::is_invocable_v<Fn, decltype(*reach(owner)), Args...>,
                            std::invoke_result_t<Fn, decltype(*reach(owner)), Args...>>
    {
        using Answer = std::invoke_result_t<Fn, decltype(*reach(owner)), Args...>;
        auto service = reach(owner);
        if (!service)
            return Answer(std::forward<Fallback>(fallback));
        return std::invoke(std::forward<Fn>(fn), *service, std::forward<Args>(args)...);
    }
    // The same for an operation that answers nothing: without the service
    // it does nothing.
    template <class Owner, class Fn, class... Args>
    static auto forward(Owner& owner, Fn&& fn, Args&&... args)
        -> std::enable_if_t<std::is_invocable_v<Fn, decltype(*reach(owner)), Args...>>
    {
        if (auto service = reach(owner))
            std::invoke(std::forward<Fn>(fn), *service, std::forward<Args>(args)...);
    }

    // Stores the GUID the server issued for a region; false, with an error
    // line, when the region or the GUID is not acceptable or cannot be stored.
    bool storeGuid(const std::string& region, const std::string& guid);
    // The write itself, through the settings service.
    bool writeGuid(const std::string& region, const std::string& guid);

    // The hooks as they stand; never null.
    std::shared_ptr<const DownloadSceneHooks> downloadSceneHooks() const;

    // The snapshot that one delivery walks.
    std::shared_ptr<const SubscriberTable> subscriberSnapshot() const;

    // Calls `call` for every subscriber whose mask holds `bit`, in ascending
    // order of their addresses, each after the one before returned.
    template <class Call>
    void deliver(int bit, const Call& call) const
    {
        const auto table = subscriberSnapshot();
        for (const auto& entry : *table) {
            if (entry.second & bit)
                call(entry.first);
        }
    }

    // Subscribers: changed under mSubscriberMutex by copying, read as an
    // immutable snapshot, so a late registration never disturbs a delivery.
    mutable std::mutex mSubscriberMutex;
    std::shared_ptr<const SubscriberTable> mSubscribers;

    // Replaced whole, read as a snapshot from the download threads.
    std::shared_ptr<const DownloadSceneHooks> mDownloadSceneHooks;
    std::atomic<bool> mShutDown{false};

    // Declared in creation order; the services that release takes away sit
    // in slots, so a call racing release either reaches its service or
    // answers its fallback.
    std::unique_ptr<ConfigScript> mConfigScript;
    ServiceSlot<ArchiveService> mArchiveService;
    ServiceSlot<AuthenticationService> mAuthenticationService;
    ServiceSlot<DownloadService> mDownloadService;
    std::unique_ptr<CopyService> mCopyService;
    std::unique_ptr<LiveUpdateService> mLiveUpdateService;
    std::unique_ptr<StorageService> mStorageService;
    std::unique_ptr<SystemService> mSystemService;
    // In a slot: shutdown takes it away on a thread of its own while the
    // copy threads and others may still add records.
    ServiceSlot<ErrorLogRepository> mErrorLogRepository;
};
